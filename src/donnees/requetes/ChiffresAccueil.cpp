#include "donnees/requetes/ChiffresAccueil.h"

#include <QHash>
#include <QtGlobal>
#include <algorithm>
#include <exception>

#include "domaine/Convertisseur.h"
#include "domaine/Saturation.h"
#include "domaine/StatutStock.h"
#include "domaine/Statuts.h"

bool venteComptee(const Vente &vente)
{
    return vente.statut == statutVente::validee && vente.etat != etatSync::refusee
        && vente.etat != etatSync::abandonnee;
}

VersPrincipale::VersPrincipale(QString devisePrincipale, std::optional<Taux> taux)
    : m_devisePrincipale(std::move(devisePrincipale))
    , m_taux(std::move(taux))
{
}

qint64 VersPrincipale::convertir(qint64 montant, const QString &devise) const
{
    if (devise == m_devisePrincipale || !m_taux)
        return montant;
    try {
        return Convertisseur::convertir(montant, devise, m_devisePrincipale, *m_taux);
    } catch (const std::exception &erreur) {
        qWarning("Tableau : montant en %s gardé tel quel : %s", qUtf8Printable(devise), erreur.what());
        return montant;
    }
}

qint64 VersPrincipale::convertir(const Vente &vente) const
{
    return convertir(vente.total, vente.devise);
}

std::optional<qint64> VersPrincipale::versAutre(qint64 montant, const QString &cible) const
{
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

TotalJour totalDuJour(const std::vector<Vente> &ventes, const VersPrincipale &conversion)
{
    TotalJour jour;
    for (const Vente &vente : ventes) {
        if (!venteComptee(vente))
            continue;
        jour.total = sommeSaturee(jour.total, conversion.convertir(vente));
        ++jour.tickets;
    }
    return jour;
}

QDate premierJourSemaine(const QDate &aujourdhui)
{
    return aujourdhui.addDays(-6);
}

std::array<qint64, 7> ventesParJour(
    const QDate &premierJour, const std::vector<Vente> &ventes, const VersPrincipale &conversion)
{
    std::array<qint64, 7> jours{};
    for (const Vente &vente : ventes) {
        if (!venteComptee(vente))
            continue;
        const qint64 index = premierJour.daysTo(vente.venduLe.toLocalTime().date());
        if (index < 0 || index > 6)
            continue;
        jours[std::size_t(index)] = sommeSaturee(jours[std::size_t(index)], conversion.convertir(vente));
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
        if (statut != StatutStock::rupture && statut != StatutStock::faible)
            continue;
        alertes.append({ article, statut == StatutStock::rupture, Decimal::lire(solde.quantite).value_or(Decimal()) });
    }
    std::stable_sort(alertes.begin(), alertes.end(), [](const AlerteStock &a, const AlerteStock &b) {
        if (a.rupture != b.rupture)
            return a.rupture;
        return a.article.nom < b.article.nom;
    });
    return alertes;
}

QList<std::pair<QString, qint64>> ventesParProduit(
    const std::vector<std::tuple<Vente, VenteLigne, Article>> &lignes, const VersPrincipale &conversion)
{
    QList<std::pair<QString, qint64>> parts;
    QHash<QString, qsizetype> places;
    for (const auto &[vente, ligne, article] : lignes) {
        const qint64 montant = conversion.convertir(ligne.montant, vente.devise);
        const auto place = places.constFind(article.id);
        if (place == places.cend()) {
            places.insert(article.id, parts.size());
            parts.append({ article.nom, montant });
        } else {
            auto &part = parts[*place];
            part.second = sommeSaturee(part.second, montant);
        }
    }
    return parts;
}
