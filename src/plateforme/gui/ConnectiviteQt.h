/*
 * Adapts Qt's reachability to the monitor's signals. Call demarrer() once, as each call connects
 * again.
 */
#pragma once

#include "plateforme/gui/Connectivite.h"

// Connectivity from QNetworkInformation.
class ConnectiviteQt final : public Connectivite
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConnectiviteQt)

public:
    explicit ConnectiviteQt(QObject *parent = nullptr);
    ~ConnectiviteQt() override;

    void demarrer() override;
};
