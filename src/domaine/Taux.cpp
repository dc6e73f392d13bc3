/*
 * Holds a currency pair with its rate and writes it as a JSON object.
 */
#include "domaine/Taux.h"

#include <utility>

#include <nlohmann/json.hpp>

Taux::Taux(QString deviseBase, QString deviseCotee, Decimal taux)
    : m_deviseBase(std::move(deviseBase))
    , m_deviseCotee(std::move(deviseCotee))
    , m_taux(std::move(taux))
{
}

nlohmann::ordered_json Taux::versJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["devise_base"] = m_deviseBase.toStdString();
    json["devise_cotee"] = m_deviseCotee.toStdString();
    // The rate leaves as decimal text, so no binary floating-point rounding can alter it.
    json["taux"] = m_taux.texte().toStdString();
    return json;
}
