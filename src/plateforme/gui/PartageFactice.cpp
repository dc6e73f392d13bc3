/*
 * Keeps accepted shares in memory and opens nothing. partagerFichier() still writes real files,
 * into the folder dossierTemporaire() returns.
 */
#include "plateforme/gui/PartageFactice.h"

PartageFactice::PartageFactice(QString dossier, QObject *parent)
    : Partage(parent)
    , m_dossier(std::move(dossier))
{
}

PartageFactice::~PartageFactice() = default;

QCoro::Task<void> PartageFactice::partager(QString chemin, QString mime, QString sujet)
{
    // Thrown before recording, so appels() holds only the shares that succeeded.
    if (m_echouer)
        throw ErreurPartage(ErreurPartage::impossible);
    m_appels.append({ chemin, mime, sujet });
    co_return;
}

QString PartageFactice::dossierTemporaire() const
{
    return m_dossier;
}

const QList<PartageFactice::Appel> &PartageFactice::appels() const
{
    return m_appels;
}

void PartageFactice::echouerAuProchain(bool echouer)
{
    m_echouer = echouer;
}
