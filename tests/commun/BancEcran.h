#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include "Attendre.h"
#include "BaseTemporaire.h"
#include "HorlogeFactice.h"
#include "ImpressionQt.h"
#include "ServeurLocal.h"
#include "TransportCompte.h"
#include "config.h"
#include "donnees/base/Base.h"
#include "donnees/session/Session.h"
#include "l10n/PorteeL.h"
#include "plateforme/coeur/CoffreMemoire.h"
#include "plateforme/gui/ChargeurImages.h"
#include "plateforme/gui/ConnectiviteFactice.h"
#include "plateforme/gui/OuvreurUrlFactice.h"
#include "ui/Navigateur.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/racine/OrvaneStockApp.h"

#include <nlohmann/json.hpp>

// A scripted answer of the local company server with a JSON body: `fois` requests in a row, held by `retenue` when
// given; or with the status given.
inline ServeurLocal::Reponse reponseJson(
    nlohmann::ordered_json json, int fois = 1, std::shared_ptr<ServeurLocal::Retenue> retenue = {})
{
    ServeurLocal::Reponse r;
    r.json = std::move(json);
    r.fois = fois;
    r.retenue = std::move(retenue);
    return r;
}
inline ServeurLocal::Reponse reponseJson(int statut, nlohmann::ordered_json json)
{
    ServeurLocal::Reponse r = reponseJson(std::move(json));
    r.statut = statut;
    return r;
}

// The bench of a screen test: a temporary database, an in-memory vault and a session over a fake clock, the
// registry (that clock and its timers, a connectivity monitor that says "connected", a URL opener that records, an
// image cache in a temporary folder, an HTTP transport that counts the exchanges that ended), the local company
// server on loopback HTTP when asked, and a window root under a French localisation scope holding a navigator, or
// the application's root view (application()). Set up what the test needs (avecServeurLocal, sessionOuverte,
// surcharges()), then montrer<Ecran>() makes the registry and shows the screen. TestEcran is the same as a
// GoogleTest fixture; a test's own context may hold a BancEcran instead.
class BancEcran
{
public:
    using Demo = ServeurLocal::Demo;

    BancEcran()
        : m_horloge(std::make_shared<HorlogeFactice>())
    {
        m_surcharges.base = Base::surFichier(cheminBase());
        m_base = m_surcharges.base.get();
        auto coffre = std::make_unique<CoffreMemoire>();
        m_coffre = coffre.get();
        m_surcharges.coffre = std::move(coffre);
        m_surcharges.session = std::make_unique<Session>(*m_coffre, *m_horloge);
        m_session = m_surcharges.session.get();
        m_surcharges.horloge = m_horloge;
        auto connectivite = std::make_unique<ConnectiviteFactice>(true);
        m_connectivite = connectivite.get();
        m_surcharges.connectivite = std::move(connectivite);
        auto ouvreur = std::make_unique<OuvreurUrlFactice>();
        m_ouvreur = ouvreur.get();
        m_surcharges.ouvreurUrl = std::move(ouvreur);
        m_surcharges.chargeurImages = std::make_unique<ChargeurImages>(m_cache.path());
        auto transport = std::make_unique<TransportCompte>();
        m_transport = transport.get();
        m_surcharges.transport = std::move(transport);
        m_surcharges.phaseDepart = Phase::pret;
    }

    BancEcran(const BancEcran &) = delete;
    BancEcran &operator=(const BancEcran &) = delete;

    virtual ~BancEcran()
    {
        // The screens go before the registry they read, the registry before the server it calls. Requests nobody
        // awaits any more (a refresh started by a screen) end first: their transport goes with the registry.
        m_racine.reset();
        // A synchronisation a screen started goes on between its requests and its database jobs: it ends first, or
        // the waits below could each see a quiet moment while it is still under way.
        if (m_fournisseurs)
            (void)attendreQue([this] { return !m_fournisseurs->synchroEnCours(); }, 15000);
        // Database jobs a closed screen started end too, or their coroutines would stay suspended and never be
        // freed.
        attendreBase();
        if (m_fournisseurs && m_transport)
            (void)attendreQue([this] { return m_transport->enCours() == 0; });
        m_fournisseurs.reset();
        if (m_serveur)
            Config::retirerOrigineLocale();
    }

    // --- Before the registry is made ---

    // Starts the local company server and points the application at it.
    ServeurLocal &avecServeurLocal()
    {
        if (!m_serveur) {
            m_serveur = std::make_unique<ServeurLocal>();
            if (!Config::definirOrigineLocale(QString::fromStdString(m_serveur->origine())))
                throw std::runtime_error("BancEcran: the local server's origin was refused");
        }
        return *m_serveur;
    }
    // Opens the session as a login leaves it: the demo company's owner, with `entreprise` as the company map.
    void sessionOuverte(nlohmann::ordered_json entreprise = nlohmann::ordered_json::object())
    {
        attendre(m_session->ouvrir(QString::fromLatin1(Demo::code),
            { { "token", Demo::proprietaireJeton },
                { "prefixe", "V1" },
                { "utilisateur", { { "id", "u1" }, { "nom", "Amina Diallo" } } },
                { "entreprise", std::move(entreprise) } }));
    }
    // The connectivity monitor's first report (connected unless told; none for "not known yet").
    void connectiviteInitiale(std::optional<bool> connecte)
    {
        auto connectivite = std::make_unique<ConnectiviteFactice>(connecte);
        m_connectivite = connectivite.get();
        surcharges().connectivite = std::move(connectivite);
    }
    // Another vault (one that fails on demand, say): the session is made anew over it; coffre() has none after.
    template <class C> C &avecCoffre(std::unique_ptr<C> coffre)
    {
        C &c = *coffre;
        surcharges().session = std::make_unique<Session>(c, *m_horloge);
        m_session = m_surcharges.session.get();
        m_surcharges.coffre = std::move(coffre);
        m_coffre = nullptr;
        return c;
    }
    // Without a database: reading baseProvider fails.
    void sansBase()
    {
        surcharges().base.reset();
        m_base = nullptr;
    }
    // Anything else the registry should be made with (a vault, a transport, a starting phase...).
    Surcharges &surcharges()
    {
        if (m_fournisseurs)
            throw std::logic_error("BancEcran: the registry is already made");
        return m_surcharges;
    }

    // --- The registry and the screen ---

    // Made on first call, from the overrides.
    Fournisseurs &fournisseurs()
    {
        if (!m_fournisseurs) {
            if (m_surcharges.transport.get() != m_transport)
                m_transport = nullptr;
            m_fournisseurs = std::make_unique<Fournisseurs>(std::move(m_surcharges));
        }
        return *m_fournisseurs;
    }
    // Makes `E(fournisseurs(), args...)` the navigator's first page and shows the window.
    template <class E, class... A> E *montrer(A &&...args)
    {
        auto *ecran = new E(fournisseurs(), std::forward<A>(args)...);
        navigateur().definirPremierePage(ecran);
        racine().show();
        return ecran;
    }
    // The window root (440 × 900 until resized), its scope and navigator; made on first call.
    QWidget &racine()
    {
        if (!m_racine) {
            m_racine = std::make_unique<QWidget>();
            m_portee = new PorteeL(m_racine.get());
            m_navigateur = new Navigateur(nullptr, m_horloge.get());
            auto *disposition = new QVBoxLayout(m_racine.get());
            disposition->setContentsMargins(0, 0, 0, 0);
            disposition->addWidget(m_navigateur);
            m_racine->resize(440, 900);
        }
        return *m_racine;
    }
    // The application's root view over the registry, as the window root: it shows the screen of each phase (see
    // OrvaneStockApp::definirFabriqueEcran). Made on first call, instead of the bare root; not shown.
    OrvaneStockApp &application()
    {
        if (!m_application) {
            if (m_racine)
                throw std::logic_error("BancEcran: the bare window root is already made");
            auto application = std::make_unique<OrvaneStockApp>(fournisseurs());
            m_application = application.get();
            m_navigateur = application->navigateur();
            m_portee = application->porteeL();
            m_racine = std::move(application);
            m_racine->resize(440, 900);
        }
        return *m_application;
    }
    Navigateur &navigateur()
    {
        racine();
        return *m_navigateur;
    }
    PorteeL &portee()
    {
        racine();
        return *m_portee;
    }

    // Deletes the window and its screens (before what they use goes).
    void fermerFenetre()
    {
        m_racine.reset();
        m_application = nullptr;
    }

    // --- Finding and driving children ---

    // The child of the window named `nom` of type W (the window itself included); null when there is none.
    template <class W = QWidget> W *chercher(const QString &nom)
    {
        if (auto *w = qobject_cast<W *>(&racine()); w && w->objectName() == nom)
            return w;
        for (W *w : racine().findChildren<W *>(nom)) {
            // Pages and overlays being deleted are still children until the event loop runs: prefer a visible one.
            if (w->isVisible())
                return w;
        }
        return racine().findChild<W *>(nom);
    }
    // The same, failing the test with the name and the type when there is none.
    template <class W = QWidget> W *trouver(const QString &nom)
    {
        W *w = chercher<W>(nom);
        if (!w)
            throw std::runtime_error(
                "BancEcran: no child named \"" + nom.toStdString() + "\" of type " + W::staticMetaObject.className());
        return w;
    }
    void cliquer(QWidget *w)
    {
        if (!w)
            throw std::runtime_error("BancEcran: click on no widget");
        if (!w->isVisible() || !w->isEnabled())
            throw std::runtime_error("BancEcran: \"" + w->objectName().toStdString() + "\" is hidden or disabled");
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    void cliquer(const QString &nom)
    {
        cliquer(trouver(nom));
    }
    // Types into the line edit named `nom`, or into the line edit inside the widget named `nom`.
    void taper(const QString &nom, const QString &texte)
    {
        taper(champ(nom), texte);
    }
    static void taper(QLineEdit *champ, const QString &texte)
    {
        champ->setFocus();
        // QTest::keyClicks takes ASCII only (it asserts on "é"); other characters go as key events with their text.
        for (const QChar c : texte) {
            if (c.unicode() < 0x80)
                QTest::keyClick(champ, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, champ, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    void touche(const QString &nom, Qt::Key touche, Qt::KeyboardModifiers modificateurs = Qt::NoModifier)
    {
        QTest::keyClick(trouver(nom), touche, modificateurs);
    }
    // Sends a key to whatever has the focus, as a user would.
    static void touche(Qt::Key touche, Qt::KeyboardModifiers modificateurs = Qt::NoModifier)
    {
        QWidget *cible = QApplication::focusWidget();
        if (!cible)
            throw std::runtime_error("BancEcran: no widget has the focus");
        QTest::keyClick(cible, touche, modificateurs);
    }
    QLineEdit *champ(const QString &nom)
    {
        if (auto *champ = chercher<QLineEdit>(nom))
            return champ;
        auto *champ = trouver(nom)->findChild<QLineEdit *>();
        if (!champ)
            throw std::runtime_error("BancEcran: no line edit in \"" + nom.toStdString() + "\"");
        return champ;
    }

    // --- The pieces ---

    HorlogeFactice &horloge()
    {
        return *m_horloge;
    }
    [[nodiscard]] QString cheminBase() const
    {
        return m_dossierBase.filePath(Base::nomFichier);
    }
    Base &base()
    {
        if (!m_base)
            throw std::logic_error("BancEcran: no database (sansBase)");
        return *m_base;
    }
    // The store is quiet: see attendreBaseCalme. Screens' first reads and their writes are done.
    void attendreBase() const
    {
        if (m_base)
            attendreBaseCalme(*m_base);
    }
    // Rows of raw SQL on a connection of its own (to seed or check what the store holds). The store makes its
    // schema on its first job: once it is quiet, the file exists with its tables and holds what screens wrote.
    [[nodiscard]] std::vector<std::vector<QString>> brut(const QString &sql) const
    {
        attendreBase();
        return BaseTemporaire::brut(cheminBase(), sql);
    }
    Session &session()
    {
        return *m_session;
    }
    CoffreMemoire &coffre()
    {
        if (!m_coffre)
            throw std::logic_error("BancEcran: the vault was replaced (avecCoffre)");
        return *m_coffre;
    }
    ConnectiviteFactice &connectivite()
    {
        return *m_connectivite;
    }
    OuvreurUrlFactice &ouvreur()
    {
        return *m_ouvreur;
    }
    // The counting transport, unless surcharges().transport replaced it.
    TransportCompte &transport()
    {
        if (!m_transport)
            throw std::logic_error("BancEcran: the transport was replaced");
        return *m_transport;
    }
    ServeurLocal &serveur()
    {
        if (!m_serveur)
            throw std::logic_error("BancEcran: no local server (call avecServeurLocal first)");
        return *m_serveur;
    }
    // The next pull answers that the device was revoked: the synchronisation that meets it closes the session.
    void revoquerAuProchainPull()
    {
        serveur().scripter("GET",
            "sync/pull",
            ServeurLocal::Reponse::erreur(401, { { "code", "appareil_revoque" }, { "message", "Appareil révoqué." } }));
    }
    // Whether the application went back to the login screen, waiting for it a while.
    [[nodiscard]] bool revenuALaConnexion()
    {
        return attendreQue([this] { return fournisseurs().phaseProvider().phase() == Phase::connexion; }, 15000);
    }

private:
    std::unique_ptr<ServeurLocal> m_serveur;
    QTemporaryDir m_dossierBase;
    QTemporaryDir m_cache;
    std::shared_ptr<HorlogeFactice> m_horloge;
    Surcharges m_surcharges;
    Base *m_base = nullptr;
    CoffreMemoire *m_coffre = nullptr;
    Session *m_session = nullptr;
    ConnectiviteFactice *m_connectivite = nullptr;
    OuvreurUrlFactice *m_ouvreur = nullptr;
    TransportCompte *m_transport = nullptr;
    std::unique_ptr<Fournisseurs> m_fournisseurs;
    std::unique_ptr<QWidget> m_racine;
    OrvaneStockApp *m_application = nullptr;
    PorteeL *m_portee = nullptr;
    Navigateur *m_navigateur = nullptr;
};

// The bench as a GoogleTest fixture.
class TestEcran : public ::testing::Test, public BancEcran
{
};
