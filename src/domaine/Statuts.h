#pragma once

#include <array>

#include <QLatin1StringView>

// The words stored in status columns and exchanged with the server. They convert to QString where a column or a
// comparison needs one; never spell them out elsewhere.

// `ventes.statut`.
namespace statutVente
{
inline constexpr QLatin1StringView validee{ "validee" };
inline constexpr QLatin1StringView annulee{ "annulee" };
}

// `achats.statut`: a cancelled purchase reads "annule", not a sale's "annulee".
namespace statutAchat
{
inline constexpr QLatin1StringView validee{ "validee" };
inline constexpr QLatin1StringView annule{ "annule" };
}

// `etat` of `ventes`, `achats`, `reglements_clients` and `lots`: where the record stands with the server.
namespace etatSync
{
inline constexpr QLatin1StringView locale{ "locale" };
inline constexpr QLatin1StringView envoyee{ "envoyee" };
inline constexpr QLatin1StringView refusee{ "refusee" };
inline constexpr QLatin1StringView abandonnee{ "abandonnee" };
inline constexpr QLatin1StringView serveur{ "serveur" };
}

// `operations.statut`: the outbox queue.
namespace statutOperation
{
inline constexpr QLatin1StringView enAttente{ "en_attente" };
inline constexpr QLatin1StringView envoyee{ "envoyee" };
inline constexpr QLatin1StringView refusee{ "refusee" };
inline constexpr QLatin1StringView abandonnee{ "abandonnee" };
}

// `lots.statut`: a production batch.
namespace statutLot
{
inline constexpr QLatin1StringView prevision{ "prevision" };
inline constexpr QLatin1StringView enCours{ "en_cours" };
inline constexpr QLatin1StringView cloture{ "cloture" };
inline constexpr QLatin1StringView annule{ "annule" };
}

// Payment-mode codes, in the order they are offered; cash is the default.
namespace modePaiement
{
inline constexpr QLatin1StringView especes{ "especes" };
inline constexpr QLatin1StringView mobileMoney{ "mobile_money" };
inline constexpr QLatin1StringView banque{ "banque" };
inline constexpr QLatin1StringView autre{ "autre" };
inline constexpr std::array tous{ especes, mobileMoney, banque, autre };
inline constexpr QLatin1StringView parDefaut = especes;
}

// How a sale or a purchase is settled; paid in full is the default.
namespace typeReglement
{
inline constexpr QLatin1StringView comptant{ "comptant" };
inline constexpr QLatin1StringView avance{ "avance" };
inline constexpr QLatin1StringView credit{ "credit" };
inline constexpr QLatin1StringView parDefaut = comptant;
}
