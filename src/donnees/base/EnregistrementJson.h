/*
 * Builds a JSON object from a described record; ordered_json keeps the keys in the order of
 * colonnes().
 */
#pragma once

#include "Enregistrement.h"

#include <nlohmann/json.hpp>

template <Decrit R> nlohmann::ordered_json enJson(const R &r)
{
    nlohmann::ordered_json objet = nlohmann::ordered_json::object();
    enregistrement::pourChaqueChamp<R>(
        [&](auto membre, const InfoColonne &info) { objet[info.champ] = conversion::json(r.*membre); });
    return objet;
}
