/*
 * Applies the shared address filter, then appends each accepted address in call order and reports
 * success without opening anything.
 */
#include "plateforme/gui/OuvreurUrlFactice.h"

OuvreurUrlFactice::OuvreurUrlFactice(QObject *parent)
    : OuvreurUrl(parent)
{
}

OuvreurUrlFactice::~OuvreurUrlFactice() = default;

bool OuvreurUrlFactice::ouvrir(const QUrl &url)
{
    if (!adresseAcceptee(url))
        return false;
    m_ouvertes.append(url);
    return true;
}

const QList<QUrl> &OuvreurUrlFactice::ouvertes() const
{
    return m_ouvertes;
}
