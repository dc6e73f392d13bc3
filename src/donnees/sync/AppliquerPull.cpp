#include "donnees/sync/AppliquerPull.h"
#include "domaine/Statuts.h"

#include <utility>

#include "domaine/Saturation.h"
#include "donnees/base/Transaction.h"
#include "donnees/sync/ErreurChangement.h"
#include "donnees/sync/ValeursChangement.h"

namespace
{
using Json = AppliquerPull::Json;
using V = ValeursChangement;


const Json &_objet(const Json &parent, const char *cle)
{
    const auto it = parent.find(cle);
    if (it == parent.end() || !it->is_object())
        throw ErreurChangement(QStringLiteral("valeur « %1 » : objet attendu").arg(QString::fromUtf8(cle)));
    return *it;
}

bool _vraiJson(const Json &donnees, const char *cle)
{
    const auto it = donnees.find(cle);
    return it != donnees.end() && it->is_boolean() && it->get<bool>();
}

bool _fauxJson(const Json &donnees, const char *cle)
{
    const auto it = donnees.find(cle);
    return it != donnees.end() && it->is_boolean() && !it->get<bool>();
}

// An array under the key, or none when the key is absent or holds something else (the stored rows then stay).
const Json *_tableau(const Json &donnees, const char *cle)
{
    const auto it = donnees.find(cle);
    return it != donnees.end() && it->is_array() ? &*it : nullptr;
}
}

AppliquerPull::AppliquerPull(std::optional<QString> devisePrincipale, const Horloge &horloge)
    : m_devisePrincipale(std::move(devisePrincipale))
    , m_horloge(horloge)
{
}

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
    const Json &donnees = _objet(changement, "donnees");
    const auto action = changement.find("action");
    if (action != changement.end() && action->is_string() && action->get_ref<const std::string &>() == "suppression") {
        _supprimer(t, entite, id);
        return;
    }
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
        t.upsert(s.agences(), AgencesCompanion::insert(id, V::texte(d, "nom")));
    } else if (entite == u"categorie") {
        t.upsert(s.categories(), CategoriesCompanion::insert(id, V::texte(d, "nom")));
    } else if (entite == u"article") {
        t.upsert(s.articles(),
            ArticlesCompanion::insert(id,
                V::texte(d, "nom"),
                V::texte(d, "nature"),
                V::texte(d, "unite_base"),
                V::texteOuNull(d, "reference"),
                V::formeDecimaleOuNull(d, "seuil_alerte"),
                !_fauxJson(d, "actif"),
                V::texteOuNull(d, "categorie_id"),
                V::texteOuNull(d, "photo")));
    } else if (entite == u"conditionnement") {
        t.upsert(s.conditionnements(),
            ConditionnementsCompanion::insert(id,
                V::texte(d, "article_id"),
                V::texte(d, "nom"),
                V::formeDecimale(d, "facteur"),
                V::entierOuNull(d, "prix_vente"),
                V::texteOuNull(d, "devise_prix"),
                _vraiJson(d, "est_unite_base")));
    } else if (entite == u"client") {
        const qint64 solde = sommeSaturee(V::nombreVersEntier(d, "solde_du", 0), m_effets.dette(id));
        t.upsert(s.clients(), ClientsCompanion::insert(id, V::texte(d, "nom"), V::texteOuNull(d, "telephone"), solde));
    } else if (entite == u"fournisseur") {
        t.upsert(
            s.fournisseurs(), FournisseursCompanion::insert(id, V::texte(d, "nom"), V::texteOuNull(d, "telephone")));
    } else if (entite == u"stock_solde") {
        _soldeStock(t, d);
    } else if (entite == u"achat") {
        t.upsert(s.achats(),
            AchatsCompanion::insert(id,
                V::texte(d, "agence_id"),
                V::entier(d, "total_principal"),
                V::entier(d, "reste_du_principal"),
                V::heureIso(d, "achete_le"),
                etatSync::serveur,
                V::texteOuNull(d, "numero"),
                V::texteOuNull(d, "fournisseur_id"),
                V::texteOuNull(d, "statut").value_or(statutVente::validee),
                V::texteOuNull(d, "achete_par")));
    } else if (entite == u"reglement_client") {
        t.upsert(s.reglementsClients(),
            ReglementsClientsCompanion::insert(id,
                V::texte(d, "client_id"),
                V::entier(d, "montant"),
                V::texte(d, "devise"),
                V::heureIso(d, "regle_le"),
                etatSync::serveur));
    } else if (entite == u"alerte_ecart") {
        const auto traitee = d.find("traitee_le");
        if (traitee != d.end() && !traitee->is_null()) {
            t.supprimer(s.alertes(), s.alertes().id.egal(id));
            return;
        }
        t.upsert(s.alertes(),
            AlertesCompanion::insert(
                id, V::texte(d, "agence_id"), V::texte(d, "article_id"), V::formeDecimale(d, "quantite")));
    }
    // Any other kind (users, for instance) is not kept on the device.
}

void AppliquerPull::_soldeStock(Transaction &t, const Json &d)
{
    const QString agenceId = V::texte(d, "agence_id");
    const QString articleId = V::texte(d, "article_id");
    QString quantite = V::formeDecimale(d, "quantite");
    if (const auto effet = m_effets.stock(agenceId, articleId); effet && !effet->estNul())
        quantite = (V::decimal(d, "quantite") + *effet).texte();
    t.upsert(t.schema().soldes(), SoldesCompanion::insert(agenceId, articleId, quantite));
}

void AppliquerPull::_supprimer(Transaction &t, const QString &entite, const QString &id)
{
    const auto &s = t.schema();
    const auto supprimer = [&](const auto &table) {
        t.supprimer(table, table.id.egal(id));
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
    t.upsert(s.ventes(),
        VentesCompanion::insert(id,
            V::texte(d, "numero"),
            V::texte(d, "agence_id"),
            V::texte(d, "devise"),
            V::entier(d, "total"),
            V::entier(d, "paye"),
            V::entier(d, "rendu"),
            V::entier(d, "reste_du"),
            V::heureIso(d, "vendu_le"),
            etatSync::serveur,
            V::texteOuNull(d, "client_id"),
            V::texteOuNull(d, "statut").value_or(statutVente::validee),
            V::texteOuNull(d, "vendu_par")));
    if (const Json *lignes = _tableau(d, "lignes")) {
        t.supprimer(s.venteLignes(), s.venteLignes().venteId.egal(id));
        for (const auto &l : *lignes) {
            t.inserer(s.venteLignes(),
                VenteLignesCompanion::insert(V::texte(l, "id"),
                    id,
                    V::texte(l, "article_id"),
                    V::texte(l, "conditionnement_id"),
                    V::formeDecimale(l, "quantite"),
                    V::entier(l, "prix_unitaire"),
                    V::entier(l, "montant")));
        }
    }
    if (const Json *paiements = _tableau(d, "paiements")) {
        t.supprimer(s.ventePaiements(), s.ventePaiements().venteId.egal(id));
        for (const auto &p : *paiements) {
            t.inserer(s.ventePaiements(),
                VentePaiementsCompanion::insert(
                    V::texte(p, "id"), id, V::entier(p, "montant"), V::texte(p, "devise"), V::texte(p, "mode")));
        }
    }
}

void AppliquerPull::_taux(Transaction &t, const Json &d)
{
    const auto saisi = d.find("saisi_le");
    const Json saisiLe = saisi == d.end() ? Json() : *saisi;
    if (const auto stocke = t.lireMeta(QStringLiteral("taux"))) {
        // A stored rate that does not decode has no readable time, so the pulled one replaces it.
        const Json ancien = Json::parse(stocke->toStdString(), nullptr, false);
        const auto heureAncienne = ancien.is_object() && ancien.contains("saisi_le")
            ? V::lireIso(V::formeTexteDe(ancien["saisi_le"]).value_or(QString()))
            : std::nullopt;
        const auto heureNouvelle = V::lireIso(V::formeTexteDe(saisiLe).value_or(QString()));
        if (heureAncienne && heureNouvelle && *heureNouvelle < *heureAncienne)
            return;
    }
    const auto recu = [&](const char *cle) {
        const auto it = d.find(cle);
        return it == d.end() ? Json() : *it;
    };
    Json taux = Json::object();
    taux["devise_base"] = recu("devise_base");
    taux["devise_cotee"] = recu("devise_cotee");
    taux["taux"] = V::formeDecimale(d, "taux").toStdString();
    taux["saisi_le"] = saisiLe;
    t.ecrireMeta(QStringLiteral("taux"), QString::fromStdString(taux.dump()));
}

void AppliquerPull::_lot(Transaction &t, const QString &id, const Json &d)
{
    const auto &s = t.schema();
    const auto &operations = s.operations();
    const auto enAttente = t.lireUn(Select(operations)
                                        .where(operations.statut.egal(statutOperation::enAttente))
                                        .where(operations.type.comme(QStringLiteral("lot.%")))
                                        .where(operations.payload.comme(u'%' + id + u'%'))
                                        .limit(1));
    if (enAttente)
        return; // the device's own batch stays until its operations are answered
    const Json &produit = _objet(d, "produit");
    const auto creeLe = V::lireIso(V::formeTexteOuNull(d, "cree_le").value_or(QString()));
    t.upsert(s.lots(),
        LotsCompanion::insert(id,
            V::texte(d, "agence_id"),
            V::texte(produit, "id"),
            V::texte(d, "statut"),
            V::formeDecimale(d, "quantite_visee"),
            creeLe ? *creeLe : m_horloge.maintenant(),
            etatSync::serveur,
            V::texteOuNull(d, "numero"),
            V::texteOuNull(d, "conditionnement_id"),
            V::formeDecimaleOuNull(d, "quantite_obtenue"),
            V::nombreVersEntier(d, "cout_prevu", 0),
            V::nombreVersEntierOuNull(d, "cout_total_principal"),
            V::formeDecimaleOuNull(d, "cout_unitaire"),
            QString::fromStdString(d.dump())));
}
