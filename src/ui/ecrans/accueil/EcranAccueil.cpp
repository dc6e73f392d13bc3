/*
 * Assembles the home screen and decides when to synchronise. calculerOnglets derives the tab list
 * from the company and the user's rights, construirePage swaps the page when the selected tab
 * differs from the one built, and disposer picks rail or bar from the width. m_onglet is an index
 * into m_onglets, so the list must be computed before a page is built. Clicks in either navigation
 * widget reach choisirOnglet, and both widgets then receive the same index. The synchronisation
 * triggers end in lancer, which starts the coroutine synchroniser without waiting; a company
 * status changed by it raises the refresh counter, which recomputes tabs and page.
 */
#include "ui/ecrans/accueil/EcranAccueil.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "donnees/session/Session.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "plateforme/coeur/Horloge.h"
#include "ui/ecrans/accueil/BarreNavigation.h"
#include "ui/ecrans/accueil/CadrePage.h"
#include "ui/ecrans/caisse/EcranCaisse.h"
#include "ui/ecrans/mouvements/EcranMouvements.h"
#include "ui/ecrans/plus/PagePlus.h"
#include "ui/ecrans/production/EcranProduction.h"
#include "ui/ecrans/produits/EcranProduits.h"
#include "ui/ecrans/tableau/TableauAccueil.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Style.h"
#include "ui/widgets/BandeauHorsLigne.h"
#include "ui/widgets/MiseAJour.h"

namespace
{

using Onglet = EcranAccueil::Onglet;

// Returns a copy, so the value read before a synchronisation can be compared with the one found
// after it. An absent key gives nullopt, which differs from a key holding a JSON null.
std::optional<nlohmann::ordered_json> statutEntreprise(const Session &session)
{
    const auto &entreprise = session.entreprise();
    if (auto it = entreprise.find("statut"); it != entreprise.end())
        return *it;
    return std::nullopt;
}

QString iconeDe(Onglet onglet)
{
    switch (onglet) {
    case Onglet::accueil:
        return QStringLiteral("home");
    case Onglet::caisse:
        return QStringLiteral("point_of_sale");
    case Onglet::production:
        return QStringLiteral("precision_manufacturing");
    case Onglet::produits:
        return QStringLiteral("inventory_2");
    case Onglet::mouvements:
        return QStringLiteral("swap_vert");
    case Onglet::plus:
        return QStringLiteral("more_horiz");
    }
    // Reached only by a value outside the enumeration; every named tab returns above.
    return QStringLiteral("more_horiz");
}

// Tab names.
constexpr Texte texteOngletCaisse{ u"Caisse", u"Till", u"Kasha" };

// Returns a reference, so the text must live as long as the program: texteOngletCaisse is a
// namespace constant for that reason, not a local.
const Texte &libelleDe(Onglet onglet)
{
    switch (onglet) {
    case Onglet::accueil:
        return TexteCommun::accueil;
    case Onglet::caisse:
        return texteOngletCaisse;
    case Onglet::production:
        return TexteCommun::production;
    case Onglet::produits:
        return TexteCommun::produits;
    case Onglet::mouvements:
        return TexteCommun::mouvements;
    case Onglet::plus:
        return TexteCommun::plus;
    }
    return TexteCommun::plus;
}

}

// Both navigation widgets are created at once and kept; disposer only chooses which is visible.
// The Fournisseurs object is held by reference and must outlive the screen.
EcranAccueil::EcranAccueil(Fournisseurs &fournisseurs, QWidget *parent)
    : Traduisible(parent)
    , m_fournisseurs(fournisseurs)
    , m_rail(new BarreNavigation(BarreNavigation::Forme::Rail, this))
    , m_separateur(new QFrame(this))
    , m_bandeau(new BandeauHorsLigne(&fournisseurs.connecteProvider(), &fournisseurs.enAttenteProvider(), this))
    , m_cadre(new CadrePage(this))
    , m_barre(new BarreNavigation(BarreNavigation::Forme::Barre, this))
    , m_minuteurPeriodique(fournisseurs.horlogeProvider().minuteur(this))
{
    setObjectName(QStringLiteral("accueil"));
    m_separateur->setObjectName(QStringLiteral("separateurRail"));
    m_separateur->setFixedWidth(1);
    m_separateur->setFrameShape(QFrame::NoFrame);
    m_separateur->setAutoFillBackground(true);
    peindreSeparateur();

    auto *colonne = new QVBoxLayout;
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    colonne->addWidget(m_bandeau);
    // The frame takes the height that the banner leaves.
    colonne->addWidget(m_cadre, 1);
    auto *rangee = new QHBoxLayout;
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(0);
    rangee->addWidget(m_rail);
    rangee->addWidget(m_separateur);
    rangee->addLayout(colonne, 1);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->addLayout(rangee, 1);
    disposition->addWidget(m_barre);

    connect(m_rail, &BarreNavigation::choisie, this, &EcranAccueil::choisirOnglet);
    connect(m_barre, &BarreNavigation::choisie, this, &EcranAccueil::choisirOnglet);

    // The listeners hear only of changes after this point, not of the values found now.
    m_connectePrecedent = fournisseurs.connecteProvider().valeur();
    // This is the base for detecting a rise: with 5 writes pending here, a later report of 5
    // starts nothing and a 6 does.
    m_enAttentePrecedent = fournisseurs.enAttenteProvider().valeurOu(0);
    connect(&fournisseurs.connecteProvider(), &SignalChangement::change, this, &EcranAccueil::surConnecte);
    connect(&fournisseurs.enAttenteProvider(), &SignalChangement::change, this, &EcranAccueil::surEnAttente);
    // New rights can replace the movements tab with production or the reverse, so the tab at the
    // current index may no longer be the one built.
    connect(&fournisseurs.droitsProvider(), &SignalChangement::change, this, [this] {
        calculerOnglets();
        construirePage();
    });
    connect(&fournisseurs.rafraichirProvider(), &SignalChangement::change, this, [this] {
        calculerOnglets();
        construirePage();
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &EcranAccueil::surEtatApplication);

    connect(m_minuteurPeriodique, &Minuteur::ecoule, this, &EcranAccueil::surPeriode);
    m_minuteurPeriodique->demarrer(periode, true);

    // Order matters: disposer builds the first page from m_onglets, and indexing an empty list
    // would throw.
    calculerOnglets();
    disposer(true);
}

EcranAccueil::~EcranAccueil() = default;

int EcranAccueil::onglet() const
{
    return m_onglet;
}

const std::vector<EcranAccueil::Onglet> &EcranAccueil::onglets() const
{
    return m_onglets;
}

QWidget *EcranAccueil::page() const
{
    return m_cadre->page();
}

bool EcranAccueil::railAffiche() const
{
    return m_large.value_or(false);
}

BarreNavigation *EcranAccueil::rail() const
{
    return m_rail;
}

BarreNavigation *EcranAccueil::barre() const
{
    return m_barre;
}

CadrePage *EcranAccueil::cadre() const
{
    return m_cadre;
}

qint64 EcranAccueil::nbEnAttente() const
{
    return m_nbEnAttente;
}

std::optional<QDateTime> EcranAccueil::derniereTentative() const
{
    return m_derniereTentative;
}

void EcranAccueil::choisirOnglet(int index)
{
    // An index outside the current list is ignored and the selection stays.
    if (index < 0 || index >= int(m_onglets.size()))
        return;
    m_onglet = index;
    construirePage();
}

// Production and movements exclude each other, so there are five tabs either way: home, till,
// production, products, more; or home, till, products, movements, more. The selected index is
// kept, not the tab: at index 2, a user who gains production moves from products to production.
void EcranAccueil::calculerOnglets()
{
    std::vector<Onglet> onglets{ Onglet::accueil, Onglet::caisse };
    bool production = false;
    // If reading the company or the rights throws, production stays false and the list with
    // movements is used.
    try {
        const auto &entreprise = m_fournisseurs.sessionProvider().entreprise();
        const auto type = entreprise.find("type");
        // The key may be absent, so the iterator is tested before it is dereferenced. The
        // production tab needs both this company type and the right "produire".
        if (type != entreprise.end() && *type == "production")
            production = m_fournisseurs.droitsProvider().valeurOu({}).contains(QStringLiteral("produire"));
    } catch (const std::exception &e) {
        qWarning("Onglets de l'accueil : %s", e.what());
    }
    if (production)
        onglets.push_back(Onglet::production);
    onglets.push_back(Onglet::produits);
    if (!production)
        onglets.push_back(Onglet::mouvements);
    onglets.push_back(Onglet::plus);
    m_onglets = std::move(onglets);
    if (m_onglet >= int(m_onglets.size()))
        m_onglet = 0;
    dessinerDestinations();
}

void EcranAccueil::retranslate(const L &)
{
    dessinerDestinations();
}

// Also before the screen finds its language: the destinations are there, unlabelled, for the first layout.
void EcranAccueil::dessinerDestinations()
{
    const L *l = L::chercher(this);
    QList<BarreNavigation::Destination> destinations;
    for (Onglet onglet : m_onglets)
        destinations.append({ iconeDe(onglet), l ? l->t(libelleDe(onglet)) : QString() });
    // Destinations come before the index, so that the button to check exists. An unchanged list is
    // dropped by the widgets themselves.
    m_rail->definirDestinations(destinations);
    m_barre->definirDestinations(destinations);
    m_rail->definirIndex(m_onglet);
    m_barre->definirIndex(m_onglet);
}

// The page is returned without a parent; CadrePage::definirPage adopts it.
QWidget *EcranAccueil::fabriquerPage(Onglet onglet)
{
    switch (onglet) {
    case Onglet::accueil: {
        // The callback is handed to another object, so it holds a guarded pointer and does nothing
        // once the screen is gone.
        QPointer<EcranAccueil> moi(this);
        auto versProduits = [moi] {
            if (!moi)
                return;
            const auto &o = moi->m_onglets;
            const bool production = std::find(o.begin(), o.end(), Onglet::production) != o.end();
            // Products sits at 3 after home, till and production, and at 2 without production.
            // Keep these numbers in step with the order in calculerOnglets.
            moi->choisirOnglet(production ? 3 : 2);
        };
        return new TableauAccueil(m_fournisseurs, versProduits);
    }
    case Onglet::caisse:
        return new EcranCaisse(m_fournisseurs);
    case Onglet::production:
        return new EcranProduction(m_fournisseurs);
    case Onglet::produits:
        return new EcranProduits(m_fournisseurs);
    case Onglet::mouvements:
        return new EcranMouvements(m_fournisseurs, std::nullopt);
    case Onglet::plus:
        return new PagePlus(m_fournisseurs);
    }
    return nullptr;
}

void EcranAccueil::construirePage()
{
    m_rail->definirIndex(m_onglet);
    m_barre->definirIndex(m_onglet);
    const Onglet onglet = m_onglets.at(std::size_t(m_onglet));
    // Choosing the current tab again keeps its page and what was typed in it. After a failed build
    // there is no page, so the same tab is tried again.
    if (m_ongletConstruit == onglet && m_cadre->page())
        return;
    // The page that is left goes with whatever it held; the new one starts afresh. The till alone stays, hidden:
    // its cart and lists live as long as the home screen.
    if (m_cadre->page() && m_cadre->page() == m_caisse)
        m_cadre->detacher();
    // Deletes the page being left before the next one is built. After detacher the frame holds
    // null, so the till isn't touched.
    m_cadre->definirPage(nullptr);
    // Set before limiterPage, which reads it to decide whether the width limit applies.
    m_ongletConstruit = onglet;
    limiterPage();
    // Reached from taps and change signals: a page that fails to build leaves the area empty.
    try {
        // m_caisse is a guarded pointer: if the till was destroyed elsewhere it reads as null and
        // a new one is made.
        QWidget *page = onglet == Onglet::caisse && m_caisse ? m_caisse.data() : fabriquerPage(onglet);
        if (onglet == Onglet::caisse)
            m_caisse = page;
        m_cadre->definirPage(page);
    } catch (const std::exception &e) {
        qWarning("Page de l'accueil : %s", e.what());
    }
}

void EcranAccueil::disposer(bool forcer)
{
    const bool large = width() >= largeurRail;
    // Done before the early return because 1200 is crossed without changing `large`. At 899 the
    // bar shows, at 900 the compact rail, at 1200 the extended one.
    m_rail->definirEtendu(width() >= largeurRailEtendu);
    if (!forcer && m_large == large)
        return;
    // Stored before limiterPage or construirePage runs, since the width limit depends on it.
    m_large = large;
    m_rail->setVisible(large);
    m_separateur->setVisible(large);
    m_barre->setVisible(!large);
    // The page shown stays, with whatever the user entered in it (the till's cart, a search, a form): crossing
    // the threshold changes only the navigation around it and its width limit.
    if (m_cadre->page())
        limiterPage();
    else
        construirePage();
}

void EcranAccueil::limiterPage()
{
    const bool caisse = m_ongletConstruit == Onglet::caisse;
    // The till uses the full width in both arrangements; other pages are limited to 1100 beside
    // the rail and unlimited above the bar.
    m_cadre->limiter(m_large.value_or(false) && !caisse ? largeurMaxPage : 0);
}

void EcranAccueil::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    // Repeated here because the language may not have been found when the constructor drew the
    // buttons, which leaves them without labels.
    dessinerDestinations();
    if (m_premiereImage)
        return;
    // Later shows, such as after the window was hidden, start neither the synchronisation nor the
    // offer again.
    m_premiereImage = true;
    // After the first frame: one synchronisation, not awaited, then the update offer.
    QTimer::singleShot(0, this, [this] {
        // The timer has this screen as its context: if the screen is deleted first, neither call
        // is made.
        lancer();
        proposerMiseAJour(this, m_fournisseurs);
    });
}

void EcranAccueil::resizeEvent(QResizeEvent *evenement)
{
    QWidget::resizeEvent(evenement);
    disposer(false);
}

void EcranAccueil::peindreSeparateur()
{
    QPalette palette = m_separateur->palette();
    // The separator has no frame shape; its line is the filled background, one pixel wide, so its
    // colour is the Window role.
    palette.setColor(QPalette::Window, themeCourant().bordure);
    m_separateur->setPalette(palette);
}

void EcranAccueil::changeEvent(QEvent *evenement)
{
    if (evenement->type() == QEvent::PaletteChange)
        peindreSeparateur();
    Traduisible::changeEvent(evenement);
}

void EcranAccueil::surEtatApplication(Qt::ApplicationState etat)
{
    if (etat == Qt::ApplicationActive)
        lancer();
}

void EcranAccueil::surConnecte()
{
    const std::optional<bool> valeur = m_fournisseurs.connecteProvider().valeur();
    // Only a passage to true counts. Unknown to true is a return as much as false to true; true to
    // true isn't.
    const bool retour = valeur == std::optional<bool>(true) && m_connectePrecedent != std::optional<bool>(true);
    m_connectePrecedent = valeur;
    if (retour)
        lancer();
}

void EcranAccueil::surEnAttente()
{
    const qint64 nombre = m_fournisseurs.enAttenteProvider().valeurOu(0);
    const qint64 precedent = m_enAttentePrecedent;
    // Updated before the early return, so a fall sets a new base: in 5, 3, 4 the last step is a
    // rise.
    m_enAttentePrecedent = nombre;
    m_nbEnAttente = nombre;
    if (nombre <= precedent)
        return;
    // A further rise restarts the delay, so a burst of writes gives one synchronisation.
    if (!m_minuteurDelai) {
        // Created at the first rise and owned by the screen; later rises restart this same timer.
        m_minuteurDelai = m_fournisseurs.horlogeProvider().minuteur(this);
        connect(m_minuteurDelai, &Minuteur::ecoule, this, &EcranAccueil::lancer);
    }
    m_minuteurDelai->demarrer(delaiEnAttente, false);
}

void EcranAccueil::surPeriode()
{
    // Skipped only when nothing is pending and the last attempt is less than 300 seconds old. With
    // none pending, an attempt 120 seconds ago skips this tick and one 300 seconds ago doesn't; a
    // single pending write always lets it through.
    if (m_nbEnAttente < 1 && m_derniereTentative
        && m_derniereTentative->secsTo(m_fournisseurs.horlogeProvider().maintenant()) < reposPeriodique.count())
        return;
    lancer();
}

void EcranAccueil::lancer()
{
    // The returned task is dropped on purpose: a QCoro coroutine starts at the call and runs on
    // without its task object.
    synchroniser();
}

QCoro::Task<> EcranAccueil::synchroniser()
{
    // Everything used after an await is held here: the screen may be gone by then.
    QPointer<EcranAccueil> moi(this);
    Fournisseurs &fournisseurs = m_fournisseurs;
    // An unknown connection state stops here too, like false, and doesn't count as an attempt.
    if (fournisseurs.connecteProvider().valeur() != std::optional<bool>(true))
        co_return;
    // Noted before the wait, so an attempt counts for surPeriode whatever its result.
    m_derniereTentative = fournisseurs.horlogeProvider().maintenant();
    Session &session = fournisseurs.sessionProvider();
    const auto statutAvant = statutEntreprise(session);
    // Tied to this screen: a result that comes back after it is gone goes nowhere. The hand-off may change the
    // phase, which deletes this screen: nothing of it is used afterwards.
    QCoro::Task<BilanSync> synchro = fournisseurs.phaseProvider().synchroniser(moi.data());
    co_await std::move(synchro);
    if (!moi)
        co_return;
    // The session may have been closed during the wait, so this is tested before its company is
    // read.
    if (session.estOuverte() && statutEntreprise(session) != statutAvant) {
        auto &rafraichir = fournisseurs.rafraichirProvider();
        // Adding one gives a value different from the last, which the refresh listeners take as a
        // change.
        rafraichir.definir(rafraichir.valeur() + 1);
    }
}
