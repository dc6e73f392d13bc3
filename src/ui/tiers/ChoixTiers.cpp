/*
 * Builds the sheet where a party is picked and runs it as a question that can be awaited.
 * choisirTiers opens a FeuilleTiers on the navigator and waits; the sheet answers by calling
 * fermer with an id, taken from a row or from a creation. Each change of the search text goes
 * through filtrer, which narrows the rows already held and, when the caller supplied a search,
 * starts chercher to replace them. The two member coroutines keep a QPointer to the sheet, because
 * it can be destroyed while they wait.
 */
#include "ui/tiers/ChoixTiers.h"

#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/MessageErreur.h"
#include "ui/Navigateur.h"
#include "ui/theme/Style.h"
#include "ui/tiers/DelegueTiers.h"
#include "ui/tiers/ModeleTiers.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/BoutonIcone.h"
#include "ui/widgets/CadreFeuille.h"
#include "ui/widgets/ChampTexte.h"

ParametresChoixTiers ParametresChoixTiers::clients(const L &l)
{
    ParametresChoixTiers p;
    p.titre = l.t(TexteCommun::client);
    p.libelleAucun = l.t(TexteCommun::sansClient);
    p.detailAucun = l.t(u"Vente au comptoir", u"Counter sale", u"Mauzo ya kaunta");
    const QString debut = l.t(u"Clients (", u"Customers (", u"Wateja (");
    // Returns a QString: a deduced string builder would still point at the count's text once the lambda returned.
    p.titreListe = [debut](int n) -> QString {
        return debut + QString::number(n) + QLatin1Char(')');
    };
    // With initials on, the constructor hands the model an empty icon name, so the `icone` set
    // below does not reach the rows.
    p.avecInitiales = true;
    p.icone = QStringLiteral("person");
    p.iconeAucun = QStringLiteral("storefront");
    return p;
}

ParametresChoixTiers ParametresChoixTiers::fournisseurs(const L &l)
{
    ParametresChoixTiers p;
    p.titre = l.t(TexteCommun::fournisseur);
    p.libelleAucun = l.t(TexteCommun::sansFournisseur);
    p.detailAucun = l.t(u"Achat au marché, sans nom", u"Market purchase, no name", u"Ununuzi sokoni, bila jina");
    const QString debut = l.t(u"Fournisseurs (", u"Suppliers (", u"Wasambazaji (");
    p.titreListe = [debut](int n) -> QString {
        return debut + QString::number(n) + QLatin1Char(')');
    };
    // Makes the constructor pass `icone` to the model, which then shows that icon on each supplier
    // row instead of initials.
    p.avecInitiales = false;
    p.icone = QStringLiteral("storefront");
    p.iconeAucun = QStringLiteral("remove_circle_outline");
    return p;
}

// The argument is moved into m_parametres first, so the later initialisers read the member and not
// the emptied argument. This relies on m_parametres being declared before m_modele and m_cadre in
// the class.
FeuilleTiers::FeuilleTiers(const L &l, ParametresChoixTiers parametres, QWidget *parent)
    : QWidget(parent)
    , m_parametres(std::move(parametres))
    , m_modele(new ModeleTiers(m_parametres.elements,
          m_parametres.choisi,
          { m_parametres.libelleAucun,
              m_parametres.detailAucun,
              m_parametres.iconeAucun,
              m_parametres.avecInitiales ? QString() : m_parametres.icone,
              l.t(u"Pas de téléphone", u"No phone", u"Hakuna simu") },
          this))
    , m_recherche(new ChampTexte(QStringLiteral("rechercheTiers"), QStringLiteral("search")))
    , m_nouveau(new Bouton(Bouton::Style::Contour, l.t(u"Nouveau", u"New", u"Mpya")))
    , m_liste(new QListView)
    , m_cadre(new CadreFeuille(m_parametres.titre, new QWidget, this))
{
    setObjectName(QStringLiteral("feuilleTiers"));
    m_recherche->definirExemple(l.t(u"Nom ou téléphone", u"Name or phone", u"Jina au simu"));
    m_nouveau->setObjectName(QStringLiteral("tiersNouveau"));
    m_nouveau->definirIcone(QStringLiteral("add"));
    libellerBoutonIcone(m_cadre->fermer(), l.t(TexteCommun::annuler));
    m_liste->setObjectName(QStringLiteral("listeTiers"));
    m_liste->setModel(m_modele);
    // A view does not take ownership of its delegate; giving it the list as parent is what frees
    // it.
    m_liste->setItemDelegate(new DelegueTiers(m_liste));
    m_liste->setFrameShape(QFrame::NoFrame);
    m_liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_liste->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_liste->setMouseTracking(true);
    // The heading and the party rows differ in height, so the view has to ask the delegate for
    // each row's size instead of reusing the first one.
    m_liste->setUniformItemSizes(false);
    // A row's height follows the width its long name wraps in.
    m_liste->setResizeMode(QListView::Adjust);
    m_liste->viewport()->setAutoFillBackground(false);

    // "New" stands in the title row, so that the search field has the whole width for its hint on a phone.
    m_cadre->ajouterAction(m_nouveau);
    auto *colonne = new QVBoxLayout(m_cadre->contenu());
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(Espace::m);
    colonne->addWidget(m_recherche);
    colonne->addWidget(m_liste, 1);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(m_cadre);

    connect(m_recherche, &ChampTexte::texteChange, this, &FeuilleTiers::filtrer);
    connect(m_liste, &QListView::clicked, this, &FeuilleTiers::choisir);
    connect(m_liste, &QListView::activated, this, &FeuilleTiers::choisir);
    connect(m_nouveau, &Bouton::clicked, this, [this] { nouveau(); });
    // Sets the heading's first count. The field is empty and m_recherches is still 0, so the
    // caller's search is not asked.
    filtrer();
}

FeuilleTiers::~FeuilleTiers() = default;

CadreFeuille *FeuilleTiers::cadre() const
{
    return m_cadre;
}

ChampTexte *FeuilleTiers::recherche() const
{
    return m_recherche;
}

QListView *FeuilleTiers::liste() const
{
    return m_liste;
}

ModeleTiers *FeuilleTiers::modele() const
{
    return m_modele;
}

QSize FeuilleTiers::sizeHint() const
{
    // Opens at most of the window's height whatever the number of rows.
    const QSize base = QWidget::sizeHint();
    const QWidget *fenetre = window();
    // Without an enclosing window the sheet is its own window, and taking a share of its own
    // height would be circular.
    if (!fenetre || fenetre == this)
        return base;
    // A window 800 high gives 800 * 85 / 100 = 680. The multiplication comes first because 85 /
    // 100 alone is 0 in integers.
    return { base.width(), fenetre->height() * 85 / 100 };
}

// Narrows the held rows at once, then asks the caller if it can search. The test on m_recherches
// matters when the field is cleared: after a first search the opening rows may have been replaced,
// so the empty text must be asked too.
void FeuilleTiers::filtrer()
{
    m_modele->definirRecherche(m_recherche->texte());
    compter();
    // The rows given at the opening answer the empty search.
    if (m_parametres.chercher && (m_recherches > 0 || !m_recherche->texte().isEmpty()))
        chercher(m_recherche->texte());
}

// Must run after each change of the model's rows, since the heading does not follow them by
// itself. With 3 parties passing, the text comes from titreListe(3), such as "Clients (3)"; the
// "none" row and the heading are not counted.
void FeuilleTiers::compter()
{
    if (m_parametres.titreListe)
        m_modele->definirEntete(m_parametres.titreListe(m_modele->nombreAffiches()));
}

QCoro::Task<> FeuilleTiers::chercher(QString texte)
{
    // Taken before the wait, so that on return the number tells whether a later search has
    // started.
    const quint64 numero = ++m_recherches;
    QPointer<FeuilleTiers> moi(this);
    QList<ElementTiers> elements;
    try {
        auto recherche = m_parametres.chercher(texte);
        elements = co_await std::move(recherche);
    } catch (const std::exception &e) {
        // Neither catch touches a member, so a failure that arrives after the sheet is gone does
        // no harm here.
        qWarning("Recherche de tiers : %s", e.what());
        co_return;
    } catch (...) {
        qWarning("Recherche de tiers : erreur inconnue");
        co_return;
    }
    // `moi` is tested first because m_recherches belongs to the sheet. Typing "a" then "ab" starts
    // searches 1 and 2; the answer to 1 finds the counter at 2 and is dropped, even if it comes
    // last.
    if (!moi || numero != m_recherches)
        co_return;
    // The model filters the answer again with passeRecherche, so a party the caller matched on
    // something other than its name or phone would not show.
    m_modele->definirElements(std::move(elements), m_recherche->texte());
    compter();
}

void FeuilleTiers::choisir(const QModelIndex &index)
{
    // The heading is the one row without this flag, and it has no id to give.
    if (!(m_modele->flags(index) & Qt::ItemIsEnabled))
        return;
    if (auto *navigateur = Navigateur::de(this))
        navigateur->fermer(this, index.data(ModeleTiers::RoleId).toString());
}

QCoro::Task<> FeuilleTiers::nouveau()
{
    // The busy button doubles as the guard against a second creation while one is still waiting.
    if (!m_parametres.surNouveau || m_nouveau->occupe())
        co_return;
    QPointer<FeuilleTiers> moi(this);
    m_nouveau->definirOccupe(true);
    std::optional<QString> id;
    // The failure is kept and dealt with after the check on `moi`, since showing it needs a sheet
    // that still exists.
    std::exception_ptr erreur;
    try {
        auto creation = m_parametres.surNouveau(this);
        id = co_await std::move(creation);
    } catch (...) {
        erreur = std::current_exception();
    }
    if (!moi)
        co_return;
    // Cleared on success, failure and giving up alike, so that the button can serve again if the
    // sheet stays open.
    m_nouveau->definirOccupe(false);
    if (erreur) {
        // The creation's failure is the caller's to explain; it must still not escape into the event loop.
        if (auto *navigateur = Navigateur::de(this))
            navigateur->montrerMessage(messageErreur(erreur, {}, "Nouveau tiers"));
        co_return;
    }
    // No id means the user gave up the creation: the sheet stays open with its list and search as
    // they were.
    if (id) {
        if (auto *navigateur = Navigateur::de(this))
            navigateur->fermer(this, *id);
    }
}

QCoro::Task<std::optional<QString>> choisirTiers(QWidget *contexte, ParametresChoixTiers parametres)
{
    // Without a navigator the answer is the same as for a dismissed sheet. `contexte` is not read
    // again once the sheet is opening.
    Navigateur *navigateur = Navigateur::de(contexte);
    if (!navigateur)
        co_return std::nullopt;
    auto *feuille = new FeuilleTiers(L::of(contexte), std::move(parametres));
    auto ouverte = navigateur->ouvrirFeuille(feuille);
    co_return co_await std::move(ouverte);
}
