/*
 * Loads the candidate articles of the current agency, shows them as tiles and answers the ones
 * ticked. charger() builds the tiles, disposer() puts those matching the search into the grid, and
 * basculer() ticks or unticks one. The selection is held apart from the tiles, as copies of the
 * articles, so it survives both a search and a reload. Loading is asynchronous, and a generation
 * counter lets the latest request alone fill the grid. The button closes the sheet through the
 * navigator with the selected articles.
 */
#include "ui/ecrans/production/ChoixMatieres.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "domaine/SaisieLot.h"
#include "donnees/base/Base.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/production/TextesProduction.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/CadreFeuille.h"
#include "ui/widgets/ChampTexte.h"
#include "ui/widgets/OutilsEcran.h"
#include "ui/widgets/Vignette.h"

namespace
{
constexpr int largeurCellule = 170;

// Cells of at most 170 across the sheet's width (less the frame's margins).
int colonnesPour(int largeur)
{
    // This is a division rounded up: n cells and their n - 1 gaps must cover the usable width
    // without a cell passing 170. A usable width of 170 gives 1 column and 171 gives 2, whatever
    // the gap. The floor of 1 covers a sheet that has no width yet, and keeps disposer() from
    // dividing by zero.
    const int utile = largeur - 2 * Espace::l;
    return std::max(1, (utile + Espace::s + largeurCellule + Espace::s - 1) / (largeurCellule + Espace::s));
}
}

// One candidate: thumbnail, name and stock; selected, it is tinted and carries a check.
class TuileMatiere final : public QWidget
{
public:
    // A candidate without a stock row counts as quantity 0. The stock line stays blank until
    // retranslate() is called, as its caption depends on the language.
    TuileMatiere(
        Fournisseurs &fournisseurs, const CandidatMatiere &candidat, std::function<void()> surTap, QWidget *parent)
        : QWidget(parent)
        , m_article(candidat.first)
        , m_quantite(candidat.second ? candidat.second->quantite : QStringLiteral("0"))
        , m_surTap(std::move(surTap))
        , m_coche(new QLabel(this))
        , m_stock(new QLabel(this))
    {
        setObjectName(QStringLiteral("choix_") + m_article.id);
        setCursor(Qt::PointingHandCursor);
        // 170 / 1.05 * 0.7 is 113.3, so a tile is at least 113 high.
        setMinimumHeight(int(largeurCellule / 1.05 * 0.7));
        auto *nom = new QLabel(m_article.nom, this);
        nom->setObjectName(QStringLiteral("nom"));
        nom->setFont(police(font(), Typo::Corps, QFont::DemiBold));
        nom->setWordWrap(true);
        // Room for two lines of the name; what wraps beyond them is cut off.
        nom->setMaximumHeight(nom->fontMetrics().lineSpacing() * 2 + 2);
        m_stock->setObjectName(QStringLiteral("stock"));
        m_stock->setFont(police(font(), Typo::Legende));
        m_coche->setObjectName(QStringLiteral("coche"));
        auto *haut = new QHBoxLayout;
        haut->addWidget(new Vignette(fournisseurs, m_article.photo, 40, this));
        haut->addStretch(1);
        haut->addWidget(m_coche, 0, Qt::AlignTop);
        auto *colonne = new QVBoxLayout(this);
        colonne->setContentsMargins(Espace::m, Espace::m, Espace::m, Espace::m);
        colonne->setSpacing(Espace::xs);
        colonne->addLayout(haut);
        colonne->addWidget(nom);
        colonne->addStretch(1);
        colonne->addWidget(m_stock);
        definirChoisie(false);
    }

    [[nodiscard]] const Article &article() const
    {
        return m_article;
    }
    [[nodiscard]] bool choisie() const
    {
        return m_choisie;
    }
    void definirChoisie(bool choisie)
    {
        m_choisie = choisie;
        const int taille = 22;
        m_coche->setPixmap(choisie ? Icones::pixmap(u"check_circle", taille, themeCourant().primaire) : QPixmap());
        // The size is fixed even with an empty pixmap, so the row above the name does not shift
        // when the check appears.
        m_coche->setFixedSize(taille, taille);
        update();
    }
    void retranslate(const L &l)
    {
        m_stock->setText(l.t(TexteProduction::stock) + Production::quantiteEtUnite(m_quantite, m_article.uniteBase));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        OutilsEcran::peindreTuile(this, m_choisie, themeCourant().primaire, true);
    }
    void mouseReleaseEvent(QMouseEvent *evenement) override
    {
        // The tap counts on release and inside the tile, so sliding off before letting go cancels
        // it.
        if (evenement->button() == Qt::LeftButton && rect().contains(evenement->position().toPoint()) && m_surTap)
            m_surTap();
    }

private:
    const Article m_article;
    const QString m_quantite;
    const std::function<void()> m_surTap;
    QLabel *const m_coche;
    QLabel *const m_stock;
    bool m_choisie = false;
};

ChoixMatieres::ChoixMatieres(Fournisseurs &fournisseurs, QSet<QString> exclus, QWidget *parent)
    : Traduisible(parent)
    , m_fournisseurs(fournisseurs)
    , m_exclus(std::move(exclus))
    , m_contenu(new QWidget)
    , m_cadre(new CadreFeuille(QString(), m_contenu, this))
    , m_recherche(new ChampTexte(QStringLiteral("rechercheMatiere"), QStringLiteral("search"), m_contenu))
    , m_grille(new QWidget(m_contenu))
    , m_grilleDisposition(new QGridLayout(m_grille))
    , m_valider(new Bouton(Bouton::Style::Plein, QString()))
{
    setObjectName(QStringLiteral("choixMatieres"));
    m_grille->setObjectName(QStringLiteral("grilleMatieres"));
    m_grilleDisposition->setContentsMargins(0, 0, 0, 0);
    m_grilleDisposition->setSpacing(Espace::s);
    m_valider->setObjectName(QStringLiteral("validerChoix"));
    m_cadre->titre()->hide();

    auto *colonne = new QVBoxLayout(m_contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(Espace::m);
    colonne->addWidget(m_recherche);
    colonne->addWidget(m_grille);
    colonne->addStretch(1);
    m_cadre->definirPied(m_valider);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(m_cadre);
    setMinimumHeight(420);

    connect(m_recherche, &ChampTexte::texteChange, this, &ChoixMatieres::chercher);
    connect(m_valider, &Bouton::clicked, this, &ChoixMatieres::valider);
    // The returned task can be dropped, because a QCoro task starts at once and runs on without
    // its handle.
    connect(&fournisseurs.agenceCouranteProvider(), &SignalChangement::change, this, [this] { charger(); });
    rafraichir();
    charger();
}

ChoixMatieres::~ChoixMatieres() = default;

QStringList ChoixMatieres::selection() const
{
    QStringList ids;
    for (const Article &article : m_selection)
        ids.append(article.id);
    return ids;
}

QStringList ChoixMatieres::affiches() const
{
    QStringList ids;
    for (const TuileMatiere *tuile : m_tuiles) {
        // isHidden() reflects what disposer() asked for, even while the sheet itself is not on
        // screen; isVisible() would then be false for every tile.
        if (!tuile->isHidden())
            ids.append(tuile->article().id);
    }
    return ids;
}

bool ChoixMatieres::charge() const
{
    return m_charge;
}

void ChoixMatieres::changeEvent(QEvent *evenement)
{
    Traduisible::changeEvent(evenement);
    if (evenement->type() == QEvent::ParentChange)
        rafraichir();
}

void ChoixMatieres::resizeEvent(QResizeEvent *evenement)
{
    QWidget::resizeEvent(evenement);
    // Most resizes leave the column count alone, and the layout stretches the cells by itself; the
    // grid is rebuilt just when the count changes.
    if (colonnesPour(width()) != m_colonnes)
        disposer();
}

void ChoixMatieres::retranslate(const L &l)
{
    m_recherche->definirExemple(l.t(TexteCommun::rechercherOuScanner));
    // The count covers the whole selection, including tiles the search hides, so it can exceed the
    // ticks in view.
    m_valider->setText(l.t(TexteCommun::ajouter) + QStringLiteral(" (") + QString::number(m_selection.size()) + u')');
    m_valider->setEnabled(!m_selection.empty());
    for (TuileMatiere *tuile : m_tuiles)
        tuile->retranslate(l);
}

QCoro::Task<> ChoixMatieres::charger()
{
    // Each call takes a new number. If the agency changes while request 1 is pending, request 2
    // starts; should 1 answer last, it finds 1 != 2 and is dropped.
    const quint64 generation = ++m_generation;
    // The sheet may be closed and destroyed while the read is awaited, so a guarded pointer tells
    // whether "this" still exists.
    QPointer<ChoixMatieres> moi(this);
    std::vector<CandidatMatiere> candidats;
    try {
        auto lecture = RequetesProduction(m_fournisseurs.baseProvider())
                           .candidatsMatieres(m_fournisseurs.agenceCouranteProvider().valeurOu(std::nullopt));
        candidats = co_await std::move(lecture);
    } catch (const std::exception &e) {
        // A failed read leaves the tiles, the selection and m_charge as they were. Nothing here
        // touches a member, since the sheet may be gone.
        qWarning("Matières à choisir : %s", e.what());
        co_return;
    }
    // The pointer is tested first: reading m_generation on a destroyed sheet would be invalid.
    if (!moi || generation != m_generation)
        co_return;
    // The old tiles are destroyed later, from the event loop; until disposer() runs below, the
    // grid still holds layout items for them.
    for (TuileMatiere *tuile : m_tuiles)
        tuile->deleteLater();
    m_tuiles.clear();
    m_candidats.clear();
    for (CandidatMatiere &candidat : candidats) {
        if (m_exclus.contains(candidat.first.id))
            continue;
        // The id is copied for the tap callback because the candidate is moved into m_candidats at
        // the end of the pass.
        const QString id = candidat.first.id;
        auto *tuile = new TuileMatiere(
            m_fournisseurs, candidat, [this, id] { basculer(id); }, m_grille);
        const auto deja =
            std::find_if(m_selection.begin(), m_selection.end(), [&id](const Article &a) { return a.id == id; });
        // New tiles start unticked, so the ticks are restored from the selection that outlived the
        // old ones.
        tuile->definirChoisie(deja != m_selection.end());
        m_tuiles.push_back(tuile);
        m_candidats.push_back(std::move(candidat));
    }
    m_charge = true;
    // The new tiles have no stock text yet, and the refresh is what gives it to them.
    rafraichir();
    disposer();
}

void ChoixMatieres::chercher(const QString &texte)
{
    m_texteRecherche = texte.trimmed().toLower();
    disposer();
}

void ChoixMatieres::disposer()
{
    m_colonnes = colonnesPour(width());
    // takeAt() hands over the layout item, which must be deleted here; the tile it wraps belongs
    // to m_grille and is not affected.
    while (m_grilleDisposition->count() > 0)
        delete m_grilleDisposition->takeAt(0);
    int index = 0;
    for (TuileMatiere *tuile : m_tuiles) {
        // The search text was trimmed and lowercased by chercher(), so lowercasing the name makes
        // the match ignore case. An empty search keeps every tile.
        const bool garde = m_texteRecherche.isEmpty() || tuile->article().nom.toLower().contains(m_texteRecherche);
        // This also shows tiles just created: a child added to a parent already on screen stays
        // hidden until shown explicitly.
        tuile->setHidden(!garde);
        if (!garde)
            continue;
        // Hidden tiles take no index, so the kept ones close up. With 3 columns, index 5 goes to
        // row 1, column 2.
        m_grilleDisposition->addWidget(tuile, index / m_colonnes, index % m_colonnes);
        ++index;
    }
    for (int c = 0; c < m_colonnes; ++c)
        m_grilleDisposition->setColumnStretch(c, 1);
}

void ChoixMatieres::basculer(const QString &articleId)
{
    const auto tuile = std::find_if(
        m_tuiles.begin(), m_tuiles.end(), [&articleId](const TuileMatiere *t) { return t->article().id == articleId; });
    // An id without a tile is ignored, which covers excluded articles and calls made before
    // loading ends. A tile hidden by the search can still be toggled.
    if (tuile == m_tuiles.end())
        return;
    const auto deja = std::find_if(
        m_selection.begin(), m_selection.end(), [&articleId](const Article &a) { return a.id == articleId; });
    // This is the new state: true when the article was not selected yet. It is read before the
    // vector changes, as either change may invalidate the iterator.
    const bool choisie = deja == m_selection.end();
    if (choisie)
        m_selection.push_back((*tuile)->article());
    else
        m_selection.erase(deja);
    (*tuile)->definirChoisie(choisie);
    rafraichir();
}

void ChoixMatieres::valider()
{
    // An empty selection never closes the sheet, even if this is reached other than through the
    // disabled button.
    if (m_selection.empty())
        return;
    if (auto *navigateur = Navigateur::de(this))
        navigateur->fermer(this, m_selection);
}
