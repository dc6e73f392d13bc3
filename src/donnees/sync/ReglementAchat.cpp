/*
 * Works out what a purchase costs in the main currency and which payments settle it, from the
 * purchase lines and the settlement form. total converts and adds line by line, whereas paiements
 * groups lines by currency, converts each group once, then calls total to measure the gap between
 * the two. No state is kept between calls.
 */
#include "donnees/sync/ReglementAchat.h"

#include "domaine/Convertisseur.h"
#include "domaine/Format.h"
#include "domaine/MontantLigne.h"
#include "domaine/Saturation.h"
#include "domaine/Statuts.h"

namespace ReglementAchat
{

std::int64_t montantLigne(const LigneAchat &ligne)
{
    // The leading :: selects the global function taking a quantity and a unit price, not this one.
    return ::montantLigne(ligne.quantite, ligne.prixUnitaire);
}

std::int64_t total(const QList<LigneAchat> &lignes, const QString &principale, const Taux &taux)
{
    std::int64_t somme = 0;
    for (const LigneAchat &ligne : lignes)
        somme = sommeSaturee(somme, Convertisseur::convertir(montantLigne(ligne), ligne.devise, principale, taux));
    return somme;
}

// No value means the typed deposit could not be read; an empty list is a valid result meaning
// nothing is paid now. Credit and deposit return before any conversion, so the rate only matters
// for cash.
std::optional<QList<Paiement>> paiements(
    const QList<LigneAchat> &lignes, const SaisieReglement &saisie, const QString &principale, const Taux &taux)
{
    QList<Paiement> resultat;
    if (saisie.reglement == typeReglement::credit)
        return resultat;
    if (saisie.reglement == typeReglement::avance) {
        const QString texte = saisie.montantPaye.trimmed();
        std::int64_t montant = 0;
        if (!texte.isEmpty()) {
            const std::optional<std::int64_t> lu = Format::lireMontant(texte, saisie.deviseAvance);
            if (!lu)
                return std::nullopt;
            montant = *lu;
        }
        if (montant > 0)
            resultat.append(Paiement{ montant, saisie.deviseAvance, saisie.mode });
        return resultat;
    }

    // Lines of 500 CDF, 10 USD and 200 CDF give 700 CDF, then 10 USD.
    QList<Paiement> parDevise;
    for (const LigneAchat &ligne : lignes) {
        auto it = std::find_if(
            parDevise.begin(), parDevise.end(), [&](const Paiement &p) { return p.devise == ligne.devise; });
        if (it == parDevise.end())
            parDevise.append(Paiement{ montantLigne(ligne), ligne.devise, saisie.mode });
        else
            it->montant = sommeSaturee(it->montant, montantLigne(ligne));
    }
    std::int64_t converti = 0;
    for (const Paiement &p : parDevise) {
        if (p.montant <= 0)
            continue;
        resultat.append(p);
        converti = sommeSaturee(converti, Convertisseur::convertir(p.montant, p.devise, principale, taux));
    }
    // Each line converted on its own against each currency converted once: the two roundings may differ by a few
    // minor units, which were paid in cash all the same.
    const std::int64_t ecart = differenceSaturee(total(lignes, principale, taux), converti);
    // With a total of 1001 and payments worth 1000, the missing 1 goes to the main currency. A
    // zero or negative gap changes nothing.
    if (ecart > 0) {
        auto it =
            std::find_if(resultat.begin(), resultat.end(), [&](const Paiement &p) { return p.devise == principale; });
        if (it == resultat.end())
            resultat.append(Paiement{ ecart, principale, saisie.mode });
        else
            it->montant = sommeSaturee(it->montant, ecart);
    }
    return resultat;
}

}
