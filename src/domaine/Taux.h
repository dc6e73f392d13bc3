#pragma once

#include <QString>

#include "domaine/Decimal.h"

#include <nlohmann/json_fwd.hpp>

// An exchange rate: one unit of deviseBase is worth `taux` units of deviseCotee. Immutable value.
class Taux
{
public:
    Taux(QString deviseBase, QString deviseCotee, Decimal taux);

    [[nodiscard]] const QString &deviseBase() const
    {
        return m_deviseBase;
    }
    [[nodiscard]] const QString &deviseCotee() const
    {
        return m_deviseCotee;
    }
    [[nodiscard]] const Decimal &taux() const
    {
        return m_taux;
    }

    // {"devise_base", "devise_cotee", "taux"}, all text, in this order.
    [[nodiscard]] nlohmann::ordered_json versJson() const;

    friend bool operator==(const Taux &a, const Taux &b) = default;

private:
    QString m_deviseBase;
    QString m_deviseCotee;
    Decimal m_taux;
};
