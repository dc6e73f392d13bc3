/*
 * Turns pulled server changes into local rows. appliquer checks the change, then hands it to a
 * deletion, to a handler for sales, rates or batches, or to _upsert. Apart from stock balances and
 * the rate, writes go through _recu, which fixes the id and keeps the slots computed by the
 * caller, then lets _depuisDonnees fill the other columns from the JSON. preparer has to run
 * before a page's changes, because client debts and stock balances add the pending effects held in
 * m_effets. An exception can leave earlier writes of the same change in place, so undoing them
 * falls to the caller's savepoint.
 */
#include "donnees/sync/AppliquerPull.h"

#include <utility>

#include "domaine/Saturation.h"
#include "domaine/Statuts.h"
#include "donnees/base/Transaction.h"
#include "donnees/sync/ErreurChangement.h"
#include "donnees/sync/ValeursChangement.h"

namespace
{
using Json = AppliquerPull::Json;
using V = ValeursChangement;

const QString serveur = etatSync::serveur;

// The returned reference points into parent, so parent must outlive its use. A missing key and a
// value of another kind, null included, fail alike.
const Json &_objet(const Json &parent, const char *cle)
{
    const auto it = parent.find(cle);
    if (it == parent.end() || !it->is_object())
        throw ErreurChangement(QStringLiteral("valeur « %1 » : objet attendu").arg(QString::fromUtf8(cle)));
    return *it;
}

// Only a JSON true counts: a missing key, null, 1 or "true" all give false.
bool _vraiJson(const Json &donnees, const char *cle)
{
    const auto it = donnees.find(cle);
    return it != donnees.end() && it->is_boolean() && it->get<bool>();
}

// Not the negation of _vraiJson: a missing key or null gives false in both, so an explicit false
// can be told from no answer.
bool _fauxJson(const Json &donnees, const char *cle)
{
    const auto it = donnees.find(cle);
    return it != donnees.end() && it->is_boolean() && !it->get<bool>();
}

// An array under the key, or none when the key is absent or holds something else (the stored rows then stay).
const Json *_tableau(const Json &donnees, const char *cle)
{
    // The pointer refers to the array inside donnees and is valid only as long as donnees is. An
    // empty array is still returned, which _vente treats differently from none.
    const auto it = donnees.find(cle);
    return it != donnees.end() && it->is_array() ? &*it : nullptr;
}

// "'validee'" gives "validee".
QString _sansGuillemets(const char *litteral)
{
    const QString texte = QString::fromUtf8(litteral);
    return texte.size() >= 2 && texte.startsWith(u'\'') && texte.endsWith(u'\'') ? texte.mid(1, texte.size() - 2)
                                                                                 : texte;
}

// The columns of R read from pulled data where the wire names them as the column does. Slots already given
// (the key, values computed by the caller) are kept. A required column that is missing fails the change; one
// with a default takes it; a row the server sends is the server's ("etat").
template <class R> Changement<R> _depuisDonnees(const Json &d, Changement<R> c)
{
    enregistrement::pourChaqueChamp<R>([&](auto membre, const InfoColonne &info) {
        if (c.present(membre))
            return;
        using T = std::remove_cvref_t<decltype(std::declval<R &>().*membre)>;
        const char *cle = info.sql;
        const bool decimale = info.genre == Genre::Decimal;
        if constexpr (std::is_same_v<T, QString>) {
            // The order of these tests matters: "etat" is never taken from the data, and a decimal
            // column is read as a decimal even when it declares a default. Only the remaining text
            // columns fall back to their default, stripped of its SQL quotes.
            if (std::string_view(cle) == "etat")
                c.avec(membre, serveur);
            else if (decimale)
                c.avec(membre, V::formeDecimale(d, cle));
            else if (info.defaut)
                c.avec(membre, V::texteOuNull(d, cle).value_or(_sansGuillemets(info.defaut)));
            else
                c.avec(membre, V::texte(d, cle));
        } else if constexpr (std::is_same_v<T, std::optional<QString>>) {
            c.avec(membre, decimale ? V::formeDecimaleOuNull(d, cle) : V::texteOuNull(d, cle));
        } else if constexpr (std::is_same_v<T, qint64>) {
            // Defaults are not consulted for integers, so a caller that computes or tolerates a
            // number differently fills the slot first, as is done for soldeDu and coutPrevu.
            c.avec(membre, V::entier(d, cle));
        } else if constexpr (std::is_same_v<T, std::optional<qint64>>) {
            c.avec(membre, V::entierOuNull(d, cle));
        } else if constexpr (std::is_same_v<T, bool>) {
            // A flag that defaults to on stays on unless the server says false.
            const bool parDefaut = info.defaut && std::string_view(info.defaut) == "1";
            // With the default "1", a missing key, null or 0 gives true; with another default or
            // none, the same values give false.
            c.avec(membre, parDefaut ? !_fauxJson(d, cle) : _vraiJson(d, cle));
        } else {
            // A record field of a type not handled above stops the build here instead of being
            // silently left out of the write.
            static_assert(std::is_same_v<T, QDateTime>);
            c.avec(membre, V::heureIso(d, cle));
        }
    });
    return c;
}

template <class R> Changement<R> _recu(const QString &id, const Json &d, Changement<R> c = {})
{
    // Set before the columns are read, so an "id" inside the data cannot replace the one given
    // here.
    c.avec(&R::id, id);
    return _depuisDonnees(d, std::move(c));
}

template <class R> void _ecrire(Transaction &t, const TableDe<R> &table, const QString &id, const Json &d)
{
    t.insererOuMettreAJour(table, _recu<R>(id, d));
}
}

AppliquerPull::AppliquerPull(std::optional<QString> devisePrincipale, const Horloge &horloge)
    : m_devisePrincipale(std::move(devisePrincipale))
    , m_horloge(horloge)
{
}

// m_effets keeps its content between calls. If this were skipped for a page, appliquer would add
// effects computed for an earlier state of the outbox, or none at all on the first page.
void AppliquerPull::preparer(Transaction &t)
{
    m_effets.recalculer(t, m_devisePrincipale);
}

void AppliquerPull::appliquer(Transaction &t, const Json &changement)
{
    if (!changement.is_object())
        throw ErreurChangement(QStringLiteral("changement : objet attendu"));
    const QString entite = V::texte(changement, "entite");
    const QString id = V::texte(changement, "entite_id");
    // Checked before the action is looked at, so a deletion must carry a "donnees" object too.
    const Json &donnees = _objet(changement, "donnees");
    const auto action = changement.find("action");
    // A missing action, or one that is not a string, counts as a write.
    if (action != changement.end() && action->is_string() && action->get_ref<const std::string &>() == "suppression") {
        _supprimer(t, entite, id);
        return;
    }
    // The rate gets no id because a single one is kept, under a meta key rather than in a table.
    if (entite == u"vente")
        _vente(t, id, donnees);
    else if (entite == u"taux")
        _taux(t, donnees);
    else if (entite == u"lot")
        _lot(t, id, donnees);
    else
        _upsert(t, entite, id, donnees);
}

void AppliquerPull::_upsert(Transaction &t, const QString &entite, const QString &id, const Json &d)
{
    const auto &s = t.schema();
    if (entite == u"agence") {
        _ecrire(t, s.agences(), id, d);
    } else if (entite == u"categorie") {
        _ecrire(t, s.categories(), id, d);
    } else if (entite == u"article") {
        _ecrire(t, s.articles(), id, d);
    } else if (entite == u"conditionnement") {
        _ecrire(t, s.conditionnements(), id, d);
    } else if (entite == u"client") {
        // The server's balance does not yet count the debts still waiting in the outbox.
        const qint64 solde = sommeSaturee(V::nombreVersEntier(d, "solde_du", 0), m_effets.dette(id));
        // With a server balance of 500 and a pending debt of 200, 700 is stored. The slot is
        // filled before _recu runs, so the raw "solde_du" does not overwrite the sum.
        t.insererOuMettreAJour(s.clients(), _recu(id, d, Changement<Client>().avec(&Client::soldeDu, solde)));
    } else if (entite == u"fournisseur") {
        _ecrire(t, s.fournisseurs(), id, d);
    } else if (entite == u"stock_solde") {
        _soldeStock(t, d);
    } else if (entite == u"achat") {
        _ecrire(t, s.achats(), id, d);
    } else if (entite == u"reglement_client") {
        _ecrire(t, s.reglementsClients(), id, d);
    } else if (entite == u"alerte_ecart") {
        // An alert already dealt with is removed instead of stored; a missing or null "traitee_le"
        // means it is still open.
        const auto traitee = d.find("traitee_le");
        if (traitee != d.end() && !traitee->is_null()) {
            t.supprimer(s.alertes(), s.alertes().col(&Alerte::id).egal(id));
            return;
        }
        _ecrire(t, s.alertes(), id, d);
    }
    // Any other kind (users, for instance) is not kept on the device.
}

void AppliquerPull::_soldeStock(Transaction &t, const Json &d)
{
    // The row is found by agency and article together; the change's "entite_id" plays no part.
    const QString agenceId = V::texte(d, "agence_id");
    const QString articleId = V::texte(d, "article_id");
    QString quantite = V::formeDecimale(d, "quantite");
    // Without a pending effect the server's quantity is stored as read. Otherwise the effect is
    // added: "10" from the server with a pending -3 stores 7, so a local movement does not vanish
    // from the balance when the server's figure arrives.
    if (const auto effet = m_effets.stock(agenceId, articleId); effet && !effet->estNul())
        quantite = (V::decimal(d, "quantite") + *effet).texte();
    t.insererOuMettreAJour(t.schema().soldes(),
        Changement<Solde>()
            .avec(&Solde::agenceId, agenceId)
            .avec(&Solde::articleId, articleId)
            .avec(&Solde::quantite, quantite));
}

void AppliquerPull::_supprimer(Transaction &t, const QString &entite, const QString &id)
{
    const auto &s = t.schema();
    const auto supprimer = [&](const auto &table) {
        using R = typename std::remove_cvref_t<decltype(table)>::Enregistrement;
        // The record type is deduced from the table, so one lambda serves every table whose record
        // has an id member.
        t.supprimer(table, table.col(&R::id).egal(id));
    };
    if (entite == u"article")
        supprimer(s.articles());
    else if (entite == u"categorie")
        supprimer(s.categories());
    else if (entite == u"conditionnement")
        supprimer(s.conditionnements());
    else if (entite == u"client")
        supprimer(s.clients());
    else if (entite == u"fournisseur")
        supprimer(s.fournisseurs());
    else if (entite == u"agence")
        supprimer(s.agences());
    else if (entite == u"alerte_ecart")
        supprimer(s.alertes());
    // Sales, purchases, payments, balances, batches and rates are never deleted by a pull.
}

void AppliquerPull::_vente(Transaction &t, const QString &id, const Json &d)
{
    const auto &s = t.schema();
    _ecrire(t, s.ventes(), id, d);
    // Lines and payments are replaced whole when the sale carries them.
    if (const Json *lignes = _tableau(d, "lignes")) {
        // Deleting first lets lines that keep their id be inserted again, and drops those the
        // server no longer lists. An empty array therefore leaves the sale without lines.
        t.supprimer(s.venteLignes(), s.venteLignes().col(&VenteLigne::venteId).egal(id));
        // venteId comes from the enclosing sale, so a line does not have to repeat it. Each line
        // needs its own "id".
        for (const auto &l : *lignes)
            t.inserer(
                s.venteLignes(), _recu(V::texte(l, "id"), l, Changement<VenteLigne>().avec(&VenteLigne::venteId, id)));
    }
    if (const Json *paiements = _tableau(d, "paiements")) {
        t.supprimer(s.ventePaiements(), s.ventePaiements().col(&VentePaiement::venteId).egal(id));
        for (const auto &p : *paiements)
            t.inserer(s.ventePaiements(),
                _recu(V::texte(p, "id"), p, Changement<VentePaiement>().avec(&VentePaiement::venteId, id)));
    }
}

void AppliquerPull::_taux(Transaction &t, const Json &d)
{
    const auto saisi = d.find("saisi_le");
    // Json() is null, so a missing time and a null one are stored the same way.
    const Json saisiLe = saisi == d.end() ? Json() : *saisi;
    if (const auto stocke = t.lireMeta(QStringLiteral("taux"))) {
        // A stored rate that does not decode has no readable time, so the pulled one replaces it.
        const Json ancien = Json::parse(stocke->toStdString(), nullptr, false);
        // contains() has to come before the [] because reading a missing key from a const JSON
        // object is undefined behaviour. Text that failed to parse is not an object and ends up
        // here as no time.
        const auto heureAncienne = ancien.is_object() && ancien.contains("saisi_le")
            ? V::lireIso(V::formeTexteDe(ancien["saisi_le"]).value_or(QString()))
            : std::nullopt;
        const auto heureNouvelle = V::lireIso(V::formeTexteDe(saisiLe).value_or(QString()));
        // Skipped only when both times are readable and the new one is strictly earlier: with
        // 10:00 stored, 09:00 is ignored while 10:00 is written again.
        if (heureAncienne && heureNouvelle && *heureNouvelle < *heureAncienne)
            return;
    }
    const auto recu = [&](const char *cle) {
        const auto it = d.find(cle);
        return it == d.end() ? Json() : *it;
    };
    // Only these four keys are stored. EcritureEnCours::tauxLocal reads the currencies and the
    // rate back, and refuses a currency that is not a string, such as the null recu gives for a
    // missing key.
    Json taux = Json::object();
    taux["devise_base"] = recu("devise_base");
    taux["devise_cotee"] = recu("devise_cotee");
    // Kept as a JSON string, so the decimal's digits do not pass through floating point.
    taux["taux"] = V::formeDecimale(d, "taux").toStdString();
    taux["saisi_le"] = saisiLe;
    t.ecrireMeta(QStringLiteral("taux"), QString::fromStdString(taux.dump()));
}

void AppliquerPull::_lot(Transaction &t, const QString &id, const Json &d)
{
    const auto &s = t.schema();
    const auto &operations = s.operations();
    // The payload is JSON text, so the id is searched anywhere in it, whichever field holds it.
    // One match is enough, hence the limit.
    const auto enAttente =
        t.lireUn(Select(operations)
                     .filtrer(operations.col(&Operation::statut).egal(QString(statutOperation::enAttente)))
                     .filtrer(operations.col(&Operation::type).comme(QStringLiteral("lot.%")))
                     .filtrer(operations.col(&Operation::payload).comme(u'%' + id + u'%'))
                     .limiter(1));
    if (enAttente)
        return; // the device's own batch stays until its operations are answered
    // Read after the pending check, so a batch that is being kept never fails over a missing
    // product.
    const Json &produit = _objet(d, "produit");
    // A missing or unreadable date gives no value here, and the clock's current time is used below
    // instead of failing the change.
    const auto creeLe = V::lireIso(V::formeTexteOuNull(d, "cree_le").value_or(QString()));
    // The product is nested, the cost is named for the main currency and the whole change is kept as details.
    t.insererOuMettreAJour(s.lots(),
        _recu(id,
            d,
            Changement<Lot>()
                .avec(&Lot::produitId, V::texte(produit, "id"))
                .avec(&Lot::creeLe, creeLe ? *creeLe : m_horloge.maintenant())
                .avec(&Lot::coutPrevu, V::nombreVersEntier(d, "cout_prevu", 0))
                .avec(&Lot::coutTotal, V::nombreVersEntierOuNull(d, "cout_total_principal"))
                .avec(&Lot::details, QString::fromStdString(d.dump()))));
}
