/*
 * Builds the JSON payloads of outbox operations from the application's values, with keys kept in
 * the order they are added. Each operation has its own builder, and the builders share small
 * helpers for texts, charges, purchase lines and payments. Decimal quantities go out as text,
 * which avoids floating-point rounding, while amounts and prices go out as integers. Absent
 * optional values keep their key with null, and empty lists become []. Nothing is validated here:
 * callers must pass consistent values.
 */
#include "donnees/sync/PayloadsOperations.h"

#include "domaine/Decimal.h"
#include "domaine/Format.h"
#include "domaine/Paiement.h"
#include "domaine/Taux.h"
#include "donnees/sync/ChargeLot.h"
#include "donnees/sync/LigneAchat.h"
#include "donnees/sync/LigneConsommation.h"
#include "donnees/sync/LigneLot.h"

#include <nlohmann/json.hpp>

using nlohmann::ordered_json;

// Converts to UTF-8. A null QString becomes "", not JSON null, so a value that may be absent has
// to go through texteOuNul.
ordered_json PayloadsOperations::texte(const QString &valeur)
{
    return valeur.toStdString();
}

// Only an empty optional gives null; an optional holding an empty text gives "".
ordered_json PayloadsOperations::texteOuNul(const std::optional<QString> &valeur)
{
    return valeur ? texte(*valeur) : ordered_json(nullptr);
}

// Has no "type" key: lotCreation adds one because it mixes charges with materials, while
// lotCloture uses the object as it is.
ordered_json PayloadsOperations::charge(const ChargeLot &charge)
{
    ordered_json objet = ordered_json::object();
    objet["libelle"] = texte(charge.libelle);
    objet["montant"] = charge.montant;
    objet["devise"] = texte(charge.devise);
    return objet;
}

ordered_json PayloadsOperations::tiers(const QString &id, const QString &nom, const std::optional<QString> &telephone)
{
    ordered_json p = ordered_json::object();
    p["id"] = texte(id);
    p["nom"] = texte(nom);
    p["telephone"] = texteOuNul(telephone);
    return p;
}

// The rate is written into the payload, so the amount can still be converted at the operation's
// own rate after the current one has changed.
ordered_json PayloadsOperations::reglementClient(const QString &id,
    const QString &clientId,
    std::int64_t montant,
    const QString &devise,
    const QString &mode,
    const Taux &taux,
    const QDateTime &regleLe)
{
    ordered_json p = ordered_json::object();
    p["id"] = texte(id);
    p["client_id"] = texte(clientId);
    p["montant"] = montant;
    p["devise"] = texte(devise);
    p["mode"] = texte(mode);
    p["taux"] = taux.versJson();
    p["regle_le"] = texte(Format::dateIso(regleLe));
    return p;
}

// Supplier and batch are independent of each other: either, both or neither may be null.
ordered_json PayloadsOperations::achat(const QString &id,
    const QString &agenceId,
    const std::optional<QString> &fournisseurId,
    const std::optional<QString> &lotId,
    const QDateTime &acheteLe,
    const Taux &taux,
    const QList<LigneAchat> &lignes,
    const QList<Paiement> &paiements)
{
    ordered_json p = ordered_json::object();
    p["id"] = texte(id);
    p["agence_id"] = texte(agenceId);
    p["fournisseur_id"] = texteOuNul(fournisseurId);
    p["lot_id"] = texteOuNul(lotId);
    p["achete_le"] = texte(Format::dateIso(acheteLe));
    p["taux"] = taux.versJson();
    p["lignes"] = lignesAchat(lignes);
    // Qualified because the parameter of the same name hides the method.
    p["paiements"] = PayloadsOperations::paiements(paiements);
    return p;
}

// Puts materials and charges in a single "lignes" array, materials first, each line told apart by
// its "type".
ordered_json PayloadsOperations::lotCreation(const QString &id,
    const QString &agenceId,
    const QString &produitId,
    const std::optional<QString> &conditionnementId,
    const Decimal &quantiteVisee,
    const Taux &taux,
    const QList<LigneLot> &matieres,
    const QList<ChargeLot> &charges)
{
    ordered_json p = ordered_json::object();
    p["id"] = texte(id);
    p["agence_id"] = texte(agenceId);
    p["produit_id"] = texte(produitId);
    p["conditionnement_id"] = texteOuNul(conditionnementId);
    p["quantite_visee"] = texte(quantiteVisee.texte());
    // This builder takes no notes, but the key is still sent.
    p["notes"] = nullptr;
    p["taux"] = taux.versJson();
    ordered_json lignes = ordered_json::array();
    for (const LigneLot &matiere : matieres) {
        ordered_json objet = ordered_json::object();
        objet["type"] = "matiere";
        objet["article_id"] = texte(matiere.articleId);
        objet["conditionnement_id"] = texteOuNul(matiere.conditionnementId);
        objet["quantite"] = texte(matiere.quantite.texte());
        // A price of 1250 goes out as the number 1250, in minor units for one unit of the
        // packaging, next to a quantity sent as text.
        objet["prix_unitaire"] = matiere.prixUnitaire;
        objet["devise"] = texte(matiere.devise);
        lignes.push_back(std::move(objet));
    }
    for (const ChargeLot &c : charges) {
        ordered_json objet = ordered_json::object();
        objet["type"] = "charge";
        // Merges the charge's keys after "type", giving type, libelle, montant, devise. It
        // overwrites nothing, since the charge has no "type" of its own.
        objet.update(charge(c));
        lignes.push_back(std::move(objet));
    }
    p["lignes"] = std::move(lignes);
    return p;
}

// For operations that need nothing but the record's id.
ordered_json PayloadsOperations::lotSeul(const QString &id)
{
    ordered_json p = ordered_json::object();
    p["id"] = texte(id);
    return p;
}

// "id" is the consumption's own identifier and "lot_id" the batch it draws for; swapping them
// would tie the server's verdict to the wrong record, as MoteurSync reads "id" to find it.
ordered_json PayloadsOperations::lotConsommation(
    const QString &id, const QString &lotId, const QString &agenceId, const QList<LigneConsommation> &lignes)
{
    ordered_json p = ordered_json::object();
    p["id"] = texte(id);
    p["lot_id"] = texte(lotId);
    p["agence_id"] = texte(agenceId);
    // Created as an array, because a default ordered_json is null and an empty list would then be
    // sent as null.
    ordered_json objets = ordered_json::array();
    for (const LigneConsommation &ligne : lignes) {
        ordered_json objet = ordered_json::object();
        objet["article_id"] = texte(ligne.articleId);
        objet["conditionnement_id"] = texteOuNul(ligne.conditionnementId);
        objet["quantite"] = texte(ligne.quantite.texte());
        objets.push_back(std::move(objet));
    }
    p["lignes"] = std::move(objets);
    return p;
}

// Charges have their own "charges" array here, unlike in lotCreation, so they need no type.
ordered_json PayloadsOperations::lotCloture(const QString &id,
    const QString &agenceId,
    const QString &produitId,
    const Decimal &quantiteObtenue,
    const std::optional<QString> &conditionnementId,
    const std::optional<QString> &pertes,
    const Taux &taux,
    const QList<ChargeLot> &charges)
{
    ordered_json p = ordered_json::object();
    p["id"] = texte(id);
    p["agence_id"] = texte(agenceId);
    p["produit_id"] = texte(produitId);
    p["quantite_obtenue"] = texte(quantiteObtenue.texte());
    p["conditionnement_id"] = texteOuNul(conditionnementId);
    // Already text on arrival, so it is passed on unchanged, unlike the quantity obtained, which
    // is converted from a Decimal.
    p["pertes"] = texteOuNul(pertes);
    p["taux"] = taux.versJson();
    ordered_json objets = ordered_json::array();
    for (const ChargeLot &c : charges)
        objets.push_back(charge(c));
    p["charges"] = std::move(objets);
    return p;
}

// Keeps the caller's order. A line without packaging has a null "conditionnement_id", meaning that
// its quantity and price are per base unit.
ordered_json PayloadsOperations::lignesAchat(const QList<LigneAchat> &lignes)
{
    ordered_json objetsLignes = ordered_json::array();
    for (const LigneAchat &ligne : lignes) {
        ordered_json objet = ordered_json::object();
        objet["article_id"] = texte(ligne.articleId);
        objet["conditionnement_id"] = texteOuNul(ligne.conditionnementId);
        objet["quantite"] = texte(ligne.quantite.texte());
        objet["prix_unitaire"] = ligne.prixUnitaire;
        objet["devise"] = texte(ligne.devise);
        objetsLignes.push_back(std::move(objet));
    }
    return objetsLignes;
}

// Each payment keeps its own currency and no total is computed, so payments in several currencies
// stay separate.
ordered_json PayloadsOperations::paiements(const QList<Paiement> &paiements)
{
    ordered_json objetsPaiements = ordered_json::array();
    for (const Paiement &paiement : paiements) {
        ordered_json objet = ordered_json::object();
        objet["montant"] = paiement.montant;
        objet["devise"] = texte(paiement.devise);
        objet["mode"] = texte(paiement.mode);
        objetsPaiements.push_back(std::move(objet));
    }
    return objetsPaiements;
}
