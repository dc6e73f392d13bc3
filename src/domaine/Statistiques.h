#pragma once

#include <QList>
#include <QString>
#include <optional>

#include <nlohmann/json.hpp>

// The server's statistics answer as the statistics screen reads it, and the sums and changes it shows. Pure; any
// thread. Amounts are minor units of the company's main currency.
struct Statistiques {
    struct Mois {
        int annee = 0;
        int mois = 0;
        qint64 chiffreAffaires = 0; // absent or unreadable: 0
        std::optional<qint64> marge;
    };
    struct Categorie {
        QString nom; // absent: "—"
        qint64 chiffreAffaires = 0;
    };
    struct Meilleur {
        std::optional<QString> article;
        std::optional<QString> photo;
        std::optional<QString> quantite; // decimal text
        qint64 chiffreAffaires = 0;
    };

    QList<Mois> parMois;
    QList<Categorie> parCategorie;
    QList<Meilleur> meilleurs;
    std::optional<qint64> valeurStock;

    // Any object is read: a missing list is empty, an entry that is not an object is skipped, a missing amount is 0.
    // Anything but an object reads as an empty answer.
    [[nodiscard]] static Statistiques lire(const nlohmann::ordered_json &reponse);

    // The sum of a year's "chiffre_affaires" (or "marge") over the months received, saturated.
    [[nodiscard]] qint64 ventes(int annee) const;
    [[nodiscard]] qint64 marge(int annee) const;
    // True when one month at least carries a margin.
    [[nodiscard]] bool aUneMarge() const;
    // The sales of one month of one year.
    [[nodiscard]] qint64 ventes(int annee, int mois) const;
    // The sum over the categories, saturated.
    [[nodiscard]] qint64 totalCategories() const;
};

// The change from `precedent` to `courant` in whole percent of the previous value's size, rounded half away from
// zero: a move from -100 to +50 is +150 %. None when the previous value is 0.
[[nodiscard]] std::optional<qint64> evolutionPourcent(qint64 precedent, qint64 courant);
