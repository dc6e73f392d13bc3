/*
 * Carries out the local writes in two layers: the coroutines at the end check their arguments and
 * post a job, and the free functions above them do the longer database work inside that job. These
 * functions share one EcritureEnCours, which gives them the transaction, the schema, one instant
 * and the copied session values. Quantities are multiplied by a packaging factor before they move
 * stock, and amounts are brought to the main currency before they change a debt or a planned cost.
 * A batch's plan, consumptions and charges live in one JSON text on its row, which later steps
 * parse, change and write back whole.
 */
#include "donnees/sync/EcrituresLocales.h"

#include <QHash>

#include "domaine/Erreurs.h"
#include "domaine/Format.h"
#include "domaine/MontantLigne.h"
#include "domaine/Saturation.h"
#include "domaine/Statuts.h"
#include "domaine/Taux.h"
#include "donnees/base/Base.h"
#include "donnees/session/Session.h"
#include "donnees/sync/ContexteEcriture.h"
#include "donnees/sync/EcritureEnCours.h"
#include "donnees/sync/PayloadsOperations.h"

using nlohmann::ordered_json;

namespace
{

// fromLatin1 turns each byte into one character, so an operation name with multi-byte UTF-8
// letters would come out garbled.
QString type(const char *texte)
{
    return QString::fromLatin1(texte);
}

// Parses without exceptions: with the last argument false, malformed or empty text gives a
// discarded value, which is not an object and so ends in the same ErreurEtat as valid JSON of
// another shape, such as an array. Callers can then set members without testing the type again.
ordered_json detailsStockes(const Lot &lot)
{
    ordered_json details = ordered_json::parse(lot.details.toStdString(), nullptr, false);
    if (!details.is_object())
        throw ErreurEtat(QStringLiteral("Détails du lot illisibles."));
    return details;
}

// The consumptions recorded so far; none when the member is missing.
ordered_json consommations(const ordered_json &details)
{
    const auto it = details.find("consommations");
    // An explicit null counts as no consumption, like a missing member. Any other type throws, so
    // that a later write-back cannot replace data that was not understood.
    if (it == details.end() || it->is_null())
        return ordered_json::array();
    if (!it->is_array())
        throw ErreurEtat(QStringLiteral("Détails du lot illisibles."));
    // Returns a copy: a caller that appends to it must put it back into the details.
    return *it;
}

// Inserts the sale, its lines and its payments, then moves the stock and the debt, and queues the
// payload last because the loops still add ids to it. The cart's id serves as the sale's id, which
// is how a second recording of the same cart is recognised.
VenteLocale ecrireVente(
    EcritureEnCours &e, const Panier &panier, const QString &agenceId, const std::optional<QString> &clientId)
{
    Transaction &t = e.transaction();
    const auto &s = e.schema();
    // Looked up inside the transaction: a cart recorded twice records one sale.
    if (auto existante = t.lireUn(Select(s.ventes()).filtrer(s.ventes().col(&Vente::id).egal(panier.id()))))
        return VenteLocale{ std::move(*existante), {} };

    // Drawn only after the check for an existing sale, so that recording the same cart again asks
    // for no number.
    const QString numero = t.prochainNumero(e.prefixe());
    // The payload must list lines and payments in the cart's order: the loops below put each new
    // row's id into the element of the same index, so that the local rows and the queued operation
    // carry the same ids.
    ordered_json payload = panier.versPayloadVente(agenceId, clientId, numero, e.maintenant());
    const std::int64_t resteDu = panier.resteDu();
    t.inserer(s.ventes(),
        Changement<Vente>()
            .avec(&Vente::id, panier.id())
            .avec(&Vente::numero, numero)
            .avec(&Vente::agenceId, agenceId)
            .avec(&Vente::devise, panier.devise())
            .avec(&Vente::total, panier.total())
            .avec(&Vente::paye, panier.paye())
            .avec(&Vente::rendu, panier.rendu())
            .avec(&Vente::resteDu, resteDu)
            .avec(&Vente::venduLe, e.maintenant())
            .avec(&Vente::etat, QString(etatSync::locale))
            .avec(&Vente::clientId, clientId)
            .avec(&Vente::venduPar, e.contexte().utilisateurId));

    // Outgoing quantities are summed per article in base units, so an article found on several
    // lines moves its balance once: 2 at factor 12 and 3 at factor 1 give 27. The list keeps the
    // order of first appearance, because QHash iterates in no defined order.
    QStringList ordreArticles;
    QHash<QString, Decimal> sorties;
    const auto &lignes = panier.lignes();
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        const LignePanier &ligne = lignes[i];
        const QString id = EcritureEnCours::nouvelId();
        payload["lignes"][static_cast<std::size_t>(i)]["id"] = id.toStdString();
        t.inserer(s.venteLignes(),
            Changement<VenteLigne>()
                .avec(&VenteLigne::id, id)
                .avec(&VenteLigne::venteId, panier.id())
                .avec(&VenteLigne::articleId, ligne.article.articleId)
                .avec(&VenteLigne::conditionnementId, ligne.article.conditionnementId)
                .avec(&VenteLigne::quantite, ligne.quantite.texte())
                .avec(&VenteLigne::prixUnitaire, ligne.prixUnitaire)
                .avec(&VenteLigne::montant, panier.montantLigne(i)));
        // An article that is not stockable keeps its sale line but moves no stock, and its factor
        // is not even read.
        if (!ligne.article.stockable)
            continue;
        // The factor is the text carried by the cart, not a lookup through e.facteur(). Unreadable
        // text throws and so undoes the rows already inserted.
        const auto facteur = Decimal::lire(ligne.article.facteur);
        if (!facteur)
            throw ErreurArgument(QStringLiteral("Facteur illisible : ") + ligne.article.facteur);
        // Has to come before the += below: operator[] inserts the key, so a later test would
        // always find it and the article would never reach the list that drives the stock moves.
        if (!sorties.contains(ligne.article.articleId))
            ordreArticles.append(ligne.article.articleId);
        sorties[ligne.article.articleId] += ligne.quantite * *facteur;
    }
    const auto &paiements = panier.paiements();
    for (qsizetype i = 0; i < paiements.size(); ++i) {
        const Paiement &paiement = paiements[i];
        const QString id = EcritureEnCours::nouvelId();
        payload["paiements"][static_cast<std::size_t>(i)]["id"] = id.toStdString();
        t.inserer(s.ventePaiements(),
            Changement<VentePaiement>()
                .avec(&VentePaiement::id, id)
                .avec(&VentePaiement::venteId, panier.id())
                .avec(&VentePaiement::montant, paiement.montant)
                .avec(&VentePaiement::devise, paiement.devise)
                .avec(&VentePaiement::mode, paiement.mode));
    }

    // Selling more than the stock is allowed: the balance goes below zero and the article is reported short.
    QStringList ruptures;
    // Only a balance strictly below zero is a shortfall: 5 in stock less 5 sold leaves 0 and is
    // not reported, less 6 leaves -1 and is.
    for (const QString &articleId : ordreArticles) {
        if (e.bougerStock(agenceId, articleId, -sorties.value(articleId)).signe() < 0)
            ruptures.append(articleId);
    }
    // The debt is kept in the main currency while the rest is in the cart's, hence the conversion.
    // It uses the cart's own rate, not the stored rate of the day, so a sale needs no call to
    // tauxLocal().
    if (clientId && resteDu > 0)
        e.changerDette(*clientId, e.versPrincipale(resteDu, panier.devise(), panier.taux()));

    e.operation(type(TypeOperation::venteCreer), payload);
    // Read back in the same transaction, so the caller gets the sale as the table holds it;
    // value() throws if the row is not found.
    auto vente = t.lireUn(Select(s.ventes()).filtrer(s.ventes().col(&Vente::id).egal(panier.id())));
    return VenteLocale{ std::move(vente).value(), std::move(ruptures) };
}

// Brings lines and payments to the main currency with a single rate, so that a purchase in several
// currencies can be compared with what was paid. The credit rule is tested here and not in
// enregistrerAchat because the unpaid part is unknown until the stored rate has been read.
QString ecrireAchat(EcritureEnCours &e,
    const QString &agenceId,
    const std::optional<QString> &fournisseurId,
    const QList<LigneAchat> &lignes,
    const std::optional<QString> &lotId,
    const QList<Paiement> &paiements)
{
    const Taux taux = e.tauxLocal();
    std::int64_t total = 0;
    for (const LigneAchat &ligne : lignes)
        total =
            sommeSaturee(total, e.versPrincipale(montantLigne(ligne.quantite, ligne.prixUnitaire), ligne.devise, taux));
    std::int64_t paye = 0;
    for (const Paiement &paiement : paiements)
        paye = sommeSaturee(paye, e.versPrincipale(paiement.montant, paiement.devise, taux));
    // An overpayment leaves 0 due, not a negative rest: a total of 1000 with 1200 paid gives 0,
    // while 700 paid leaves 300 and so needs a supplier.
    const std::int64_t resteDu = std::max<std::int64_t>(differenceSaturee(total, paye), 0);
    if (resteDu > 0 && !fournisseurId)
        throw ErreurArgument(QStringLiteral("Un achat à crédit demande un fournisseur."));

    const QString id = EcritureEnCours::nouvelId();
    const auto &s = e.schema();
    // Only this summary row is inserted. The lines, the payments and the batch id are not stored
    // by this function; they travel in the queued payload.
    e.transaction().inserer(s.achats(),
        Changement<Achat>()
            .avec(&Achat::id, id)
            .avec(&Achat::agenceId, agenceId)
            .avec(&Achat::totalPrincipal, total)
            .avec(&Achat::resteDuPrincipal, resteDu)
            .avec(&Achat::acheteLe, e.maintenant())
            .avec(&Achat::etat, QString(etatSync::locale))
            .avec(&Achat::fournisseurId, fournisseurId)
            .avec(&Achat::achetePar, e.contexte().utilisateurId));
    // Whatever the article's nature: what was bought is in the agency.
    for (const LigneAchat &ligne : lignes)
        e.bougerStock(agenceId, ligne.articleId, ligne.quantite * e.facteur(ligne.conditionnementId));
    // Takes the same rate and instant as the row above, so that the amounts sent can be converted
    // as they were here.
    e.operation(type(TypeOperation::achatCreer),
        PayloadsOperations::achat(id, agenceId, fournisseurId, lotId, e.maintenant(), taux, lignes, paiements));
    return id;
}

// Plans a batch and leaves the stock alone: materials go out in ecrireConsommation and the product
// comes in with ecrireCloture. The planned cost is summed while the plan's lines are built,
// materials first and charges after them.
QString ecrireLot(EcritureEnCours &e,
    const QString &agenceId,
    const QList<ChargeLot> &charges,
    const std::optional<QString> &conditionnementId,
    const QList<LigneLot> &matieres,
    const QString &produitId,
    const Decimal &quantiteVisee)
{
    const Taux taux = e.tauxLocal();
    const QString id = EcritureEnCours::nouvelId();

    // Each term is converted and rounded on its own.
    std::int64_t prevu = 0;
    ordered_json lignesPrevues = ordered_json::array();
    for (const LigneLot &matiere : matieres) {
        // This amount stays in the material's own currency and is stored with it: 2.5 at 400 gives
        // 1000. Only the running total receives the converted value.
        const std::int64_t montant = montantLigne(matiere.quantite, matiere.prixUnitaire);
        prevu = sommeSaturee(prevu, e.versPrincipale(montant, matiere.devise, taux));
        ordered_json objet = ordered_json::object();
        objet["type"] = "matiere";
        objet["article_id"] = PayloadsOperations::texte(matiere.articleId);
        // The name is copied beside the id when the batch is planned. An article unknown here has
        // no name, which does not stop the plan.
        objet["article"] = PayloadsOperations::texteOuNul(e.nom(matiere.articleId));
        objet["conditionnement_id"] = PayloadsOperations::texteOuNul(matiere.conditionnementId);
        objet["unite"] = PayloadsOperations::texteOuNul(e.unite(matiere.conditionnementId));
        objet["quantite"] = PayloadsOperations::texte(matiere.quantite.texte());
        objet["prix_unitaire"] = matiere.prixUnitaire;
        objet["montant"] = montant;
        objet["devise"] = PayloadsOperations::texte(matiere.devise);
        lignesPrevues.push_back(std::move(objet));
    }
    for (const ChargeLot &charge : charges) {
        prevu = sommeSaturee(prevu, e.versPrincipale(charge.montant, charge.devise, taux));
        ordered_json objet = ordered_json::object();
        objet["type"] = "charge";
        // update() adds the charge's members after "type", which therefore comes first in the
        // stored text. It overwrites members of the same name, so a "type" coming from the payload
        // helper would replace "charge".
        objet.update(PayloadsOperations::charge(charge));
        lignesPrevues.push_back(std::move(objet));
    }
    ordered_json details = ordered_json::object();
    details["unite"] = PayloadsOperations::texteOuNul(e.unite(conditionnementId));
    details["lignes_prevues"] = std::move(lignesPrevues);
    // Starts empty and grows with each ecrireConsommation; ecrireAnnulation relies on its being
    // empty to allow a cancel.
    details["consommations"] = ordered_json::array();
    // Filled at closing. The planned charges are not here but among the planned lines.
    details["charges"] = ordered_json::array();
    details["achats"] = ordered_json::array();
    // The same sum as the coutPrevu column below, in minor units of the main currency; a change to
    // one must be made to the other.
    details["totaux"] = ordered_json::object({ { "prevu", prevu } });

    const auto &s = e.schema();
    e.transaction().inserer(s.lots(),
        Changement<Lot>()
            .avec(&Lot::id, id)
            .avec(&Lot::agenceId, agenceId)
            .avec(&Lot::produitId, produitId)
            .avec(&Lot::statut, QString(statutLot::prevision))
            .avec(&Lot::quantiteVisee, quantiteVisee.texte())
            .avec(&Lot::creeLe, e.maintenant())
            .avec(&Lot::etat, QString(etatSync::locale))
            .avec(&Lot::conditionnementId, conditionnementId)
            .avec(&Lot::coutPrevu, prevu)
            .avec(&Lot::details, QString::fromStdString(details.dump())));
    // The computed cost is not handed to the payload, which gets the materials, the charges and
    // the rate it was worked out from.
    e.operation(type(TypeOperation::lotCreer),
        PayloadsOperations::lotCreation(
            id, agenceId, produitId, conditionnementId, quantiteVisee, taux, matieres, charges));
    return id;
}

// Changes the status column and nothing else, without any check: the caller must have passed
// lotAuStatut in the same transaction first.
void changerStatutLot(EcritureEnCours &e, const QString &id, const QString &statut)
{
    const auto &lots = e.schema().lots();
    Changement<Lot> changement;
    changement.avec(&Lot::statut, statut);
    e.transaction().mettreAJour(lots, changement, lots.col(&Lot::id).egal(id));
}

// Takes the materials out of the stock of the batch's agency, whichever agency the user works in,
// and appends them to the batch's details. A throw on a later line also undoes the stock moves of
// the earlier ones.
void ecrireConsommation(EcritureEnCours &e, const QString &id, const QList<LigneConsommation> &lignes)
{
    // Status and details are read here, in the transaction that writes the details back: two consumptions in a
    // row both land, and a cancel cannot slip in between.
    const Lot lot =
        e.lotAuStatut(id, { statutLot::enCours }, QStringLiteral("Démarrez le lot avant de saisir les consommations."));
    ordered_json details = detailsStockes(lot);
    ordered_json liste = consommations(details);
    const std::string date = Format::dateIso(e.maintenant()).toStdString();
    for (const LigneConsommation &ligne : lignes) {
        // The factor turns the quantity into base units and the minus makes it an exit: 3 at
        // factor 25 changes the balance by -75. The new balance is not looked at, so no shortfall
        // is reported here, unlike for a sale.
        e.bougerStock(lot.agenceId, ligne.articleId, -(ligne.quantite * e.facteur(ligne.conditionnementId)));
        ordered_json objet = ordered_json::object();
        objet["article_id"] = PayloadsOperations::texte(ligne.articleId);
        objet["article"] = PayloadsOperations::texteOuNul(e.nom(ligne.articleId));
        objet["conditionnement_id"] = PayloadsOperations::texteOuNul(ligne.conditionnementId);
        objet["unite"] = PayloadsOperations::texteOuNul(e.unite(ligne.conditionnementId));
        objet["quantite"] = PayloadsOperations::texte(ligne.quantite.texte());
        // No cost is worked out here; the member is written as null so that it is present in the
        // entry.
        objet["montant_principal"] = nullptr;
        objet["date"] = date;
        liste.push_back(std::move(objet));
    }
    // The list is a copy, so it must be put back before the details are dumped. Earlier entries
    // stay in front of the new ones.
    details["consommations"] = std::move(liste);
    const auto &lots = e.schema().lots();
    Changement<Lot> changement;
    changement.avec(&Lot::details, QString::fromStdString(details.dump()));
    e.transaction().mettreAJour(lots, changement, lots.col(&Lot::id).egal(id));
    // The operation carries only the lines of this call, while the details hold the whole list. It
    // gets an id of its own because a batch can be consumed several times and the batch id alone
    // would not tell those operations apart.
    e.operation(type(TypeOperation::lotConsommer),
        PayloadsOperations::lotConsommation(EcritureEnCours::nouvelId(), id, lot.agenceId, lignes));
}

// Closes a running batch: the product enters the stock, then the status, the obtained quantity and
// the details are written in one update. Requiring the running status also keeps a second closing
// from entering the product twice.
void ecrireCloture(EcritureEnCours &e,
    const QString &id,
    const QList<ChargeLot> &charges,
    const std::optional<QString> &conditionnementId,
    const std::optional<QString> &pertes,
    const Decimal &obtenu)
{
    const Lot lot =
        e.lotAuStatut(id, { statutLot::enCours }, QStringLiteral("Seul un lot en cours peut être clôturé."));
    // Nothing is converted here, the rate is for the payload; a closing still fails when no rate
    // is stored.
    const Taux taux = e.tauxLocal();
    // The packaging given at closing wins over the batch's own. With neither, the factor is 1;
    // with a factor of 12, 10 obtained enter the stock as 120.
    const std::optional<QString> conditionnement = conditionnementId ? conditionnementId : lot.conditionnementId;
    e.bougerStock(lot.agenceId, lot.produitId, obtenu * e.facteur(conditionnement));

    ordered_json details = detailsStockes(lot);
    ordered_json objetsCharges = ordered_json::array();
    for (const ChargeLot &charge : charges)
        objetsCharges.push_back(PayloadsOperations::charge(charge));
    // Replaces the member instead of appending to it; the planned charges remain in
    // lignes_prevues.
    details["charges"] = std::move(objetsCharges);
    // Losses are recorded and sent but move no stock: only the obtained quantity does.
    details["pertes"] = PayloadsOperations::texteOuNul(pertes);
    // The obtained quantity is counted in the closing's packaging: its name is kept when it is not the batch's own,
    // so that 120 pieces of a batch planned in cartons do not read "120 carton" on the device. The payload keeps
    // the packaging id, from which the server knows it.
    if (conditionnement != lot.conditionnementId)
        details["unite_obtenue"] = PayloadsOperations::texteOuNul(e.unite(conditionnement));
    else
        details.erase("unite_obtenue");

    const auto &lots = e.schema().lots();
    Changement<Lot> changement;
    changement.avec(&Lot::statut, QString(statutLot::cloture));
    // Kept as counted, in the closing's packaging, not in the base units that went to the stock.
    changement.avec(&Lot::quantiteObtenue, std::optional<QString>(obtenu.texte()));
    changement.avec(&Lot::details, QString::fromStdString(details.dump()));
    e.transaction().mettreAJour(lots, changement, lots.col(&Lot::id).egal(id));
    e.operation(type(TypeOperation::lotCloturer),
        PayloadsOperations::lotCloture(
            id, lot.agenceId, lot.produitId, obtenu, conditionnement, pertes, taux, charges));
}

// Cancels a planned or running batch. No stock is moved back, which holds only because a batch
// with a recorded consumption is refused.
void ecrireAnnulation(EcritureEnCours &e, const QString &id)
{
    // Checked in the same transaction as the cancel: a consumption recorded just before is seen.
    const Lot lot = e.lotAuStatut(
        id, { statutLot::prevision, statutLot::enCours }, QStringLiteral("Ce lot est déjà clôturé ou annulé."));
    // Unreadable details throw as well, so a batch whose consumptions cannot be known is not
    // cancelled.
    if (!consommations(detailsStockes(lot)).empty())
        throw ErreurEtat(QStringLiteral("Des matières ont déjà été consommées : clôturez le lot."));
    changerStatutLot(e, id, statutLot::annule);
    e.operation(type(TypeOperation::lotAnnuler), PayloadsOperations::lotSeul(id));
}

// One job on the database worker. Callers keep the returned task in a local before awaiting it: GCC 12 destroys
// the captures of a lambda written inside a co_await expression twice.
// One job on the database worker: the session values and the clock are copied on the calling thread, the body
// runs inside the transaction with its EcritureEnCours.
template <class F> auto job(Base &base, const Session &session, const Horloge &horloge, F corps)
{
    // The session is read while the capture is built, hence before the job is posted. Of the clock
    // only the address is captured: its time is read when the job runs, so a write that waited in
    // the queue gets the instant at which it is carried out, and the clock must still exist then.
    return base.transaction(
        [contexte = ContexteEcriture::depuis(session), horloge = &horloge, corps = std::move(corps)](Transaction &t) {
            // The clock is read once per job, so the rows and the payload of one write share the
            // same instant. The object lives on this stack frame and refers to the transaction:
            // the body must not keep a reference to it.
            EcritureEnCours e(t, contexte, horloge->maintenant());
            return corps(e);
        });
}

}

EcrituresLocales::EcrituresLocales(Base &base, Session &session, const Horloge &horloge)
    : m_base(base)
    , m_session(session)
    , m_horloge(horloge)
{
}

EcrituresLocales::~EcrituresLocales() = default;

QCoro::Task<VenteLocale> EcrituresLocales::enregistrerVente(
    Panier panier, QString agenceId, std::optional<QString> clientId)
{
    // Thrown inside a coroutine, these errors are held by the task and reach the caller when it is
    // awaited, not at the call itself.
    if (panier.estVide())
        throw ErreurArgument(QStringLiteral("Le panier est vide."));
    // The rest depends on the cart alone, so the credit rule can be settled before anything is
    // posted.
    if (panier.resteDu() > 0 && !clientId)
        throw ErreurArgument(QStringLiteral("Une vente à crédit demande un client."));
    // Captured by value: the body runs on the worker and works on its own copies, not on this
    // coroutine's parameters.
    auto tache = job(m_base, m_session, m_horloge, [panier, agenceId, clientId](EcritureEnCours &e) {
        return ecrireVente(e, panier, agenceId, clientId);
    });
    co_return co_await std::move(tache);
}

QCoro::Task<QString> EcrituresLocales::creerClient(QString nom, std::optional<QString> telephone)
{
    // Not a coroutine itself: it hands on the task of creerTiers, which does the work.
    return creerTiers(true, std::move(nom), std::move(telephone));
}

QCoro::Task<QString> EcrituresLocales::creerFournisseur(QString nom, std::optional<QString> telephone)
{
    return creerTiers(false, std::move(nom), std::move(telephone));
}

// One body for customers and suppliers. The flag picks both the table and the operation type, and
// the two choices must stay in step, or a row would be announced as the other kind.
QCoro::Task<QString> EcrituresLocales::creerTiers(bool client, QString nom, std::optional<QString> telephone)
{
    auto tache = job(m_base, m_session, m_horloge, [client, nom, telephone](EcritureEnCours &e) {
        const QString id = EcritureEnCours::nouvelId();
        const auto &s = e.schema();
        if (client)
            e.transaction().inserer(s.clients(),
                Changement<Client>().avec(&Client::id, id).avec(&Client::nom, nom).avec(&Client::telephone, telephone));
        else
            e.transaction().inserer(s.fournisseurs(),
                Changement<Fournisseur>()
                    .avec(&Fournisseur::id, id)
                    .avec(&Fournisseur::nom, nom)
                    .avec(&Fournisseur::telephone, telephone));
        e.operation(type(client ? TypeOperation::clientCreer : TypeOperation::fournisseurCreer),
            PayloadsOperations::tiers(id, nom, telephone));
        return id;
    });
    co_return co_await std::move(tache);
}

QCoro::Task<QString> EcrituresLocales::encaisserClient(
    QString clientId, std::int64_t montant, QString devise, QString mode)
{
    // Zero is refused too. The sign is turned further down, so a negative payment would raise the
    // debt.
    if (montant <= 0)
        throw ErreurArgument(QStringLiteral("Le montant doit être positif."));
    auto tache = job(m_base, m_session, m_horloge, [clientId, montant, devise, mode](EcritureEnCours &e) {
        // Read whatever the currency: without a stored rate, even a payment in the main currency
        // is refused.
        const Taux taux = e.tauxLocal();
        const QString id = EcritureEnCours::nouvelId();
        e.transaction().inserer(e.schema().reglementsClients(),
            Changement<ReglementsClient>()
                .avec(&ReglementsClient::id, id)
                .avec(&ReglementsClient::clientId, clientId)
                .avec(&ReglementsClient::montant, montant)
                .avec(&ReglementsClient::devise, devise)
                .avec(&ReglementsClient::regleLe, e.maintenant())
                .avec(&ReglementsClient::etat, QString(etatSync::locale)));
        // A payment above the debt leaves money in the customer's favour (a negative debt).
        e.changerDette(clientId, differenceSaturee(0, e.versPrincipale(montant, devise, taux)));
        // The payment mode is not stored in the row above; it travels only in this payload.
        e.operation(type(TypeOperation::reglementClientCreer),
            PayloadsOperations::reglementClient(id, clientId, montant, devise, mode, taux, e.maintenant()));
        return id;
    });
    co_return co_await std::move(tache);
}

QCoro::Task<QString> EcrituresLocales::enregistrerAchat(QString agenceId,
    std::optional<QString> fournisseurId,
    QList<LigneAchat> lignes,
    std::optional<QString> lotId,
    QList<Paiement> paiements)
{
    // An empty list of payments is accepted: nothing is paid, the whole total is due, and a
    // supplier is then required unless that total is 0.
    if (lignes.isEmpty())
        throw ErreurArgument(QStringLiteral("Un achat demande au moins une ligne."));
    auto tache =
        job(m_base, m_session, m_horloge, [agenceId, fournisseurId, lignes, lotId, paiements](EcritureEnCours &e) {
            return ecrireAchat(e, agenceId, fournisseurId, lignes, lotId, paiements);
        });
    co_return co_await std::move(tache);
}

QCoro::Task<QString> EcrituresLocales::creerLot(QString agenceId,
    QList<ChargeLot> charges,
    std::optional<QString> conditionnementId,
    QList<LigneLot> matieres,
    QString produitId,
    Decimal quantiteVisee)
{
    // Only the target quantity is checked. Materials and charges may both be empty, which plans a
    // batch at a cost of 0.
    if (quantiteVisee.signe() <= 0)
        throw ErreurArgument(QStringLiteral("La quantité visée doit être positive."));
    auto tache = job(m_base,
        m_session,
        m_horloge,
        [agenceId, charges, conditionnementId, matieres, produitId, quantiteVisee](EcritureEnCours &e) {
            return ecrireLot(e, agenceId, charges, conditionnementId, matieres, produitId, quantiteVisee);
        });
    co_return co_await std::move(tache);
}

QCoro::Task<> EcrituresLocales::demarrerLot(QString id)
{
    // The batch itself is not needed, only the throw when it is no longer planned: a second start
    // finds it running and fails instead of queuing another operation.
    auto tache = job(m_base, m_session, m_horloge, [id](EcritureEnCours &e) {
        (void)e.lotAuStatut(
            id, { statutLot::prevision }, QStringLiteral("Ce lot est déjà démarré, clôturé ou annulé."));
        changerStatutLot(e, id, statutLot::enCours);
        e.operation(type(TypeOperation::lotDemarrer), PayloadsOperations::lotSeul(id));
    });
    co_await std::move(tache);
}

QCoro::Task<> EcrituresLocales::consommerLot(QString id, QList<LigneConsommation> lignes)
{
    // Without this test an empty list would change nothing in the batch and still queue an
    // operation.
    if (lignes.isEmpty())
        throw ErreurArgument(QStringLiteral("Aucune matière consommée."));
    auto tache =
        job(m_base, m_session, m_horloge, [id, lignes](EcritureEnCours &e) { ecrireConsommation(e, id, lignes); });
    co_await std::move(tache);
}

QCoro::Task<> EcrituresLocales::cloturerLot(QString id,
    QList<ChargeLot> charges,
    std::optional<QString> conditionnementId,
    std::optional<QString> pertes,
    Decimal quantiteObtenue)
{
    // ecrireCloture enters this quantity in the stock without testing its sign, so a negative one
    // would take the product out.
    if (quantiteObtenue.signe() <= 0)
        throw ErreurArgument(QStringLiteral("La quantité obtenue doit être positive."));
    auto tache = job(
        m_base, m_session, m_horloge, [id, charges, conditionnementId, pertes, quantiteObtenue](EcritureEnCours &e) {
            ecrireCloture(e, id, charges, conditionnementId, pertes, quantiteObtenue);
        });
    co_await std::move(tache);
}

QCoro::Task<> EcrituresLocales::annulerLot(QString id)
{
    // Nothing to check before posting: both refusals, a wrong status and recorded consumptions,
    // depend on stored state.
    auto tache = job(m_base, m_session, m_horloge, [id](EcritureEnCours &e) { ecrireAnnulation(e, id); });
    co_await std::move(tache);
}
