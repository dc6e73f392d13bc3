#pragma once

#include "plateforme/coeur/CoffreSecurise.h"

// The vault over the Secret Service (Linux) through QtKeychain.
// Entries are kept under one service name; nothing is ever written in clear to a settings file.
class CoffreTrousseau final : public CoffreSecurise
{
public:
    explicit CoffreTrousseau(QString service);
    ~CoffreTrousseau() override;
    Q_DISABLE_COPY_MOVE(CoffreTrousseau)

    [[nodiscard]] QCoro::Task<std::optional<QString>> lire(QString cle) override;
    QCoro::Task<> ecrire(QString cle, QString valeur) override;
    QCoro::Task<> supprimer(QString cle) override;

private:
    QString m_service;
};
