#include "ui/ecrans/plus/PagePlus.h"
#include "domaine/Statuts.h"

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
#include "donnees/base/Base.h"
#include "donnees/requetes/RequetesSynchro.h"
#include "donnees/session/Session.h"
#include "l10n/L.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/accueil/EcranAccueil.h"
#include "ui/theme/Style.h"
#include "ui/widgets/BoutonIcone.h"
#include "ui/widgets/Carte.h"
#include "ui/widgets/CarteDegrade.h"
#include "ui/widgets/Dessin.h"
#include "ui/widgets/EnTeteSection.h"
#include "ui/widgets/Icones.h"
#include "ui/widgets/LigneListe.h"
#include "ui/ecrans/accueil/PageProvisoire.h"
#include "ui/ecrans/accueil/PageTitree.h"
#include "ui/ecrans/accueil/ServicesAccueil.h"
#include "ui/ecrans/categories/EcranCategories.h"
#include "ui/ecrans/mouvements/EcranMouvements.h"
#include "ui/ecrans/stock/EcranStock.h"
#include "ui/ecrans/statistiques/EcranStatistiques.h"
#include "ui/ecrans/entreprise/EcranMonEntreprise.h"
#include "ui/ecrans/profil/EcranProfil.h"
#include "ui/ecrans/synchro/DerniereSynchro.h"
#include "ui/ecrans/tableau/EcranTableauProprietaire.h"
#include "ui/ecrans/synchro/EcranSynchro.h"
#include "ui/ecrans/taux/EcranTaux.h"
#include "ui/ecrans/utilisateurs/EcranUtilisateurs.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Couleurs.h"
#include "ui/widgets/Initiales.h"

namespace
{

using Nom = QString;

const QColor orange(0xEA, 0x58, 0x0C);
const QColor vert(0x16, 0xA3, 0x4A);

QString texteCarte(const nlohmann::ordered_json &carte, const char *cle)
{
    const auto it = carte.find(cle);
    return (it != carte.end() && it->is_string()) ? QString::fromStdString(it->get<std::string>()) : QString();
}

// A big tappable card: icon square, bold title, muted subtitle.
Carte *grandeCarte(const QString &nom,
    const QString &icone,
    const QColor &couleur,
    const QString &titre,
    const QString &sousTitre,
    std::function<void()> surTap,
    QWidget *parent)
{
    auto *carte = new Carte(parent);
    carte->setObjectName(nom);
    carte->definirTouchable(true);
    auto *carre = new QLabel(carte);
    carre->setFixedSize(44, 44);
    carre->setPixmap(Dessin::imageCarreIcone(icone, couleur, 44, carte->devicePixelRatioF()));
    auto *titreLabel = new QLabel(titre, carte);
    titreLabel->setObjectName(QStringLiteral("titre"));
    titreLabel->setFont(police(titreLabel->font(), Typo::Libelle, QFont::Bold));
    auto *sousTitreLabel = new QLabel(sousTitre, carte);
    sousTitreLabel->setObjectName(QStringLiteral("sousTitre"));
    sousTitreLabel->setForegroundRole(QPalette::PlaceholderText);
    carte->colonne()->setSpacing(6);
    carte->ajouter(carre);
    carte->colonne()->addSpacing(4);
    carte->ajouter(titreLabel);
    carte->ajouter(sousTitreLabel);
    QObject::connect(carte, &Carte::touchee, carte, [action = std::move(surTap)] {
        if (action)
            action();
    });
    return carte;
}

// A list row of the page: icon square, title, subtitle, then a badge or a chevron.
LigneListe *entreeListe(const QString &nom,
    const QString &icone,
    const QColor &couleur,
    const QString &titre,
    const QString &sousTitre,
    std::function<void()> surTap,
    QWidget *parent)
{
    ContenuLigne contenu;
    contenu.icone = icone;
    contenu.couleur = couleur;
    contenu.titre = titre;
    contenu.sousTitre = sousTitre;
    auto *ligne = new LigneListe(contenu, parent);
    ligne->setObjectName(nom);
    QObject::connect(ligne, &LigneListe::touchee, ligne, [action = std::move(surTap)] {
        if (action)
            action();
    });
    return ligne;
}

struct BadgeEntree {
    QString texte;
    QColor couleur;
};

void definirBadge(LigneListe *ligne, const std::optional<BadgeEntree> &badge)
{
    ContenuLigne contenu = ligne->contenu();
    contenu.badge = badge ? badge->texte : QString();
    contenu.couleurBadge = badge ? badge->couleur : QColor();
    ligne->definirContenu(contenu);
}

void definirSousTitre(LigneListe *ligne, const QString &texte)
{
    ContenuLigne contenu = ligne->contenu();
    contenu.sousTitre = texte;
    ligne->definirContenu(contenu);
}

// One card stacking its entries with a thin divider between each and the next.
Carte *groupe(const std::vector<LigneListe *> &entrees, QWidget *parent)
{
    auto *carte = new Carte(parent);
    carte->setObjectName(QStringLiteral("groupe"));
    carte->definirMarges(false);
    carte->colonne()->setSpacing(0);
    for (std::size_t i = 0; i < entrees.size(); ++i) {
        if (i > 0)
            carte->ajouterTrait(PeintureLigne::retraitTexte(entrees[i]->contenu()));
        entrees[i]->setParent(carte);
        carte->ajouter(entrees[i]);
    }
    return carte;
}

// Who is logged in, for which company, at which agency, on the company gradient: the initials in a white circle,
// then the three names.
CarteDegrade *carteProfil(const QStringList &couleurs,
    const QString &nom,
    const QString &entreprise,
    const std::optional<QString> &agence,
    QWidget *parent)
{
    QString lettres = nom.isEmpty() ? QString() : initiales(nom);
    if (lettres.isEmpty())
        lettres = QStringLiteral("?");
    const QColor couleurInitiales = couleurHex(couleurs.isEmpty() ? QStringLiteral("#2563EB") : couleurs.first());
    auto *contenu = new QWidget;
    auto *carte = new CarteDegrade(couleurs, contenu, parent);
    carte->setObjectName(QStringLiteral("carteProfil"));
    carte->setProperty("initiales", lettres);
    carte->setProperty("couleurInitiales", couleurInitiales.name());

    constexpr int diametre = 56;
    const qreal ratio = carte->devicePixelRatioF();
    QPixmap image(QSize(diametre, diametre) * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(0, 0, diametre, diametre));
        p.setFont(police(carte->font(), Typo::Titre, QFont::ExtraBold));
        p.setPen(couleurInitiales);
        p.drawText(QRectF(0, 0, diametre, diametre), Qt::AlignCenter, lettres);
    }
    auto *rond = new QLabel(contenu);
    rond->setObjectName(QStringLiteral("initialesProfil"));
    rond->setFixedSize(diametre, diametre);
    rond->setPixmap(image);

    const QColor surDegrade = carte->couleurTexte();
    auto etiquette = [&](const QString &texte, const char *objet, double opacite, Typo typo, QFont::Weight poids) {
        auto *label = new QLabel(texte, contenu);
        label->setObjectName(QString::fromLatin1(objet));
        label->setFont(police(label->font(), typo, poids));
        label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(css(surDegrade, opacite)));
        return label;
    };
    auto *colonne = new QVBoxLayout;
    colonne->setSpacing(2);
    colonne->addWidget(etiquette(nom, "nomUtilisateur", 1.0, Typo::Libelle, QFont::Bold));
    colonne->addWidget(etiquette(entreprise, "nomEntreprise", 0.9, Typo::Corps, QFont::Normal));
    if (agence)
        colonne->addWidget(etiquette(*agence, "nomAgence", 0.85, Typo::Legende, QFont::Normal));
    auto *ligne = new QHBoxLayout(contenu);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(Espace::m);
    ligne->addWidget(rond);
    ligne->addLayout(colonne, 1);
    return carte;
}

QWidget *provisoire(const char *nom, Texte titre, bool avecBarre)
{
    return new PageProvisoire(
        QString::fromLatin1(nom), [titre](const L &l) { return l.t(titre); }, avecBarre);
}

// A page of its own: the maker's, or a placeholder bringing its title bar.
std::function<QWidget *()> ecran(const PagesAccueil::Fabrique &fabrique, const char *nom, Texte titre)
{
    if (fabrique)
        return fabrique;
    return [nom, titre] {
        return provisoire(nom, titre, true);
    };
}

// A body shown inside a page titled like its entry.
std::function<QWidget *()> ecranTitre(const PagesAccueil::Fabrique &fabrique, const char *nom, Texte titre)
{
    return [fabrique, nom, titre] {
        QWidget *corps = fabrique ? fabrique() : provisoire(nom, titre, false);
        return new PageTitree([titre](const L &l) { return l.t(titre); }, corps);
    };
}

QString texteTickets(const L &l, qint64 n)
{
    return l.pluriel(n,
        { u"Aucun ticket", u"No receipts", u"Hakuna risiti" },
        { u"1 ticket", u"1 receipt", u"Risiti 1" },
        { u"%1 tickets", u"%1 receipts", u"Risiti %1" });
}

// Names of the entries, which also title the pages they open.
constexpr Texte texteVentes{ u"Ventes", u"Sales", u"Mauzo" };
constexpr Texte texteAchats{ u"Achats", u"Purchases", u"Manunuzi" };
constexpr Texte texteCategories{ u"Catégories", u"Categories", u"Aina" };
constexpr Texte texteClients{ u"Clients", u"Customers", u"Wateja" };
constexpr Texte texteStatistiques{ u"Statistiques", u"Statistics", u"Takwimu" };
constexpr Texte texteTableauProprietaire{ u"Tableau du propriétaire", u"Owner dashboard", u"Dashibodi ya mmiliki" };
constexpr Texte texteUtilisateurs{ u"Utilisateurs", u"Users", u"Watumiaji" };
constexpr Texte texteMonEntreprise{ u"Mon entreprise", u"My company", u"Kampuni yangu" };
constexpr Texte texteProfil{ u"Profil", u"Profile", u"Wasifu" };

}

PagePlus::PagePlus(Fournisseurs &fournisseurs, std::shared_ptr<const ServicesAccueil> services, QWidget *parent)
    : QWidget(parent)
    , m_fournisseurs(fournisseurs)
    , m_services(std::move(services))
    , m_defilement(new QScrollArea(this))
{
    setObjectName(QStringLiteral("PagePlus"));
    m_defilement->setWidgetResizable(true);
    m_defilement->setFrameShape(QFrame::NoFrame);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(m_defilement);
    for (SignalChangement *source : std::initializer_list<SignalChangement *>{ &fournisseurs.rafraichirProvider(),
             &fournisseurs.droitsProvider(),
             &fournisseurs.enAttenteProvider(),
             &fournisseurs.agenceCouranteProvider(),
             &fournisseurs.agencesProvider(),
             &fournisseurs.tauxLocalProvider() })
        connect(source, &SignalChangement::change, this, &PagePlus::reconstruire);
}

PagePlus::~PagePlus() = default;

QStringList PagePlus::entrees() const
{
    QStringList noms;
    if (!m_contenu)
        return noms;
    for (const QWidget *element : m_contenu->findChildren<QWidget *>()) {
        if (element->property("entree").toBool())
            noms.append(element->objectName());
    }
    return noms;
}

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
        qWarning("Ouverture d'une page : %s", e.what());
    }
}

void PagePlus::changeEvent(QEvent *evenement)
{
    if (evenement->type() == QEvent::LanguageChange)
        reconstruire();
    QWidget::changeEvent(evenement);
}

void PagePlus::showEvent(QShowEvent *evenement)
{
    if (!m_contenu)
        reconstruire();
    QWidget::showEvent(evenement);
}

void PagePlus::reconstruire()
{
    // Reached from change signals: nothing may leave it.
    try {
        construire();
    } catch (const std::exception &e) {
        qWarning("Page Plus : %s", e.what());
    }
}

void PagePlus::construire()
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
    const QStringList couleurs = couleursEntreprise(entreprise);

    // The old content goes at once from the tree (with its live queries); its deletion waits for the event loop.
    const int defilement = m_defilement->verticalScrollBar()->value();
    if (m_contenu) {
        m_contenu->hide();
        m_contenu->setParent(nullptr);
        m_contenu->deleteLater();
    }
    m_ventes = nullptr;
    m_soldes = nullptr;
    m_derniereSynchro = nullptr;
    auto *contenu = new QWidget;
    m_contenu = contenu;
    contenu->setObjectName(QStringLiteral("contenuPlus"));
    contenu->setStyleSheet(
        QStringLiteral("QFrame[carte=\"true\"] { background: palette(base); border-radius: 16px; }"));
    auto *colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(16, 16, 16, 24);
    colonne->setSpacing(10);

    QPointer<PagePlus> moi(this);
    const auto services = m_services;
    auto ouvrirPar = [moi](std::function<QWidget *()> fabrique) {
        return [moi, fabrique = std::move(fabrique)] {
            if (moi)
                moi->ouvrir(fabrique);
        };
    };
    auto synchro = ouvrirPar([&f, services] { return new EcranSynchro(f, services); });
    const PagesAccueil &pages = m_services->pages;

    // Header.
    auto *titre = new QLabel(l->t(texteOngletPlus), contenu);
    titre->setObjectName(QStringLiteral("titrePlus"));
    QFont grand = titre->font();
    grand.setPointSizeF(grand.pointSizeF() * 2.0);
    grand.setWeight(QFont::ExtraBold);
    titre->setFont(grand);
    auto *boutonSynchro = new QToolButton(contenu);
    boutonSynchro->setObjectName(QStringLiteral("ouvrirSynchro"));
    libellerBoutonIcone(boutonSynchro, l->t(texteSynchroniserMaintenant));
    boutonSynchro->setIcon(Icones::icone(u"sync", 22, palette().color(QPalette::WindowText)));
    boutonSynchro->setIconSize(QSize(22, 22));
    boutonSynchro->setFixedSize(46, 46);
    boutonSynchro->setStyleSheet(
        QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 23px; background: transparent; }")
            .arg(css(themeCourant().bordure)));
    connect(boutonSynchro, &QToolButton::clicked, this, synchro);
    auto *entete = new QHBoxLayout;
    entete->addWidget(titre, 1);
    entete->addWidget(boutonSynchro);
    colonne->addLayout(entete);

    // Profile card.
    std::optional<QString> nomAgence;
    if (agence) {
        for (const auto &a : agences) {
            if (a.id == *agence) {
                nomAgence = a.nom;
                break;
            }
        }
    }
    auto *profil = carteProfil(
        couleurs, texteCarte(session.utilisateur(), "nom"), texteCarte(entreprise, "nom"), nomAgence, contenu);
    colonne->addSpacing(4);
    colonne->addWidget(profil);

    auto marquer = [](QWidget *element) {
        element->setProperty("entree", true);
        return element;
    };

    // Main.
    colonne->addWidget(new EnTeteSection(l->t(u"Principal", u"Main", u"Kuu"), contenu));
    auto *rangee = new QHBoxLayout;
    rangee->setSpacing(12);
    auto *ventes = grandeCarte(QStringLiteral("ventes"),
        QStringLiteral("receipt_long"),
        QColor(0x16, 0xA3, 0x4A),
        l->t(texteVentes),
        texteTickets(*l, 0),
        ouvrirPar(ecranTitre(pages.ventes, "EcranVentes", texteVentes)),
        contenu);
    rangee->addWidget(marquer(ventes), 1);
    if (droits.contains(QStringLiteral("acheter"))) {
        rangee->addWidget(marquer(grandeCarte(QStringLiteral("achats"),
                              QStringLiteral("shopping_cart"),
                              QColor(0x0E, 0xA5, 0xE9),
                              l->t(texteAchats),
                              l->t(u"Fournisseurs et dettes", u"Suppliers and debts", u"Wasambazaji na madeni"),
                              ouvrirPar(ecran(pages.achats, "EcranAchats", texteAchats)),
                              contenu)),
            1);
    }
    colonne->addLayout(rangee);

    // Management.
    colonne->addWidget(new EnTeteSection(l->t(u"Gestion", u"Management", u"Usimamizi"), contenu));
    std::vector<LigneListe *> gestion;
    auto entree = [&](const char *nom,
                      Nom icone,
                      QColor couleur,
                      QString titreEntree,
                      QString sousTitre,
                      std::function<void()> action) {
        auto *e = entreeListe(
            QString::fromLatin1(nom), icone, couleur, titreEntree, sousTitre, std::move(action), contenu);
        marquer(e);
        return e;
    };
    auto *stock = entree("stock",
        QStringLiteral("inventory_2"),
        QColor(0xF5, 0x9E, 0x0B),
        l->t(texteStock),
        l->t(u"Soldes et ajustements", u"Balances and adjustments", u"Salio na marekebisho"),
        ouvrirPar([&f] { return new EcranStock(f); }));
    gestion.push_back(stock);
    if (droits.contains(QStringLiteral("gerer_categories")))
        gestion.push_back(entree("categories",
            QStringLiteral("sell"),
            QColor(0x8B, 0x5C, 0xF6),
            l->t(texteCategories),
            l->t(u"Parfums, lotions, habits…", u"Perfumes, lotions, clothes…", u"Manukato, losheni, nguo…"),
            ouvrirPar([&f] { return new EcranCategories(f); })));
    gestion.push_back(entree("clients",
        QStringLiteral("people"),
        QColor(0x25, 0x63, 0xEB),
        l->t(texteClients),
        l->t(u"Dettes et paiements", u"Debts and payments", u"Madeni na malipo"),
        ouvrirPar(ecranTitre(pages.clients, "EcranClients", texteClients))));
    if (atelier && droits.contains(QStringLiteral("produire")))
        gestion.push_back(entree("mouvements",
            QStringLiteral("swap_vert"),
            QColor(0x08, 0x91, 0xB2),
            l->t(texteOngletMouvements),
            l->t(u"Entrées et sorties de stock", u"Stock in and out", u"Bidhaa zilizoingia na kutoka"),
            ouvrirPar(ecranTitre([&f] { return new EcranMouvements(f, std::nullopt); }, "EcranMouvements", texteOngletMouvements))));
    gestion.push_back(entree("statistiques",
        QStringLiteral("bar_chart"),
        QColor(0xDB, 0x27, 0x77),
        l->t(texteStatistiques),
        l->t(u"Ventes par catégorie, meilleurs produits",
            u"Sales by category, best sellers",
            u"Mauzo kwa aina, bidhaa bora"),
        ouvrirPar(pages.statistiques ? pages.statistiques
                                   : PagesAccueil::Fabrique([&f] { return new EcranStatistiques(f); }))));
    if (droits.contains(QStringLiteral("voir_rapports")))
        gestion.push_back(entree("tableauProprietaire",
            QStringLiteral("speed"),
            QColor(0x7C, 0x3A, 0xED),
            l->t(texteTableauProprietaire),
            l->t(u"Toutes vos entreprises", u"All your businesses", u"Biashara zako zote"),
            ouvrirPar(pages.tableauProprietaire
                    ? pages.tableauProprietaire
                    : PagesAccueil::Fabrique([&f] { return new EcranTableauProprietaire(f); }))));
    colonne->addWidget(groupe(gestion, contenu));

    // System.
    colonne->addWidget(new EnTeteSection(l->t(u"Système", u"System", u"Mfumo"), contenu));
    std::vector<LigneListe *> systeme;
    auto *synchronisation =
        entree("synchronisation", QStringLiteral("sync"), QColor(0x0D, 0x94, 0x88), l->t(texteSynchronisation), {}, synchro);
    definirBadge(synchronisation,
        enAttente != 0
            ? BadgeEntree{ l->t(u"%1 en attente", u"%1 pending", u"%1 zinasubiri").arg(enAttente), orange }
            : BadgeEntree{ l->t(u"À jour", u"Settled", u"Hana deni"), vert });
    systeme.push_back(synchronisation);
    if (!session.uneSeuleDevise()) {
        QString ligneTaux = l->t(texteAucunTaux);
        if (taux) {
            const Taux &tx = taux->taux;
            ligneTaux = QStringLiteral("1 ") + tx.deviseBase() + QStringLiteral(" = ")
                + Format::quantite(tx.taux().texte()) + u' ' + tx.deviseCotee();
        }
        systeme.push_back(entree("taux",
            QStringLiteral("paid"),
            QColor(0xCA, 0x8A, 0x04),
            l->t(texteTauxDuJour),
            ligneTaux,
            ouvrirPar([&f, services] { return new EcranTaux(f, services); })));
    }
    if (droits.contains(QStringLiteral("gerer_utilisateurs"))) {
        systeme.push_back(entree("utilisateurs",
            QStringLiteral("manage_accounts"),
            QColor(0x4F, 0x46, 0xE5),
            l->t(texteUtilisateurs),
            l->t(u"Rôles et agences de votre équipe",
                u"Your team’s roles and branches",
                u"Majukumu na matawi ya timu yako"),
            ouvrirPar([&f] { return new EcranUtilisateurs(f); })));
        systeme.push_back(entree("monEntreprise",
            QStringLiteral("storefront"),
            QColor(0xEA, 0x58, 0x0C),
            l->t(texteMonEntreprise),
            l->t(u"Nom, logo et couleurs", u"Name, logo and colours", u"Jina, nembo na rangi"),
            ouvrirPar([&f] { return new EcranMonEntreprise(f); })));
    }
    systeme.push_back(entree("profil",
        QStringLiteral("person"),
        QColor(0x64, 0x74, 0x8B),
        l->t(texteProfil),
        l->t(u"Langue, apparence, mises à jour", u"Language, appearance, updates", u"Lugha, mwonekano, masasisho"),
        ouvrirPar([&f] { return new EcranProfil(f); })));
    colonne->addWidget(groupe(systeme, contenu));
    colonne->addStretch(1);

    // Live figures; a query that has not answered or failed counts as one without rows.
    Base &base = f.baseProvider();
    if (agence) {
        m_ventes = base.ventesDu(*agence, m_services->maintenant(), contenu);
        connect(m_ventes, &RequeteVivante::change, this, &PagePlus::actualiserVentes);
        m_soldes = base.soldesAgence(*agence, contenu);
        connect(m_soldes, &RequeteVivante::change, this, &PagePlus::actualiserAlertes);
    }
    m_derniereSynchro = RequetesSynchro(base).meta(QStringLiteral("derniere_synchro"), contenu);
    connect(m_derniereSynchro, &RequeteVivante::change, this, &PagePlus::actualiserDerniereSynchro);

    m_defilement->setWidget(contenu);
    m_defilement->verticalScrollBar()->setValue(defilement);
    actualiserVentes();
    actualiserAlertes();
    actualiserDerniereSynchro();
}

void PagePlus::actualiserVentes()
{
    const L *l = L::chercher(this);
    auto *carte = m_contenu ? m_contenu->findChild<QFrame *>(QStringLiteral("ventes")) : nullptr;
    if (!l || !carte)
        return;
    qint64 nombre = 0;
    if (m_ventes && m_ventes->aUneValeur()) {
        for (const Vente &vente : m_ventes->valeur()) {
            if (vente.statut == statutVente::validee)
                ++nombre;
        }
    }
    if (auto *sousTitre = carte->findChild<QLabel *>(QStringLiteral("sousTitre")))
        sousTitre->setText(texteTickets(*l, nombre));
}

void PagePlus::actualiserAlertes()
{
    const L *l = L::chercher(this);
    auto *stock = m_contenu ? m_contenu->findChild<LigneListe *>(QStringLiteral("stock")) : nullptr;
    if (!l || !stock)
        return;
    qint64 nombre = 0;
    if (m_soldes && m_soldes->aUneValeur()) {
        for (const auto &[article, solde] : m_soldes->valeur()) {
            const auto statut = statutStock(article, std::optional<QString>(solde.quantite));
            if (statut == StatutStock::rupture || statut == StatutStock::faible)
                ++nombre;
        }
    }
    if (nombre == 0)
        definirBadge(stock, std::nullopt);
    else
        definirBadge(stock,
            BadgeEntree{
            l->pluriel(
                nombre, { u"1 alerte", u"1 alert", u"Tahadhari 1" }, { u"%1 alertes", u"%1 alerts", u"Tahadhari %1" }),
            orange });
}

void PagePlus::actualiserDerniereSynchro()
{
    const L *l = L::chercher(this);
    auto *entree =
        m_contenu ? m_contenu->findChild<LigneListe *>(QStringLiteral("synchronisation")) : nullptr;
    if (!l || !entree)
        return;
    std::optional<QString> valeur;
    if (m_derniereSynchro && m_derniereSynchro->aUneValeur() && m_derniereSynchro->valeur())
        valeur = m_derniereSynchro->valeur()->valeur;
    definirSousTitre(entree, texteDerniereSynchro(valeur, *l));
}
