/*
 * Runs the sheet that turns an article search into one purchase line. Each change of the search
 * text starts a coroutine that queries the articles, and the newest answer replaces the results
 * and rebuilds the strip of tiles. Tapping a tile, or typing a reference that matches exactly one
 * result, copies the article into the sheet and opens the panel for packaging, quantity, price and
 * currency. The input handlers end in one redraw that recomputes the texts and the subtotal from
 * the current state, so no derived value is stored. Validation reads the same state again and
 * hands the finished line to the navigator, which closes the sheet with it.
 */
#include "ui/ecrans/achats/FeuilleLigneAchat.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

#include "domaine/Format.h"
#include "domaine/MontantLigne.h"
#include "domaine/SaisieLot.h"
#include "donnees/requetes/RequetesSaisieAchat.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/MontantAffiche.h"
#include "ui/Navigateur.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/BoutonIcone.h"
#include "ui/widgets/CadreFeuille.h"
#include "ui/widgets/Carte.h"
#include "ui/widgets/ChampTexte.h"
#include "ui/widgets/OutilsEcran.h"
#include "ui/widgets/Puce.h"
#include "ui/widgets/ReglesWidgets.h"
#include "ui/widgets/Vignette.h"

namespace
{

// The cut happens before the exact reference is looked for, so a match beyond the first 30 rows is
// not chosen automatically.
constexpr qsizetype resultatsAuPlus = 30;
// Articles of this nature show no stock, either on their tile or in the chosen panel.
constexpr QStringView service = u"service";

// "Stock : 12,5" (with the unit when given); empty for a service.
QString ligneStock(const L &l, const ArticleCaisse &a, const QString &unite = {})
{
    // Callers take the empty text as the sign to hide the label altogether.
    if (a.article.nature == service)
        return {};
    // An article without a stock value shows as 0 rather than as a blank.
    QString texte = l.t(TexteCommun::stock) + Format::quantite(a.stock.value_or(QStringLiteral("0")));
    if (!unite.isEmpty())
        texte += u' ' + unite;
    return texte;
}

} // namespace

// One search result: the thumbnail, the name on two lines and the stock; outlined in the primary colour when chosen.
class FeuilleLigneAchat::Tuile final : public QWidget
{
public:
    // The stock text stays empty here because it needs the translations; dessiner supplies it
    // through definir, together with the chosen state.
    Tuile(Fournisseurs &fournisseurs, const ArticleCaisse &article, std::function<void()> surTap, QWidget *parent)
        : QWidget(parent)
        , m_surTap(std::move(surTap))
        , m_nom(new QLabel(article.article.nom, this))
        , m_stock(new QLabel(this))
    {
        setObjectName(QStringLiteral("resultatAchat_") + article.article.id);
        setCursor(Qt::PointingHandCursor);
        // The height of 150 is also used for the scroll area in the sheet's constructor, so the
        // two must change together.
        setFixedSize(112, 150);
        m_nom->setFont(police(font(), Typo::Corps, QFont::Bold));
        m_nom->setWordWrap(true);
        m_nom->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // Caps the wrapped name at two lines plus 2 pixels; a longer name is cut instead of
        // pushing the stock out of the tile.
        m_nom->setMaximumHeight(m_nom->fontMetrics().lineSpacing() * 2 + 2);
        m_stock->setFont(police(font(), Typo::Legende));
        m_stock->setAlignment(Qt::AlignCenter);
        m_stock->setForegroundRole(QPalette::PlaceholderText);
        auto *colonne = new QVBoxLayout(this);
        colonne->setContentsMargins(Espace::s, Espace::s, Espace::s, Espace::s);
        colonne->setSpacing(Espace::xs);
        colonne->addWidget(new Vignette(fournisseurs, article.article.photo, 64, this), 0, Qt::AlignHCenter);
        colonne->addWidget(m_nom);
        colonne->addStretch(1);
        colonne->addWidget(m_stock);
    }

    void definir(const QString &stock, bool choisie)
    {
        m_stock->setText(stock);
        m_stock->setVisible(!stock.isEmpty());
        // The outline is painted by hand, so a change of choice must ask for a repaint; an
        // unchanged choice skips it, since every redraw of the sheet passes through here.
        if (m_choisie != choisie) {
            m_choisie = choisie;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        OutilsEcran::peindreTuile(this, m_choisie, themeCourant().primaire, false);
    }
    void mouseReleaseEvent(QMouseEvent *evenement) override
    {
        // The tap counts on release and inside the tile only, so dragging off the tile before
        // letting go cancels it.
        if (evenement->button() == Qt::LeftButton && rect().contains(evenement->position().toPoint()) && m_surTap)
            m_surTap();
    }

private:
    const std::function<void()> m_surTap;
    QLabel *const m_nom;
    QLabel *const m_stock;
    bool m_choisie = false;
};

// The initialisers run in the header's declaration order: m_contenu, m_bande and m_choisi must
// stay declared before the widgets built on them, and m_devises before m_devise, which takes its
// first entry. With no currencies at all, value(0) gives an empty string instead of failing.
FeuilleLigneAchat::FeuilleLigneAchat(Fournisseurs &fournisseurs, QString agenceId, QStringList devises, QWidget *parent)
    : Traduisible(parent)
    , m_fournisseurs(fournisseurs)
    , m_agenceId(std::move(agenceId))
    , m_devises(std::move(devises))
    , m_contenu(new QWidget)
    , m_cadre(new CadreFeuille(QString(), m_contenu, this))
    , m_recherche(new ChampTexte(QStringLiteral("rechercheArticle"), QStringLiteral("search"), m_contenu))
    , m_bande(new QWidget)
    , m_bandeDisposition(new QHBoxLayout(m_bande))
    , m_choisi(new Carte(m_contenu))
    , m_vignette(new QVBoxLayout)
    , m_nom(new QLabel(m_choisi))
    , m_stock(new QLabel(m_choisi))
    , m_titreConditionnements(new QLabel(m_choisi))
    , m_conditionnements(new RangeePuces(m_choisi))
    , m_quantite(new ChampTexte(QStringLiteral("quantiteAchat"), QString(), m_choisi))
    , m_prix(new ChampTexte(QStringLiteral("prixAchat"), QString(), m_choisi))
    , m_devisesPuces(new RangeePuces(m_choisi))
    , m_libelleSousTotal(new QLabel(m_choisi))
    , m_sousTotal(new QLabel(m_choisi))
    , m_valider(new Bouton(Bouton::Style::Plein))
    , m_moins(boutonIcone(QStringLiteral("moinsAchat"),
          QStringLiteral("remove_circle_outline"),
          themeCourant().texteSecondaire,
          QString(),
          m_choisi))
    , m_plus(boutonIcone(QStringLiteral("plusAchat"),
          QStringLiteral("add_circle_outline"),
          themeCourant().texteSecondaire,
          QString(),
          m_choisi))
    , m_devise(m_devises.value(0))
{
    setObjectName(QStringLiteral("feuilleLigneAchat"));
    m_bandeDisposition->setContentsMargins(0, 0, 0, 0);
    m_bandeDisposition->setSpacing(Espace::s);
    // The trailing stretch keeps the tiles packed at the start of the strip; montrerResultats
    // inserts them in front of it.
    m_bandeDisposition->addStretch(1);
    auto *defilement = new QScrollArea(m_contenu);
    defilement->setObjectName(QStringLiteral("resultatsAchat"));
    defilement->setWidget(m_bande);
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for the tiles and, under them, the scroll bar that shows when they are wider than the sheet.
    defilement->setFixedHeight(150 + Espace::s + defilement->horizontalScrollBar()->sizeHint().height());

    m_choisi->setObjectName(QStringLiteral("produitChoisiAchat"));
    // The panel stays hidden until choisir has an article to fill it with.
    m_choisi->hide();
    m_nom->setObjectName(QStringLiteral("nomChoisiAchat"));
    m_nom->setFont(police(font(), Typo::Titre, QFont::Black));
    m_nom->setWordWrap(true);
    m_stock->setObjectName(QStringLiteral("stockChoisiAchat"));
    m_stock->setForegroundRole(QPalette::PlaceholderText);
    m_titreConditionnements->setObjectName(QStringLiteral("titreConditionnementsAchat"));
    m_titreConditionnements->setFont(police(font(), Typo::Corps, QFont::Bold));
    m_conditionnements->setObjectName(QStringLiteral("conditionnementsAchat"));
    m_devisesPuces->setObjectName(QStringLiteral("devisesAchat"));
    m_quantite->editeur()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_quantite->editeur()->setAlignment(Qt::AlignCenter);
    m_quantite->editeur()->setFont(police(font(), Typo::Titre, QFont::Bold));
    // Set before the signals are connected, so this starting value does not trigger a redraw of a
    // half-built sheet.
    m_quantite->definirTexte(QStringLiteral("1"));
    m_prix->editeur()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_prix->definirSuivant(false);
    m_libelleSousTotal->setObjectName(QStringLiteral("sousTotalAchatLibelle"));
    m_libelleSousTotal->setWordWrap(true);
    m_sousTotal->setObjectName(QStringLiteral("sousTotalAchat"));
    m_sousTotal->setFont(police(font(), Typo::Montant, QFont::Black));
    m_sousTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_valider->setObjectName(QStringLiteral("validerLigneAchat"));
    m_valider->definirIcone(QStringLiteral("add"));
    m_valider->setEnabled(false);

    auto *entete = new QHBoxLayout;
    entete->setSpacing(Espace::m);
    entete->addLayout(m_vignette);
    auto *textes = new QVBoxLayout;
    textes->addWidget(m_nom);
    textes->addWidget(m_stock);
    textes->addStretch(1);
    entete->addLayout(textes, 1);
    auto *saisie = new QHBoxLayout;
    saisie->setSpacing(Espace::s);
    saisie->addWidget(m_moins, 0, Qt::AlignBottom);
    saisie->addWidget(m_quantite, 1);
    saisie->addWidget(m_plus, 0, Qt::AlignBottom);
    saisie->addWidget(m_prix, 1);
    auto *trait = new QFrame(m_choisi);
    trait->setFrameShape(QFrame::HLine);
    trait->setForegroundRole(QPalette::Mid);
    auto *sousTotal = new QHBoxLayout;
    sousTotal->addWidget(m_libelleSousTotal, 1);
    sousTotal->addWidget(m_sousTotal);
    auto *panneau = new QWidget(m_choisi);
    auto *colonnePanneau = new QVBoxLayout(panneau);
    colonnePanneau->setContentsMargins(0, 0, 0, 0);
    colonnePanneau->setSpacing(Espace::m);
    colonnePanneau->addLayout(entete);
    colonnePanneau->addWidget(m_titreConditionnements);
    colonnePanneau->addWidget(m_conditionnements);
    colonnePanneau->addLayout(saisie);
    colonnePanneau->addWidget(m_devisesPuces);
    colonnePanneau->addWidget(trait);
    colonnePanneau->addLayout(sousTotal);
    m_choisi->ajouter(panneau);

    auto *colonne = new QVBoxLayout(m_contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(Espace::m);
    colonne->addWidget(m_recherche);
    colonne->addWidget(defilement);
    colonne->addWidget(m_choisi);
    colonne->addStretch(1);
    m_cadre->definirPied(m_valider);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(m_cadre);

    QList<std::pair<QString, QString>> puces;
    for (const QString &d : m_devises)
        puces.append({ QStringLiteral("deviseAchat_") + d, d });
    m_devisesPuces->definirPuces(puces);
    // With a single currency there is nothing to choose: m_devise already holds it and the chips
    // stay hidden.
    m_devisesPuces->setVisible(m_devises.size() > 1);

    connect(m_recherche, &ChampTexte::texteChange, this, [this](const QString &texte) { chercher(texte); });
    connect(m_quantite, &ChampTexte::texteChange, this, &FeuilleLigneAchat::redessiner);
    connect(m_prix, &ChampTexte::texteChange, this, &FeuilleLigneAchat::redessiner);
    // Validating from the price field takes the same path as the button, so valider has to do its
    // own checks.
    m_prix->definirSurValidation([this](const QString &) { valider(); });
    connect(m_moins, &QToolButton::clicked, this, [this] { pas(-1); });
    connect(m_plus, &QToolButton::clicked, this, [this] { pas(1); });
    ReglesWidgets::compterChaqueClic(m_moins);
    ReglesWidgets::compterChaqueClic(m_plus);
    // The chip key is the packaging id behind a prefix: "condAchat_42" gives "42". When no chip is
    // chosen the previous id is kept, so the sheet does not lose its packaging.
    connect(m_conditionnements, &RangeePuces::choixChange, this, [this](int index) {
        const QString cle = m_conditionnements->cleChoisie();
        if (index >= 0 && cle.startsWith(u"condAchat_"))
            m_conditionnementId = cle.mid(qsizetype(std::char_traits<char16_t>::length(u"condAchat_")));
        redessiner();
    });
    connect(m_devisesPuces, &RangeePuces::choixChange, this, [this](int index) {
        if (index >= 0 && index < m_devises.size())
            m_devise = m_devises.at(index);
        redessiner();
    });
    connect(m_valider, &Bouton::clicked, this, &FeuilleLigneAchat::valider);
    // The first search, with an empty text, waits for the event loop so that it runs after
    // construction. With the sheet as context, the timer does nothing if the sheet is destroyed
    // first.
    QTimer::singleShot(0, this, [this] { chercher(QString()); });
}

FeuilleLigneAchat::~FeuilleLigneAchat() = default;

// The text is taken by value because the coroutine outlives the call: a reference to the signal's
// argument could dangle once the search suspends.
QCoro::Task<> FeuilleLigneAchat::chercher(QString texte)
{
    // Each search takes its own number and compares it with the latest one after the wait; typing
    // "ri" then "riz" makes the first answer stale even if it arrives last.
    const quint64 generation = ++m_generation;
    // The sheet can be closed and destroyed while the query runs. This pointer then becomes null,
    // and it must be tested before any member is read after the wait.
    QPointer<FeuilleLigneAchat> moi(this);
    auto lecture = RequetesSaisieAchat(m_fournisseurs.baseProvider()).articles(m_agenceId, texte);
    std::vector<ArticleCaisse> articles;
    try {
        articles = co_await std::move(lecture);
    } catch (const std::exception &e) {
        // A failed search is only logged and leaves the earlier results on screen. No member is
        // touched here, because the sheet may already be gone.
        qWarning("Recherche d'articles : %s", e.what());
        co_return;
    }
    // A later search has started meanwhile: its answer, not this one, is the one to show.
    if (!moi || generation != m_generation)
        co_return;
    if (qsizetype(articles.size()) > resultatsAuPlus)
        articles.resize(std::size_t(resultatsAuPlus));
    m_resultats = std::move(articles);
    montrerResultats();
    // The query gets the text as typed, but the reference is compared without surrounding spaces.
    // An empty text never selects an article.
    const QString reference = texte.trimmed();
    if (!reference.isEmpty()) {
        const ArticleCaisse *trouve = nullptr;
        int nombre = 0;
        for (const ArticleCaisse &a : m_resultats) {
            if (a.article.reference == reference) {
                trouve = &a;
                ++nombre;
            }
        }
        // Two results sharing the reference leave the choice to the user; only a single match is
        // selected without a tap.
        if (nombre == 1) {
            // Copied so that choisir does not work on a reference into m_resultats, which the next
            // search replaces.
            const ArticleCaisse choisi = *trouve;
            choisir(choisi);
            // choisir has already redrawn the sheet.
            co_return;
        }
    }
    redessiner();
}

// Makes the article current and puts the packaging back to its base one, even when the same
// article is chosen again. The quantity, price and currency already entered are kept.
void FeuilleLigneAchat::choisir(const ArticleCaisse &article)
{
    // Must be worked out before m_article is overwritten; it spares rebuilding the thumbnail when
    // the same article is chosen again.
    const bool autre = !m_article || m_article->article.id != article.article.id;
    m_article = article;
    m_conditionnementId = article.conditionnementBase.id;
    if (autre) {
        // takeAt hands over the layout item but not its widget, so both have to be deleted.
        while (QLayoutItem *element = m_vignette->takeAt(0)) {
            delete element->widget();
            delete element;
        }
        m_vignette->addWidget(new Vignette(m_fournisseurs, article.article.photo, 84, m_choisi), 0, Qt::AlignTop);
    }
    // The base packaging comes first, matching the id just set in m_conditionnementId. The prefix
    // is the one the choice handler strips.
    QList<std::pair<QString, QString>> puces{ { QStringLiteral("condAchat_") + article.conditionnementBase.id,
        article.conditionnementBase.nom } };
    for (const Conditionnement &c : article.autresConditionnements)
        puces.append({ QStringLiteral("condAchat_") + c.id, c.nom });
    {
        // Replacing the chips could signal a choice, which would change m_conditionnementId and
        // redraw midway; the signals stay blocked until the new set is in place.
        const QSignalBlocker bloque(m_conditionnements);
        m_conditionnements->definirPuces(puces);
    }
    m_choisi->show();
    redessiner();
}

// A quantity that does not read counts as 0, so plus gives 1 and minus does nothing. From 1.5,
// minus gives 0.5; a second minus would give -0.5 and is ignored.
void FeuilleLigneAchat::pas(int pas)
{
    const Decimal nouvelle = quantite().value_or(Decimal()) + Decimal(pas);
    if (nouvelle.signe() <= 0)
        return;
    m_quantite->definirTexte(nouvelle.texte());
}

// The button is enabled as soon as an article is chosen, whatever the other fields hold, so the
// quantity, price and packaging are checked here. An incomplete line leaves the sheet open and
// unchanged.
void FeuilleLigneAchat::valider()
{
    const Conditionnement *c = conditionnement();
    const std::optional<Decimal> q = quantite();
    const std::optional<std::int64_t> p = prix();
    if (!m_article || !c || !q || q->signe() <= 0 || !p)
        return;
    // The label joins article and packaging, as in "Riz — Sac". The quantity and price stay per
    // chosen packaging; the conversion to base units serves the display only.
    LigneSaisie ligne{ m_article->article.nom + QStringLiteral(" — ") + c->nom,
        LigneAchat{ m_article->article.id, c->id, *q, *p, m_devise } };
    if (auto *navigateur = Navigateur::de(this))
        navigateur->fermer(this, std::move(ligne));
}

const std::vector<ArticleCaisse> &FeuilleLigneAchat::resultats() const
{
    return m_resultats;
}

const std::optional<ArticleCaisse> &FeuilleLigneAchat::article() const
{
    return m_article;
}

QString FeuilleLigneAchat::devise() const
{
    return m_devise;
}

// Asks for 90% of the window's height, for example 720 in a window of 800. A sheet that is its own
// window has nothing to measure against and keeps its natural size.
QSize FeuilleLigneAchat::sizeHint() const
{
    const QSize base = QWidget::sizeHint();
    const QWidget *fenetre = window();
    if (!fenetre || fenetre == this)
        return base;
    return { base.width(), fenetre->height() * 90 / 100 };
}

void FeuilleLigneAchat::changeEvent(QEvent *evenement)
{
    Traduisible::changeEvent(evenement);
    // The overlay sizes the sheet once, when it opens, before the results and the chosen article arrive: claim the
    // room they will need from the start (the frame around the sheet adds its margins).
    if (evenement->type() == QEvent::ParentChange && window() != this)
        setMinimumHeight(std::max(0, window()->height() * 90 / 100 - 2 * Espace::l - 2 * Espace::xs));
    // Texts can only be drawn once redessiner finds the translations from this widget, which may
    // become possible only when the sheet gets its parent.
    if (evenement->type() == QEvent::ParentChange)
        redessiner();
}

void FeuilleLigneAchat::retranslate(const L &)
{
    redessiner();
}

// Empty when the text does not read. The sign is not judged here; valider and pas refuse results
// of 0 or less themselves.
std::optional<Decimal> FeuilleLigneAchat::quantite() const
{
    return Production::lireQuantite(m_quantite->texte().trimmed());
}

// The text is read according to the current currency, so switching currency reads the same typed
// price anew.
std::optional<std::int64_t> FeuilleLigneAchat::prix() const
{
    try {
        return Format::lireMontant(m_prix->texte(), m_devise);
    } catch (const std::exception &) {
        // A currency this version cannot read prices nothing.
        return std::nullopt;
    }
}

// Finds the packaging by id within the chosen article. The pointer leads into m_article, so it
// must not be kept across a call to choisir, which replaces that article.
const Conditionnement *FeuilleLigneAchat::conditionnement() const
{
    if (!m_article)
        return nullptr;
    if (m_article->conditionnementBase.id == m_conditionnementId)
        return &m_article->conditionnementBase;
    for (const Conditionnement &c : m_article->autresConditionnements)
        if (c.id == m_conditionnementId)
            return &c;
    return nullptr;
}

// Rebuilds the strip so that m_tuiles and m_resultats match index by index, which dessiner relies
// on. The new tiles have no stock text or outline until the redraw that follows in chercher.
void FeuilleLigneAchat::montrerResultats()
{
    for (Tuile *tuile : std::as_const(m_tuiles)) {
        // Deletion waits for the event loop, so the old tiles are hidden at once to free their
        // place in the layout for the new ones.
        tuile->hide();
        tuile->deleteLater();
    }
    m_tuiles.clear();
    int position = 0;
    for (const ArticleCaisse &a : m_resultats) {
        const QString id = a.article.id;
        auto *tuile = new Tuile(
            m_fournisseurs,
            a,
            [this, id] {
                // The tile remembers the id rather than the article, and looks it up at the time
                // of the tap, since m_resultats may be replaced after the tile is built.
                for (const ArticleCaisse &r : m_resultats)
                    if (r.article.id == id) {
                        const ArticleCaisse choisi = r;
                        choisir(choisi);
                        return;
                    }
            },
            m_bande);
        // Counting up from 0 keeps the order of the results and leaves the stretch last.
        m_bandeDisposition->insertWidget(position++, tuile);
        m_tuiles.append(tuile);
    }
}

// Does nothing while no translations can be found, so the handlers may call it at any time.
void FeuilleLigneAchat::redessiner()
{
    if (const L *l = L::chercher(this))
        dessiner(*l);
}

// Recomputes everything shown from the fields and the chosen article. It changes no input, so it
// can run after each keystroke.
void FeuilleLigneAchat::dessiner(const L &l)
{
    m_cadre->definirTitre(l.t(TexteCommun::achatProduit));
    libellerBoutonIcone(m_cadre->fermer(), l.t(TexteCommun::annuler));
    libellerBoutonIcone(m_moins, l.t(texteDiminuerQuantite));
    libellerBoutonIcone(m_plus, l.t(texteAugmenterQuantite));
    m_recherche->definirExemple(l.t(u"Article", u"Item", u"Bidhaa"));
    m_valider->setText(l.t(u"Ajouter à l'achat", u"Add to purchase", u"Ongeza kwenye ununuzi"));
    m_valider->setEnabled(m_article.has_value());
    for (qsizetype i = 0; i < m_tuiles.size() && i < qsizetype(m_resultats.size()); ++i) {
        const ArticleCaisse &a = m_resultats.at(std::size_t(i));
        m_tuiles.at(i)->definir(ligneStock(l, a), m_article && m_article->article.id == a.article.id);
    }
    // What follows fills the panel of the chosen article, which is still hidden at this point.
    if (!m_article)
        return;

    const ArticleCaisse &a = *m_article;
    m_nom->setText(a.article.nom);
    const QString stock = ligneStock(l, a, a.article.uniteBase);
    m_stock->setText(stock);
    m_stock->setVisible(!stock.isEmpty());
    // With only the base packaging there is no choice to offer, so its title and chips are hidden.
    const bool plusieurs = !a.autresConditionnements.empty();
    m_titreConditionnements->setText(l.t(u"Acheté par", u"Bought by", u"Imenunuliwa kwa"));
    m_titreConditionnements->setVisible(plusieurs);
    m_conditionnements->setVisible(plusieurs);
    m_quantite->definirLibelle(l.t(TexteCommun::quantite));
    m_prix->definirLibelle(l.t(TexteCommun::prix) + QStringLiteral(" (") + m_devise + u')');

    const Conditionnement *c = conditionnement();
    const std::optional<Decimal> q = quantite();
    const std::optional<std::int64_t> p = prix();
    QString libelle = l.t(u"Sous-total", u"Subtotal", u"Jumla ndogo");
    // For any other packaging the label adds the quantity in base units: 3 packs with a factor of
    // 12 show 36 and the base unit's name. A factor that does not read counts as 1.
    if (c && q && !c->estUniteBase) {
        const Decimal base = *q * Decimal::lire(c->facteur).value_or(Decimal(1));
        libelle += QStringLiteral(" · ") + Format::quantite(base.texte()) + u' ' + a.article.uniteBase;
    }
    m_libelleSousTotal->setText(libelle);
    // The subtotal needs both a quantity and a price that read; until then a dash stands in, so a
    // half-typed field does not look like a total of 0.
    m_sousTotal->setText(q && p ? montantAffiche(montantLigne(*q, *p), m_devise) : QStringLiteral("—"));
}
