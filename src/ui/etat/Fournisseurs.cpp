/*
 * Builds, owns and hands out the state and services that the screens share. The constructor starts
 * the connectivity monitor and, when a database was supplied, ties live queries to providers that
 * republish each result or error. Services are made on first request and kept; a getter calls the
 * getters it depends on, so asking for the synchronisation engine also makes the domain service
 * and the API client. The current agency depends on both the list of agencies and a stored
 * setting, so its query is replaced when that list changes.
 */
#include "ui/etat/Fournisseurs.h"

#include <stdexcept>

#include "domaine/Statuts.h"
#include "donnees/ServiceDomaine.h"
#include "donnees/api/ClientApi.h"
#include "donnees/api/TransportHttp.h"
#include "donnees/base/Base.h"
#include "donnees/requetes/RequetesSynchro.h"
#include "donnees/session/Session.h"
#include "donnees/sync/EcrituresLocales.h"
#include "donnees/sync/MoteurSync.h"
#include "plateforme/coeur/CoffreSecurise.h"
#include "plateforme/coeur/Horloge.h"
#include "plateforme/gui/ActionsTicketSysteme.h"
#include "plateforme/gui/ChargeurImages.h"
#include "plateforme/gui/ConnectiviteQt.h"
#include "plateforme/gui/OuvreurUrlSysteme.h"
#include "plateforme/gui/PartageBureau.h"
#include "plateforme/gui/SelecteurImageFichier.h"
#include "plateforme/gui/Version.h"

// Defaulted here because the header merely forward-declares what the unique_ptr members hold, and
// destroying or replacing them needs the complete types.
Surcharges::Surcharges() = default;
Surcharges::~Surcharges() = default;
Surcharges::Surcharges(Surcharges &&) noexcept = default;
Surcharges &Surcharges::operator=(Surcharges &&) noexcept = default;

Fournisseurs::Fournisseurs(Surcharges surcharges, QObject *parent)
    : QObject(parent)
    , m_s(std::move(surcharges))
    , m_motifDeconnexion(std::nullopt)
    , m_rafraichir(0)
{
    if (!m_s.connectivite)
        m_s.connectivite = std::make_unique<ConnectiviteQt>();
    connect(
        m_s.connectivite.get(), &Connectivite::rapport, this, [this](bool connecte) { m_connecte.publier(connecte); });
    connect(m_s.connectivite.get(), &Connectivite::echec, this, [this](const QString &message) {
        // Providers keep errors as exception_ptr, so the monitor's text is wrapped in an
        // exception.
        m_connecte.echouer(std::make_exception_ptr(std::runtime_error(message.toStdString())));
    });
    // Started after both connections, so that a report or failure emitted during the start still
    // reaches m_connecte.
    m_s.connectivite->demarrer();
    if (m_s.base)
        suivreBase();
}

// Left to QObject, child queries would be deleted after the members, and so after m_s.base.
Fournisseurs::~Fournisseurs()
{
    // Live queries go before the database they read.
    qDeleteAll(findChildren<RequeteVivante *>(Qt::FindDirectChildrenOnly));
}

namespace
{

// Follows one live query into a provider: each result is read by `lire`, whose failure becomes the error state.
template <typename T, typename Q, typename F>
void relier(Fournisseurs *contexte, Q *requete, FournisseurVivant<T> &fournisseur, F lire)
{
    // The provider is captured by reference and must outlive the connection: callers pass members
    // of `contexte`, and the connection ends with either the query or the context.
    QObject::connect(requete, &RequeteVivante::change, contexte, [requete, &fournisseur, lire] {
        if (requete->aUneErreur()) {
            fournisseur.echouer(requete->exception());
            return;
        }
        // With neither an error nor a value, the provider keeps its last state and emits nothing.
        if (!requete->aUneValeur())
            return;
        try {
            fournisseur.publier(lire(requete->valeur()));
        } catch (...) {
            fournisseur.echouer(std::current_exception());
        }
    });
}

std::optional<QString> valeurMeta(const std::optional<MetaData> &ligne)
{
    return ligne ? std::optional<QString>(ligne->valeur) : std::nullopt;
}

}

void Fournisseurs::suivreBase()
{
    Base &base = *m_s.base;
    const RequetesSynchro requetes(base);
    // Publishes the number of waiting operations, not the rows: three rows give 3, an empty result
    // gives 0, which differs from still loading.
    relier(this,
        requetes.operationsAuStatut(QString(statutOperation::enAttente), this),
        m_enAttente,
        [](const std::vector<Operation> &lignes) { return qint64(lignes.size()); });
    relier(this, requetes.meta(QStringLiteral("droits"), this), m_droits, [](const std::optional<MetaData> &ligne) {
        return lireDroits(valeurMeta(ligne));
    });
    relier(this, requetes.meta(QStringLiteral("taux"), this), m_taux, [](const std::optional<MetaData> &ligne) {
        return lireTaux(valeurMeta(ligne));
    });
    relier(this, requetes.meta(QStringLiteral("agences"), this), m_agences, [](const std::optional<MetaData> &ligne) {
        return lireAgences(valeurMeta(ligne));
    });
    // Any change of the provider runs this, a failure included. The direct call that follows makes
    // the first query without waiting for the agencies to arrive.
    connect(&m_agences, &SignalChangement::change, this, &Fournisseurs::suivreAgenceCourante);
    suivreAgenceCourante();
}

void Fournisseurs::suivreAgenceCourante()
{
    // The agencies are published again after every settings write (each sale writes some), most often unchanged:
    // the query choosing among them stays as long as they do.
    const QList<AgenceResumee> agences = m_agences.valeurOu({});
    // The first call finds no query and goes on, even though both lists are empty. A loading or
    // failed provider counts as an empty list: going from agencies A and B to an error therefore
    // replaces the query, while publishing A and B again does not.
    if (m_requeteAgenceCourante && agences == m_agencesSuivies)
        return;
    m_agencesSuivies = agences;
    // Until the new query answers, the provider keeps its last state: a reader never sees "no agency" (nor
    // "loading") in between, and a screen does not drop its work for an agency that did not change.
    delete m_requeteAgenceCourante;
    Base &base = *m_s.base;
    auto *requete = RequetesSynchro(base).meta(QStringLiteral("agence_courante"), this);
    // Remembered so that the next change of the list can delete it. Deleting a query also cuts its
    // connection, so an answer based on the old list cannot overwrite a newer one.
    m_requeteAgenceCourante = requete;
    // The list is captured by value: this query keeps choosing among the agencies it was made for,
    // the same ones as in m_agencesSuivies.
    relier(this, requete, m_agenceCourante, [agences](const std::optional<MetaData> &ligne) {
        return choisirAgenceCourante(agences, valeurMeta(ligne));
    });
}

Base &Fournisseurs::baseProvider()
{
    if (!m_s.base)
        throw std::logic_error("baseProvider");
    return *m_s.base;
}

Base *Fournisseurs::baseSiFournie() const
{
    return m_s.base.get();
}

Session &Fournisseurs::sessionProvider()
{
    if (!m_s.session)
        throw std::logic_error("sessionProvider");
    return *m_s.session;
}

Phase Fournisseurs::phaseDepartProvider() const
{
    return m_s.phaseDepart.value_or(Phase::connexion);
}

namespace
{

QCoro::Task<bool> actualiserDomaine(Fournisseurs *fournisseurs)
{
    ClientApi *api = &fournisseurs->apiProvider();
    // The domain service is given a function to read a domain's configuration. The client behind
    // the raw pointer belongs to the registry, which keeps it after this coroutine ends.
    ServiceDomaine::LecteurConfiguration lecteur = [api](QString domaine) {
        return api->configuration(std::move(domaine));
    };
    QCoro::Task<bool> tache = fournisseurs->domaineProvider().actualiser(std::move(lecteur));
    co_return co_await std::move(tache);
}

}

ControleurApp &Fournisseurs::phaseProvider()
{
    if (!m_phase) {
        ControleurApp::Synchroniser synchroniser = m_s.synchroniser;
        // The engine is looked up at each run, so making the controller neither builds it nor
        // needs a database yet.
        if (!synchroniser)
            synchroniser = [this] {
                return moteurProvider().synchroniser();
            };
        ControleurApp::ActualiserDomaine domaine = m_s.actualiserDomaine;
        if (!domaine)
            domaine = [this] {
                return actualiserDomaine(this);
            };
        // If no session was supplied, sessionProvider throws before m_phase is assigned, and the
        // next call tries again.
        m_phase = std::make_unique<ControleurApp>(
            sessionProvider(), std::move(synchroniser), std::move(domaine), m_motifDeconnexion, phaseDepartProvider());
    }
    return *m_phase;
}

ClientApi &Fournisseurs::apiProvider()
{
    // The transport is given away here; since the client is made once and kept, m_s.transport is
    // not read again.
    if (!m_api)
        m_api = std::make_unique<ClientApi>(sessionProvider(), std::move(m_s.transport));
    return *m_api;
}

ServiceDomaine &Fournisseurs::domaineProvider()
{
    // The secure store is the one the session holds, not m_s.coffre.
    if (!m_domaine)
        m_domaine = std::make_unique<ServiceDomaine>(sessionProvider().coffre());
    return *m_domaine;
}

MoteurSync &Fournisseurs::moteurProvider()
{
    // Fetching the arguments makes the domain service and the API client if needed. A missing
    // database or session throws here and leaves m_moteur null.
    if (!m_moteur)
        m_moteur = std::make_unique<MoteurSync>(
            &domaineProvider(), baseProvider(), apiProvider(), sessionProvider(), horlogeProvider());
    return *m_moteur;
}

bool Fournisseurs::synchroEnCours() const
{
    return m_moteur && m_moteur->enCours();
}

EcrituresLocales &Fournisseurs::ecrituresProvider()
{
    // Made over the same database, session and clock as the engine.
    if (!m_ecritures)
        m_ecritures = std::make_unique<EcrituresLocales>(baseProvider(), sessionProvider(), horlogeProvider());
    return *m_ecritures;
}

FournisseurMutable<std::optional<QString>> &Fournisseurs::motifDeconnexionProvider()
{
    return m_motifDeconnexion;
}

FournisseurMutable<int> &Fournisseurs::rafraichirProvider()
{
    return m_rafraichir;
}

FournisseurVivant<bool> &Fournisseurs::connecteProvider()
{
    return m_connecte;
}

FournisseurVivant<qint64> &Fournisseurs::enAttenteProvider()
{
    return m_enAttente;
}

FournisseurVivant<QSet<QString>> &Fournisseurs::droitsProvider()
{
    return m_droits;
}

FournisseurVivant<std::optional<TauxLocal>> &Fournisseurs::tauxLocalProvider()
{
    return m_taux;
}

FournisseurVivant<QList<AgenceResumee>> &Fournisseurs::agencesProvider()
{
    return m_agences;
}

FournisseurVivant<std::optional<QString>> &Fournisseurs::agenceCouranteProvider()
{
    return m_agenceCourante;
}

QCoro::Task<> Fournisseurs::partagerFichier(QByteArray octets, QString nom, QString mime)
{
    // The leading `::` selects the free function; without it, the name would find this method.
    co_await ::partagerFichier(&partage(), std::move(octets), std::move(nom), std::move(mime));
}

Partage &Fournisseurs::partage()
{
    // The default goes into the slot a supplied one would fill, so later calls return the same
    // object either way. The three getters below work alike.
    if (!m_s.partage)
        m_s.partage = std::make_unique<PartageBureau>();
    return *m_s.partage;
}

OuvreurUrl &Fournisseurs::ouvreurUrl()
{
    if (!m_s.ouvreurUrl)
        m_s.ouvreurUrl = std::make_unique<OuvreurUrlSysteme>();
    return *m_s.ouvreurUrl;
}

ChargeurImages &Fournisseurs::chargeurImages()
{
    if (!m_s.chargeurImages)
        m_s.chargeurImages = std::make_unique<ChargeurImages>();
    return *m_s.chargeurImages;
}

SelecteurImage &Fournisseurs::selecteurImage()
{
    if (!m_s.selecteurImage)
        m_s.selecteurImage = std::make_unique<SelecteurImageFichier>();
    return *m_s.selecteurImage;
}

ActionsTicket &Fournisseurs::actionsTicketProvider()
{
    // Made over two objects that m_s owns. m_s is the first member declared and m_actionsTicket
    // the last, so the actions are destroyed before what they were made over.
    if (!m_actionsTicket)
        m_actionsTicket = std::make_unique<ActionsTicketSysteme>(partage(), ouvreurUrl());
    return *m_actionsTicket;
}

QString Fournisseurs::versionTexteProvider() const
{
    // value_or evaluates its argument first, so versionProduit() is called even when a version was
    // supplied.
    return texteVersion(m_s.versionProduit.value_or(versionProduit()));
}

const Horloge &Fournisseurs::horlogeProvider() const
{
    return m_s.horloge ? *m_s.horloge : Horloge::systeme();
}
