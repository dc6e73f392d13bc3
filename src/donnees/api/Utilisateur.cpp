/*
 * Turns the JSON of a server answer into Utilisateur and EntreeChoix values. Both readers reach
 * the keys through membre, which folds a missing key, a null and a holder that is not an object
 * into one null pointer, and the text helpers build on it. An unreadable id or a list of the wrong
 * type throws ErreurFormatReponse, while names and optional keys fall back to an empty text or to
 * nothing.
 */
#include "donnees/api/Utilisateur.h"

#include "donnees/api/ErreurApi.h"

namespace
{

using Json = nlohmann::ordered_json;

// A text or a whole number as text; nothing for any other value.
std::optional<QString> texteOuEntier(const Json &valeur)
{
    if (valeur.is_string())
        return QString::fromStdString(valeur.get<std::string>());
    // An id of 42 becomes "42", but 42.0 is parsed as a decimal and falls through to nothing.
    if (valeur.is_number_integer())
        return QString::fromStdString(valeur.dump());
    return std::nullopt;
}

// The pointer leads into objet itself, so it holds only while objet lives unchanged.
const Json *membre(const Json &objet, const char *cle)
{
    // A list element that is a bare text or number ends here, which makes lireChoix throw for its
    // lack of an id.
    if (!objet.is_object())
        return nullptr;
    const auto it = objet.find(cle);
    return it == objet.end() || it->is_null() ? nullptr : &*it;
}

// Missing or null: the empty text; anything else in its text form.
QString texte(const Json &objet, const char *cle)
{
    const Json *valeur = membre(objet, cle);
    if (!valeur)
        return {};
    if (valeur->is_string())
        return QString::fromStdString(valeur->get<std::string>());
    // A number 12 reads as "12", and an object as its JSON text.
    return QString::fromStdString(valeur->dump());
}

std::optional<QString> texteOptionnel(const Json &objet, const char *cle)
{
    // An empty text that is present stays an empty text, so nothing means missing or null.
    if (!membre(objet, cle))
        return std::nullopt;
    return texte(objet, cle);
}

}

Utilisateur Utilisateur::depuis(const Json &objet)
{
    if (!objet.is_object())
        throw ErreurFormatReponse(QStringLiteral("Un utilisateur doit être un objet."));
    const Json *id = membre(objet, "id");
    const std::optional<QString> idTexte = id ? texteOuEntier(*id) : std::nullopt;
    if (!idTexte)
        throw ErreurFormatReponse(QStringLiteral("Un utilisateur sans identifiant lisible."));
    Utilisateur u;
    u.id = *idTexte;
    u.nom = texte(objet, "nom");
    u.email = texte(objet, "email");
    u.identifiant = texteOptionnel(objet, "identifiant");
    // A role that is not an object is ignored, and both role fields stay unset.
    if (const Json *role = membre(objet, "role"); role && role->is_object()) {
        u.roleId = texteOptionnel(*role, "id");
        u.roleNom = texteOptionnel(*role, "nom");
    }
    // A missing or null list leaves agences unset, which means every agency; an empty array gives
    // an empty list, which is a different value.
    if (const Json *agences = membre(objet, "agences")) {
        if (!agences->is_array())
            throw ErreurFormatReponse(QStringLiteral("Les agences d'un utilisateur doivent former une liste."));
        QStringList liste;
        for (const Json &agence : *agences)
            liste.append(agence.is_string() ? QString::fromStdString(agence.get<std::string>())
                                            : QString::fromStdString(agence.dump()));
        u.agences = liste;
    }
    const auto modifiable = objet.find("modifiable");
    // Only an explicit false clears the flag: a missing key, a null or the text "false" leaves it
    // true.
    u.modifiable = !(modifiable != objet.end() && modifiable->is_boolean() && !modifiable->get<bool>());
    const auto moi = objet.find("moi");
    // The reverse default: only an explicit true sets it.
    u.moi = moi != objet.end() && moi->is_boolean() && moi->get<bool>();
    return u;
}

QList<EntreeChoix> lireChoix(const Json &reponse, const char *cle)
{
    QList<EntreeChoix> entrees;
    const Json *liste = membre(reponse, cle);
    if (!liste)
        return entrees;
    if (!liste->is_array())
        throw ErreurFormatReponse(
            QStringLiteral("La liste \"") + QString::fromLatin1(cle) + QStringLiteral("\" est mal formée."));
    for (const Json &element : *liste) {
        const Json *id = membre(element, "id");
        const std::optional<QString> idTexte = id ? texteOuEntier(*id) : std::nullopt;
        // One entry without a readable id rejects the whole list, not just that entry.
        if (!idTexte)
            throw ErreurFormatReponse(
                QStringLiteral("Une entrée de \"") + QString::fromLatin1(cle) + QStringLiteral("\" sans identifiant."));
        entrees.append({ *idTexte, texte(element, "nom") });
    }
    return entrees;
}
