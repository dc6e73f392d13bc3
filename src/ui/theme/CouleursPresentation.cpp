/*
 * Supplies the fixed colours of the presentation pages, several of them chosen by a dark or light
 * flag, and reads the colour list out of a company look. The functions keep no state.
 */
#include "ui/theme/CouleursPresentation.h"

#include <nlohmann/json.hpp>

namespace CouleursPresentation
{

QStringList produit()
{
    return { QStringLiteral("#0F2F7A"), QStringLiteral("#2563EB") };
}

QStringList entrepriseSansCouleurs()
{
    return { QStringLiteral("#2563EB"), QStringLiteral("#7C3AED") };
}

QStringList deLApparence(const std::optional<nlohmann::ordered_json> &apparence)
{
    if (!apparence)
        return produit();
    // A look that is present but null, not an object or without a colour array falls through to
    // entrepriseSansCouleurs.
    if (apparence->is_object()) {
        const auto couleurs = apparence->find("couleurs");
        if (couleurs != apparence->end() && couleurs->is_array()) {
            QStringList liste;
            // Items are not validated: a number 12 becomes the text "12", and an empty array gives
            // an empty list. Callers that parse the result with couleurHex need couleursOuDefaut
            // first.
            for (const auto &c : *couleurs)
                liste.append(
                    c.is_string() ? QString::fromStdString(c.get<std::string>()) : QString::fromStdString(c.dump()));
            return liste;
        }
    }
    return entrepriseSansCouleurs();
}

QColor orange()
{
    return QColor(0xFE, 0x7D, 0x02);
}

QColor fond(bool sombre, bool fondClair)
{
    // Dark wins: fondClair counts only in the light variant.
    if (sombre)
        return QColor(0x11, 0x12, 0x14);
    return fondClair ? QColor(0xF8, 0xFA, 0xFC) : QColor(Qt::white);
}

QColor remplissageChamp(bool sombre)
{
    return sombre ? QColor(0x1F, 0x21, 0x25) : QColor(0xF8, 0xFA, 0xFC);
}

QColor bordure(bool sombre)
{
    return sombre ? QColor(0x33, 0x36, 0x3C) : QColor(0xE2, 0xE8, 0xF0);
}

QColor discrete(bool sombre)
{
    return sombre ? QColor(0xA1, 0xA7, 0xB3) : QColor(0x64, 0x74, 0x8B);
}

QColor erreur(bool sombre)
{
    return sombre ? QColor(0xF8, 0x71, 0x71) : QColor(0xDC, 0x26, 0x26);
}

QColor texte(bool sombre)
{
    return sombre ? QColor(0xF1, 0xF5, 0xF9) : QColor(0x0F, 0x17, 0x2A);
}

QColor succes()
{
    return QColor(0x16, 0xA3, 0x4A);
}

QColor langueCourante()
{
    return QColor(0x0F, 0x17, 0x2A);
}

}
