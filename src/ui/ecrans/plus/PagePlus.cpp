/*
 * Builds the page once with blank labels, then fills it in place from the providers' current
 * values. Texts arrive in retranslate(), which showEvent() asks for on the first show and which
 * ends in actualiser(). From then on any provider signal reaches miseAJour(), which rereads
 * everything instead of applying a difference: colours, profile card, entries allowed, dividers,
 * badges and subtitles. Three live queries (the day's sales, stock balances, last synchronisation)
 * feed slots of their own between those passes. Taps go through ouvrirPar() to ouvrir(), which
 * builds the target screen on demand. m_traduit guards the whole flow: until it is set, updates do
 * nothing.
 */
#include "ui/ecrans/plus/PagePlus.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "domaine/Format.h"
#include "domaine/StatutStock.h"
#include "domaine/Statuts.h"
#include "donnees/base/Base.h"
#include "donnees/requetes/RequetesSynchro.h"
#include "donnees/session/Session.h"
#include "l10n/DerniereSynchro.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "plateforme/coeur/Horloge.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/achats/EcranAchats.h"
#include "ui/ecrans/caisse/CreerClientRapide.h"
#include "ui/ecrans/categories/EcranCategories.h"
#include "ui/ecrans/clients/EcranClients.h"
#include "ui/ecrans/entreprise/EcranMonEntreprise.h"
#include "ui/ecrans/mouvements/EcranMouvements.h"
#include "ui/ecrans/profil/EcranProfil.h"
#include "ui/ecrans/statistiques/EcranStatistiques.h"
#include "ui/ecrans/stock/EcranStock.h"
#include "ui/ecrans/synchro/EcranSynchro.h"
#include "ui/ecrans/tableau/EcranTableauProprietaire.h"
#include "ui/ecrans/taux/EcranTaux.h"
#include "ui/ecrans/utilisateurs/EcranUtilisateurs.h"
#include "ui/ecrans/ventes/EcranVentes.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Couleurs.h"
#include "ui/theme/CouleursPlus.h"
#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/widgets/BoutonIcone.h"
#include "ui/widgets/Carte.h"
#include "ui/widgets/CarteDegrade.h"
#include "ui/widgets/Dessin.h"
#include "ui/widgets/EnTeteSection.h"
#include "ui/widgets/Initiales.h"
#include "ui/widgets/LigneListe.h"
#include "ui/widgets/PageTitree.h"

namespace
{

// A missing key and a value that is not a string both give a null QString, so callers compare or
// display the result without testing it. The is_string() test matters because get<std::string>()
// throws on any other JSON type.
QString texteCarte(const nlohmann::ordered_json &carte, const char *cle)
{
    const auto it = carte.find(cle);
    return (it != carte.end() && it->is_string()) ? QString::fromStdString(it->get<std::string>()) : QString();
}

struct BadgeEntree {
    QString texte;
    QColor couleur;
};

// Works on a copy of the row's whole content and hands it back, so the icon, title and subtitle
// set by others survive. Passing no badge clears both text and colour.
void definirBadge(LigneListe *ligne, const std::optional<BadgeEntree> &badge)
{
    ContenuLigne contenu = ligne->contenu();
    contenu.badge = badge ? badge->texte : QString();
    contenu.couleurBadge = badge ? badge->couleur : QColor();
    ligne->definirContenu(contenu);
}

// Replaces the subtitle as well as the title: an empty subtitle wipes the live one, which then has
// to be written again. The badge is kept.
void definirTextes(LigneListe *ligne, const QString &titre, const QString &sousTitre)
{
    ContenuLigne contenu = ligne->contenu();
    contenu.titre = titre;
    contenu.sousTitre = sousTitre;
    ligne->definirContenu(contenu);
}

// For the rows whose subtitle is a live value: the title and badge stay as they are.
void definirSousTitre(LigneListe *ligne, const QString &texte)
{
    ContenuLigne contenu = ligne->contenu();
    contenu.sousTitre = texte;
    ligne->definirContenu(contenu);
}

// A body shown inside a page titled like its entry.
std::function<QWidget *()> ecranTitre(std::function<QWidget *()> fabrique, Texte titre)
{
    // The body is built when the returned function runs, at each tap, not when the page is set up.
    // The title travels as a function of the language, not as a finished string.
    return [fabrique = std::move(fabrique), titre] {
        return new PageTitree([titre](const L &l) { return l.t(titre); }, fabrique());
    };
}

QString texteTickets(const L &l, qint64 n)
{
    return l.pluriel(n, TexteCommun::aucunTicket, TexteCommun::unTicket, TexteCommun::nTickets);
}

// The entry of the customers, which also titles the page it opens.
constexpr Texte texteClients{ u"Clients", u"Customers", u"Wateja" };

// In logical pixels. The label and the pixmap painted into it both use this size, so they have to
// change together.
constexpr int diametreInitiales = 56;

}

// Members are initialised in the order the header declares them, and that order matters here:
// m_contenu must exist before grandeCarte() and entree() use it as parent, and both row vectors
// before groupe() appends to them. The lambdas bind a reference to the Fournisseurs object itself,
// which must therefore outlive the page.
PagePlus::PagePlus(Fournisseurs &fournisseurs, QWidget *parent)
    : Traduisible(parent)
    , m_fournisseurs(fournisseurs)
    , m_defilement(new QScrollArea(this))
    , m_contenu(new QWidget)
    , m_titre(new QLabel(m_contenu))
    , m_boutonSynchro(new QToolButton(m_contenu))
    , m_interieurProfil(new QWidget)
    , m_profil(new CarteDegrade({}, m_interieurProfil, m_contenu))
    , m_initiales(new QLabel(m_interieurProfil))
    , m_nomUtilisateur(new QLabel(m_interieurProfil))
    , m_nomEntreprise(new QLabel(m_interieurProfil))
    , m_nomAgence(new QLabel(m_interieurProfil))
    , m_sectionPrincipale(new EnTeteSection({}, m_contenu))
    , m_ventes(grandeCarte(
          "ventes", ouvrirPar(ecranTitre([&f = m_fournisseurs] { return new EcranVentes(f); }, TexteCommun::ventes))))
    , m_achats(grandeCarte("achats", ouvrirPar([&f = m_fournisseurs] { return new EcranAchats(f); })))
    , m_sectionGestion(new EnTeteSection({}, m_contenu))
    , m_stock(entree("stock", QStringLiteral("inventory_2"), CouleurPlus::stock, ouvrirPar([&f = m_fournisseurs] {
        return new EcranStock(f);
    })))
    , m_categories(
          entree("categories", QStringLiteral("sell"), CouleurPlus::categories, ouvrirPar([&f = m_fournisseurs] {
              return new EcranCategories(f);
          })))
    , m_clients(entree("clients",
          QStringLiteral("people"),
          CouleurPlus::clients,
          ouvrirPar(ecranTitre(
              [&f = m_fournisseurs] {
                  // The customers screen also receives a way to create a customer. The inner
                  // lambda keeps the address of the providers because nouveauClient() is given a
                  // pointer.
                  return new EcranClients(f, [pf = &f](QWidget *contexte) { return nouveauClient(contexte, pf); });
              },
              texteClients))))
    , m_mouvements(entree("mouvements",
          QStringLiteral("swap_vert"),
          CouleurPlus::mouvements,
          ouvrirPar(ecranTitre(
              [&f = m_fournisseurs] { return new EcranMouvements(f, std::nullopt); }, TexteCommun::mouvements))))
    , m_statistiques(entree(
          "statistiques", QStringLiteral("bar_chart"), CouleurPlus::statistiques, ouvrirPar([&f = m_fournisseurs] {
              return new EcranStatistiques(f);
          })))
    , m_tableauProprietaire(entree("tableauProprietaire",
          QStringLiteral("speed"),
          CouleurPlus::tableauProprietaire,
          ouvrirPar([&f = m_fournisseurs] { return new EcranTableauProprietaire(f); })))
    , m_gestion(groupe(
          { m_stock, m_categories, m_clients, m_mouvements, m_statistiques, m_tableauProprietaire }, m_rangeesGestion))
    , m_sectionSysteme(new EnTeteSection({}, m_contenu))
    , m_synchronisation(entree(
          "synchronisation", QStringLiteral("sync"), CouleurPlus::synchronisation, ouvrirPar([&f = m_fournisseurs] {
              return new EcranSynchro(f);
          })))
    , m_taux(entree("taux", QStringLiteral("paid"), CouleurPlus::taux, ouvrirPar([&f = m_fournisseurs] {
        return new EcranTaux(f);
    })))
    , m_utilisateurs(entree("utilisateurs",
          QStringLiteral("manage_accounts"),
          CouleurPlus::utilisateurs,
          ouvrirPar([&f = m_fournisseurs] { return new EcranUtilisateurs(f); })))
    , m_monEntreprise(entree(
          "monEntreprise", QStringLiteral("storefront"), CouleurPlus::monEntreprise, ouvrirPar([&f = m_fournisseurs] {
              return new EcranMonEntreprise(f);
          })))
    , m_profilEntree(entree("profil", QStringLiteral("person"), CouleurPlus::profil, ouvrirPar([&f = m_fournisseurs] {
        return new EcranProfil(f);
    })))
    , m_systeme(
          groupe({ m_synchronisation, m_taux, m_utilisateurs, m_monEntreprise, m_profilEntree }, m_rangeesSysteme))
    , m_entrees{ m_ventes.carte,
        m_achats.carte,
        m_stock,
        m_categories,
        m_clients,
        m_mouvements,
        m_statistiques,
        m_tableauProprietaire,
        m_synchronisation,
        m_taux,
        m_utilisateurs,
        m_monEntreprise,
        m_profilEntree }
{
    setObjectName(QStringLiteral("PagePlus"));
    // Lets the content take the width of the viewport instead of staying at its own size hint.
    m_defilement->setWidgetResizable(true);
    m_defilement->setFrameShape(QFrame::NoFrame);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(m_defilement);

    m_contenu->setObjectName(QStringLiteral("contenuPlus"));
    // Set on the container, the rule reaches every descendant frame whose "carte" property is
    // true, including rows and cards added later. palette(base) takes the fill from the palette,
    // not from a fixed colour.
    m_contenu->setStyleSheet(
        QStringLiteral("QFrame[carte=\"true\"] { background: palette(base); border-radius: 16px; }"));

    // Header.
    m_titre->setObjectName(QStringLiteral("titrePlus"));
    QFont grand = m_titre->font();
    // Relative to the inherited font: a 10 pt default gives a 20 pt title.
    grand.setPointSizeF(grand.pointSizeF() * 2.0);
    grand.setWeight(QFont::ExtraBold);
    m_titre->setFont(grand);
    m_boutonSynchro->setObjectName(QStringLiteral("ouvrirSynchro"));
    m_boutonSynchro->setIconSize(QSize(22, 22));
    // restyler() rounds the border by 23 px, half of this side, which makes the button a circle.
    // Change one with the other.
    m_boutonSynchro->setFixedSize(46, 46);
    connect(
        m_boutonSynchro, &QToolButton::clicked, this, ouvrirPar([&f = m_fournisseurs] { return new EcranSynchro(f); }));

    // Profile card: the initials in a white circle, then the three names.
    m_profil->setObjectName(QStringLiteral("carteProfil"));
    m_initiales->setObjectName(QStringLiteral("initialesProfil"));
    m_initiales->setFixedSize(diametreInitiales, diametreInitiales);
    m_nomUtilisateur->setObjectName(QStringLiteral("nomUtilisateur"));
    m_nomUtilisateur->setFont(police(m_nomUtilisateur->font(), Typo::Libelle, QFont::Bold));
    m_nomEntreprise->setObjectName(QStringLiteral("nomEntreprise"));
    m_nomEntreprise->setFont(police(m_nomEntreprise->font(), Typo::Corps, QFont::Normal));
    m_nomAgence->setObjectName(QStringLiteral("nomAgence"));
    m_nomAgence->setFont(police(m_nomAgence->font(), Typo::Legende, QFont::Normal));
    // Stays hidden until afficherProfil() receives an agency name, so no blank line shows under
    // the company.
    m_nomAgence->hide();
    auto *noms = new QVBoxLayout;
    noms->setSpacing(2);
    noms->addWidget(m_nomUtilisateur);
    noms->addWidget(m_nomEntreprise);
    noms->addWidget(m_nomAgence);
    auto *ligneProfil = new QHBoxLayout(m_interieurProfil);
    ligneProfil->setContentsMargins(0, 0, 0, 0);
    ligneProfil->setSpacing(Espace::m);
    ligneProfil->addWidget(m_initiales);
    ligneProfil->addLayout(noms, 1);

    auto *colonne = new QVBoxLayout(m_contenu);
    colonne->setContentsMargins(16, 16, 16, 24);
    colonne->setSpacing(10);
    auto *entete = new QHBoxLayout;
    entete->addWidget(m_titre, 1);
    entete->addWidget(m_boutonSynchro);
    colonne->addLayout(entete);
    colonne->addSpacing(4);
    colonne->addWidget(m_profil);
    colonne->addWidget(m_sectionPrincipale);
    auto *rangee = new QHBoxLayout;
    rangee->setSpacing(12);
    // Equal stretch gives each card half of the row. When the purchases card is hidden the layout
    // skips it and the sales card takes the full width.
    rangee->addWidget(m_ventes.carte, 1);
    rangee->addWidget(m_achats.carte, 1);
    colonne->addLayout(rangee);
    colonne->addWidget(m_sectionGestion);
    colonne->addWidget(m_gestion);
    colonne->addWidget(m_sectionSysteme);
    colonne->addWidget(m_systeme);
    // Takes the spare height on a tall window, so the sections stay packed at the top.
    colonne->addStretch(1);
    // Comes after the layout is in place, as QScrollArea requires for its content to show. It also
    // gives m_contenu, created without a parent, its owner.
    m_defilement->setWidget(m_contenu);

    // Each of these sources feeds something miseAJour() reads, and all lead to the same full
    // update. A new value read there needs its source added here, or the page would keep showing
    // the old one.
    for (SignalChangement *source : std::initializer_list<SignalChangement *>{ &fournisseurs.rafraichirProvider(),
             &fournisseurs.droitsProvider(),
             &fournisseurs.enAttenteProvider(),
             &fournisseurs.agenceCouranteProvider(),
             &fournisseurs.agencesProvider(),
             &fournisseurs.tauxLocalProvider() })
        connect(source, &SignalChangement::change, this, &PagePlus::actualiser);
}

PagePlus::~PagePlus() = default;

// Returns the labels still blank: retranslate() writes the titles, restyler() draws the icon
// square, and the sales subtitle comes from actualiserVentes(). The name given here becomes the
// object name that entrees() reports.
PagePlus::GrandeCarte PagePlus::grandeCarte(const char *nom, std::function<void()> surTap)
{
    auto *carte = new Carte(m_contenu);
    carte->setObjectName(QString::fromLatin1(nom));
    carte->definirTouchable(true);
    auto *carre = new QLabel(carte);
    // Same 44 px side as the icon image drawn in restyler().
    carre->setFixedSize(44, 44);
    auto *titre = new QLabel(carte);
    titre->setObjectName(QStringLiteral("titre"));
    titre->setFont(police(titre->font(), Typo::Libelle, QFont::Bold));
    auto *sousTitre = new QLabel(carte);
    sousTitre->setObjectName(QStringLiteral("sousTitre"));
    sousTitre->setForegroundRole(QPalette::PlaceholderText);
    carte->colonne()->setSpacing(6);
    carte->ajouter(carre);
    carte->colonne()->addSpacing(4);
    carte->ajouter(titre);
    carte->ajouter(sousTitre);
    // The card is its own context object, so the connection ends with it.
    connect(carte, &Carte::touchee, carte, std::move(surTap));
    return { carte, carre, titre, sousTitre };
}

// Makes a row with only its icon and colour; the texts come later from retranslate(). Its first
// parent is m_contenu, until groupe() moves it into a card.
LigneListe *PagePlus::entree(const char *nom, const QString &icone, const QColor &couleur, std::function<void()> surTap)
{
    ContenuLigne contenu;
    contenu.icone = icone;
    contenu.couleur = couleur;
    auto *ligne = new LigneListe(contenu, m_contenu);
    ligne->setObjectName(QString::fromLatin1(nom));
    connect(ligne, &LigneListe::touchee, ligne, std::move(surTap));
    return ligne;
}

// Appends to the given vector the pairs that montrerRangees() later walks, in the order of the
// entries. Row i gets the divider above it, so three entries make two dividers and the first pair
// holds a null one.
Carte *PagePlus::groupe(const std::vector<LigneListe *> &entrees, std::vector<Rangee> &rangees)
{
    auto *carte = new Carte(m_contenu);
    carte->setObjectName(QStringLiteral("groupe"));
    carte->definirMarges(false);
    carte->colonne()->setSpacing(0);
    for (std::size_t i = 0; i < entrees.size(); ++i) {
        // Must be added before the row in order to sit above it. Its indent is computed from the
        // content of that row, the one below the line.
        QWidget *trait = i > 0 ? carte->ajouterTrait(PeintureLigne::retraitTexte(entrees[i]->contenu())) : nullptr;
        entrees[i]->setParent(carte);
        carte->ajouter(entrees[i]);
        rangees.push_back({ entrees[i], trait });
    }
    return carte;
}

// A divider belongs to the row under it and shows when that row is shown and at least one row
// before it is too. With rows shown, hidden, shown, the second divider goes with its row and the
// third stays, leaving one line between the two. If the first row is hidden, the next one shown
// has no line above it.
void PagePlus::montrerRangees(const std::vector<Rangee> &rangees)
{
    bool avant = false;
    for (const Rangee &r : rangees) {
        // isHidden() tells whether the row itself was hidden. isVisible() would also be false
        // while the page or the window is not on screen, and would remove every divider.
        const bool montree = !r.ligne->isHidden();
        if (r.trait)
            r.trait->setVisible(montree && avant);
        avant = avant || montree;
    }
}

// Turns a screen factory into a tap handler. The factory is moved into the closure and can run
// many times; the QPointer makes the handler do nothing once the page has been destroyed. In the
// initialiser list only the pointer is stored, nothing is run.
std::function<void()> PagePlus::ouvrirPar(std::function<QWidget *()> fabrique)
{
    return [moi = QPointer<PagePlus>(this), fabrique = std::move(fabrique)] {
        if (moi)
            moi->ouvrir(fabrique);
    };
}

QStringList PagePlus::entrees() const
{
    QStringList noms;
    // Before the first translation the rights have not been applied to the entries yet, so the
    // list would name some that are about to be hidden.
    if (!m_traduit)
        return noms;
    for (const QWidget *element : m_entrees) {
        if (!element->isHidden())
            noms.append(element->objectName());
    }
    return noms;
}

// The navigator is looked up before the factory runs, so without one no page is built that nobody
// would own. A factory may return null, in which case nothing is pushed.
void PagePlus::ouvrir(const std::function<QWidget *()> &fabrique)
{
    Navigateur *navigateur = Navigateur::de(this);
    if (!navigateur || !fabrique)
        return;
    // Reached from a tap: nothing may leave it.
    try {
        if (QWidget *page = fabrique())
            navigateur->pousser(page);
    } catch (const std::exception &e) {
        // The failure is logged and the user stays on this page.
        qWarning("Ouverture d'une page : %s", e.what());
    }
}

// The icons are pixmaps already drawn in a colour and the button's border is a fixed style string,
// so neither follows a new palette unaided. Before the first translation this can wait:
// miseAJour() calls restyler() anyway.
void PagePlus::changeEvent(QEvent *evenement)
{
    if (evenement->type() == QEvent::PaletteChange && m_traduit)
        restyler();
    Traduisible::changeEvent(evenement);
}

// Puts off the texts and the first update until the page is really shown. m_traduit stays true
// afterwards, so later shows skip this.
void PagePlus::showEvent(QShowEvent *evenement)
{
    if (!m_traduit)
        rafraichir();
    QWidget::showEvent(evenement);
}

void PagePlus::retranslate(const L &l)
{
    // Set before anything else because actualiser(), called at the end, returns at once without
    // it.
    m_traduit = true;
    m_titre->setText(l.t(TexteCommun::plus));
    libellerBoutonIcone(m_boutonSynchro, l.t(texteSynchroniserMaintenant));
    m_sectionPrincipale->definirTexte(l.t(u"Principal", u"Main", u"Kuu"));
    m_sectionGestion->definirTexte(l.t(u"Gestion", u"Management", u"Usimamizi"));
    m_sectionSysteme->definirTexte(l.t(u"Système", u"System", u"Mfumo"));
    m_ventes.titre->setText(l.t(TexteCommun::ventes));
    m_achats.titre->setText(l.t(TexteCommun::achats));
    m_achats.sousTitre->setText(l.t(u"Fournisseurs et dettes", u"Suppliers and debts", u"Wasambazaji na madeni"));
    definirTextes(
        m_stock, l.t(texteStock), l.t(u"Soldes et ajustements", u"Balances and adjustments", u"Salio na marekebisho"));
    definirTextes(m_categories, l.t(TexteCommun::categories), l.t(TexteCommun::exempleCategories));
    definirTextes(
        m_clients, l.t(texteClients), l.t(u"Dettes et paiements", u"Debts and payments", u"Madeni na malipo"));
    definirTextes(m_mouvements,
        l.t(TexteCommun::mouvements),
        l.t(u"Entrées et sorties de stock", u"Stock in and out", u"Bidhaa zilizoingia na kutoka"));
    definirTextes(m_statistiques,
        l.t(TexteCommun::statistiques),
        l.t(u"Ventes par catégorie, meilleurs produits",
            u"Sales by category, best sellers",
            u"Mauzo kwa aina, bidhaa bora"));
    definirTextes(m_tableauProprietaire,
        l.t(TexteCommun::tableauProprietaire),
        l.t(u"Toutes vos entreprises", u"All your businesses", u"Biashara zako zote"));
    // The empty subtitle is a placeholder: actualiserDerniereSynchro() writes the last
    // synchronisation there, and miseAJour() writes the rate into the next row, both through the
    // call that ends this method.
    definirTextes(m_synchronisation, l.t(TexteCommun::synchronisation), {});
    definirTextes(m_taux, l.t(texteTauxDuJour), {});
    definirTextes(m_utilisateurs, l.t(TexteCommun::utilisateurs), l.t(TexteCommun::rolesEtAgences));
    definirTextes(m_monEntreprise,
        l.t(TexteCommun::monEntreprise),
        l.t(u"Nom, logo et couleurs", u"Name, logo and colours", u"Jina, nembo na rangi"));
    definirTextes(m_profilEntree,
        l.t(TexteCommun::profil),
        l.t(u"Langue, apparence, mises à jour", u"Language, appearance, updates", u"Lugha, mwonekano, masasisho"));
    // Has to come last: it refills the subtitles just emptied and rewrites badges and counts in
    // the new language.
    actualiser();
}

// Signals that arrive before the first translation are dropped without loss, because the call from
// retranslate() rereads every value.
void PagePlus::actualiser()
{
    if (!m_traduit)
        return;
    // Reached from change signals: nothing may leave it.
    try {
        miseAJour();
    } catch (const std::exception &e) {
        // An exception stops the update where it was: the steps already done stay applied, and the
        // next signal starts again from the top.
        qWarning("Page Plus : %s", e.what());
    }
}

// Values not available yet fall back to neutral ones: no rights, nothing pending, no agency, no
// rate. The entries that depend on a right thus stay hidden until the rights are known.
void PagePlus::miseAJour()
{
    const L *l = L::chercher(this);
    if (!l)
        return;
    Fournisseurs &f = m_fournisseurs;
    Session &session = f.sessionProvider();
    const auto &entreprise = session.entreprise();
    const QSet<QString> droits = f.droitsProvider().valeurOu({});
    const qint64 enAttente = f.enAttenteProvider().valeurOu(0);
    const std::optional<QString> agence = f.agenceCouranteProvider().valeurOu(std::nullopt);
    const QList<AgenceResumee> agences = f.agencesProvider().valeurOu({});
    const std::optional<TauxLocal> taux = f.tauxLocalProvider().valeurOu(std::nullopt);
    const bool atelier = texteCarte(entreprise, "type") == QStringLiteral("production");

    // The border colour comes from themeCourant(), so it is read again at each update and not only
    // on a palette change.
    restyler();
    std::optional<QString> nomAgence;
    // The current agency is known by its id only; its name comes from the list. If the list is
    // still empty or lacks that id, the name stays unset and the profile card hides its line.
    if (agence) {
        for (const auto &a : agences) {
            if (a.id == *agence) {
                nomAgence = a.nom;
                break;
            }
        }
    }
    afficherProfil(couleursEntreprise(entreprise),
        texteCarte(session.utilisateur(), "nom"),
        texteCarte(entreprise, "nom"),
        nomAgence);

    // The stock, customers, statistics, synchronisation and profile rows, like the sales card,
    // depend on no right and are never hidden here. The users and company rows share one right.
    m_achats.carte->setVisible(droits.contains(QStringLiteral("acheter")));
    m_categories->setVisible(droits.contains(QStringLiteral("gerer_categories")));
    // Takes both a company of type "production" and the right to produce; either one alone leaves
    // the row hidden.
    m_mouvements->setVisible(atelier && droits.contains(QStringLiteral("produire")));
    m_tableauProprietaire->setVisible(droits.contains(QStringLiteral("voir_rapports")));
    // With a single currency there is nothing to convert, so the rate row goes away.
    m_taux->setVisible(!session.uneSeuleDevise());
    m_utilisateurs->setVisible(droits.contains(QStringLiteral("gerer_utilisateurs")));
    m_monEntreprise->setVisible(droits.contains(QStringLiteral("gerer_utilisateurs")));
    // Only after all the setVisible() calls above, since the dividers are worked out from which
    // rows are hidden.
    montrerRangees(m_rangeesGestion);
    montrerRangees(m_rangeesSysteme);

    // With 3 changes waiting the badge reads "3 pending"; with 0 it turns into the up-to-date
    // badge rather than disappearing.
    definirBadge(m_synchronisation,
        enAttente != 0 ? BadgeEntree{ l->t(u"%1 en attente", u"%1 pending", u"%1 zinasubiri").arg(enAttente),
            CouleurPlus::attente }
                       : BadgeEntree{ l->t(TexteCommun::aJour), CouleurPlus::aJour });
    // Reads as one unit of the base currency in the quoted one: base USD, quoted CDF and a
    // formatted rate of 2800 give "1 USD = 2800 CDF". Without a rate the fallback text stays.
    QString ligneTaux = l->t(texteAucunTaux);
    if (taux) {
        const Taux &tx = taux->taux;
        ligneTaux = QStringLiteral("1 ") + tx.deviseBase() + QStringLiteral(" = ") + Format::quantite(tx.taux().texte())
            + u' ' + tx.deviseCotee();
    }
    definirSousTitre(m_taux, ligneTaux);

    // Before the sales and alert updates below, so that they read the queries of the current
    // agency and not those of the previous one.
    suivreAgence(agence);
    // This query does not depend on the agency, so it is created once and kept, unlike the two
    // that suivreAgence() replaces.
    if (!m_derniereSynchro) {
        m_derniereSynchro = RequetesSynchro(f.baseProvider()).meta(QStringLiteral("derniere_synchro"), this);
        connect(m_derniereSynchro, &RequeteVivante::change, this, &PagePlus::actualiserDerniereSynchro);
    }
    // Called directly as well as from their signals: a query that was just dropped or replaced, or
    // a new language, must change the texts without waiting for the data to change.
    actualiserVentes();
    actualiserAlertes();
    actualiserDerniereSynchro();
}

void PagePlus::restyler()
{
    m_boutonSynchro->setIcon(Icones::icone(u"sync", 22, palette().color(QPalette::WindowText)));
    m_boutonSynchro->setStyleSheet(
        QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 23px; background: transparent; }")
            .arg(css(themeCourant().bordure)));
    // The images are drawn for the screen's pixel density, so they stay sharp on a scaled display.
    const qreal ratio = devicePixelRatioF();
    m_ventes.carre->setPixmap(Dessin::imageCarreIcone(QStringLiteral("receipt_long"), CouleurPlus::ventes, 44, ratio));
    m_achats.carre->setPixmap(Dessin::imageCarreIcone(QStringLiteral("shopping_cart"), CouleurPlus::achats, 44, ratio));
}

// Repaints the initials and rewrites the three names from scratch at each call. The first company
// colour tints the letters; with no colours a default one is used.
void PagePlus::afficherProfil(
    const QStringList &couleurs, const QString &nom, const QString &entreprise, const std::optional<QString> &agence)
{
    QString lettres = nom.isEmpty() ? QString() : initiales(nom);
    // Covers an empty name as well as one from which initiales() draws no letter.
    if (lettres.isEmpty())
        lettres = QStringLiteral("?");
    const QColor couleurInitiales = couleurs.isEmpty() ? CouleurPlus::initiales : couleurHex(couleurs.first());
    m_profil->definirCouleurs(couleurs);
    // Once painted, the letters and their colour cannot be read back from the pixmap; these
    // properties keep them in readable form.
    m_profil->setProperty("initiales", lettres);
    m_profil->setProperty("couleurInitiales", couleurInitiales.name());

    const qreal ratio = m_profil->devicePixelRatioF();
    // Allocated in device pixels but painted in logical ones: at a ratio of 1.5 the pixmap is 84
    // pixels wide, while the circle is still drawn as 56.
    QPixmap image(QSize(diametreInitiales, diametreInitiales) * ratio);
    image.setDevicePixelRatio(ratio);
    // A new QPixmap holds undefined pixels, which would show in the corners around the circle.
    image.fill(Qt::transparent);
    {
        const QRectF cercle(0, 0, diametreInitiales, diametreInitiales);
        // The enclosing block ends the painter before the pixmap is handed to the label.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(cercle);
        p.setFont(police(m_profil->font(), Typo::Titre, QFont::ExtraBold));
        p.setPen(couleurInitiales);
        p.drawText(cercle, Qt::AlignCenter, lettres);
    }
    m_initiales->setPixmap(image);

    // Read after definirCouleurs(), so that the text colour is the one that goes with the new
    // gradient.
    const QColor surDegrade = m_profil->couleurTexte();
    auto remplir = [&](QLabel *label, const QString &texte, double opacite) {
        label->setText(texte);
        label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(css(surDegrade, opacite)));
    };
    remplir(m_nomUtilisateur, nom, 1.0);
    remplir(m_nomEntreprise, entreprise, 0.9);
    remplir(m_nomAgence, agence.value_or(QString()), 0.85);
    // Depends on there being a name, not on its text: nullopt removes the line from the column.
    m_nomAgence->setVisible(agence.has_value());
}

void PagePlus::suivreAgence(const std::optional<QString> &agence)
{
    // The day's sales are those of the current agency since midnight: a new agency or a new day asks again.
    const QDate jour = m_fournisseurs.horlogeProvider().maintenant().date();
    // The query carries the day it was made for as a property. With no query yet this is false,
    // which forces one to be created.
    const bool memeJour = m_ventesDuJour && m_ventesDuJour->property("jour").toDate() == jour;
    // With the same agency, a query tagged the 3rd is kept all that day and replaced by the first
    // update on the 4th. Without an agency there is no query to compare, so the second test stops
    // the method from redoing the reset each time.
    if (agence == m_agenceSuivie && (memeJour || !agence))
        return;
    for (QObject *ancienne : std::initializer_list<QObject *>{ m_ventesDuJour, m_soldes }) {
        if (ancienne) {
            // deleteLater() leaves the old query alive until the event loop runs again;
            // disconnecting first keeps it from calling this page's slots in the meantime.
            disconnect(ancienne, nullptr, this, nullptr);
            ancienne->deleteLater();
        }
    }
    // Cleared before the early return below, so that with no agency the two slots find null
    // pointers, not objects about to be deleted, and count zero.
    m_ventesDuJour = nullptr;
    m_soldes = nullptr;
    m_agenceSuivie = agence;
    if (!agence)
        return;
    Base &base = m_fournisseurs.baseProvider();
    m_ventesDuJour = base.ventesDu(*agence, m_fournisseurs.horlogeProvider().maintenant(), this);
    // The mark that the next call compares with the current day.
    m_ventesDuJour->setProperty("jour", jour);
    connect(m_ventesDuJour, &RequeteVivante::change, this, &PagePlus::actualiserVentes);
    m_soldes = base.soldesAgence(*agence, this);
    connect(m_soldes, &RequeteVivante::change, this, &PagePlus::actualiserAlertes);
}

// Counts the validated sales only. No agency, or a query that has not answered yet, counts as 0
// and gets the wording for no ticket.
void PagePlus::actualiserVentes()
{
    const L *l = L::chercher(this);
    if (!l)
        return;
    qint64 nombre = 0;
    if (m_ventesDuJour && m_ventesDuJour->aUneValeur()) {
        for (const Vente &vente : m_ventesDuJour->valeur()) {
            if (vente.statut == statutVente::validee)
                ++nombre;
        }
    }
    m_ventes.sousTitre->setText(texteTickets(*l, nombre));
}

// An alert is an article that is out of stock or low, as statutStock() judges it from the article
// and its balance in the agency.
void PagePlus::actualiserAlertes()
{
    const L *l = L::chercher(this);
    if (!l)
        return;
    qint64 nombre = 0;
    if (m_soldes && m_soldes->aUneValeur()) {
        for (const auto &[article, solde] : m_soldes->valeur()) {
            const auto statut = statutStock(article, std::optional<QString>(solde.quantite));
            if (statut == StatutStock::rupture || statut == StatutStock::faible)
                ++nombre;
        }
    }
    // Zero has to clear the badge explicitly, or the previous count would remain on the row. One
    // article gives "1 alert", two give "2 alerts".
    if (nombre == 0)
        definirBadge(m_stock, std::nullopt);
    else
        definirBadge(m_stock,
            BadgeEntree{ l->pluriel(nombre,
                             { u"1 alerte", u"1 alert", u"Tahadhari 1" },
                             { u"%1 alertes", u"%1 alerts", u"Tahadhari %1" }),
                CouleurPlus::attente });
}

void PagePlus::actualiserDerniereSynchro()
{
    const L *l = L::chercher(this);
    if (!l)
        return;
    std::optional<QString> valeur;
    // Three separate conditions: the query exists, it has answered, and the answer holds a row. If
    // one fails, texteDerniereSynchro() receives no value and chooses the wording for that.
    if (m_derniereSynchro && m_derniereSynchro->aUneValeur() && m_derniereSynchro->valeur())
        valeur = m_derniereSynchro->valeur()->valeur;
    definirSousTitre(m_synchronisation, texteDerniereSynchro(valeur, *l));
}
