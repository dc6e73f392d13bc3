#include "plateforme/gui/PartageFactice.h"

#include <stdexcept>

PartageFactice::PartageFactice(QString dossier, QObject *parent)
    : Partage(parent)
    , m_dossier(std::move(dossier))
{
}

PartageFactice::~PartageFactice() = default;

QCoro::Task<void> PartageFactice::partager(QString chemin, QString mime, QString sujet)
{
    if (m_echouer)
        throw std::runtime_error("Partage impossible.");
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
