#pragma once

#include <QString>
#include <optional>
#include <utility>

#include <QCoro/QCoroTask>

#include "domaine/TicketTexte.h"
#include "donnees/requetes/RequetesVentes.h"

#include <nlohmann/json.hpp>

class Base;

// The receipt record and the customer's phone (none without a customer, an unknown customer or no phone).
using TicketEtTelephone = std::pair<TicketTexte, std::optional<QString>>;

// The receipt of a sale from its stored rows and the session's company map. Pure; any thread. Throws
// std::runtime_error when the "agences" value is not a list of agencies.
[[nodiscard]] TicketEtTelephone ticketDeVente(const DonneesTicket &donnees, const nlohmann::ordered_json &entreprise);

// RequetesVentes::donneesTicket, then the receipt. UI thread.
QCoro::Task<TicketEtTelephone> ticketDeVente(Base *base, nlohmann::ordered_json entreprise, QString venteId);
