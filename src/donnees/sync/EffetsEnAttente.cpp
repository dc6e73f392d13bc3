/*
 * Works out how much the operations still waiting in the outbox change the stock of each agency's
 * articles and the debt of each customer. recalculer clears both maps, reads the waiting
 * operations and applies each payload according to its type; stock and dette then answer from the
 * maps. The values are signed changes, not balances, with the same signs as the local writes:
 * sales and consumptions lower the stock, purchases and closings raise it. They reflect the last
 * recalculation, not later writes.
 */
#include "donnees/sync/EffetsEnAttente.h"

#include "domaine/Convertisseur.h"
#include "domaine/Saturation.h"
#include "domaine/Statuts.h"
#include "domaine/Taux.h"
#include "donnees/base/Transaction.h"
#include "donnees/sync/ErreurChangement.h"
#include "donnees/sync/ValeursChangement.h"

namespace
{
using Json = EffetsEnAttente::Json;
using V = ValeursChangement;

}

void EffetsEnAttente::vider()
{
    m_stock.clear();
    m_dettes.clear();
}

// The bar keeps the two ids apart: without it, "a1" with "2" and "a" with "12" would share one
// key.
QString EffetsEnAttente::cleStock(const QString &agenceId, const QString &articleId)
{
    return agenceId + u'|' + articleId;
}

// No value means that no waiting operation touched this pair, while 0 can come from changes that
// cancel out, such as +5 and -5.
std::optional<Decimal> EffetsEnAttente::stock(const QString &agenceId, const QString &articleId) const
{
    const auto it = m_stock.constFind(cleStock(agenceId, articleId));
    if (it == m_stock.constEnd())
        return std::nullopt;
    return *it;
}

qint64 EffetsEnAttente::dette(const QString &clientId) const
{
    return m_dettes.value(clientId, 0);
}

// Starts from empty maps, so repeated calls do not count an operation twice. Without a main
// currency the stock is still computed but the debts are left out. After a throw the maps hold
// only the operations handled so far.
void EffetsEnAttente::recalculer(Transaction &t, const std::optional<QString> &devisePrincipale)
{
    vider();
    const auto &operations = t.schema().operations();
    const auto enCours = t.lire(
        Select(operations).filtrer(operations.col(&Operation::statut).egal(QString(statutOperation::enAttente))));
    // Types not listed below, such as a batch's creation, change neither map, but their payload
    // must still be a JSON object.
    for (const auto &operation : enCours) {
        try {
            const Json payload = Json::parse(operation.payload.toStdString());
            if (!payload.is_object())
                throw ErreurChangement(QStringLiteral("le contenu n'est pas un objet JSON"));
            if (operation.type == u"vente.creer") {
                _vente(t, payload, devisePrincipale);
            } else if (operation.type == u"achat.creer") {
                _lignes(t, payload, +1, false);
            } else if (operation.type == u"lot.consommer") {
                _lignes(t, payload, -1, false);
            } else if (operation.type == u"lot.cloturer") {
                // A closing has one quantity at the top level instead of lines.
                const auto quantite = V::decimal(payload, "quantite_obtenue");
                _ajouterStock(V::texte(payload, "agence_id"),
                    V::texte(payload, "produit_id"),
                    quantite * _facteur(t, V::texteOuNull(payload, "conditionnement_id")));
            } else if (operation.type == u"reglement_client.creer") {
                if (devisePrincipale)
                    _reglement(payload, *devisePrincipale);
            }
        } catch (const std::exception &e) {
            throw ErreurChangement(QStringLiteral("Opération en attente %1 illisible : %2")
                                       .arg(operation.id, QString::fromUtf8(e.what())));
        }
    }
}

void EffetsEnAttente::_vente(Transaction &t, const Json &payload, const std::optional<QString> &devisePrincipale)
{
    // Comes before the early returns, so a sale without a customer or without a debt still lowers
    // the stock.
    _lignes(t, payload, -1, true);
    const auto clientId = V::texteOuNull(payload, "client_id");
    if (!clientId || !devisePrincipale)
        return;
    const auto &ventes = t.schema().ventes();
    const auto vente = t.lireUn(Select(ventes).filtrer(ventes.col(&Vente::id).egal(V::texte(payload, "id"))));
    // The unpaid part is taken from the local sale row, not from the payload; without that row no
    // debt is counted.
    if (!vente || vente->resteDu < 1)
        return;
    _ajouterDette(
        *clientId, Convertisseur::convertir(vente->resteDu, vente->devise, *devisePrincipale, _tauxOperation(payload)));
}

void EffetsEnAttente::_reglement(const Json &payload, const QString &devisePrincipale)
{
    const auto clientId = V::texte(payload, "client_id");
    const auto montant = V::entier(payload, "montant");
    const auto devise = V::texte(payload, "devise");
    const auto converti = Convertisseur::convertir(montant, devise, devisePrincipale, _tauxOperation(payload));
    // A payment lowers the debt: one worth 700 adds -700.
    _ajouterDette(clientId, differenceSaturee(0, converti));
}

// The sign gives the direction: a quantity of 2 at factor 12 with -1 adds -24. Only sales ask to
// skip articles that are not stockable. Missing or null lines mean no change, any other non-array
// is an error.
void EffetsEnAttente::_lignes(Transaction &t, const Json &payload, int signe, bool seulementStockables)
{
    const auto agenceId = V::texte(payload, "agence_id");
    const auto it = payload.find("lignes");
    if (it == payload.end() || it->is_null())
        return;
    if (!it->is_array())
        throw ErreurChangement(QStringLiteral("valeur « lignes » : tableau attendu"));
    for (const auto &ligne : *it) {
        const auto articleId = V::texte(ligne, "article_id");
        if (seulementStockables && !_stockable(t, articleId))
            continue;
        const Decimal changement =
            V::decimal(ligne, "quantite") * _facteur(t, V::texteOuNull(ligne, "conditionnement_id"));
        _ajouterStock(agenceId, articleId, signe < 0 ? -changement : changement);
    }
}

void EffetsEnAttente::_ajouterStock(const QString &agenceId, const QString &articleId, const Decimal &changement)
{
    m_stock[cleStock(agenceId, articleId)] += changement;
}

void EffetsEnAttente::_ajouterDette(const QString &clientId, qint64 changement)
{
    auto &dette = m_dettes[clientId];
    dette = sommeSaturee(dette, changement);
}

// No packaging, or one unknown here, counts as 1. A stored factor that cannot be read throws
// instead, since taking it as 1 would give a wrong stock.
Decimal EffetsEnAttente::_facteur(Transaction &t, const std::optional<QString> &conditionnementId)
{
    if (!conditionnementId)
        return Decimal(1);
    const auto &conditionnements = t.schema().conditionnements();
    const auto ligne = t.lireUn(Select(conditionnements)
                                    .filtrer(conditionnements.col(&Conditionnement::id).egal(*conditionnementId))
                                    .limiter(1));
    if (!ligne)
        return Decimal(1);
    const auto facteur = Decimal::lire(ligne->facteur);
    if (!facteur)
        throw ErreurChangement(QStringLiteral("facteur illisible pour le conditionnement %1").arg(*conditionnementId));
    return *facteur;
}

bool EffetsEnAttente::_stockable(Transaction &t, const QString &articleId)
{
    const auto &articles = t.schema().articles();
    const auto article = t.lireUn(Select(articles).filtrer(articles.col(&Article::id).egal(articleId)).limiter(1));
    // An article unknown here counts as stockable, so its sale still shows in the stock.
    return !article || article->nature != u"service";
}

// Uses the rate sent with the operation, so a later change of the stored rate does not alter the
// result. A missing rate throws.
Taux EffetsEnAttente::_tauxOperation(const Json &payload)
{
    const auto it = payload.find("taux");
    if (it == payload.end() || !it->is_object())
        throw ErreurChangement(QStringLiteral("valeur « taux » : objet attendu"));
    return Taux(V::texte(*it, "devise_base"), V::texte(*it, "devise_cotee"), V::decimal(*it, "taux"));
}
