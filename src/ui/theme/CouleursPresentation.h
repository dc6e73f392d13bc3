#pragma once

#include <QColor>
#include <QStringList>
#include <optional>

#include <nlohmann/json_fwd.hpp>

// The product's own colours for the welcome and access pages, shown before any company theme applies.
namespace CouleursPresentation
{
// Product colours, when no company is known.
QStringList produit();
// A known company whose look has no colour list.
QStringList entrepriseSansCouleurs();
// The colours a company look gives: the product's without a look, the look's "couleurs" list (its items as texts)
// when it has one, else entrepriseSansCouleurs().
QStringList deLApparence(const std::optional<nlohmann::ordered_json> &apparence);

QColor orange();
QColor fond(bool sombre, bool fondClair);
QColor remplissageChamp(bool sombre);
// Field border, card border, divider.
QColor bordure(bool sombre);
// Muted text: hints, icons, footer, subtitles.
QColor discrete(bool sombre);
QColor erreur(bool sombre);
// Text of lists and fields.
QColor texte(bool sombre);
// A step done (the sign-up's check mark).
QColor succes();
QColor langueCourante();
}
