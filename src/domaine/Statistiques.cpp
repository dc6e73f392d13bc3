/*
 * Reads the server's JSON into plain lists once, then computes sums from those lists on each call.
 * The helpers entier, texte and liste absorb missing or mistyped fields, so lire can walk the
 * answer without checking each one. A missing margin stays distinct from a margin of 0 until
 * marge() adds it up.
 */
#include "domaine/Statistiques.h"

#include <limits>

#include "domaine/EntierJson.h"
#include "domaine/Saturation.h"

namespace
{

using Json = nlohmann::ordered_json;

std::optional<qint64> entier(const Json &objet, const char *cle)
{
    const auto it = objet.find(cle);
    return it == objet.end() ? std::nullopt : entierJson(*it);
}

std::optional<QString> texte(const Json &objet, const char *cle)
{
    const auto it = objet.find(cle);
    if (it == objet.end() || it->is_null())
        return std::nullopt;
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    // Values that are not strings keep their JSON form: the number 12.5 becomes the text "12.5".
    return QString::fromStdString(it->dump());
}

const Json &liste(const Json &reponse, const char *cle)
{
    // Static because the function returns a reference, which must outlive the call.
    static const Json vide = Json::array();
    const auto it = reponse.find(cle);
    return it != reponse.end() && it->is_array() ? *it : vide;
}

}

Statistiques Statistiques::lire(const Json &reponse)
{
    Statistiques s;
    if (!reponse.is_object())
        return s;
    for (const Json &ligne : liste(reponse, "par_mois")) {
        if (!ligne.is_object())
            continue;
        // Sales fall back to 0 but the margin stays optional, which is what aUneMarge looks at.
        s.parMois.append({ int(entier(ligne, "annee").value_or(0)),
            int(entier(ligne, "mois").value_or(0)),
            entier(ligne, "chiffre_affaires").value_or(0),
            entier(ligne, "marge") });
    }
    for (const Json &ligne : liste(reponse, "par_categorie")) {
        if (ligne.is_object())
            s.parCategorie.append({ texte(ligne, "categorie").value_or(QStringLiteral("—")),
                entier(ligne, "chiffre_affaires").value_or(0) });
    }
    for (const Json &ligne : liste(reponse, "meilleurs")) {
        if (ligne.is_object())
            s.meilleurs.append({ texte(ligne, "article"),
                texte(ligne, "photo"),
                texte(ligne, "quantite"),
                entier(ligne, "chiffre_affaires").value_or(0) });
    }
    s.valeurStock = entier(reponse, "valeur_stock");
    return s;
}

qint64 Statistiques::ventes(int annee) const
{
    qint64 somme = 0;
    for (const Mois &m : parMois)
        if (m.annee == annee)
            somme = sommeSaturee(somme, m.chiffreAffaires);
    return somme;
}

qint64 Statistiques::marge(int annee) const
{
    qint64 somme = 0;
    // A month without a margin adds 0, so a sum of 0 alone does not tell whether margins were
    // received; aUneMarge does.
    for (const Mois &m : parMois)
        if (m.annee == annee)
            somme = sommeSaturee(somme, m.marge.value_or(0));
    return somme;
}

bool Statistiques::aUneMarge() const
{
    for (const Mois &m : parMois)
        if (m.marge)
            return true;
    return false;
}

// Entries repeated for the same month are added together, and a month not received gives 0.
qint64 Statistiques::ventes(int annee, int mois) const
{
    qint64 somme = 0;
    for (const Mois &m : parMois)
        if (m.annee == annee && m.mois == mois)
            somme = sommeSaturee(somme, m.chiffreAffaires);
    return somme;
}

qint64 Statistiques::totalCategories() const
{
    qint64 somme = 0;
    for (const Categorie &c : parCategorie)
        somme = sommeSaturee(somme, c.chiffreAffaires);
    return somme;
}

std::optional<qint64> evolutionPourcent(qint64 precedent, qint64 courant)
{
    if (precedent == 0)
        return std::nullopt;
    // The difference of two 64-bit values times 100 does not fit 64 bits, hence the 128-bit type.
    __extension__ typedef __int128 Grand;
    const Grand ecart = (Grand(courant) - Grand(precedent)) * 100;
    // Negated after widening, because the lowest 64-bit value has no positive counterpart in 64
    // bits.
    const Grand base = precedent < 0 ? -Grand(precedent) : Grand(precedent);
    Grand quotient = ecart / base;
    const Grand reste = ecart % base;
    const Grand resteAbsolu = reste < 0 ? -reste : reste;
    // Division truncates towards zero, so this rounds a half away from it: from 200 to 201, ecart
    // is 100, the quotient 0 and the remainder 100; twice 100 reaches 200 and the result is 1.
    if (2 * resteAbsolu >= base)
        quotient += ecart < 0 ? -1 : 1;
    // A tiny previous value can push the percentage past 64 bits, so it is held at the limits.
    if (quotient > std::numeric_limits<qint64>::max())
        return std::numeric_limits<qint64>::max();
    if (quotient < std::numeric_limits<qint64>::min())
        return std::numeric_limits<qint64>::min();
    return qint64(quotient);
}
