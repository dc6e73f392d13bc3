/*
 * Runs the till: a load fills the article list, a filter narrows it into the grid, taps on cards
 * fill one cart, and a button opens the sheet that sells that cart. User actions and provider
 * signals change the members and then call rafraichir(); retranslate() rebuilds the chips, the
 * grid rows and the cart button from those members. The cart and the stock map are shared
 * pointers, so an open cart sheet works on the same objects as the till. Loads and sheets are
 * coroutines that can finish after the screen is gone or after a newer load, so they check both
 * before touching members.
 */
#include "ui/ecrans/caisse/EcranCaisse.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

#include "domaine/Decimal.h"
#include "domaine/Devise.h"
#include "domaine/Panier.h"
#include "donnees/requetes/RequetesCaisse.h"
#include "donnees/session/Session.h"
#include "l10n/TextesCommuns.h"
#include "plateforme/coeur/Horloge.h"
#include "ui/MontantAffiche.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/caisse/DelegueCarteArticle.h"
#include "ui/ecrans/caisse/EcranVenteEnregistree.h"
#include "ui/ecrans/caisse/FeuillePanier.h"
#include "ui/ecrans/taux/EcranTaux.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/CadreFeuille.h"
#include "ui/widgets/ChampTexte.h"
#include "ui/widgets/ContenuLigne.h"
#include "ui/widgets/LigneListe.h"
#include "ui/widgets/Puce.h"

namespace
{

constexpr Texte texteTauxAncien{ u"Taux du jour ancien : synchronisez ou mettez-le à jour.",
    u"Today's rate is old: sync or update it.",
    u"Kiwango ni cha zamani: sawazisha au kisasishe." };
constexpr Texte texteStock{ u"Stock : ", u"Stock: ", u"Hisa: " };
// 86,400,000,000, which does not fit a 32-bit int: the LL suffix makes the whole product 64-bit.
constexpr qint64 ancienneteMaxTaux = 24LL * 3600 * 1000 * 1000; // microseconds
constexpr int largeurMaxCarte = 180;
// Width over height of a card, gap excluded: a card 138 wide is 120 high.
constexpr double rapportCarte = 1.15;
constexpr int delaiAppuiLong = 500;

}

// Members are initialised in the header's declaration order, not in the order written here.
// m_corps has to stay declared before the widgets that take it as parent.
EcranCaisse::EcranCaisse(Fournisseurs &fournisseurs, QWidget *parent)
    : PageEcran(parent, Barre::Sans, Corps::Fixe)
    , m_fournisseurs(fournisseurs)
    , m_message(new QLabel(this))
    , m_corps(new QWidget(this))
    , m_bandeau(new QLabel(m_corps))
    , m_recherche(new ChampTexte(QStringLiteral("recherche"), QStringLiteral("search"), m_corps))
    , m_puces(new RangeePuces(m_corps))
    , m_grille(new QListView(m_corps))
    , m_modele(new ModeleArticles([](const ArticleCaisse &a) { return a.article.id; },
          [](const ArticleCaisse &a, int role) -> QVariant {
              // The accessibility role gets the name too, so a screen reader can announce a card
              // that the delegate only paints.
              if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
                  return a.article.nom;
              return {};
          },
          this))
    , m_delegue(new DelegueCarteArticle(fournisseurs.chargeurImages(), this))
    , m_boutonPanier(new Bouton(Bouton::Style::Plein, QString(), m_corps))
    , m_appuiLong(new QTimer(this))
    , m_stocks(std::make_shared<QHash<QString, Decimal>>())
{
    setObjectName(QStringLiteral("EcranCaisse"));
    m_message->setObjectName(QStringLiteral("messageCaisse"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_corps->setObjectName(QStringLiteral("corpsCaisse"));
    m_bandeau->setObjectName(QStringLiteral("bandeauTauxAncien"));
    m_bandeau->setWordWrap(true);
    m_bandeau->setContentsMargins(Espace::m, Espace::s, Espace::m, Espace::s);
    m_recherche->editeur()->setInputMethodHints(Qt::ImhNoPredictiveText);
    m_recherche->definirSuivant(false);
    m_puces->setObjectName(QStringLiteral("filtres"));
    m_boutonPanier->setObjectName(QStringLiteral("ouvrirPanier"));
    m_boutonPanier->definirIcone(QStringLiteral("shopping_basket"));

    m_grille->setObjectName(QStringLiteral("grilleArticles"));
    m_grille->setViewMode(QListView::IconMode);
    m_grille->setMovement(QListView::Static);
    m_grille->setResizeMode(QListView::Adjust);
    // Holds because every card gets the same cell from disposerGrille(); the view can then measure
    // one item instead of all.
    m_grille->setUniformItemSizes(true);
    m_grille->setSelectionMode(QAbstractItemView::NoSelection);
    m_grille->setFrameShape(QFrame::NoFrame);
    m_grille->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_grille->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grille->setMouseTracking(true);
    m_grille->setModel(m_modele);
    m_grille->setItemDelegate(m_delegue);
    // An item view receives its mouse events on the viewport, so a filter on the list itself would
    // miss the taps.
    m_grille->viewport()->installEventFilter(this);
    // The cards sit on the page's own background.
    m_grille->setBackgroundRole(QPalette::Window);
    m_grille->viewport()->setBackgroundRole(QPalette::Window);

    // One press opens the chooser at most once, however long the finger stays down.
    m_appuiLong->setSingleShot(true);
    m_appuiLong->setInterval(delaiAppuiLong);

    auto *defilementPuces = new QScrollArea(m_corps);
    defilementPuces->setObjectName(QStringLiteral("defilementFiltres"));
    defilementPuces->setWidget(m_puces);
    defilementPuces->setWidgetResizable(true);
    defilementPuces->setFrameShape(QFrame::NoFrame);
    defilementPuces->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    defilementPuces->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    defilementPuces->setFixedHeight(Hauteur::puce + Espace::s);

    auto *disposition = new QVBoxLayout(m_corps);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(Espace::m);
    disposition->addWidget(m_bandeau);
    disposition->addWidget(m_recherche);
    disposition->addWidget(defilementPuces);
    // Only the grid stretches; the banner, search field, chips and button keep their own height.
    disposition->addWidget(m_grille, 1);
    disposition->addWidget(m_boutonPanier);

    colonne()->setContentsMargins(Espace::l, Espace::l, Espace::l, Espace::l);
    PageEcran::ajouter(m_message, 1);
    PageEcran::ajouter(m_corps, 1);
    // The grid takes the whole height: no room left under it.
    colonne()->setStretch(colonne()->count() - 1, 0);

    // Each edit starts a load without waiting for the one before; the counter in charger() sorts
    // out the answers.
    connect(m_recherche, &ChampTexte::texteChange, this, [this] {
        if (const auto agence = agenceCourante())
            charger(*agence);
    });
    m_recherche->definirSurValidation([this](const QString &texte) {
        if (const auto agence = agenceCourante())
            valider(*agence, texte);
    });
    connect(m_puces, &RangeePuces::choixChange, this, [this](int index) {
        // The index points into m_valeursPuces, which dessinerPuces() keeps in the same order as
        // the chips on screen.
        if (index < 0 || index >= m_valeursPuces.size())
            return;
        const QString valeur = m_valeursPuces.at(index);
        // A reference, so the assignment below writes to the filter of the chip kind now drawn and
        // leaves the other as it was.
        std::optional<QString> &filtre = m_pucesCategories ? m_filtreCategorie : m_filtreNature;
        // The empty value belongs to the first chip, "Tous", and means no filter at all.
        filtre = valeur.isEmpty() ? std::nullopt : std::optional<QString>(valeur);
        rafraichir();
    });
    connect(m_boutonPanier, &Bouton::clicked, this, [this] {
        if (const auto agence = agenceCourante())
            ouvrirPanier(*agence);
    });
    // The delegate is no widget and cannot repaint itself, so its signals repaint the viewport.
    // qOverload picks the update() that takes no argument.
    connect(m_delegue, &DelegueCarteArticle::photoChargee, m_grille->viewport(), qOverload<>(&QWidget::update));
    connect(m_delegue, &DelegueCarteArticle::apparenceChangee, m_grille->viewport(), qOverload<>(&QWidget::update));
    connect(m_appuiLong, &QTimer::timeout, this, [this] {
        // The index is persistent: if the pressed row left the model during the hold, it is
        // invalid by now and nothing opens.
        if (!m_appuye.isValid())
            return;
        // Tells the release that follows not to add the article as well.
        m_appuiLongFait = true;
        const ArticleCaisse article = m_modele->ligne(m_appuye.row());
        choisirConditionnement(article);
    });
    // Connected now, before any sheet this till opens: the cart is repriced before a sheet hears of the new rate.
    for (SignalChangement *source : std::initializer_list<SignalChangement *>{ &fournisseurs.tauxLocalProvider(),
             &fournisseurs.agenceCouranteProvider(),
             &fournisseurs.rafraichirProvider() })
        connect(source, &SignalChangement::change, this, &EcranCaisse::rafraichir);
}

EcranCaisse::~EcranCaisse() = default;

std::shared_ptr<Panier> EcranCaisse::panier() const
{
    return m_panier;
}

const std::vector<ArticleCaisse> &EcranCaisse::articles() const
{
    return m_articles;
}

const EcranCaisse::ModeleArticles &EcranCaisse::modele() const
{
    return *m_modele;
}

QListView *EcranCaisse::grille() const
{
    return m_grille;
}

// Null until a first cart sheet has been opened; afterwards it stays set, even once that sheet has
// closed.
const ParametresPanier *EcranCaisse::parametresPanier() const
{
    return m_parametresPanier.get();
}

QRect EcranCaisse::zoneCarte(const QString &articleId) const
{
    // The view puts its layout off until it needs it. Forcing it here keeps visualRect() from
    // answering with positions from before the last change of rows.
    m_grille->doItemsLayout();
    const auto &lignes = m_modele->lignes();
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        if (lignes[i].article.id == articleId)
            return DelegueCarteArticle::zoneCarte(m_grille->visualRect(m_modele->index(int(i))));
    }
    return {};
}

QRect EcranCaisse::zoneUnites(const QString &articleId) const
{
    m_grille->doItemsLayout();
    const auto &lignes = m_modele->lignes();
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        // An article sold in its base packaging only has no packagings button, so it gives an
        // empty rectangle even when its card shows.
        if (lignes[i].article.id == articleId && !lignes[i].autresConditionnements.empty())
            return DelegueCarteArticle::zoneUnites(m_grille->visualRect(m_modele->index(int(i))));
    }
    return {};
}

std::optional<QString> EcranCaisse::agenceCourante() const
{
    return m_fournisseurs.agenceCouranteProvider().valeurOu(std::nullopt);
}

// The company's own setting comes first, then the quoted currency of the rate. The cart is created
// with this value, so retranslate() fills m_taux before asking.
QString EcranCaisse::devisePrincipale() const
{
    const auto &entreprise = m_fournisseurs.sessionProvider().entreprise();
    const auto it = entreprise.find("devise_principale");
    // The type is tested before the read because get<std::string>() throws on a JSON value that is
    // not a string.
    if (it != entreprise.end() && it->is_string() && !it->get<std::string>().empty())
        return QString::fromStdString(it->get<std::string>());
    // A company map without one: the currency in which the rate quotes, the main one for every company we know.
    if (m_taux)
        return m_taux->deviseCotee();
    return QString();
}

// Works in a fixed order: rate and agency, then the cart, then chips, rows and button, which all
// rely on a cart being there. It runs at each redraw, so every step must stand being repeated with
// nothing changed.
void EcranCaisse::retranslate(const L &l)
{
    const std::optional<TauxLocal> taux = m_fournisseurs.tauxLocalProvider().valeurOu(std::nullopt);
    const std::optional<QString> agence = agenceCourante();
    m_message->setFont(police(font(), Typo::Corps));
    // The early returns leave m_panier and m_taux alone: a cart in progress is still there when
    // the rate and the agency come back.
    if (!taux) {
        m_message->setText(l.t(texteAucunTaux));
        m_message->show();
        m_corps->hide();
        return;
    }
    if (!agence) {
        m_message->setText(l.t(TexteCommun::synchronisation));
        m_message->show();
        m_corps->hide();
        return;
    }
    m_message->hide();
    m_corps->show();

    if (agence != m_agenceChargee) {
        // Noted before the load starts, so the redraws that happen meanwhile do not ask for the
        // same agency again.
        m_agenceChargee = agence;
        const QString a = *agence;
        // Put off to the event loop because a load ends in rafraichir(), which should not run
        // inside this redraw. With this as context, the call is dropped if the screen is destroyed
        // first.
        QTimer::singleShot(0, this, [this, a] { charger(a); });
    }
    if (!m_taux || !(*m_taux == taux->taux)) {
        // Stored before the repricing, so one rate is applied to the cart once and not at every
        // redraw.
        m_taux = taux->taux;
        if (m_panier) {
            try {
                m_panier->changerTaux(taux->taux);
            } catch (const std::exception &e) {
                // The cart stays as it was, priced with the previous rate.
                qWarning("Caisse, nouveau taux : %s", e.what());
            }
            Q_EMIT panierModifie();
        }
    }
    // The first cart, or the one that follows a sale, since apresVente() drops the sold cart.
    // m_taux has a value here: the block above fills it whenever it was empty.
    if (!m_panier)
        m_panier = std::make_shared<Panier>(devisePrincipale(), *m_taux);

    const Session &session = m_fournisseurs.sessionProvider();
    // msecsTo() gives milliseconds, hence the factor 1000 before comparing with microseconds. A
    // rate exactly 24 hours old is not yet old, one entered 25 hours ago is (90,000,000,000
    // against 86,400,000,000). A rate without an entry time, or a company with a single currency,
    // never raises the banner.
    const bool ancien = !session.uneSeuleDevise() && taux->saisiLe
        && taux->saisiLe->msecsTo(m_fournisseurs.horlogeProvider().maintenant()) * 1000 > ancienneteMaxTaux;
    m_bandeau->setVisible(ancien);
    if (ancien) {
        const CouleursEtat &ambre = themeCourant().avertissement;
        m_bandeau->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: %3px; }")
                                     .arg(css(ambre.fond), css(ambre.texte))
                                     .arg(Rayon::petit));
        m_bandeau->setText(l.t(texteTauxAncien));
    }

    m_recherche->definirExemple(l.t(TexteCommun::rechercherOuScanner));
    m_delegue->definirSession(session.code().value_or(QString()), m_panier->devise());
    m_delegue->definirLibelles(l.t(texteStock), l.t(TexteCommun::rupture));
    // Has to come before appliquerFiltre(): it decides whether chips stand for categories or
    // natures, and may clear a filter whose chip is gone.
    dessinerPuces(l);
    // The grid repaints what changed: the rows (model), the delegate's texts (its signal), the theme (palette).
    appliquerFiltre();

    const qsizetype lignes = m_panier->lignes().size();
    m_boutonPanier->setVisible(lignes > 0);
    if (lignes > 0) {
        const QString nombre = lignes == 1 ? l.t(TexteCommun::unArticle)
                                           : l.t(QString::number(lignes) + QStringLiteral(" articles"),
                                               QString::number(lignes) + QStringLiteral(" items"),
                                               QStringLiteral("bidhaa ") + QString::number(lignes));
        // Stays empty if the total cannot be computed; the button still shows the count, so the
        // cart can be opened.
        QString total;
        try {
            total = montantAffiche(m_panier->total(), m_panier->devise());
        } catch (const std::exception &e) {
            qWarning("Caisse, total du panier : %s", e.what());
        }
        m_boutonPanier->setText(nombre + QStringLiteral("  ·  ") + total);
    }
}

void EcranCaisse::dessinerPuces(const L &l)
{
    // valeurs and puces grow in step and start with "Tous", so index 0 means no filter in both.
    QStringList valeurs{ QString() };
    QList<std::pair<QString, QString>> puces{ { QStringLiteral("filtre_tous"), l.t(TexteCommun::tous) } };
    // Categories win as soon as the last load applied brought one; the natures found among the
    // loaded articles are only the fallback.
    m_pucesCategories = !m_categories.empty();
    if (m_pucesCategories) {
        for (const Category &categorie : m_categories) {
            valeurs.append(categorie.id);
            puces.append({ QStringLiteral("filtre_") + categorie.id, categorie.nom });
        }
    } else {
        QStringList natures;
        for (const ArticleCaisse &article : m_articles) {
            if (!natures.contains(article.article.nature))
                natures.append(article.article.nature);
        }
        // Sorted so that the chips depend on which natures are present, not on the order of the
        // articles. Otherwise a reordered load would look like a change below and rebuild the row.
        natures.sort();
        for (const QString &nature : std::as_const(natures)) {
            valeurs.append(nature);
            puces.append({ QStringLiteral("filtre_") + nature, libelleNature(l, nature) });
        }
    }
    QStringList libelles;
    for (const auto &puce : std::as_const(puces))
        libelles.append(puce.second);
    // The row is rebuilt only when the values differ. With the same values, a new language or a
    // renamed category only changes the labels.
    if (valeurs != m_valeursPuces) {
        m_valeursPuces = valeurs;
        // Without the blocker, a choixChange sent while the chips are replaced would write the
        // filter and ask for another redraw from inside this one.
        const QSignalBlocker silence(m_puces);
        m_puces->definirPuces(puces);
    } else {
        m_puces->reetiqueter(libelles);
    }
    // The row shows from two chips besides "Tous". A selection applies only while its chip shows: when the row
    // hides (a search left one nature) or its chip goes, the grid shows all again, never a filter nothing can clear.
    const bool rangeeVisible = m_valeursPuces.size() >= 3;
    std::optional<QString> &filtre = m_pucesCategories ? m_filtreCategorie : m_filtreNature;
    if (filtre && (!rangeeVisible || !m_valeursPuces.contains(*filtre)))
        filtre.reset();
    // A filter still set is in the list, as the check above cleared any other: with the values "",
    // "a", "b" and the filter "b", chip 2 is chosen.
    const int index = filtre ? int(m_valeursPuces.indexOf(*filtre)) : 0;
    {
        const QSignalBlocker silence(m_puces);
        m_puces->choisir(index);
    }
    // A QScrollArea puts its widget inside a viewport: the first parent is that viewport, the
    // second the scroll area, which must hide for its fixed height to be given back.
    m_puces->parentWidget()->parentWidget()->setVisible(rangeeVisible);
}

// Narrows m_articles, never the rows already shown, so clearing a filter needs no new load.
void EcranCaisse::appliquerFiltre()
{
    const std::optional<QString> &filtre = m_pucesCategories ? m_filtreCategorie : m_filtreNature;
    std::vector<ArticleCaisse> visibles;
    visibles.reserve(m_articles.size());
    for (const ArticleCaisse &article : m_articles) {
        const QString valeur =
            m_pucesCategories ? article.article.categorieId.value_or(QString()) : article.article.nature;
        // An article without a category reads as an empty value; testing categorieId as well keeps
        // it out of every category filter.
        if (!filtre || (valeur == *filtre && (!m_pucesCategories || article.article.categorieId)))
            visibles.push_back(article);
    }
    m_modele->remplacer(std::move(visibles));
    disposerGrille();
}

// Finds the fewest columns that keep a card within largeurMaxCarte, then stretches the cells over
// the width. Runs after each change of rows and each resize of the viewport.
void EcranCaisse::disposerGrille()
{
    // The list wraps a row before it fills the width when the scroll bar may come: keep its room free.
    const int largeur = m_grille->viewport()->width() - m_grille->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 1;
    // Before the screen has been laid out there may be no width to share; the resize that brings
    // one calls this again.
    if (largeur <= 0)
        return;
    // A division rounded up. If the gap were 12, a width of 600 would give (600 + 180 + 12 - 1) /
    // 192 = 4 columns, cells of 150, cards of 138 and a cell height of 120 + 12 = 132.
    const int colonnes = qMax(1,
        (largeur + largeurMaxCarte + DelegueCarteArticle::ecart - 1) / (largeurMaxCarte + DelegueCarteArticle::ecart));
    const int cellule = largeur / colonnes;
    const int hauteur = qRound((cellule - DelegueCarteArticle::ecart) / rapportCarte) + DelegueCarteArticle::ecart;
    const QSize taille(cellule, hauteur);
    // Setting the grid size makes the view lay itself out again, so an unchanged size is left
    // alone.
    if (m_grille->gridSize() != taille)
        m_grille->setGridSize(taille);
}

// Takes over the presses, releases and double clicks of the grid: returning true keeps them from
// the view. The other events go on to the view after any work done here.
bool EcranCaisse::eventFilter(QObject *objet, QEvent *evenement)
{
    if (objet != m_grille->viewport())
        return PageEcran::eventFilter(objet, evenement);
    switch (evenement->type()) {
    case QEvent::Resize:
        disposerGrille();
        break;
    case QEvent::MouseButtonPress: {
        auto *souris = static_cast<QMouseEvent *>(evenement);
        // Kept as a persistent index because a load can replace the rows between the press and the
        // release.
        m_appuye = m_grille->indexAt(souris->position().toPoint());
        m_appuiLongFait = false;
        // Only the left button arms the long press; the right button opens the chooser on release.
        if (m_appuye.isValid() && souris->button() == Qt::LeftButton)
            m_appuiLong->start();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *souris = static_cast<QMouseEvent *>(evenement);
        m_appuiLong->stop();
        const QModelIndex index = m_grille->indexAt(souris->position().toPoint());
        // The release counts only on the row where the press began, so sliding to another card or
        // off the grid cancels the tap.
        const bool meme = index.isValid() && m_appuye.isValid() && index.row() == m_appuye.row();
        m_appuye = QPersistentModelIndex();
        // After a long press the chooser is already open, and the release must not add an article
        // behind it.
        if (!meme || m_appuiLongFait)
            return true;
        // A copy, since adding to the cart asks for a redraw, and that replaces the model's rows.
        const ArticleCaisse article = m_modele->ligne(index.row());
        const QRect cellule = m_grille->visualRect(index);
        // A right click anywhere on the card, or a tap on the packagings button, opens the
        // chooser; any other left tap adds one base packaging.
        if (souris->button() == Qt::RightButton
            || (!article.autresConditionnements.empty()
                && DelegueCarteArticle::zoneUnites(cellule).contains(souris->position().toPoint())))
            choisirConditionnement(article);
        else if (souris->button() == Qt::LeftButton)
            ajouter(article, article.conditionnementBase);
        return true;
    }
    // Stands in for the second press of a double click. m_appuye was cleared by the first release,
    // so the second release matches no row and a double click adds one unit, not two.
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        break;
    }
    return PageEcran::eventFilter(objet, evenement);
}

// The agency is taken by value because the coroutine outlives the call: a reference could dangle
// once the read suspends.
QCoro::Task<std::optional<std::vector<ArticleCaisse>>> EcranCaisse::charger(QString agenceId)
{
    // Each load takes the next number. If load 5 answers after load 6 was asked for, 5 no longer
    // equals m_demandes and its rows are not applied.
    const std::uint64_t numero = ++m_demandes;
    // The screen can be destroyed during the read. This pointer then turns null and must be tested
    // before any member, m_demandes included.
    QPointer<EcranCaisse> moi(this);
    ChargementCaisse resultat;
    try {
        const RequetesCaisse requetes(m_fournisseurs.baseProvider());
        auto lecture = requetes.charger(agenceId, m_recherche->texte());
        resultat = co_await std::move(lecture);
    } catch (const std::exception &e) {
        qWarning("Caisse, chargement des articles : %s", e.what());
        co_return std::nullopt;
    }
    // Only the answer to the last load asked for reaches the grid: an older one would show another agency or text.
    if (!moi || numero != m_demandes)
        co_return std::move(resultat.articles);
    // Names and stocks are added to, never cleared: an article in the cart keeps both when a later
    // search no longer returns it. A missing or unreadable stock counts as 0.
    for (const ArticleCaisse &article : resultat.articles) {
        m_noms.insert(article.article.id, article.article.nom);
        m_stocks->insert(
            article.article.id, Decimal::lire(article.stock.value_or(QStringLiteral("0"))).value_or(Decimal(0)));
    }
    // Copied, not moved, because the same list is also given back to the caller.
    m_articles = resultat.articles;
    m_categories = std::move(resultat.categories);
    rafraichir();
    Q_EMIT articlesCharges();
    co_return std::move(resultat.articles);
}

// Handles a scan as load, match, add, clear, reload. It matches in the list its own load returns
// and not in m_articles, since a newer load may have kept that list from being applied.
QCoro::Task<> EcranCaisse::valider(QString agenceId, QString texte)
{
    QPointer<EcranCaisse> moi(this);
    auto premier = charger(agenceId);
    const std::optional<std::vector<ArticleCaisse>> articles = co_await std::move(premier);
    if (!moi || !articles)
        co_return;
    // Spaces around the scanned text are dropped, so " A12 " matches the reference "A12"; the
    // comparison is otherwise exact, case included.
    const QString code = texte.trimmed();
    const ArticleCaisse *trouve = nullptr;
    int nombre = 0;
    for (const ArticleCaisse &article : *articles) {
        if (article.article.reference && *article.article.reference == code) {
            trouve = &article;
            ++nombre;
        }
    }
    // No match, or a reference shared by two articles, adds nothing and leaves the text in the
    // field as an ordinary search.
    if (nombre != 1)
        co_return;
    const ArticleCaisse article = *trouve;
    ajouter(article, article.conditionnementBase);
    // Clearing the field asks for a load itself; the one awaited here is the one the scan waits for.
    {
        const QSignalBlocker silence(m_recherche);
        m_recherche->definirTexte(QString());
    }
    // charger() reads the field when it starts, so the field has to be cleared first for this load
    // to bring back the unfiltered list.
    auto second = charger(agenceId);
    co_await std::move(second);
}

// Does nothing before the first cart exists. The redraw at the end brings the cart button's count
// and total up to date.
void EcranCaisse::ajouter(const ArticleCaisse &article, const Conditionnement &conditionnement)
{
    if (!m_panier)
        return;
    try {
        m_panier->ajouter(articleVente(article, conditionnement));
    } catch (const std::exception &e) {
        // A price in a currency the rate cannot convert: the cart stays as it was.
        qWarning("Caisse, ajout au panier : %s", e.what());
        if (Navigateur *navigateur = Navigateur::de(this))
            navigateur->montrerMessage(QString::fromUtf8(e.what()));
    }
    rafraichir();
}

// Lists the base packaging first, then the others, one row each; a tap adds that packaging and
// closes the sheet. Needs a cart, whose currency stands in for a packaging that names none.
void EcranCaisse::choisirConditionnement(const ArticleCaisse &article)
{
    Navigateur *navigateur = Navigateur::de(this);
    const L *l = L::chercher(this);
    if (!navigateur || !l || !m_panier)
        return;
    auto *liste = new QWidget;
    auto *colonneListe = new QVBoxLayout(liste);
    colonneListe->setContentsMargins(0, 0, 0, 0);
    colonneListe->setSpacing(0);
    auto *feuille = new CadreFeuille(article.article.nom, liste);
    feuille->setObjectName(QStringLiteral("choixConditionnement"));
    QPointer<EcranCaisse> moi(this);
    QPointer<CadreFeuille> cadre(feuille);
    std::vector<Conditionnement> conditionnements{ article.conditionnementBase };
    conditionnements.insert(
        conditionnements.end(), article.autresConditionnements.begin(), article.autresConditionnements.end());
    for (const Conditionnement &c : conditionnements) {
        ContenuLigne contenu;
        // A packaging without a price is shown at 0.
        contenu.titre = c.nom + QStringLiteral(" — ")
            + montantAffiche(c.prixVente.value_or(0), c.devisePrix.value_or(m_panier->devise()));
        contenu.icone = QStringLiteral("add");
        contenu.chevron = false;
        auto *ligne = new LigneListe(contenu, liste);
        ligne->setObjectName(QStringLiteral("conditionnement_") + c.id);
        colonneListe->addWidget(ligne);
        // The article and the packaging are captured by value: the tap comes long after this
        // method has returned and its references and local list are gone.
        connect(ligne, &LigneListe::touchee, this, [this, moi, cadre, article, c] {
            if (!moi)
                return;
            ajouter(article, c);
            // The sheet may already be gone by the time the article has been added, so it is
            // looked up through its guarded pointer.
            if (cadre)
                if (Navigateur *n = Navigateur::de(cadre))
                    n->fermer(cadre.data());
        });
    }
    // An article with a single packaging gets one more row, holding only the word for the price
    // and connected to no action.
    if (article.autresConditionnements.empty()) {
        ContenuLigne contenu;
        contenu.titre = l->t(TexteCommun::prix);
        contenu.chevron = false;
        auto *ligne = new LigneListe(contenu, liste);
        ligne->setObjectName(QStringLiteral("prixSansAction"));
        colonneListe->addWidget(ligne);
    }
    navigateur->ouvrirFeuille(feuille);
}

// Hands the till's own cart and stock map to the sheet, then waits for it to close. The final
// redraw picks up what the sheet changed in the cart.
QCoro::Task<> EcranCaisse::ouvrirPanier(QString agenceId)
{
    Navigateur *navigateur = Navigateur::de(this);
    if (!navigateur || !m_panier)
        co_return;
    QPointer<EcranCaisse> moi(this);
    ParametresPanier parametres;
    parametres.panier = m_panier;
    parametres.agenceId = agenceId;
    // The map itself is shared, so stocks read by a load that ends while the sheet is open reach
    // it too.
    parametres.stocks = m_stocks;
    // Runs for every recorded sale, even once the sheet has closed; the till decides what the sale ends.
    parametres.surVente = [moi](VenteLocale vente) {
        if (!moi)
            return;
        const std::optional<QString> agence = moi->agenceCourante();
        moi->apresVente(agence.value_or(vente.vente.agenceId), std::move(vente));
    };
    // The copy for parametresPanier() has to be taken before the next line moves the parameters
    // into the sheet.
    m_parametresPanier = std::make_unique<ParametresPanier>(parametres);
    auto fermeture = navigateur->ouvrirFeuille(new FeuillePanier(m_fournisseurs, std::move(parametres)));
    co_await std::move(fermeture);
    if (moi)
        moi->rafraichir();
}

// Drops the sold cart before the redraw, so that redraw creates the next one. The load that
// follows reads the articles again for the agency given.
void EcranCaisse::apresVente(QString agenceId, VenteLocale vente)
{
    if (m_fournisseurs.connecteProvider().valeurOu(false))
        m_fournisseurs.phaseProvider().synchroniser();

    QStringList ruptures;
    // An article no load has named so far appears under its id.
    for (const QString &id : std::as_const(vente.ruptures))
        ruptures.append(m_noms.value(id, id));

    // The sold cart goes, whichever sheet recorded it; a cart that is not the sold one stays.
    if (m_panier && m_panier->id() == vente.vente.id)
        m_panier.reset();
    rafraichir();
    charger(agenceId);

    // A second call for the same sale still synchronises and reloads, but does not push a second
    // page.
    if (m_ventesMontrees.contains(vente.vente.id))
        return;
    // Noted before the sale is moved into its page, while its id can still be read.
    m_ventesMontrees.insert(vente.vente.id);
    if (Navigateur *navigateur = Navigateur::de(this))
        navigateur->pousser(new EcranVenteEnregistree(m_fournisseurs, std::move(vente), std::move(ruptures)));
}
