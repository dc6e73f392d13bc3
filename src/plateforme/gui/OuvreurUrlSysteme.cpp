/*
 * Hands web addresses to the desktop's handler; the && keeps refused ones from reaching openUrl().
 */
#include "plateforme/gui/OuvreurUrlSysteme.h"

#include <QDesktopServices>

OuvreurUrlSysteme::OuvreurUrlSysteme(QObject *parent)
    : OuvreurUrl(parent)
{
}

OuvreurUrlSysteme::~OuvreurUrlSysteme() = default;

bool OuvreurUrlSysteme::ouvrir(const QUrl &url)
{
    return adresseAcceptee(url) && QDesktopServices::openUrl(url);
}
