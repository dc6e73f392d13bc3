#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "domaine/Decimal.h"

#include <nlohmann/json.hpp>

// How the production screens read what the user types, and the few values they derive from a batch. Pure; any
// thread.
namespace Production
{

// A typed quantity: every "," read as ".", then the decimal grammar as it stands (a blank anywhere does not read).
[[nodiscard]] std::optional<Decimal> lireQuantite(const QString &texte);

// A planned material's amount in minor units: the quantity times the price read in `devise`, rounded half away
// from zero. A quantity or a price that does not read counts as 0.
[[nodiscard]] std::int64_t montantMatiere(const QString &quantite, const QString &prix, const QString &devise);

// An extra cost as the user enters it: the trimmed label, never empty, and an amount above 0 in minor units of
// the main currency.
struct ChargeSaisie {
    QString libelle;
    std::int64_t montant = 0;
    bool operator==(const ChargeSaisie &) const = default;
};
// The cost the dialog's texts give, or none when the label is blank or the amount does not read or is not above 0.
[[nodiscard]] std::optional<ChargeSaisie> chargeSaisie(
    const QString &libelle, const QString &montant, const QString &devise);

// One field of the consumption sheet. An empty field (blanks only) and a zero leave the material out; anything else
// must be a number above 0, or the save is refused: a typed quantity is never dropped silently.
struct SaisieConsommation {
    enum class Etat { Vide, Positive, Illisible };
    Etat etat = Etat::Vide;
    Decimal quantite;
};
[[nodiscard]] SaisieConsommation lireConsommation(const QString &texte);

// The amount as Format::montant writes it; a currency this system does not know shows the number and the code.
[[nodiscard]] QString montant(std::int64_t montant, const QString &devise);

// The quantity as shown, a blank, then the unit (empty units keep the blank).
[[nodiscard]] QString quantiteEtUnite(const QString &quantite, const QString &unite);

// The name of the packaging a batch's obtained quantity was counted in: the closing's own when it had one of its
// own ("unite_obtenue", null for a packaging unknown on the device), else the batch's "unite".
[[nodiscard]] QString uniteObtenue(const nlohmann::ordered_json &details);

}
