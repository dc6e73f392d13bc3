#pragma once

#include <optional>

#include "plateforme/gui/Connectivite.h"

// A monitor driven by tests: silent until told what to report.
class ConnectiviteFactice final : public Connectivite
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConnectiviteFactice)

public:
    explicit ConnectiviteFactice(std::optional<bool> initial = std::nullopt, QObject *parent = nullptr);
    ~ConnectiviteFactice() override;

    void demarrer() override;
    void signaler(bool connecte);
    void echouer(const QString &message);

private:
    std::optional<bool> m_initial;
};
