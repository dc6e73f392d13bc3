/*
 * Gives local writes their shared steps inside one transaction: checked session values, the stored
 * rate, stock and debt changes, and the outbox operation that accompanies them. Values a write
 * cannot do without raise ErreurEtat, while an unknown client, packaging or article gets a neutral
 * result. Balances are read and then written back through the same transaction, so successive
 * calls build on each other.
 */
#include "donnees/sync/EcritureEnCours.h"

#include <QUuid>

#include "domaine/Convertisseur.h"
#include "domaine/Erreurs.h"
#include "domaine/Saturation.h"
#include "domaine/Taux.h"
#include "donnees/base/Transaction.h"

using nlohmann::ordered_json;

namespace
{

// dump() on a string would keep its JSON quotes, so strings are taken out directly; the number
// 2800 gives "2800".
QString texteJson(const ordered_json &valeur)
{
    return valeur.is_string() ? QString::fromStdString(valeur.get<std::string>())
                              : QString::fromStdString(valeur.dump());
}

// A stored number that cannot be read stops the write; treating it as zero would replace the real
// balance with a wrong one.
Decimal decimalStocke(const QString &texte, const char *quoi)
{
    const auto valeur = Decimal::lire(texte);
    if (!valeur)
        throw ErreurEtat(QString::fromUtf8(quoi) + QStringLiteral(" illisible : ") + texte);
    return *valeur;
}

}

EcritureEnCours::EcritureEnCours(Transaction &transaction, ContexteEcriture contexte, QDateTime maintenant)
    : m_transaction(transaction)
    , m_contexte(std::move(contexte))
    , m_maintenant(std::move(maintenant))
{
}

const SchemaBase &EcritureEnCours::schema() const
{
    return m_transaction.schema();
}

// An empty prefix is refused like a missing one.
QString EcritureEnCours::prefixe() const
{
    if (!m_contexte.prefixe || m_contexte.prefixe->isEmpty())
        throw ErreurEtat(QStringLiteral("Aucun préfixe de vente : reconnectez-vous."));
    return *m_contexte.prefixe;
}

QString EcritureEnCours::devisePrincipale() const
{
    if (!m_contexte.devisePrincipale)
        throw ErreurEtat(QStringLiteral("Devise principale inconnue : synchronisez d'abord."));
    return *m_contexte.devisePrincipale;
}

QString EcritureEnCours::nouvelId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Reads the meta entry that AppliquerPull writes when a rate is pulled. The rate itself may be a
// JSON string or a number, since texteJson handles both.
Taux EcritureEnCours::tauxLocal()
{
    const auto stocke = m_transaction.lireMeta(QStringLiteral("taux"));
    if (!stocke)
        throw ErreurEtat(QStringLiteral("Aucun taux du jour : synchronisez d'abord."));
    // With exceptions turned off, malformed text gives a value that is not an object, so it meets
    // the same error as an incomplete rate.
    const ordered_json objet = ordered_json::parse(stocke->toStdString(), nullptr, false);
    if (!objet.is_object() || !objet.contains("devise_base") || !objet["devise_base"].is_string()
        || !objet.contains("devise_cotee") || !objet["devise_cotee"].is_string() || !objet.contains("taux"))
        throw ErreurEtat(QStringLiteral("Taux du jour illisible : synchronisez d'abord."));
    const auto taux = Decimal::lire(texteJson(objet["taux"]));
    if (!taux)
        throw ErreurEtat(QStringLiteral("Taux du jour illisible : synchronisez d'abord."));
    return Taux(texteJson(objet["devise_base"]), texteJson(objet["devise_cotee"]), *taux);
}

// Adds a signed change and returns the new balance: 10 with -2.5 gives 7.5. Without a row the
// count starts at 0, so -3 stores -3; nothing here stops a balance from going negative, and a
// caller that minds must check the result.
Decimal EcritureEnCours::bougerStock(const QString &agenceId, const QString &articleId, const Decimal &changement)
{
    const auto &soldes = schema().soldes();
    const auto actuel = m_transaction.lireUn(Select(soldes).filtrer(
        soldes.col(&Solde::agenceId).egal(agenceId) && soldes.col(&Solde::articleId).egal(articleId)));
    const Decimal nouveau = (actuel ? decimalStocke(actuel->quantite, "Stock") : Decimal(0)) + changement;
    m_transaction.insererOuMettreAJour(soldes,
        Changement<Solde>()
            .avec(&Solde::agenceId, agenceId)
            .avec(&Solde::articleId, articleId)
            .avec(&Solde::quantite, nouveau.texte()));
    return nouveau;
}

// The change is signed, and a client that is not on the device is passed over without an error.
void EcritureEnCours::changerDette(const QString &clientId, std::int64_t changement)
{
    const auto &clients = schema().clients();
    const auto client = m_transaction.lireUn(Select(clients).filtrer(clients.col(&Client::id).egal(clientId)));
    if (!client)
        return;
    // Only soldeDu is given, so the client's other columns are not part of the update.
    Changement<Client> dette;
    dette.avec(&Client::soldeDu, sommeSaturee(client->soldeDu, changement));
    m_transaction.mettreAJour(clients, dette, clients.col(&Client::id).egal(clientId));
}

// No packaging, or one not on the device, counts as a factor of 1; a factor that is present but
// unreadable throws.
Decimal EcritureEnCours::facteur(const std::optional<QString> &conditionnementId)
{
    if (!conditionnementId)
        return Decimal(1);
    const auto &conditionnements = schema().conditionnements();
    const auto conditionnement = m_transaction.lireUn(
        Select(conditionnements).filtrer(conditionnements.col(&Conditionnement::id).egal(*conditionnementId)));
    if (!conditionnement)
        return Decimal(1);
    return decimalStocke(conditionnement->facteur, "Facteur");
}

// Throws through devisePrincipale() when the main currency is unknown, even if the amount is
// already in that currency.
std::int64_t EcritureEnCours::versPrincipale(std::int64_t montant, const QString &devise, const Taux &taux) const
{
    return Convertisseur::convertir(montant, devise, devisePrincipale(), taux);
}

// The operation is inserted in the same transaction as the rows it describes, so both are kept or
// dropped together. Every operation of one instance carries the same creeLe, which therefore
// cannot order them among themselves.
void EcritureEnCours::operation(const QString &type, const ordered_json &payload)
{
    m_transaction.inserer(schema().operations(),
        Changement<Operation>()
            .avec(&Operation::id, nouvelId())
            .avec(&Operation::type, type)
            .avec(&Operation::payload, QString::fromStdString(payload.dump()))
            .avec(&Operation::creeLe, m_maintenant));
}

// The caller supplies the allowed statuses and the message for a batch in any other one; a missing
// batch has its own fixed message.
Lot EcritureEnCours::lotAuStatut(const QString &id, const QStringList &statuts, const QString &message)
{
    const auto &lots = schema().lots();
    auto lot = m_transaction.lireUn(Select(lots).filtrer(lots.col(&Lot::id).egal(id)));
    if (!lot)
        throw ErreurEtat(QStringLiteral("Lot introuvable."));
    if (!statuts.contains(lot->statut))
        throw ErreurEtat(message);
    // Moves the batch out of the optional; returning *lot alone would copy it.
    return std::move(*lot);
}

// Gives no value both for a sale without packaging and for a packaging not on the device, the two
// cases where facteur gives 1.
std::optional<QString> EcritureEnCours::unite(const std::optional<QString> &conditionnementId)
{
    if (!conditionnementId)
        return std::nullopt;
    const auto &conditionnements = schema().conditionnements();
    const auto conditionnement = m_transaction.lireUn(
        Select(conditionnements).filtrer(conditionnements.col(&Conditionnement::id).egal(*conditionnementId)));
    if (!conditionnement)
        return std::nullopt;
    return conditionnement->nom;
}

// No value means the article is not on the device; the caller decides what to show or store
// instead.
std::optional<QString> EcritureEnCours::nom(const QString &articleId)
{
    const auto &articles = schema().articles();
    const auto article = m_transaction.lireUn(Select(articles).filtrer(articles.col(&Article::id).egal(articleId)));
    if (!article)
        return std::nullopt;
    return article->nom;
}
