/*
 * Wraps the server's answer with the id of the user it belongs to, and unwraps it for that user
 * alone. The writer and the reader must agree on the keys "utilisateur" and "entreprises". Reading
 * goes from the outside in: text, object, owner, list, then one card per entry. A failure at an
 * outer level gives none for the whole, while an unusable field costs just that field of its card.
 */
#include "donnees/requetes/TableauProprietaire.h"

#include "domaine/EntierJson.h"

namespace
{

using Json = nlohmann::ordered_json;

std::optional<QString> texte(const Json &objet, const char *cle)
{
    const auto it = objet.find(cle);
    if (it == objet.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

// Absent or null reads 0; anything but a number, none.
std::optional<qint64> entier(const Json &objet, const char *cle)
{
    const auto it = objet.find(cle);
    if (it == objet.end() || it->is_null())
        return 0;
    return entierJson(*it);
}

// A string is taken as it is, since dump() would keep its quotes; another value goes in as JSON
// text, so 3 becomes "3".
QString texteDe(const Json &valeur)
{
    if (valeur.is_string())
        return QString::fromStdString(valeur.get<std::string>());
    return QString::fromStdString(valeur.dump());
}

}

QString cleTableauProprietaire()
{
    return QStringLiteral("tableau_proprietaire");
}

QString ecrireTableauProprietaire(const Json &reponse, const QString &utilisateurId)
{
    const Json stocke{ { "utilisateur", utilisateurId.toStdString() }, { "entreprises", reponse } };
    return QString::fromStdString(stocke.dump());
}

EntrepriseProprietaire lireEntrepriseProprietaire(const Json &entree)
{
    EntrepriseProprietaire e;
    if (const auto it = entree.find("entreprise"); it != entree.end() && it->is_object())
        e.nom = texte(*it, "nom");
    e.devise = texte(entree, "devise_principale");
    e.ventesJour = entier(entree, "ventes_jour_principal");
    e.ventesMois = entier(entree, "ventes_mois_principal");
    e.creances = entier(entree, "creances");
    e.dettes = entier(entree, "dettes");
    const auto alertes = entree.find("alertes_ouvertes");
    e.alertes = alertes == entree.end() || alertes->is_null() ? QStringLiteral("0") : texteDe(*alertes);
    return e;
}

std::optional<QList<EntrepriseProprietaire>> lireTableauProprietaire(
    const std::optional<QString> &stocke, const QString &utilisateurId)
{
    if (!stocke)
        return std::nullopt;
    const Json valeur = Json::parse(stocke->toStdString(), nullptr, false);
    if (!valeur.is_object())
        return std::nullopt;
    const auto proprietaire = valeur.find("utilisateur");
    // An empty id is refused before the comparison, so a text stored with an empty owner matches
    // nobody.
    if (proprietaire == valeur.end() || !proprietaire->is_string() || utilisateurId.isEmpty()
        || QString::fromStdString(proprietaire->get<std::string>()) != utilisateurId)
        return std::nullopt;
    const auto entreprises = valeur.find("entreprises");
    if (entreprises == valeur.end() || !entreprises->is_array())
        return std::nullopt;
    // From here on the result is a list even when it stays empty: [] and [1, 2] both give zero
    // cards, which is not the same as none.
    QList<EntrepriseProprietaire> cartes;
    for (const Json &entree : *entreprises) {
        if (entree.is_object())
            cartes.append(lireEntrepriseProprietaire(entree));
    }
    return cartes;
}
