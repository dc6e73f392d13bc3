/*
 * Turns rows of sales, sale lines and stock into the dashboard's figures. Money passes through
 * VersPrincipale, which brings each amount to the main currency before it is added with a
 * saturating sum. The functions keep no state between calls.
 */
#include "donnees/requetes/ChiffresAccueil.h"

#include <QHash>
#include <QtGlobal>
#include <algorithm>
#include <exception>

#include "domaine/Convertisseur.h"
#include "domaine/Saturation.h"
#include "domaine/StatutStock.h"

VersPrincipale::VersPrincipale(QString devisePrincipale, std::optional<Taux> taux)
    : m_devisePrincipale(std::move(devisePrincipale))
    , m_taux(std::move(taux))
{
}

qint64 VersPrincipale::convertir(qint64 montant, const QString &devise) const
{
    // Without a rate, a foreign amount goes into the totals at face value: 500 counts as 500.
    if (devise == m_devisePrincipale || !m_taux)
        return montant;
    try {
        return Convertisseur::convertir(montant, devise, m_devisePrincipale, *m_taux);
    } catch (const std::exception &erreur) {
        qWarning("Tableau : montant en %s gardé tel quel : %s", qUtf8Printable(devise), erreur.what());
        return montant;
    }
}

std::optional<qint64> VersPrincipale::versAutre(qint64 montant, const QString &cible) const
{
    // Returns nothing instead of the original amount, which would be wrong under the target
    // currency's name.
    if (!m_taux)
        return std::nullopt;
    try {
        return Convertisseur::convertir(montant, m_devisePrincipale, cible, *m_taux);
    } catch (const std::exception &erreur) {
        qWarning("Tableau : pas de conversion en %s : %s", qUtf8Printable(cible), erreur.what());
        return std::nullopt;
    }
}

const QString &VersPrincipale::devisePrincipale() const
{
    return m_devisePrincipale;
}

TotalJour totalDuJour(const std::vector<VenteDuJour> &ventes, const VersPrincipale &conversion)
{
    TotalJour jour;
    for (const VenteDuJour &vente : ventes) {
        jour.total = sommeSaturee(jour.total, conversion.convertir(vente.total, vente.devise));
        ++jour.tickets;
    }
    return jour;
}

QDate premierJourSemaine(const QDate &aujourdhui)
{
    // Today is itself one of the seven days, so it lands at index 6.
    return aujourdhui.addDays(-6);
}

std::array<qint64, 7> ventesParJour(
    const QDate &premierJour, const std::vector<VenteDuJour> &ventes, const VersPrincipale &conversion)
{
    std::array<qint64, 7> jours{};
    for (const VenteDuJour &vente : ventes) {
        // daysTo() gives 0 for an invalid date, which would put the sale on the first day.
        if (!vente.jour.isValid())
            continue;
        const qint64 index = premierJour.daysTo(vente.jour);
        // A sale two days after the first goes to index 2; one seven days after, or one before it,
        // is skipped.
        if (index < 0 || index > 6)
            continue;
        jours[std::size_t(index)] =
            sommeSaturee(jours[std::size_t(index)], conversion.convertir(vente.total, vente.devise));
    }
    return jours;
}

QList<AlerteStock> alertesStock(const std::vector<std::tuple<Article, Solde>> &soldes)
{
    QList<AlerteStock> alertes;
    for (const auto &[article, solde] : soldes) {
        if (!article.actif)
            continue;
        const std::optional<StatutStock> statut = statutStock(article, std::optional<QString>(solde.quantite));
        // An empty status differs from both values, so an article without one is skipped too.
        if (statut != StatutStock::rupture && statut != StatutStock::faible)
            continue;
        alertes.append({ article, statut == StatutStock::rupture, Decimal::lire(solde.quantite).value_or(Decimal()) });
    }
    // Stable, so alerts of equal rank and name keep the order of the rows.
    std::stable_sort(alertes.begin(), alertes.end(), [](const AlerteStock &a, const AlerteStock &b) {
        if (a.rupture != b.rupture)
            return a.rupture;
        return a.article.nom < b.article.nom;
    });
    return alertes;
}

QList<std::pair<QString, qint64>> ventesParProduit(
    const std::vector<LigneVendue> &lignes, const VersPrincipale &conversion)
{
    QList<std::pair<QString, qint64>> parts;
    // Maps an article to its position in parts; a position stays valid when the list grows, unlike
    // a pointer.
    QHash<qint64, qsizetype> places;
    for (const LigneVendue &ligne : lignes) {
        const qint64 montant = conversion.convertir(ligne.montant, ligne.devise);
        const auto place = places.constFind(ligne.article);
        if (place == places.cend()) {
            // The size before appending is the new entry's index. Articles 7, 4, 7 with 100, 50,
            // 30 give 130 then 50.
            places.insert(ligne.article, parts.size());
            parts.append({ ligne.nom, montant });
        } else {
            auto &part = parts[*place];
            part.second = sommeSaturee(part.second, montant);
        }
    }
    return parts;
}
