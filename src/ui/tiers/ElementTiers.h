#pragma once

#include <QColor>
#include <QString>
#include <optional>

// One party (a customer or a supplier) as the party chooser shows it. The caller builds it from its own table.
struct ElementTiers {
    QString id; // given back when the row is chosen
    QString nom; // the title; searched
    std::optional<QString> telephone; // the second line; searched without its spaces
    std::optional<QString> info; // shown at the right end (a customer's balance)
    std::optional<QColor> couleur; // colour of `info`

    bool operator==(const ElementTiers &) const = default;
};

// Whether the party passes a search typed as `recherche`: the trimmed, lower-cased text found in the lower-cased
// name, or, spaces removed on both sides, in the phone. An empty search keeps everyone.
bool passeRecherche(const ElementTiers &element, const QString &recherche);
