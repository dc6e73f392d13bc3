/*
 * Turns typed text into quantities, amounts and costs, and batch values into display text. Parsing
 * goes through lireQuantite and Format::lireMontant; exceptions from an unknown currency are
 * caught here and become a zero amount, no cost or a plain fallback text.
 */
#include "domaine/SaisieLot.h"

#include "domaine/DetailsLot.h"
#include "domaine/Format.h"
#include "domaine/MontantLigne.h"

namespace Production
{

std::optional<Decimal> lireQuantite(const QString &texte)
{
    QString point = texte;
    point.replace(u',', u'.');
    return Decimal::lire(point);
}

std::int64_t montantMatiere(const QString &quantite, const QString &prix, const QString &devise)
{
    // Each side falls back to 0 separately, so one unreadable field makes the whole amount 0.
    const Decimal q = lireQuantite(quantite).value_or(Decimal());
    std::optional<std::int64_t> p;
    try {
        p = Format::lireMontant(prix, devise);
    } catch (const std::exception &) {
        // An unknown currency prices nothing.
    }
    return montantLigne(q, p.value_or(0));
}

std::optional<ChargeSaisie> chargeSaisie(const QString &libelle, const QString &montant, const QString &devise)
{
    const QString propre = libelle.trimmed();
    std::optional<std::int64_t> lu;
    try {
        lu = Format::lireMontant(montant, devise);
    } catch (const std::exception &) {
        return std::nullopt;
    }
    if (propre.isEmpty() || !lu || *lu <= 0)
        return std::nullopt;
    return ChargeSaisie{ propre, *lu };
}

SaisieConsommation lireConsommation(const QString &texte)
{
    // Trimmed first because lireQuantite accepts no blanks: " 2,5 " reads as 2.5.
    const QString propre = texte.trimmed();
    if (propre.isEmpty())
        return {};
    const std::optional<Decimal> lu = lireQuantite(propre);
    if (!lu || lu->signe() < 0)
        return { SaisieConsommation::Etat::Illisible, Decimal() };
    if (lu->estNul())
        return {};
    return { SaisieConsommation::Etat::Positive, *lu };
}

QString montant(std::int64_t montant, const QString &devise)
{
    try {
        // If this throws, 1234 in an unknown XYZ shows as "1234 XYZ", in minor units.
        return Format::montant(montant, devise);
    } catch (const std::exception &) {
        return QString::number(montant) + u' ' + devise;
    }
}

QString quantiteEtUnite(const QString &quantite, const QString &unite)
{
    return Format::quantite(quantite) + u' ' + unite;
}

QString uniteObtenue(const nlohmann::ordered_json &details)
{
    // Tests for the key, not its value, so a null "unite_obtenue" does not fall back to "unite".
    if (details.is_object() && details.contains("unite_obtenue"))
        return Details::texte(details, "unite_obtenue");
    return Details::texte(details, "unite");
}

}
