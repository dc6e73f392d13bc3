#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "domaine/DetailsLot.h"
#include "ui/widgets/LibelleStatut.h"

#include <nlohmann/json.hpp>

struct Lot;

// Shared by the production list and the batch sheet. In a namespace of its own: `statutLot` is also the namespace
// of the stored status words (domaine/Statuts.h).
namespace Production
{

// The label and colour of a batch status (`lots.statut`): blue "Prévision", orange "En cours", green "Clôturé";
// every other value, "annule" included, grey "Annulé". Exact, case-sensitive comparison.
[[nodiscard]] LibelleStatut statutLot(const L &l, const QString &statut);

// A batch's `details` as a new object the caller may change. Details that are not JSON, or JSON that is not an
// object, give an empty object: a malformed row still shows its batch instead of failing the screen.
[[nodiscard]] nlohmann::ordered_json detailsDe(const Lot &lot);

}
