/*
 * Shows the cart's lines as row widgets and turns taps and typed prices into edits of the shared
 * cart. Rows are keyed by packaging id, not by position, and handlers look the line up again
 * before editing it. After an edit they emit change; the sheet answers by calling dessiner, which
 * reuses existing rows so that focus and half-typed text survive. Packagings are read from the
 * store separately and arrive through the same signal.
 */
#include "ui/ecrans/caisse/LignesPanier.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

#include "domaine/Format.h"
#include "domaine/Panier.h"
#include "donnees/requetes/DemandePanier.h"
#include "donnees/requetes/RequetesPanier.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/ecrans/caisse/BoutonIconePanier.h"
#include "ui/ecrans/caisse/MontantPanier.h"
#include "ui/ecrans/caisse/RangeeLignePanier.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Couleurs.h"
#include "ui/theme/Style.h"
#include "ui/widgets/BoutonIcone.h"
#include "ui/widgets/ChampTexte.h"
#include "ui/widgets/DispositionFlux.h"
#include "ui/widgets/Puce.h"

namespace
{

// The unit price as the price field shows it, read back by Format::lireMontant.
QString majeur(std::int64_t valeur, const QString &devise)
{
    // A currency that cannot be formatted must not stop the drawing of the other lines, so the
    // bare integer is shown instead.
    try {
        return Format::majeur(valeur, devise);
    } catch (const std::exception &e) {
        qCWarning(lcPanier) << "prix non formaté" << valeur << devise << e.what();
        return QString::number(valeur);
    }
}

constexpr QChar pointMedian(u'\u00B7');

} // namespace

LignesPanier::LignesPanier(Fournisseurs &fournisseurs,
    std::shared_ptr<Panier> panier,
    std::shared_ptr<const QHash<QString, Decimal>> stocks,
    QWidget *parent)
    : QWidget(parent)
    , m_fournisseurs(fournisseurs)
    , m_panier(std::move(panier))
    , m_stocks(std::move(stocks))
    , m_colonne(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("lignesPanier"));
    m_colonne->setContentsMargins(0, 0, 0, 0);
    m_colonne->setSpacing(0);
}

LignesPanier::~LignesPanier() = default;

bool LignesPanier::conditionnementsCharges() const
{
    return m_conditionnementsCharges;
}

// Moves the rows still needed from m_rangees to gardees and creates the missing ones; what remains
// in m_rangees belongs to lines that left. With rows A, B, C and a cart of A, C, D, the first and
// third are reused, D is created and B is removed. Needs a non-null cart and one line per
// packaging id.
void LignesPanier::dessiner(const L &l)
{
    const QList<LignePanier> &lignes = m_panier->lignes();
    QHash<QString, RangeeLignePanier *> gardees;
    // Deletes the layout items only; the row widgets stay alive and are added again below in the
    // cart's order.
    while (m_colonne->count() > 0)
        delete m_colonne->takeAt(0);
    // Without a stock map (the online correction gives none) no line is short.
    const QSet<QString> manques = m_stocks ? articlesEnManque(*m_panier, *m_stocks) : QSet<QString>();
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        const QString &cle = lignes.at(i).article.conditionnementId;
        RangeeLignePanier *rangee = m_rangees.take(cle);
        if (!rangee) {
            rangee = new RangeeLignePanier(cle, this);
            // The handlers capture a copy of the packaging id because a position goes stale as
            // soon as an earlier line is removed.
            connect(rangee->retirer, &QToolButton::clicked, this, [this, cle] { retirerLigne(cle); });
            connect(rangee->moins, &QToolButton::clicked, this, [this, cle] { changerQuantite(cle, -1); });
            connect(rangee->plus, &QToolButton::clicked, this, [this, cle] { changerQuantite(cle, 1); });
            // textEdited is emitted for the user's typing but not for setText, so the redraw can
            // write a price into the field without coming back through saisirPrix.
            connect(rangee->prix->editeur(), &QLineEdit::textEdited, this, [this, cle](const QString &texte) {
                saisirPrix(cle, texte);
            });
        }
        gardees.insert(cle, rangee);
        m_colonne->addWidget(rangee);
        // Shortage is judged per article, so two rows selling the same article in different
        // packagings are both marked.
        dessinerLigne(l, i, *rangee, manques.contains(lignes.at(i).article.articleId));
        rangee->show();
    }
    // Rows of lines that left the cart; one of them may hold the button being clicked.
    for (RangeeLignePanier *partie : std::as_const(m_rangees)) {
        partie->hide();
        partie->deleteLater();
    }
    m_rangees = std::move(gardees);
}
void LignesPanier::dessinerLigne(const L &l, qsizetype i, RangeeLignePanier &rangee, bool court)
{
    const Panier &p = *m_panier;
    const LignePanier &ligne = p.lignes().at(i);
    const ArticleVente &a = ligne.article;
    const ThemeEntreprise &theme = themeCourant();
    const QColor accent = theme.primaire;
    const QString index = QString::number(i);

    // Empty until the packagings have been read, in which case the stock is shown without a unit
    // name and no chips are made.
    const QList<Conditionnement> conditionnements = m_conditionnements.value(a.articleId);
    std::optional<QString> uniteBase;
    for (const Conditionnement &c : conditionnements) {
        if (c.estUniteBase) {
            uniteBase = c.nom;
            break;
        }
    }

    rangee.definirVignette(m_fournisseurs, a.photo, accent);
    rangee.nom->setText(a.nom);
    // contains is asked first so that an article absent from the map counts as unknown and its
    // stock line is hidden; value alone would return a default Decimal.
    const std::optional<Decimal> stock = m_stocks && m_stocks->contains(a.articleId)
        ? std::optional<Decimal>(m_stocks->value(a.articleId))
        : std::nullopt;
    rangee.stock->setObjectName(QStringLiteral("stock_") + index);
    // An article not kept in stock has no figure to show, so this place names its packaging
    // instead.
    if (!a.stockable) {
        rangee.stock->setText(a.conditionnement);
        rangee.stock->show();
    } else if (stock) {
        const QString ligneStock = l.t(TexteCommun::stock) + Format::quantite(stock->texte()) + QLatin1Char(' ')
            + uniteBase.value_or(QString());
        rangee.stock->setText(ligneStock.trimmed());
        rangee.stock->show();
    } else {
        rangee.stock->hide();
    }
    rangee.manque->setObjectName(QStringLiteral("stockInsuffisant_") + index);
    rangee.manque->setText(l.t(TexteCommun::stockInsuffisant) + a.nom);
    rangee.manque->setStyleSheet(QStringLiteral("color: %1;").arg(css(theme.erreur)));
    rangee.manque->setVisible(court);

    rangee.montant->setObjectName(QStringLiteral("montantLigne_") + index);
    rangee.montant->setText(montantPanier(p.montantLigne(i), p.devise()));
    rangee.montant->setStyleSheet(QStringLiteral("color: %1;").arg(css(accent)));
    rangee.retirer->setObjectName(QStringLiteral("retirerLigne_") + index);
    libellerBoutonIcone(rangee.retirer, l.t(u"Retirer du panier", u"Remove from cart", u"Ondoa kwenye kikapu"));
    teinterIconePanier(rangee.retirer, theme.texteSecondaire);

    // Packaging chips, made once the packagings are read; the row's packaging never changes (a new packaging is a
    // new row), so only the keys follow the index.
    if (conditionnements.size() > 1 && rangee.listePuces.size() != conditionnements.size()) {
        qDeleteAll(rangee.listePuces);
        rangee.listePuces.clear();
        for (const Conditionnement &c : conditionnements) {
            auto *puce = new Puce(QString(), rangee.puces);
            puce->setCheckable(true);
            puce->setProperty("conditionnement", c.id);
            const QString cle = rangee.cle;
            // The packaging is captured by value, so the chip does not depend on
            // m_conditionnements, which is replaced when the read ends.
            connect(puce, &Puce::clicked, this, [this, cle, c] { choisirConditionnement(cle, c); });
            rangee.flux->addWidget(puce);
            rangee.listePuces.append(puce);
        }
    }
    // Bounded by both lists, since no chips are made for an article with a single packaging and
    // its list of chips stays empty.
    for (qsizetype k = 0; k < rangee.listePuces.size() && k < conditionnements.size(); ++k) {
        const Conditionnement &c = conditionnements.at(k);
        Puce *puce = rangee.listePuces.at(k);
        puce->setObjectName(QStringLiteral("cond_") + index + QLatin1Char('_') + c.id);
        // A packaging without a sale price shows 0, and one without a currency of its own is
        // labelled with the cart's. The price is shown in the packaging's currency, not converted.
        puce->setText(c.nom + QLatin1Char(' ') + pointMedian + QLatin1Char(' ')
            + montantPanier(c.prixVente.value_or(0), c.devisePrix.value_or(p.devise())));
        // A click toggles a checkable chip by itself. Setting the state from the cart at each draw
        // puts the mark back on the real packaging when the change was refused.
        puce->setChecked(c.id == a.conditionnementId);
    }
    rangee.puces->setVisible(conditionnements.size() > 1);

    // While the rights are not known the default is empty, so the price is shown as plain text.
    const bool prixModifiable = m_fournisseurs.droitsProvider().valeurOu({}).contains(QStringLiteral("modifier_prix"));
    rangee.prix->setVisible(prixModifiable);
    rangee.prixTexte->setVisible(!prixModifiable);
    if (prixModifiable) {
        QLineEdit *editeur = rangee.prix->editeur();
        editeur->setObjectName(QStringLiteral("prix_") + index);
        rangee.prix->definirLibelle(l.t(TexteCommun::prix) + QStringLiteral(" (") + p.devise() + QLatin1Char(')'));
        // The text being typed stays as it is while it reads as the line's price (or does not read yet).
        std::optional<std::int64_t> lu;
        try {
            lu = Format::lireMontant(editeur->text(), p.devise());
        } catch (const std::exception &) {
            lu.reset();
        }
        // With a line priced 1500, text that reads as 1500 is left alone, whatever its form. If
        // the price becomes 9000, the field is rewritten even while it has the focus. Unreadable
        // text is kept only as long as the field has the focus.
        if (lu ? *lu != ligne.prixUnitaire : !editeur->hasFocus())
            editeur->setText(majeur(ligne.prixUnitaire, p.devise()));
        // The name prix_ plus index goes to whichever of the two widgets is visible and is taken
        // from the other, so a search by name finds one widget.
        rangee.prixTexte->setObjectName(QString());
    } else {
        rangee.prix->editeur()->setObjectName(QString());
        rangee.prixTexte->setObjectName(QStringLiteral("prix_") + index);
        rangee.prixTexte->setText(montantPanier(ligne.prixUnitaire, p.devise()));
    }
    rangee.moins->setObjectName(QStringLiteral("moins_") + index);
    rangee.plus->setObjectName(QStringLiteral("plus_") + index);
    libellerBoutonIcone(rangee.moins, l.t(texteDiminuerQuantite));
    libellerBoutonIcone(rangee.plus, l.t(texteAugmenterQuantite));
    for (QToolButton *b : { rangee.moins, rangee.plus }) {
        teinterIconePanier(b, accent);
        b->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid %1; border-radius: %2px; background: %3; }")
                             .arg(css(accent, 0.5), QString::number((Hauteur::champ - 8) / 2), css(accent, 0.08)));
    }
    rangee.quantite->setObjectName(QStringLiteral("quantite_") + index);
    rangee.quantite->setText(Format::quantite(ligne.quantite.texte()));
}
void LignesPanier::changerQuantite(const QString &conditionnementId, int pas)
{
    const qsizetype i = m_panier->indexConditionnement(conditionnementId);
    if (i < 0)
        return;
    // The sum is passed on without a bound: pressing minus at a quantity of 1 hands 0 to the cart.
    m_panier->changerQuantite(i, m_panier->lignes().at(i).quantite + Decimal(pas));
    Q_EMIT change();
}
void LignesPanier::retirerLigne(const QString &conditionnementId)
{
    m_panier->retirer(m_panier->indexConditionnement(conditionnementId));
    Q_EMIT change();
}
// Gives the line another packaging. The new id has no row under its key, so unless the cart
// already showed that packaging, the next dessiner builds one. The old row, which holds the chip
// being clicked, is hidden and deleted later.
void LignesPanier::choisirConditionnement(const QString &conditionnementId, const Conditionnement &conditionnement)
{
    const qsizetype i = m_panier->indexConditionnement(conditionnementId);
    if (i < 0)
        return;
    const ArticleVente &a = m_panier->lignes().at(i).article;
    // Starts from a copy of the line's article, so name, photo and article id carry over and only
    // the packaging's own fields are replaced. The cart's line stays untouched until
    // changerConditionnement accepts the variant.
    ArticleVente variante = a;
    variante.conditionnementId = conditionnement.id;
    variante.conditionnement = conditionnement.nom;
    variante.prixVente = conditionnement.prixVente;
    variante.devisePrix = conditionnement.devisePrix;
    variante.facteur = conditionnement.facteur;
    try {
        m_panier->changerConditionnement(i, variante);
    } catch (...) {
        // The catalogue price cannot be converted: the cart is unchanged and the sheet says why.
        Q_EMIT refus(std::current_exception(), "Conditionnement");
        return;
    }
    Q_EMIT change();
}
// Runs at each keystroke. A readable price goes to the cart, and the redraw that follows finds the
// text equal to the price and leaves the field and its cursor alone.
void LignesPanier::saisirPrix(const QString &conditionnementId, const QString &texte)
{
    const qsizetype i = m_panier->indexConditionnement(conditionnementId);
    if (i < 0)
        return;
    std::optional<std::int64_t> prix;
    try {
        prix = Format::lireMontant(texte, m_panier->devise());
    } catch (const std::exception &e) {
        qCWarning(lcPanier) << "prix non lu" << m_panier->devise() << e.what();
    }
    // Text that gives no price changes nothing and emits nothing, so the line keeps its last valid
    // price while the user goes on typing.
    if (!prix)
        return;
    m_panier->changerPrix(i, *prix);
    Q_EMIT change();
}
QCoro::Task<> LignesPanier::chargerConditionnements()
{
    // Packagings are asked for by article, so an article present in two packagings is listed once.
    QStringList ids;
    if (m_panier) {
        for (const LignePanier &ligne : m_panier->lignes()) {
            if (!ids.contains(ligne.article.articleId))
                ids.append(ligne.article.articleId);
        }
    }
    if (ids.isEmpty()) {
        // An empty cart counts as loaded without a read; change is not emitted, as there is
        // nothing new to draw.
        m_conditionnementsCharges = true;
        co_return;
    }
    QPointer<LignesPanier> moi(this);
    std::vector<Conditionnement> lus;
    try {
        auto lecture = RequetesPanier(m_fournisseurs.baseProvider()).conditionnements(ids);
        lus = co_await std::move(lecture);
    } catch (const std::exception &e) {
        // Without them the sheet shows no packaging chips and no unit names; it still sells.
        qCWarning(lcPanier) << "conditionnements non lus" << e.what();
    }
    if (!moi)
        co_return;
    // Also runs after a failed read, with `lus` empty. The flag therefore says that the attempt
    // has ended, not that packagings were found.
    m_conditionnements = RequetesPanier::parArticle(lus);
    m_conditionnementsCharges = true;
    Q_EMIT change();
}
