/*
 * Shows one agency's products as a searchable list of cards, with filters by category and stock
 * status and a floating button to add a product. Data flows one way: charger reads articles and
 * categories for the current agency and search text, remplirCategories rebuilds the category box,
 * and filtrer derives the shown subset and hands it to the model, which asks donnee for each role.
 * A new search text reads the articles again, while the category and status filters work on those
 * already in memory. Loads may overlap and are numbered so that an older one cannot replace a
 * newer one on screen. Opening a card or the form suspends a coroutine until that page closes,
 * then reloads the list if needed.
 */
#include "ui/ecrans/produits/EcranProduits.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

#include "domaine/Format.h"
#include "donnees/base/Base.h"
#include "donnees/requetes/RequetesProduits.h"
#include "donnees/session/DevisePrix.h"
#include "donnees/session/Session.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/ModeleListeVivante.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/produits/EcranFicheProduit.h"
#include "ui/ecrans/produits/EcranFormulaireProduit.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/BoutonIcone.h"
#include "ui/widgets/ChampTexte.h"
#include "ui/widgets/DelegueProduit.h"
#include "ui/widgets/LibelleStatut.h"
#include "ui/widgets/PhotosCartes.h"
#include "ui/widgets/Puce.h"

namespace
{

// The order ties to m_puces: the constructor appends one chip per entry, and filtrer and
// retranslate match chip i with statuts[i].
constexpr StatutStock statuts[] = { StatutStock::suffisant, StatutStock::faible, StatutStock::rupture };

// "filtreStatut_" and the status's name.
QString cleStatut(StatutStock statut)
{
    // section(u'.', 1) keeps everything after the first dot, so a key "a.b" gives
    // "filtreStatut_b".
    return QStringLiteral("filtreStatut_") + texteStatut(statut).section(u'.', 1);
}

// Takes its strings by value: a coroutine's parameters are kept in its frame, so they stay valid
// across the suspension, which references to a caller's locals might not.
QCoro::Task<std::vector<ArticleCaisse>> articlesDuMagasin(Base *base, QString agenceId, QString recherche)
{
    QCoro::Task<std::vector<ArticleCaisse>> lecture = base->articlesCaisse(std::move(agenceId), std::move(recherche));
    co_return co_await std::move(lecture);
}

}

// The model's callback goes through this to donnee, which needs m_photos, so nothing may ask the
// model for data until every member is built; it is attached to the list only in the body. The
// photo loader gets a function rather than a value for the session code, so the code can be read
// when it is needed; it is empty without one.
EcranProduits::EcranProduits(Fournisseurs &fournisseurs, QWidget *parent)
    : PageEcran(parent, Barre::Sans, Corps::Fixe)
    , m_fournisseurs(fournisseurs)
    , m_attente(new QLabel(this))
    , m_contenu(new QWidget(this))
    , m_titre(new QLabel(m_contenu))
    , m_recherche(new ChampTexte(QStringLiteral("rechercheProduits"), QStringLiteral("search"), m_contenu))
    , m_ligneCategorie(new QWidget(m_contenu))
    , m_libelleCategorie(new QLabel(m_ligneCategorie))
    , m_categorie(new QComboBox(m_ligneCategorie))
    , m_liste(new QListView(m_contenu))
    , m_delegue(new DelegueProduit(m_liste))
    , m_modele(new ModeleListeVivante<ArticleCaisse, QString>([](const ArticleCaisse &a) { return a.article.id; },
          [this](const ArticleCaisse &a, int role) { return donnee(a, role); },
          m_liste))
    , m_ajouter(new Bouton(Bouton::Style::Plein, QString(), this))
    , m_photos(new PhotosCartes(
          fournisseurs.chargeurImages(),
          [&fournisseurs] { return fournisseurs.sessionProvider().code().value_or(QString()); },
          DelegueProduit::cote * 2,
          this))
{
    setObjectName(QStringLiteral("EcranProduits"));
    m_attente->setObjectName(QStringLiteral("synchronisation"));
    m_titre->setObjectName(QStringLiteral("titreProduits"));
    m_categorie->setObjectName(QStringLiteral("filtreCategorie"));
    m_liste->setObjectName(QStringLiteral("listeProduits"));
    m_ajouter->setObjectName(QStringLiteral("ajouterProduit"));
    m_ajouter->definirIcone(QStringLiteral("add"));

    m_attente->setAlignment(Qt::AlignCenter);
    m_attente->setFont(police(m_attente->font(), Typo::Titre, QFont::DemiBold));
    m_titre->setFont(police(m_titre->font(), Typo::GrandTitre, QFont::ExtraBold));
    m_categorie->setMinimumHeight(Hauteur::puce + Espace::s);

    m_libelleCategorie->setFont(police(m_libelleCategorie->font(), Typo::Libelle, QFont::DemiBold));
    m_libelleCategorie->setBuddy(m_categorie);
    auto *ligneCategorie = new QHBoxLayout(m_ligneCategorie);
    ligneCategorie->setContentsMargins(0, 0, 0, 0);
    ligneCategorie->setSpacing(Espace::m);
    ligneCategorie->addWidget(m_libelleCategorie);
    ligneCategorie->addWidget(m_categorie, 1);

    auto *puces = new QHBoxLayout;
    puces->setContentsMargins(0, 0, 0, 0);
    puces->setSpacing(Espace::s);
    for (StatutStock statut : statuts) {
        auto *puce = new Puce(QString(), m_contenu);
        puce->setObjectName(cleStatut(statut));
        // The status is captured by value because the loop variable is gone by the time the chip
        // is clicked.
        connect(puce, &Puce::clicked, this, [this, statut] { choisirStatut(statut); });
        puces->addWidget(puce);
        m_puces.append(puce);
    }
    puces->addStretch(1);

    m_liste->setItemDelegate(m_delegue);
    // A photo that arrives changes no row, so repainting is enough: the paint asks donnee again,
    // which then gets the photo from m_photos. qOverload picks the update() without arguments.
    connect(m_photos, &PhotosCartes::arrivee, m_liste->viewport(), qOverload<>(&QWidget::update));
    m_liste->setModel(m_modele);
    m_liste->setFrameShape(QFrame::NoFrame);
    m_liste->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_liste->setSelectionMode(QAbstractItemView::NoSelection);
    m_liste->setMouseTracking(true);
    m_liste->setUniformItemSizes(false);
    // A new width can change how many lines a name takes.
    m_liste->setResizeMode(QListView::Adjust);
    m_liste->setCursor(Qt::PointingHandCursor);
    m_liste->viewport()->setAutoFillBackground(false);
    m_liste->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));

    auto *colonne = new QVBoxLayout(m_contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(Espace::m);
    colonne->addWidget(m_titre);
    colonne->addWidget(m_recherche);
    colonne->addWidget(m_ligneCategorie);
    colonne->addLayout(puces);
    colonne->addWidget(m_liste, 1);

    // The list ends above the floating button: room only under its last card was out of sight until the list was
    // scrolled, and a list that almost fit had its last price under the button.
    reserverBas(margeBoutonFlottant);
    // Both widgets ask for the full height, but suivreAgence shows only one of them at a time.
    ajouter(m_attente, 1);
    ajouter(m_contenu, 1);
    // The list takes the height; the page's closing stretch none.
    PageEcran::colonne()->setStretch(PageEcran::colonne()->count() - 1, 0);
    // The button is in no layout: placerBouton sets its geometry, and it must be above its
    // siblings to be seen and clicked over them.
    m_ajouter->raise();

    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle, so each change of text starts its own load, even while others are running.
    connect(m_recherche, &ChampTexte::texteChange, this, [this] {
        if (m_agence)
            charger(*m_agence);
    });
    // The activated signal comes only from a choice by the user, so rebuilding the box in
    // remplirCategories does not come back here. The "all" entry carries a null id, which clears
    // the filter.
    connect(m_categorie, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_categorie->itemData(index);
        m_filtreCategorie = id.isNull() ? std::nullopt : std::optional<QString>(id.toString());
        filtrer();
    });
    // The row is looked up in m_montres, so that vector must stay in the same order as the model's
    // rows; the bounds test covers a click on a row it no longer has.
    connect(m_liste, &QListView::clicked, this, [this](const QModelIndex &index) {
        if (m_agence && index.isValid() && index.row() < int(m_montres.size()))
            ouvrir(m_montres.at(std::size_t(index.row())), *m_agence);
    });
    connect(m_ajouter, &Bouton::clicked, this, [this] {
        if (m_agence)
            ajouterProduit(*m_agence);
    });
    connect(&fournisseurs.agenceCouranteProvider(), &SignalChangement::change, this, &EcranProduits::suivreAgence);
    connect(&fournisseurs.droitsProvider(), &SignalChangement::change, this, &EcranProduits::actualiserDroits);
    // A change of company (and so of currency or photo host) shows in the cards.
    connect(&fournisseurs.rafraichirProvider(), &SignalChangement::change, this, [this] {
        m_photos->vider();
        m_liste->viewport()->update();
    });

    // Hidden before actualiserDroits, which reads the visibility of m_contenu: the add button
    // therefore starts hidden too.
    m_ligneCategorie->hide();
    m_contenu->hide();
    actualiserDroits();
    // After the current event: a caller may still replace the source.
    QTimer::singleShot(0, this, &EcranProduits::suivreAgence);
}

EcranProduits::~EcranProduits() = default;

// Takes effect at the next load and starts none itself. An empty function brings back the read
// from the local base.
void EcranProduits::definirSource(SourceArticles source)
{
    m_source = std::move(source);
}

const std::vector<ArticleCaisse> &EcranProduits::articles() const
{
    return m_articles;
}

const std::vector<Category> &EcranProduits::categories() const
{
    return m_categories;
}

const std::vector<ArticleCaisse> &EcranProduits::articlesMontres() const
{
    return m_montres;
}

QListView *EcranProduits::liste() const
{
    return m_liste;
}

int EcranProduits::chargementsEnCours() const
{
    return m_enCours;
}

// Switches between the waiting text and the content, and loads when the agency is a new one.
// Losing the agency hides the content but keeps m_agence and the articles, so the same agency
// coming back is shown again without a load.
void EcranProduits::suivreAgence()
{
    const std::optional<QString> agence = m_fournisseurs.agenceCouranteProvider().valeurOu(std::nullopt);
    m_attente->setVisible(!agence);
    m_contenu->setVisible(agence.has_value());
    // After the visibility of m_contenu is set, because the button's own depends on it.
    actualiserDroits();
    if (!agence || agence == m_agence)
        return;
    m_agence = agence;
    charger(*agence);
}

void EcranProduits::actualiserDroits()
{
    const bool droit = m_fournisseurs.droitsProvider().valeurOu({}).contains(QStringLiteral("gerer_produits"));
    // isVisibleTo(this) tells whether the content would show once the screen does; isVisible()
    // would be false as long as the screen itself is not shown.
    m_ajouter->setVisible(droit && m_contenu->isVisibleTo(this));
    placerBouton();
}

QCoro::Task<> EcranProduits::charger(QString agenceId)
{
    // The screen may be destroyed while a read is suspended; this pointer then becomes null, and
    // no member may be touched.
    QPointer<EcranProduits> moi(this);
    const quint64 numero = ++m_demandes;
    ++m_enCours;
    std::vector<ArticleCaisse> articles;
    std::vector<Category> categories;
    bool lu = false;
    try {
        // Inside the try so that a failure to get the base is logged like a failed read.
        Base &base = m_fournisseurs.baseProvider();
        const QString recherche = m_recherche->texte();
        QCoro::Task<std::vector<ArticleCaisse>> lecture =
            m_source ? m_source(agenceId, recherche) : articlesDuMagasin(&base, agenceId, recherche);
        articles = co_await std::move(lecture);
        QCoro::Task<std::vector<Category>> lectureCategories = RequetesProduits(base).categories();
        categories = co_await std::move(lectureCategories);
        // Reached only when both reads succeeded, so articles and categories are replaced together
        // or not at all.
        lu = true;
    } catch (const std::exception &e) {
        // Nothing may leave a task started from a keystroke; the list stays as it was.
        qWarning("Lecture des produits : %s", e.what());
    }
    if (!moi)
        co_return;
    --m_enCours;
    // Loads are not serialised: one that ends after a newer one was shown would bring back an older search.
    if (!lu || numero < m_montre)
        co_return;
    // With loads 4 and 5 running, if 5 ends first m_montre becomes 5 and 4 is dropped; if 4 ends
    // first it is shown, then replaced by 5. A failed load leaves m_montre alone, so an older one
    // that succeeds can still be shown.
    m_montre = numero;
    m_articles = std::move(articles);
    m_categories = std::move(categories);
    // Before filtrer, since it may drop a category filter that no longer exists.
    remplirCategories();
    filtrer();
}

void EcranProduits::remplirCategories()
{
    const L *l = L::chercher(this);
    // A chosen category missing from the new list would keep filtering with no entry in the box to
    // show it.
    if (m_filtreCategorie) {
        const bool existe = std::any_of(
            m_categories.begin(), m_categories.end(), [this](const Category &c) { return c.id == *m_filtreCategorie; });
        if (!existe)
            m_filtreCategorie.reset();
    }
    m_categorie->clear();
    // The first item added to an empty box becomes the current one, so "all" stays selected unless
    // the loop finds the filtered category. Without a translator its text is empty until
    // retranslate sets item 0.
    m_categorie->addItem(l ? l->t(u"Toutes les catégories", u"All categories", u"Aina zote") : QString(), QVariant());
    for (const Category &categorie : m_categories) {
        m_categorie->addItem(categorie.nom, categorie.id);
        if (m_filtreCategorie && categorie.id == *m_filtreCategorie)
            m_categorie->setCurrentIndex(m_categorie->count() - 1);
    }
    m_ligneCategorie->setVisible(!m_categories.empty());
}

void EcranProduits::choisirStatut(StatutStock statut)
{
    // A second tap on the chosen chip clears the filter.
    if (m_filtreStatut == statut)
        m_filtreStatut.reset();
    else
        m_filtreStatut = statut;
    filtrer();
}

void EcranProduits::filtrer()
{
    // Comparing an empty optional with a status gives false, so without a filter every chip is
    // unchecked.
    for (qsizetype i = 0; i < m_puces.size(); ++i)
        m_puces.at(i)->setChecked(m_filtreStatut == statuts[i]);
    std::vector<ArticleCaisse> montres;
    for (const ArticleCaisse &a : m_articles) {
        if (m_filtreCategorie && a.article.categorieId != m_filtreCategorie)
            continue;
        // An article for which statutStock gives no status never equals a chosen one, so any
        // status filter leaves it out.
        if (m_filtreStatut && statutStock(a.article, a.stock) != m_filtreStatut)
            continue;
        montres.push_back(a);
    }
    // Copied before the move: the model takes one vector, and m_montres keeps the same rows for
    // clicks and articlesMontres.
    m_montres = montres;
    m_modele->remplacer(std::move(montres));
    // The last card changes: its room for the button goes with it.
    m_liste->doItemsLayout();
}

// A missing price counts as 0. The model calls this while the list is painted, so a formatting
// error is caught here and the raw number shown instead, for example 1500 and "USD" as "1500 USD".
QString EcranProduits::prix(const ArticleCaisse &article) const
{
    const QString devise = devisePrix(&article, m_fournisseurs.sessionProvider());
    const qint64 montant = article.conditionnementBase.prixVente.value_or(0);
    try {
        return Format::montant(montant, devise);
    } catch (const std::exception &e) {
        qWarning("Prix de %s : %s", qUtf8Printable(article.article.id), e.what());
        return QString::number(montant) + u' ' + devise;
    }
}

QVariant EcranProduits::donnee(const ArticleCaisse &a, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return a.article.nom;
    case DelegueProduit::RoleId:
        return a.article.id;
    case DelegueProduit::RoleReference:
        return a.article.reference.value_or(QString());
    case DelegueProduit::RoleBadge:
    case DelegueProduit::RoleCouleurBadge: {
        const L *l = L::chercher(this);
        const std::optional<StatutStock> statut = statutStock(a.article, a.stock);
        // The two roles need different empty values: an empty text for the badge, an invalid
        // variant for its colour.
        if (!statut || !l)
            return role == DelegueProduit::RoleBadge ? QVariant(QString()) : QVariant();
        const LibelleStatut libelle = libelleStatut(*l, *statut);
        return role == DelegueProduit::RoleBadge ? QVariant(libelle.libelle) : QVariant(libelle.couleur);
    }
    case DelegueProduit::RolePrix:
        return prix(a);
    case DelegueProduit::RoleEtatPhoto:
    case DelegueProduit::RolePhoto:
        return m_photos->donnee(a.article.photo, role == DelegueProduit::RolePhoto);
    default:
        return {};
    }
}

// Takes the article by value, since a load may replace m_montres while the sheet is open.
// m_pageOuverte, shared with ajouterProduit, ignores further clicks until the page closes, so two
// pages are never stacked from here.
QCoro::Task<> EcranProduits::ouvrir(ArticleCaisse article, QString agenceId)
{
    Navigateur *navigateur = Navigateur::de(this);
    if (!navigateur || m_pageOuverte)
        co_return;
    QPointer<EcranProduits> moi(this);
    m_pageOuverte = true;
    QCoro::Task<> fiche = navigateur->pousser(new EcranFicheProduit(m_fournisseurs, std::move(article), m_categories));
    co_await std::move(fiche);
    if (!moi)
        co_return;
    m_pageOuverte = false;
    // Whatever the sheet did: its edit may have changed the article.
    QCoro::Task<> lecture = charger(std::move(agenceId));
    co_await std::move(lecture);
}

QCoro::Task<> EcranProduits::ajouterProduit(QString agenceId)
{
    Navigateur *navigateur = Navigateur::de(this);
    if (!navigateur || m_pageOuverte)
        co_return;
    QPointer<EcranProduits> moi(this);
    m_pageOuverte = true;
    auto formulaire = navigateur->pousser(new EcranFormulaireProduit(m_fournisseurs, m_categories, std::nullopt));
    const std::optional<bool> enregistre = co_await std::move(formulaire);
    if (!moi)
        co_return;
    m_pageOuverte = false;
    // The form closes with true only after a save; a cancel, or a page closed without a result,
    // leaves the list as it is.
    if (enregistre.value_or(false)) {
        QCoro::Task<> lecture = charger(std::move(agenceId));
        co_await std::move(lecture);
    }
}

void EcranProduits::retranslate(const L &l)
{
    m_attente->setText(l.t(TexteCommun::synchronisation));
    m_titre->setText(l.t(TexteCommun::produits));
    m_recherche->definirExemple(l.t(TexteCommun::rechercherOuScanner));
    m_libelleCategorie->setText(l.t(TexteCommun::categorie));
    m_categorie->setAccessibleName(m_libelleCategorie->text());
    // Only the first entry is translated; the others are category names taken from the data.
    m_categorie->setItemText(0, l.t(u"Toutes les catégories", u"All categories", u"Aina zote"));
    for (qsizetype i = 0; i < m_puces.size(); ++i)
        m_puces.at(i)->setText(libelleStatut(l, statuts[i]).libelle);
    libellerBoutonIcone(m_ajouter, l.t(texteAjouterProduit));
    m_ajouter->setAccessibleName(m_ajouter->toolTip());
    // The badge texts are looked up in donnee at paint time, so a repaint is enough to change
    // their language.
    m_liste->viewport()->update();
    placerBouton();
}

void EcranProduits::resizeEvent(QResizeEvent *evenement)
{
    PageEcran::resizeEvent(evenement);
    placerBouton();
}

// Anchors the button to the bottom right corner, one Espace::l from each edge. The position
// depends on the current size, so it is computed again at each resize; for a width of 400, a side
// of 60 and a margin of 16, x would be 324.
void EcranProduits::placerBouton()
{
    const QSize taille(Hauteur::bouton + Espace::xs, Hauteur::bouton + Espace::xs);
    m_ajouter->setGeometry(
        width() - taille.width() - Espace::l, height() - taille.height() - Espace::l, taille.width(), taille.height());
}
