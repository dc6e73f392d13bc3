#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "domaine/Decimal.h"
#include "domaine/Taux.h"
#include "donnees/base/tables/ArticlesTable.h"
#include "donnees/base/tables/SoldesTable.h"
#include "donnees/base/tables/VentesTable.h"

// The figures of the home dashboard, computed from the rows its live queries give. Pure; any thread.

// A counted sale of the chart's days as its live query reads it: the local calendar day it was made on, worked out
// by the database (a QDateTime in local time per row costs a check of the system's time zone each), and its total.
struct VenteDuJour {
    QDate jour;
    QString devise;
    qint64 total = 0;
    bool operator==(const VenteDuJour &) const = default;
};

// One line of a counted sale as the product ring needs it: its sale's currency, its amount and its article. The
// article is known by its row in the store, a key within one reading that costs no text per line.
struct LigneVendue {
    QString devise;
    qint64 montant = 0;
    qint64 article = 0;
    QString nom;
    bool operator==(const LigneVendue &) const = default;
};

// Amounts in the company's main currency.
class VersPrincipale final
{
public:
    VersPrincipale(QString devisePrincipale, std::optional<Taux> taux);

    // The amount unchanged when it is in the main currency or no rate is stored; converted with the rate otherwise.
    // A currency or rate the converter refuses leaves the amount unchanged (logged), so one bad row never hides the
    // others.
    [[nodiscard]] qint64 convertir(qint64 montant, const QString &devise) const;
    // Into another currency (the "that is" line); none without a rate or when the rate cannot convert.
    [[nodiscard]] std::optional<qint64> versAutre(qint64 montant, const QString &cible) const;

    [[nodiscard]] const QString &devisePrincipale() const;

private:
    QString m_devisePrincipale;
    std::optional<Taux> m_taux;
};

struct TotalJour {
    qint64 total = 0; // minor units of the main currency, saturated
    qint64 tickets = 0;
};
// The day's total and count of the given sales, all counted (the day's query keeps only those).
[[nodiscard]] TotalJour totalDuJour(const std::vector<VenteDuJour> &ventes, const VersPrincipale &conversion);

// The first of the seven days the charts cover: six calendar days before `aujourdhui`.
[[nodiscard]] QDate premierJourSemaine(const QDate &aujourdhui);

// Sales per calendar day of their local date, index 0 for `premierJour`; a sale outside the seven days is
// left out. Calendar days, so a day of 23 or 25 hours keeps its own sales.
[[nodiscard]] std::array<qint64, 7> ventesParJour(
    const QDate &premierJour, const std::vector<VenteDuJour> &ventes, const VersPrincipale &conversion);

struct AlerteStock {
    Article article;
    bool rupture = false; // else low stock
    Decimal quantite;
};
// The stock alerts of the agency's rows: out of stock first, then low stock, each by article name in character-code
// order. Services and inactive articles never raise one.
[[nodiscard]] QList<AlerteStock> alertesStock(const std::vector<std::tuple<Article, Solde>> &soldes);

// The amount sold per article (name, sum in the main currency), in the order the articles first appear.
[[nodiscard]] QList<std::pair<QString, qint64>> ventesParProduit(
    const std::vector<LigneVendue> &lignes, const VersPrincipale &conversion);
