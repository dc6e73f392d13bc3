#include "ui/ecrans/plus/PagePlus.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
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
#include "ui/ecrans/accueil/IconesAccueil.h"
#include "ui/ecrans/accueil/PageProvisoire.h"
#include "ui/ecrans/accueil/PageTitree.h"
#include "ui/ecrans/accueil/ServicesAccueil.h"
#include "ui/ecrans/accueil/TextesAccueil.h"
#include "ui/ecrans/synchro/DerniereSynchro.h"
#include "ui/ecrans/synchro/EcranSynchro.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Couleurs.h"
#include "ui/theme/Degrade.h"
#include "ui/widgets/Initiales.h"

namespace
{

using Nom = IconesAccueil::Nom;

const QColor orange(0xEA, 0x58, 0x0C);
const QColor vert(0x16, 0xA3, 0x4A);

QString texte(const nlohmann::ordered_json &carte, const char *cle)
{
    const auto it = carte.find(cle);
    return (it != carte.end() && it->is_string()) ? QString::fromStdString(it->get<std::string>()) : QString();
}

QColor transparente(QColor couleur, qreal opacite)
{
    couleur.setAlphaF(float(opacite));
    return couleur;
}

// Something that runs an action when pressed and released inside it.
class Touchable : public QFrame
{
public:
    explicit Touchable(std::function<void()> surTap, QWidget *parent = nullptr)
        : QFrame(parent)
        , m_surTap(std::move(surTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *evenement) override
    {
        if (evenement->button() == Qt::LeftButton && rect().contains(evenement->position().toPoint()) && m_surTap)
            m_surTap();
        QFrame::mouseReleaseEvent(evenement);
    }

private:
    std::function<void()> m_surTap;
};

// The icon square: the colour at 15 % behind the icon drawn in the colour.
class Pastille final : public QWidget
{
public:
    Pastille(Nom icone, QColor couleur, int taille, QWidget *parent)
        : QWidget(parent)
        , m_icone(icone)
        , m_couleur(std::move(couleur))
        , m_taille(taille)
    {
        setFixedSize(taille, taille);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(transparente(m_couleur, 0.15));
        p.drawRoundedRect(QRectF(0, 0, m_taille, m_taille), 0.3 * m_taille, 0.3 * m_taille);
        const int cote = m_taille / 2;
        const QPixmap image = IconesAccueil::dessiner(m_icone, m_couleur, cote, devicePixelRatioF());
        p.drawPixmap((m_taille - cote) / 2, (m_taille - cote) / 2, image);
    }

private:
    Nom m_icone;
    QColor m_couleur;
    int m_taille;
};

// A section title: upper case, small and bold, muted.
class Titre final : public QLabel
{
public:
    Titre(const QString &texte, QWidget *parent)
        : QLabel(texte.toUpper(), parent)
    {
        setObjectName(QStringLiteral("titreSection"));
        QFont police = font();
        police.setPointSizeF(police.pointSizeF() * 0.85);
        police.setBold(true);
        police.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
        setFont(police);
        setForegroundRole(QPalette::PlaceholderText);
        setContentsMargins(6, 14, 6, 2);
    }
};

// One line cut with an ellipsis when it does not fit.
class TexteElide final : public QWidget
{
public:
    explicit TexteElide(QWidget *parent)
        : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    void definir(const QString &texte)
    {
        m_texte = texte;
        setProperty("texte", texte);
        updateGeometry();
        update();
    }
    [[nodiscard]] const QString &texte() const
    {
        return m_texte;
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        return { fontMetrics().horizontalAdvance(m_texte), fontMetrics().height() };
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(palette().color(QPalette::PlaceholderText));
        p.drawText(
            rect(), Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(m_texte, Qt::ElideRight, width()));
    }

private:
    QString m_texte;
};

// A big tappable card: icon square, bold title, muted subtitle.
class GrandeCarte final : public Touchable
{
public:
    GrandeCarte(const QString &nom,
        Nom icone,
        const QColor &couleur,
        const QString &titre,
        const QString &sousTitre,
        std::function<void()> surTap,
        QWidget *parent)
        : Touchable(std::move(surTap), parent)
    {
        setObjectName(nom);
        setProperty("carte", true);
        auto *titreLabel = new QLabel(titre, this);
        titreLabel->setObjectName(QStringLiteral("titre"));
        QFont gras = titreLabel->font();
        gras.setBold(true);
        gras.setPointSizeF(gras.pointSizeF() * 1.1);
        titreLabel->setFont(gras);
        auto *sousTitreLabel = new QLabel(sousTitre, this);
        sousTitreLabel->setObjectName(QStringLiteral("sousTitre"));
        sousTitreLabel->setForegroundRole(QPalette::PlaceholderText);
        auto *colonne = new QVBoxLayout(this);
        colonne->setContentsMargins(16, 16, 16, 16);
        colonne->setSpacing(6);
        colonne->addWidget(new Pastille(icone, couleur, 44, this));
        colonne->addSpacing(4);
        colonne->addWidget(titreLabel);
        colonne->addWidget(sousTitreLabel);
    }
};

// A list row: icon square, semi-bold title, one-line subtitle, then a badge or a chevron.
class Entree final : public Touchable
{
public:
    struct Badge {
        QString texte;
        QColor couleur;
    };

    Entree(const QString &nom,
        Nom icone,
        const QColor &couleur,
        const QString &titre,
        const QString &sousTitre,
        std::function<void()> surTap,
        QWidget *parent)
        : Touchable(std::move(surTap), parent)
        , m_sousTitre(new TexteElide(this))
        , m_badge(new QLabel(this))
        , m_chevron(new QLabel(this))
    {
        setObjectName(nom);
        auto *titreLabel = new QLabel(titre, this);
        titreLabel->setObjectName(QStringLiteral("titre"));
        QFont demiGras = titreLabel->font();
        demiGras.setWeight(QFont::DemiBold);
        titreLabel->setFont(demiGras);
        m_sousTitre->setObjectName(QStringLiteral("sousTitre"));
        m_sousTitre->definir(sousTitre);
        m_badge->setObjectName(QStringLiteral("badge"));
        m_chevron->setObjectName(QStringLiteral("chevron"));
        m_chevron->setPixmap(IconesAccueil::dessiner(Nom::Chevron, palette().color(QPalette::PlaceholderText), 20));
        auto *textes = new QVBoxLayout;
        textes->setSpacing(2);
        textes->addWidget(titreLabel);
        textes->addWidget(m_sousTitre);
        auto *ligne = new QHBoxLayout(this);
        ligne->setContentsMargins(14, 10, 14, 10);
        ligne->setSpacing(14);
        ligne->addWidget(new Pastille(icone, couleur, 40, this));
        ligne->addLayout(textes, 1);
        ligne->addWidget(m_badge);
        ligne->addWidget(m_chevron);
        definirBadge(std::nullopt);
    }

    void definirSousTitre(const QString &texte)
    {
        m_sousTitre->definir(texte);
    }

    void definirBadge(const std::optional<Badge> &badge)
    {
        m_badge->setVisible(badge.has_value());
        m_chevron->setVisible(!badge.has_value());
        if (!badge) {
            m_badge->clear();
            m_badge->setProperty("couleur", QVariant());
            return;
        }
        const QColor &c = badge->couleur;
        m_badge->setText(badge->texte);
        m_badge->setProperty("couleur", c.name());
        m_badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: rgba(%2,%3,%4,30); font-weight: bold;"
                                              " border-radius: 10px; padding: 3px 10px; }")
                                   .arg(c.name())
                                   .arg(c.red())
                                   .arg(c.green())
                                   .arg(c.blue()));
    }

private:
    TexteElide *const m_sousTitre;
    QLabel *const m_badge;
    QLabel *const m_chevron;
};

// One card stacking its entries with a thin divider between each and the next.
class Groupe final : public QFrame
{
public:
    Groupe(const std::vector<Entree *> &entrees, QWidget *parent)
        : QFrame(parent)
    {
        setObjectName(QStringLiteral("groupe"));
        setProperty("carte", true);
        auto *colonne = new QVBoxLayout(this);
        colonne->setContentsMargins(0, 4, 0, 4);
        colonne->setSpacing(0);
        for (std::size_t i = 0; i < entrees.size(); ++i) {
            if (i > 0) {
                auto *trait = new QFrame(this);
                trait->setFixedHeight(1);
                trait->setStyleSheet(QStringLiteral("background: palette(mid); margin-left: 68px;"));
                colonne->addWidget(trait);
            }
            entrees[i]->setParent(this);
            colonne->addWidget(entrees[i]);
        }
    }
};

// Who is logged in, for which company, at which agency, on the company gradient.
class CarteProfil final : public QWidget
{
public:
    CarteProfil(const QStringList &couleurs,
        const QString &nom,
        const QString &entreprise,
        const std::optional<QString> &agence,
        QWidget *parent)
        : QWidget(parent)
        , m_couleurs(couleurs)
        , m_initiales(nom.isEmpty() ? QString() : initiales(nom))
    {
        setObjectName(QStringLiteral("carteProfil"));
        if (m_initiales.isEmpty())
            m_initiales = QStringLiteral("?");
        m_couleurInitiales = couleurHex(couleurs.isEmpty() ? QStringLiteral("#2563EB") : couleurs.first());
        setProperty("initiales", m_initiales);
        setProperty("couleurInitiales", m_couleurInitiales.name());
        const QColor surDegrade = texteSurDegrade(couleurs);
        auto etiquette = [&](const QString &texte, const char *objet, qreal opacite, qreal echelle, bool gras) {
            auto *label = new QLabel(texte, this);
            label->setObjectName(QString::fromLatin1(objet));
            QFont police = label->font();
            police.setPointSizeF(police.pointSizeF() * echelle);
            police.setBold(gras);
            label->setFont(police);
            label->setStyleSheet(QStringLiteral("color: rgba(%1,%2,%3,%4); background: transparent;")
                                     .arg(surDegrade.red())
                                     .arg(surDegrade.green())
                                     .arg(surDegrade.blue())
                                     .arg(qRound(opacite * 255)));
            return label;
        };
        auto *colonne = new QVBoxLayout;
        colonne->setSpacing(2);
        colonne->addWidget(etiquette(nom, "nomUtilisateur", 1.0, 1.15, true));
        colonne->addWidget(etiquette(entreprise, "nomEntreprise", 0.9, 1.0, false));
        if (agence)
            colonne->addWidget(etiquette(*agence, "nomAgence", 0.85, 0.85, false));
        auto *ligne = new QHBoxLayout(this);
        ligne->setContentsMargins(18, 18, 18, 18);
        ligne->setSpacing(14);
        ligne->addSpacing(56 + 14);
        ligne->addLayout(colonne, 1);
    }

    [[nodiscard]] const QString &initialesAffichees() const
    {
        return m_initiales;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath boite;
        boite.addRoundedRect(QRectF(rect()), 20, 20);
        p.fillPath(boite, QBrush(Degrade::depuis(m_couleurs)));
        const QRectF cercle(18, (height() - 56) / 2.0, 56, 56);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(cercle);
        QFont police = font();
        police.setWeight(QFont::ExtraBold);
        police.setPointSizeF(police.pointSizeF() * 1.4);
        p.setFont(police);
        p.setPen(m_couleurInitiales);
        p.drawText(cercle, Qt::AlignCenter, m_initiales);
    }

private:
    QStringList m_couleurs;
    QString m_initiales;
    QColor m_couleurInitiales;
};

QWidget *provisoire(const char *nom, std::function<QString(const TextesAccueil &)> titre, bool avecBarre)
{
    return new PageProvisoire(
        QString::fromLatin1(nom), [titre](const L &l) { return titre(TextesAccueil(l)); }, avecBarre);
}

// A page of its own: the maker's, or a placeholder bringing its title bar.
std::function<QWidget *()> ecran(
    const PagesAccueil::Fabrique &fabrique, const char *nom, QString (TextesAccueil::*titre)() const)
{
    if (fabrique)
        return fabrique;
    return [nom, titre] {
        return provisoire(
            nom, [titre](const TextesAccueil &t) { return (t.*titre)(); }, true);
    };
}

// A body shown inside a page titled like its entry.
std::function<QWidget *()> ecranTitre(
    const PagesAccueil::Fabrique &fabrique, const char *nom, QString (TextesAccueil::*titre)() const)
{
    return [fabrique, nom, titre] {
        QWidget *corps = fabrique ? fabrique()
                                  : provisoire(
                                      nom, [titre](const TextesAccueil &t) { return (t.*titre)(); }, false);
        return new PageTitree([titre](const L &l) { return (TextesAccueil(l).*titre)(); }, corps);
    };
}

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
    for (const QFrame *element : m_contenu->findChildren<QFrame *>()) {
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
    const TextesAccueil t(*l);
    Fournisseurs &f = m_fournisseurs;
    Session &session = f.sessionProvider();
    const auto &entreprise = session.entreprise();
    const QSet<QString> droits = f.droitsProvider().valeurOu({});
    const qint64 enAttente = f.enAttenteProvider().valeurOu(0);
    const std::optional<QString> agence = f.agenceCouranteProvider().valeurOu(std::nullopt);
    const QList<AgenceResumee> agences = f.agencesProvider().valeurOu({});
    const std::optional<TauxLocal> taux = f.tauxLocalProvider().valeurOu(std::nullopt);
    const bool atelier = texte(entreprise, "type") == QStringLiteral("production");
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
    auto *titre = new QLabel(t.ongletPlus(), contenu);
    titre->setObjectName(QStringLiteral("titrePlus"));
    QFont grand = titre->font();
    grand.setPointSizeF(grand.pointSizeF() * 2.0);
    grand.setWeight(QFont::ExtraBold);
    titre->setFont(grand);
    auto *boutonSynchro = new QToolButton(contenu);
    boutonSynchro->setObjectName(QStringLiteral("ouvrirSynchro"));
    boutonSynchro->setToolTip(t.synchroniserMaintenant());
    boutonSynchro->setIcon(IconesAccueil::icone(Nom::Synchro, palette().color(QPalette::WindowText), 22));
    boutonSynchro->setIconSize(QSize(22, 22));
    boutonSynchro->setFixedSize(46, 46);
    boutonSynchro->setStyleSheet(QStringLiteral(
        "QToolButton { border: 1px solid palette(mid); border-radius: 23px; background: transparent; }"));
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
    auto *profil =
        new CarteProfil(couleurs, texte(session.utilisateur(), "nom"), texte(entreprise, "nom"), nomAgence, contenu);
    colonne->addSpacing(4);
    colonne->addWidget(profil);

    auto marquer = [](QFrame *element) {
        element->setProperty("entree", true);
        return element;
    };

    // Main.
    colonne->addWidget(new Titre(t.sectionPrincipal(), contenu));
    auto *rangee = new QHBoxLayout;
    rangee->setSpacing(12);
    auto *ventes = new GrandeCarte(QStringLiteral("ventes"),
        Nom::Recu,
        QColor(0x16, 0xA3, 0x4A),
        t.ventes(),
        t.tickets(0),
        ouvrirPar(ecranTitre(pages.ventes, "EcranVentes", &TextesAccueil::ventes)),
        contenu);
    rangee->addWidget(marquer(ventes), 1);
    if (droits.contains(QStringLiteral("acheter"))) {
        rangee->addWidget(marquer(new GrandeCarte(QStringLiteral("achats"),
                              Nom::Chariot,
                              QColor(0x0E, 0xA5, 0xE9),
                              t.achats(),
                              t.achatsSousTitre(),
                              ouvrirPar(ecran(pages.achats, "EcranAchats", &TextesAccueil::achats)),
                              contenu)),
            1);
    }
    colonne->addLayout(rangee);

    // Management.
    colonne->addWidget(new Titre(t.sectionGestion(), contenu));
    std::vector<Entree *> gestion;
    auto entree = [&](const char *nom,
                      Nom icone,
                      QColor couleur,
                      QString titreEntree,
                      QString sousTitre,
                      std::function<void()> action) {
        auto *e =
            new Entree(QString::fromLatin1(nom), icone, couleur, titreEntree, sousTitre, std::move(action), contenu);
        marquer(e);
        return e;
    };
    auto *stock = entree("stock",
        Nom::Boite,
        QColor(0xF5, 0x9E, 0x0B),
        t.stock(),
        t.stockSousTitre(),
        ouvrirPar(ecran(pages.stock, "EcranStock", &TextesAccueil::stock)));
    gestion.push_back(stock);
    if (droits.contains(QStringLiteral("gerer_categories")))
        gestion.push_back(entree("categories",
            Nom::Etiquette,
            QColor(0x8B, 0x5C, 0xF6),
            t.categories(),
            t.categoriesSousTitre(),
            ouvrirPar(ecran(pages.categories, "EcranCategories", &TextesAccueil::categories))));
    gestion.push_back(entree("clients",
        Nom::Personnes,
        QColor(0x25, 0x63, 0xEB),
        t.clients(),
        t.clientsSousTitre(),
        ouvrirPar(ecranTitre(pages.clients, "EcranClients", &TextesAccueil::clients))));
    if (atelier && droits.contains(QStringLiteral("produire")))
        gestion.push_back(entree("mouvements",
            Nom::Fleches,
            QColor(0x08, 0x91, 0xB2),
            t.mouvements(),
            t.mouvementsSousTitre(),
            ouvrirPar(ecranTitre(pages.mouvements, "EcranMouvements", &TextesAccueil::mouvements))));
    gestion.push_back(entree("statistiques",
        Nom::Graphique,
        QColor(0xDB, 0x27, 0x77),
        t.statistiques(),
        t.statistiquesSousTitre(),
        ouvrirPar(ecran(pages.statistiques, "EcranStatistiques", &TextesAccueil::statistiques))));
    if (droits.contains(QStringLiteral("voir_rapports")))
        gestion.push_back(entree("tableauProprietaire",
            Nom::Compteur,
            QColor(0x7C, 0x3A, 0xED),
            t.tableauProprietaire(),
            t.tableauProprietaireSousTitre(),
            ouvrirPar(
                ecran(pages.tableauProprietaire, "EcranTableauProprietaire", &TextesAccueil::tableauProprietaire))));
    colonne->addWidget(new Groupe(gestion, contenu));

    // System.
    colonne->addWidget(new Titre(t.sectionSysteme(), contenu));
    std::vector<Entree *> systeme;
    auto *synchronisation =
        entree("synchronisation", Nom::Synchro, QColor(0x0D, 0x94, 0x88), t.synchronisation(), {}, synchro);
    synchronisation->definirBadge(
        enAttente != 0 ? Entree::Badge{ t.badgeEnAttente(enAttente), orange } : Entree::Badge{ t.badgeAJour(), vert });
    systeme.push_back(synchronisation);
    if (!session.uneSeuleDevise()) {
        QString ligneTaux = t.aucunTaux();
        if (taux) {
            const Taux &tx = taux->taux;
            ligneTaux = QStringLiteral("1 ") + tx.deviseBase() + QStringLiteral(" = ")
                + Format::quantite(tx.taux().texte()) + u' ' + tx.deviseCotee();
        }
        systeme.push_back(entree("taux",
            Nom::Pieces,
            QColor(0xCA, 0x8A, 0x04),
            t.tauxDuJour(),
            ligneTaux,
            ouvrirPar(ecran(pages.taux, "EcranTaux", &TextesAccueil::tauxDuJour))));
    }
    if (droits.contains(QStringLiteral("gerer_utilisateurs"))) {
        systeme.push_back(entree("utilisateurs",
            Nom::PersonneEngrenage,
            QColor(0x4F, 0x46, 0xE5),
            t.utilisateurs(),
            t.utilisateursSousTitre(),
            ouvrirPar(ecran(pages.utilisateurs, "EcranUtilisateurs", &TextesAccueil::utilisateurs))));
        systeme.push_back(entree("monEntreprise",
            Nom::Boutique,
            QColor(0xEA, 0x58, 0x0C),
            t.monEntreprise(),
            t.monEntrepriseSousTitre(),
            ouvrirPar(ecran(pages.monEntreprise, "EcranMonEntreprise", &TextesAccueil::monEntreprise))));
    }
    systeme.push_back(entree("profil",
        Nom::Personne,
        QColor(0x64, 0x74, 0x8B),
        t.profil(),
        t.profilSousTitre(),
        ouvrirPar(ecran(pages.profil, "EcranProfil", &TextesAccueil::profil))));
    colonne->addWidget(new Groupe(systeme, contenu));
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
            if (vente.statut == QStringLiteral("validee"))
                ++nombre;
        }
    }
    if (auto *sousTitre = carte->findChild<QLabel *>(QStringLiteral("sousTitre")))
        sousTitre->setText(TextesAccueil(*l).tickets(nombre));
}

void PagePlus::actualiserAlertes()
{
    const L *l = L::chercher(this);
    auto *stock = m_contenu ? dynamic_cast<Entree *>(m_contenu->findChild<QFrame *>(QStringLiteral("stock"))) : nullptr;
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
        stock->definirBadge(std::nullopt);
    else
        stock->definirBadge(Entree::Badge{ TextesAccueil(*l).alertes(nombre), orange });
}

void PagePlus::actualiserDerniereSynchro()
{
    const L *l = L::chercher(this);
    auto *entree =
        m_contenu ? dynamic_cast<Entree *>(m_contenu->findChild<QFrame *>(QStringLiteral("synchronisation"))) : nullptr;
    if (!l || !entree)
        return;
    std::optional<QString> valeur;
    if (m_derniereSynchro && m_derniereSynchro->aUneValeur() && m_derniereSynchro->valeur())
        valeur = m_derniereSynchro->valeur()->valeur;
    entree->definirSousTitre(texteDerniereSynchro(valeur, TextesAccueil(*l)));
}
