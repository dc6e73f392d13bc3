#include "plateforme/gui/ConnectiviteQt.h"

#include <QNetworkInformation>
#include <QTimer>

ConnectiviteQt::ConnectiviteQt(QObject *parent)
    : Connectivite(parent)
{
}

ConnectiviteQt::~ConnectiviteQt() = default;

void ConnectiviteQt::demarrer()
{
    // Reports are delivered from the event loop, so a reader connected after demarrer() still sees the first one.
    QTimer::singleShot(0, this, [this] {
        if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
            // No monitor on this machine (a container, a desktop without a network service): the state is
            // unknown, which is not "none"; synchronisations then meet the real answer of the network.
            Q_EMIT rapport(true);
            return;
        }
        auto *information = QNetworkInformation::instance();
        auto convertir = [](QNetworkInformation::Reachability r) {
            return r != QNetworkInformation::Reachability::Disconnected;
        };
        connect(information, &QNetworkInformation::reachabilityChanged, this, [this, convertir](auto r) {
            Q_EMIT rapport(convertir(r));
        });
        Q_EMIT rapport(convertir(information->reachability()));
    });
}
