/*
 * Shows the categories as cards and turns taps into server calls. The live query and the
 * connection state both signal actualiser, which rebuilds the list from the query's current value;
 * retranslate ends there too. A tap starts nommer or supprimer, which waits for its dialogue,
 * packs the server call into an Appel and hands it to executer. That one makes the call, then
 * shows the error or starts a synchronisation; the list changes when the query signals new rows.
 * These coroutines can outlive the screen, so members must not be touched after a wait without
 * checking it.
 */
#include "ui/ecrans/categories/EcranCategories.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include "donnees/api/ClientApi.h"
#include "donnees/requetes/RequetesCategories.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/MessageErreur.h"
#include "ui/Navigateur.h"
#include "ui/etat/ControleurApp.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/BoutonIcone.h"
#include "ui/widgets/Carte.h"
#include "ui/widgets/ChampTexte.h"
#include "ui/widgets/DialogueConfirmation.h"
#include "ui/widgets/DialogueSaisie.h"
#include "ui/widgets/Disposition.h"

namespace
{

constexpr Texte texteNouvelleCategorie{ u"Nouvelle catégorie", u"New category", u"Aina mpya" };

}

// Members are initialised in the order the header declares them, so m_liste exists before the
// layout installed on it. No text is set and no card built here: that waits for retranslate.
EcranCategories::EcranCategories(Fournisseurs &fournisseurs, QWidget *parent)
    : PageEcran(parent)
    , m_fournisseurs(fournisseurs)
    , m_intro(new QLabel(this))
    , m_horsLigne(new QLabel(this))
    , m_vide(new QLabel(this))
    , m_liste(new QWidget(this))
    , m_listeDisposition(new QVBoxLayout(m_liste))
    , m_ajouter(new Bouton(Bouton::Style::Plein, QString(), this))
    , m_categories(RequetesCategories(fournisseurs.baseProvider()).toutes(this))
{
    setObjectName(QStringLiteral("EcranCategories"));
    m_intro->setObjectName(QStringLiteral("introCategories"));
    m_horsLigne->setObjectName(QStringLiteral("internetNecessaire"));
    m_vide->setObjectName(QStringLiteral("aucuneCategorie"));
    m_liste->setObjectName(QStringLiteral("listeCategories"));
    m_ajouter->setObjectName(QStringLiteral("ajouterCategorie"));
    m_ajouter->definirIcone(QStringLiteral("add"));
    m_intro->setWordWrap(true);
    m_intro->setForegroundRole(QPalette::PlaceholderText);
    m_horsLigne->setWordWrap(true);
    m_vide->setAlignment(Qt::AlignCenter);
    m_vide->setWordWrap(true);
    m_listeDisposition->setContentsMargins(0, 0, 0, 0);
    m_listeDisposition->setSpacing(Espace::s);

    // The add button floats over the page and takes no place in its layout, so room is reserved at
    // the bottom for the last card to clear it.
    reserverBas(margeBoutonFlottant);
    ajouter(m_intro);
    ajouter(m_horsLigne);
    ajouter(m_vide);
    ajouter(m_liste);
    // Cards added later are children of m_liste, not siblings of the button, so raising it once
    // keeps it in front of them.
    m_ajouter->raise();

    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    connect(m_ajouter, &Bouton::clicked, this, [this] { nommer(std::nullopt); });
    connect(&fournisseurs.connecteProvider(), &SignalChangement::change, this, &EcranCategories::actualiser);
    connect(m_categories, &RequeteVivante::change, this, &EcranCategories::actualiser);
}

EcranCategories::~EcranCategories() = default;

void EcranCategories::resizeEvent(QResizeEvent *evenement)
{
    QWidget::resizeEvent(evenement);
    placerBouton();
}

// Anchors the button to the bottom right corner by hand, since no layout does it. On a page 400
// wide, with a hint of 150 and a margin of 16, x is 400 - 150 - 16 = 234. It has to run again
// whenever the page's size or the button's text changes.
void EcranCategories::placerBouton()
{
    const QSize taille = m_ajouter->sizeHint();
    m_ajouter->setGeometry(
        width() - taille.width() - Espace::l, height() - taille.height() - Espace::l, taille.width(), taille.height());
}

// A connection state that is not known yet counts as offline, which hides the editing buttons.
bool EcranCategories::connecte() const
{
    return m_fournisseurs.connecteProvider().valeurOu(false);
}

void EcranCategories::retranslate(const L &l)
{
    definirTitre(l.t(TexteCommun::categories));
    m_intro->setText(l.t(u"Rangez vos produits pour les retrouver vite à la caisse et dans Produits.",
        u"Group your products to find them quickly at the till and in Products.",
        u"Panga bidhaa zako ili uzipate haraka kwenye malipo na kwenye Bidhaa."));
    m_horsLigne->setText(l.t(TexteCommun::internetNecessaire));
    m_vide->setText(l.t(u"Aucune catégorie pour l'instant.", u"No category yet.", u"Hakuna aina bado."));
    m_ajouter->setText(l.t(texteNouvelleCategorie));
    // The new text changes the button's size hint, and the cards carry translated labels on their
    // buttons, so both are redone.
    placerBouton();
    actualiser();
}

// Rebuilds every card rather than comparing rows, because the connection decides whether a card
// has its two buttons. The empty-list sentence also shows while the query has no value yet.
void EcranCategories::actualiser()
{
    const bool enLigne = connecte();
    m_horsLigne->setVisible(!enLigne);
    m_ajouter->setVisible(enLigne);
    // The old cards go before the early return below, so none stays on screen without a value
    // behind it.
    viderDisposition(m_listeDisposition);
    const bool lue = m_categories->aUneValeur();
    m_vide->setVisible(!lue || m_categories->valeur().empty());
    if (!lue || !L::chercher(this))
        return;
    // Each card is shown at once: left to the layout, the new cards would appear only one turn of the event loop
    // after the old ones went, and a change of connection would blank the list meanwhile.
    for (const Category &categorie : m_categories->valeur()) {
        QWidget *nouvelle = carte(categorie, enLigne);
        m_listeDisposition->addWidget(nouvelle);
        nouvelle->show();
    }
}

// Builds one card; `actions` is the connection state at that moment, and a change of it reaches
// the card by a rebuild, not by an update. The category's id is part of the object names, which
// keeps those of the cards distinct.
QWidget *EcranCategories::carte(const Category &categorie, bool actions)
{
    const L &l = L::of(this);
    const ThemeEntreprise &theme = themeCourant();
    auto *carte = new Carte(m_liste);
    carte->setObjectName(QStringLiteral("categorie_") + categorie.id);
    auto *icone = new QLabel(carte);
    icone->setPixmap(Icones::icone(u"tag", 22, theme.primaire).pixmap(22, 22));
    auto *nom = new QLabel(categorie.nom, carte);
    nom->setObjectName(QStringLiteral("nom"));
    nom->setFont(police(nom->font(), Typo::Corps, QFont::DemiBold));
    nom->setWordWrap(true);
    auto *ligne = new QHBoxLayout;
    ligne->setSpacing(Espace::m);
    ligne->addWidget(icone);
    ligne->addWidget(nom, 1);
    if (actions) {
        auto *renommer = boutonIcone(QStringLiteral("renommer_") + categorie.id,
            QStringLiteral("edit"),
            theme.texteSecondaire,
            l.t(TexteCommun::modifier),
            carte);
        auto *supprimerBouton = boutonIcone(QStringLiteral("supprimer_") + categorie.id,
            QStringLiteral("delete"),
            theme.erreur,
            l.t(TexteCommun::supprimer),
            carte);
        ligne->addWidget(renommer);
        ligne->addWidget(supprimerBouton);
        // The category is captured by value: the query's vector can be replaced while the card is
        // still there to be tapped.
        connect(renommer, &QToolButton::clicked, this, [this, categorie] { nommer(categorie); });
        connect(supprimerBouton, &QToolButton::clicked, this, [this, categorie] { supprimer(categorie); });
    }
    carte->colonne()->addLayout(ligne);
    return carte;
}

// The category is taken by value because the coroutine still needs it after the dialogue, when the
// card and its captured copy may be gone. The text pointer `l` is used only before the wait.
QCoro::Task<> EcranCategories::nommer(std::optional<Category> categorie)
{
    Navigateur *navigateur = Navigateur::de(this);
    const L *l = L::chercher(this);
    if (!navigateur || !l)
        co_return;
    QPointer<EcranCategories> moi(this);
    auto *dialogue =
        new DialogueSaisie(categorie ? l->t(u"Renommer la catégorie", u"Rename category", u"Badilisha jina la aina")
                                     : l->t(texteNouvelleCategorie),
            QString(),
            QString(),
            categorie ? categorie->nom : QString(),
            l->t(TexteCommun::annuler),
            l->t(TexteCommun::enregistrer));
    dialogue->champ()->setObjectName(QStringLiteral("champ_nomCategorie"));
    dialogue->champ()->editeur()->setObjectName(QStringLiteral("nomCategorie"));
    dialogue->champ()->editeur()->setPlaceholderText(l->t(TexteCommun::exempleCategories));
    auto ouvert = navigateur->ouvrirDialogue(dialogue);
    const std::optional<QString> saisi = co_await std::move(ouvert);
    // A dialogue closed without an answer and a name of blanks end the same way, with no call: "
    // " trims to an empty string, while " Boissons " is sent as "Boissons".
    const QString nom = saisi ? saisi->trimmed() : QString();
    if (nom.isEmpty() || !moi)
        co_return;
    // The call captures the client and copies of the values, not the screen, which may be closed
    // while the call runs.
    ClientApi *api = &m_fournisseurs.apiProvider();
    Appel appel;
    if (categorie)
        appel = [api, id = categorie->id, nom] {
            return api->renommerCategorie(id, nom);
        };
    else
        appel = [api, nom] {
            return api->creerCategorie(nom);
        };
    QCoro::Task<> tache = executer(std::move(appel));
    co_await std::move(tache);
}

QCoro::Task<> EcranCategories::supprimer(Category categorie)
{
    Navigateur *navigateur = Navigateur::de(this);
    const L *l = L::chercher(this);
    if (!navigateur || !l)
        co_return;
    QPointer<EcranCategories> moi(this);
    QCoro::Task<bool> question = DialogueConfirmation::demander(navigateur,
        categorie.nom,
        l->t(u"Les produits de cette catégorie sont gardés, sans catégorie.",
            u"Products in this category are kept, without a category.",
            u"Bidhaa za aina hii zinabaki, bila aina."),
        l->t(TexteCommun::annuler),
        l->t(TexteCommun::confirmer));
    const bool oui = co_await std::move(question);
    // Checked before m_fournisseurs is read, since the screen may have gone while the question was
    // open.
    if (!oui || !moi)
        co_return;
    ClientApi *api = &m_fournisseurs.apiProvider();
    Appel appel = [api, id = categorie.id] {
        return api->supprimerCategorie(id);
    };
    QCoro::Task<> tache = executer(std::move(appel));
    co_await std::move(tache);
}

QCoro::Task<> EcranCategories::executer(Appel appel)
{
    // The message host and the sentence are taken before the call: the screen may be closed when it answers.
    QPointer<Navigateur> navigateur = Navigateur::de(this);
    const L *l = L::chercher(this);
    if (!navigateur || !l)
        co_return;
    const QString pasDeConnexion = l->t(textePasDeConnexion);
    // Fetched before the first wait for the same reason; from there on no member of the screen is
    // used, so a change made on the server is still synchronised after the screen closes.
    ControleurApp *controleur = &m_fournisseurs.phaseProvider();
    std::exception_ptr erreur;
    try {
        QCoro::Task<nlohmann::ordered_json> tache = appel();
        co_await std::move(tache);
    } catch (...) {
        erreur = std::current_exception();
    }
    // A failed call ends here without a synchronisation, and the list stays as it was.
    if (erreur) {
        const QString message = messageErreur(erreur, pasDeConnexion, "Catégories");
        if (navigateur)
            navigateur->montrerMessage(message);
        co_return;
    }
    // The pull brings the change into the list; the outcome is not shown here, but a closed session is.
    QCoro::Task<BilanSync> synchro = controleur->synchroniser();
    co_await std::move(synchro);
}
