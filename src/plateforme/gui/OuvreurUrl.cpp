#include "plateforme/gui/OuvreurUrl.h"

OuvreurUrl::OuvreurUrl(QObject *parent)
    : QObject(parent)
{
}

OuvreurUrl::~OuvreurUrl() = default;

bool OuvreurUrl::adresseAcceptee(const QUrl &url)
{
    // Only web addresses: a text that reached a link must not start a local program or open a local file.
    return url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http") && !url.host().isEmpty();
}
