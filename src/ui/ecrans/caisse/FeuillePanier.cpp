/*
 * Assembles the cart sheet and runs its actions. The lines, payments and totals panels work on the
 * same shared Panier; their signals come back here and end in redessiner, which rewrites the sheet
 * from the cart instead of tracking single changes. Customer choice, checkout and cancelling are
 * coroutines. The first two hold m_occupe while they run, and after a suspension a QPointer tells
 * whether the sheet still exists before its members are used. Failures are turned into m_erreur,
 * which is handed to the totals panel at the next redraw.
 */
#include "ui/ecrans/caisse/FeuillePanier.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "domaine/Statuts.h"
#include "donnees/base/Base.h"
#include "donnees/requetes/RequetesPanier.h"
#include "donnees/session/Session.h"
#include "donnees/sync/EcrituresLocales.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/MessageErreur.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/caisse/CreerClientRapide.h"
#include "ui/ecrans/caisse/LignesPanier.h"
#include "ui/ecrans/caisse/MontantPanier.h"
#include "ui/ecrans/caisse/PaiementsPanier.h"
#include "ui/ecrans/caisse/TotauxPanier.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Couleurs.h"
#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/tiers/ChoixTiers.h"
#include "ui/widgets/ActionOccupee.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/BoutonDegrade.h"
#include "ui/widgets/BoutonIcone.h"
#include "ui/widgets/BoutonsDialogue.h"
#include "ui/widgets/CadreFeuille.h"
#include "ui/widgets/Carte.h"
#include "ui/widgets/DialogueConfirmation.h"

namespace
{

// Caps the chooser's first page and also each search, so a search matching more than 500 customers
// needs a longer text to reach the rest.
constexpr qint64 clientsAuPlus = 500;

} // namespace

// `parametres` is moved from at once, so the later initialisers read m_parametres; this works
// because the header declares it before them. The starting payments are copied before
// PaiementsPanier receives the cart, so later edits do not alter them. A null cart gives an empty
// list.
FeuillePanier::FeuillePanier(Fournisseurs &fournisseurs, ParametresPanier parametres, QWidget *parent)
    : Traduisible(parent)
    , m_fournisseurs(fournisseurs)
    , m_parametres(std::move(parametres))
    , m_client(m_parametres.client)
    , m_paiementsDeDepart(m_parametres.panier ? m_parametres.panier->paiements() : QList<Paiement>())
    , m_cadre(new CadreFeuille(QString(), new QWidget, this))
    , m_annulerPanier(new Bouton(Bouton::Style::Contour))
    , m_vide(new QLabel)
    , m_lignes(new LignesPanier(fournisseurs, m_parametres.panier, m_parametres.stocks))
    , m_tuileClient(new Carte)
    , m_avatarClient(new QLabel)
    , m_titreClient(new QLabel)
    , m_nomClient(new QLabel)
    , m_chevron(new QLabel)
    , m_paiements(new PaiementsPanier(
          fournisseurs, m_parametres.panier, m_parametres.reglement.value_or(QString(typeReglement::parDefaut))))
    , m_totaux(new TotauxPanier(fournisseurs, m_parametres.panier, m_parametres.libelleBouton, [this] { encaisser(); }))
{
    setObjectName(QStringLiteral("FeuillePanier"));

    m_annulerPanier->setObjectName(QStringLiteral("annulerPanier"));
    m_annulerPanier->definirIcone(QStringLiteral("delete_outline"));
    m_annulerPanier->definirDanger(true);
    m_cadre->ajouterAction(m_annulerPanier);
    m_vide->setObjectName(QStringLiteral("panierVide"));
    m_vide->setAlignment(Qt::AlignCenter);
    m_vide->setForegroundRole(QPalette::PlaceholderText);

    m_tuileClient->setObjectName(QStringLiteral("choisirClient"));
    m_tuileClient->definirTouchable(true);
    m_avatarClient->setFixedSize(40, 40);
    m_avatarClient->setAlignment(Qt::AlignCenter);
    m_titreClient->setFont(police(font(), Typo::Legende));
    m_titreClient->setForegroundRole(QPalette::PlaceholderText);
    m_nomClient->setObjectName(QStringLiteral("nomClientChoisi"));
    m_nomClient->setFont(police(font(), Typo::Libelle, QFont::DemiBold));
    // A long name wraps instead of widening the sheet past a phone's width.
    m_nomClient->setWordWrap(true);
    m_chevron->setObjectName(QStringLiteral("chevronClient"));
    auto *textesClient = new QVBoxLayout;
    textesClient->setSpacing(0);
    textesClient->addWidget(m_titreClient);
    textesClient->addWidget(m_nomClient);
    auto *ligneClient = new QHBoxLayout;
    ligneClient->setSpacing(Espace::m);
    ligneClient->addWidget(m_avatarClient);
    ligneClient->addLayout(textesClient, 1);
    ligneClient->addWidget(m_chevron);
    m_tuileClient->colonne()->addLayout(ligneClient);

    auto *corps = new QVBoxLayout(m_cadre->contenu());
    corps->setContentsMargins(0, 0, 0, 0);
    corps->setSpacing(Espace::m);
    corps->addWidget(m_vide);
    corps->addWidget(m_lignes);
    corps->addWidget(m_tuileClient);
    corps->addWidget(m_paiements);
    corps->addStretch(1);

    m_cadre->definirPied(m_totaux);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(m_cadre);

    // The returned task is dropped here and in the next connection. A QCoro coroutine starts at
    // once and keeps running after its Task object is destroyed, so it can outlive the sheet and
    // has to check for that itself.
    connect(m_annulerPanier, &Bouton::clicked, this, [this] { annulerPanier(); });
    connect(m_tuileClient, &Carte::touchee, this, [this] { choisirClient(); });
    connect(m_lignes, &LignesPanier::change, this, &FeuillePanier::redessiner);
    connect(m_lignes, &LignesPanier::refus, this, &FeuillePanier::afficherErreur);
    connect(m_paiements, &PaiementsPanier::change, this, &FeuillePanier::redessiner);
    connect(m_paiements, &PaiementsPanier::refus, this, &FeuillePanier::afficherErreur);
    // A message such as the request for a customer belongs to the settlement it was raised for, so
    // choosing another settlement clears it. The plain change signals redraw with the message
    // kept.
    connect(m_paiements, &PaiementsPanier::reglementChange, this, [this] {
        m_erreur.reset();
        redessiner();
    });
    // The till reprices the cart on the same change; queued, the redraw runs after it and shows the new prices.
    connect(&fournisseurs.tauxLocalProvider(),
        &SignalChangement::change,
        this,
        &FeuillePanier::rafraichir,
        Qt::QueuedConnection);
    // Rights matter to the drawing because LignesPanier reads them to choose between an editable
    // price and a plain text.
    for (SignalChangement *source :
        std::initializer_list<SignalChangement *>{ &fournisseurs.droitsProvider(), &fournisseurs.rafraichirProvider() })
        connect(source, &SignalChangement::change, this, &FeuillePanier::rafraichir);

    // Comes after the connections because the read ends by emitting change, and that signal is
    // what makes the packaging chips and unit names appear.
    m_lignes->chargerConditionnements();
}

FeuillePanier::~FeuillePanier() = default;

void FeuillePanier::rafraichir()
{
    redessiner();
}

bool FeuillePanier::occupe() const
{
    return m_occupe;
}

bool FeuillePanier::conditionnementsCharges() const
{
    return m_lignes->conditionnementsCharges();
}

QSize FeuillePanier::sizeHint() const
{
    // Opens at most of the window's height, however long the cart.
    const QSize base = QWidget::sizeHint();
    // Without an enclosing window, window() returns the sheet itself, whose own height must not
    // feed its size hint.
    const QWidget *fenetre = window();
    if (!fenetre || fenetre == this)
        return base;
    // Multiplies before dividing, as the arithmetic is on integers: a window 800 high gives 73600
    // / 100 = 736, whereas 92 / 100 alone would be 0.
    return { base.width(), fenetre->height() * 92 / 100 };
}

void FeuillePanier::changeEvent(QEvent *evenement)
{
    // Icons are rendered to pixmaps and colours are written into style sheets at drawing time, so
    // they do not follow a new palette until they are drawn again.
    if (evenement->type() == QEvent::PaletteChange)
        redessiner();
    Traduisible::changeEvent(evenement);
}

void FeuillePanier::retranslate(const L &)
{
    redessiner();
}

void FeuillePanier::showEvent(QShowEvent *evenement)
{
    // redessiner does nothing while no L can be found from the sheet, so earlier calls may have
    // left it blank. Drawing before the base handler fills it in time for the display.
    redessiner();
    QWidget::showEvent(evenement);
}

// Needs a non-null cart, since it dereferences without a test. Being const covers the pointer
// only: callers get a cart they can edit, and the opener holds the same one.
Panier &FeuillePanier::panier() const
{
    return *m_parametres.panier;
}

// The presence of surValider alone selects edit mode. It decides where the checkout sends the
// cart, hides the cancel button and makes annulerPanier return at once.
bool FeuillePanier::modeEdition() const
{
    return static_cast<bool>(m_parametres.surValider);
}

void FeuillePanier::redessiner()
{
    const L *l = L::chercher(this);
    // Both can be absent without this being an error; the sheet then keeps what it last showed.
    if (!l || !m_parametres.panier)
        return;
    try {
        dessiner(*l);
    } catch (const std::exception &e) {
        // Every amount is already guarded; this keeps an unforeseen failure out of the event loop.
        qCWarning(lcPanier) << "panier non redessiné" << e.what();
    }
}

void FeuillePanier::dessiner(const L &l)
{
    const Panier &p = panier();
    // Counts lines, not units: a single line with a quantity of 5 reads as one article.
    const auto n = p.lignes().size();
    m_cadre->definirTitre(l.t(u"Panier", u"Cart", u"Kikapu"));
    m_cadre->definirSousTitre(
        n == 1 ? l.t(TexteCommun::unArticle) : l.t(u"%1 articles", u"%1 items", u"bidhaa %1").arg(n));
    libellerBoutonIcone(m_cadre->fermer(), l.t(TexteCommun::annuler));
    m_annulerPanier->setText(l.t(u"Annuler le panier", u"Cancel cart", u"Ghairi kikapu"));
    m_annulerPanier->setVisible(!modeEdition() && n > 0);
    m_vide->setText(l.t(u"Le panier est vide.", u"The cart is empty.", u"Kikapu ni tupu."));
    m_vide->setVisible(n == 0);
    m_lignes->dessiner(l);
    dessinerClient(l);
    m_paiements->dessiner(l);
    // The settlement is held by the payments panel and the message by the sheet, so both are
    // passed again at each draw to keep the totals in step with them.
    m_totaux->dessiner(l, m_paiements->reglement(), m_erreur);
}

void FeuillePanier::dessinerClient(const L &l)
{
    const QColor accent = themeCourant().primaire;
    m_avatarClient->setPixmap(Icones::pixmap(u"person", 22, accent, devicePixelRatioF()));
    // The radius is half of the 40 pixel box fixed in the constructor, which makes the tint a
    // circle. The two numbers have to change together.
    m_avatarClient->setStyleSheet(QStringLiteral("background: %1; border-radius: 20px;").arg(css(accent, 0.12)));
    m_titreClient->setText(l.t(TexteCommun::client));
    m_nomClient->setText(m_client ? m_client->nom : l.t(TexteCommun::sansClient));
    m_chevron->setPixmap(Icones::pixmap(u"chevron_right", 22, themeCourant().texteSecondaire, devicePixelRatioF()));
}

// Stores the message instead of showing it once, so it survives further redraws. It stays until
// another failure replaces it, the settlement changes or a checkout gets past its checks. Without
// an L the connection text is empty, and the redraw does nothing.
void FeuillePanier::afficherErreur(const std::exception_ptr &erreur, const char *action)
{
    const L *l = L::chercher(this);
    m_erreur = messageErreur(erreur, l ? l->t(textePasDeConnexion) : QString(), action);
    redessiner();
}

namespace
{

// The chooser's "new" action: the new customer's id, or nothing when the form was dismissed.
QCoro::Task<std::optional<QString>> idClientRapide(QWidget *contexte, Fournisseurs *fournisseurs)
{
    auto creation = creerClientRapide(contexte, fournisseurs);
    const std::optional<Client> client = co_await std::move(creation);
    if (!client)
        co_return std::nullopt;
    co_return client->id;
}

// How a customer's balance reads in the chooser, fixed when it opens.
struct LibellesClient {
    QString aJour;
    QString doit;
    QString devise; // the main currency, in which balances are kept
    QColor couleurAJour;
    QColor couleurDoit;
};

ElementTiers elementClient(const Client &c, const LibellesClient &libelles)
{
    // A balance of 0 or below reads as up to date; from 1 on, the amount is appended to the "owes"
    // label.
    const bool aJour = c.soldeDu < 1;
    return ElementTiers{ c.id,
        c.nom,
        c.telephone,
        aJour ? libelles.aJour : libelles.doit + montantPanier(c.soldeDu, libelles.devise),
        aJour ? libelles.couleurAJour : libelles.couleurDoit };
}

// The customers that match a search typed in the chooser, read with the store's bounded search.
QCoro::Task<QList<ElementTiers>> clientsCherches(Base *base, QString texte, LibellesClient libelles)
{
    // The text and the labels are taken by value because the coroutine still needs them after the
    // caller's frame is gone. `base` is a bare pointer and has to stay valid until the read ends.
    auto lecture = RequetesPanier(*base).clientsParNom(std::move(texte), clientsAuPlus);
    const std::vector<Client> clients = co_await std::move(lecture);
    QList<ElementTiers> elements;
    elements.reserve(qsizetype(clients.size()));
    for (const Client &c : clients)
        elements.append(elementClient(c, libelles));
    co_return elements;
}

} // namespace

// Replaces m_client according to the chooser's answer: no answer keeps the present customer, an
// empty id means a sale without customer, and another id is read from the store. If that read
// finds nothing, the sheet ends up without a customer.
QCoro::Task<> FeuillePanier::choisirClient()
{
    // Keeps m_occupe taken through the reads and the time the chooser is open, so a second tap is
    // refused and encaisser returns at once meanwhile.
    ActionOccupee action(this, m_occupe);
    if (action.refusee())
        co_return;
    QPointer<FeuillePanier> moi(this);
    // Held as a local pointer so that the callbacks given to the chooser capture it and not the
    // sheet.
    Fournisseurs *fournisseurs = &m_fournisseurs;
    const RequetesPanier requetes(fournisseurs->baseProvider());
    try {
        auto lecture = requetes.clientsParNom(QString(), clientsAuPlus);
        const std::vector<Client> clients = co_await std::move(lecture);
        if (!moi)
            co_return;
        const L &l = L::of(this);
        QString principale = fournisseurs->sessionProvider().devisePrincipale();
        // The customers' balances are labelled with the main currency; when the session names
        // none, the cart's own currency code is used.
        if (principale.isEmpty())
            principale = panier().devise();
        const ThemeEntreprise &theme = themeCourant();
        const LibellesClient libelles{
            l.t(TexteCommun::aJour), l.t(TexteCommun::doit), principale, theme.succes.texte, theme.danger.texte
        };
        ParametresChoixTiers p = ParametresChoixTiers::clients(l);
        for (const Client &c : clients)
            p.elements.append(elementClient(c, libelles));
        // The first rows are a page; every customer past it is reached by a search in the store.
        Base *base = &fournisseurs->baseProvider();
        p.chercher = [base, libelles](QString texte) {
            return clientsCherches(base, std::move(texte), libelles);
        };
        if (m_client)
            p.choisi = m_client->id;
        p.surNouveau = [fournisseurs](QWidget *contexte) {
            return idClientRapide(contexte, fournisseurs);
        };
        auto choix = choisirTiers(this, std::move(p));
        const std::optional<QString> reponse = co_await std::move(choix);
        if (!moi)
            co_return;
        // The order of the tests matters: the empty id must be caught before the store is asked
        // for a customer with that id.
        if (reponse && reponse->isEmpty()) {
            m_client.reset();
        } else if (reponse) {
            auto lectureClient = requetes.client(*reponse);
            const std::optional<Client> client = co_await std::move(lectureClient);
            if (!moi)
                co_return;
            m_client = client;
        }
    } catch (...) {
        if (!moi)
            co_return;
        afficherErreur(std::current_exception(), "Choix du client");
    }
    action.liberer();
    // Reached after a failure too, with the message already stored, so the sheet is usable again
    // and shows the reason.
    redessiner();
}

// Settles the cart first, then sends it either to surValider or to the local store. The checks
// that can stop the checkout come before the busy flag is taken, so leaving early needs no cleanup
// beyond the message.
QCoro::Task<> FeuillePanier::encaisser()
{
    if (m_occupe || !m_parametres.panier)
        co_return;
    Panier &p = panier();
    const L *l = L::chercher(this);
    if (!l)
        co_return;
    Encaissement reglement = Encaissement::Pret;
    try {
        // Runs synchronously, before anything is written. The starting payments go along with the
        // conversion remainder because that remainder counts only while they are still in the
        // cart.
        reglement = p.regler(
            m_paiements->reglement(), m_client.has_value(), m_parametres.resteDeConversion, m_paiementsDeDepart);
    } catch (...) {
        afficherErreur(std::current_exception(), "Encaisser");
        co_return;
    }
    if (reglement == Encaissement::ClientRequis) {
        m_erreur = l->t(u"Choisissez un client pour une vente à crédit.",
            u"Choose a customer for a credit sale.",
            u"Chagua mteja kwa mauzo ya mkopo.");
        redessiner();
        co_return;
    }
    // Nothing suspends between the m_occupe test at the top and this line, so the flag cannot have
    // been taken in between and refusee need not be asked.
    ActionOccupee action(this, m_occupe);
    // Clears the message of an earlier attempt and redraws before the write, so an old failure is
    // not on display while the new attempt runs.
    m_erreur.reset();
    redessiner();

    // Everything the rest needs is copied here: the sheet may close (and be deleted) while the write runs, and a
    // recorded sale must still reach the opener.
    QPointer<FeuillePanier> moi(this);
    const QString sansConnexion = l->t(textePasDeConnexion);
    const std::optional<QString> clientId = m_client ? std::optional<QString>(m_client->id) : std::nullopt;
    // Both branches keep their exception here, so that the reporting is written once at the end.
    std::exception_ptr erreur;
    if (modeEdition()) {
        // A local copy, because the callback may itself be a coroutine that uses its captures
        // after suspending; the member would be destroyed with the sheet.
        const auto surValider = m_parametres.surValider;
        try {
            // The callback takes the cart by value, so it works on a snapshot that later edits in
            // the sheet do not reach.
            auto validation = surValider(p, clientId);
            co_await std::move(validation);
        } catch (...) {
            erreur = std::current_exception();
        }
        if (!moi)
            co_return;
        if (!erreur) {
            fermerFeuille();
            co_return;
        }
    } else {
        const auto surVente = m_parametres.surVente;
        // A share of the cart held by this frame keeps it alive during the write, whatever happens
        // to the sheet and its own share.
        const std::shared_ptr<Panier> panierPartage = m_parametres.panier;
        EcrituresLocales &ecritures = m_fournisseurs.ecrituresProvider();
        std::optional<VenteLocale> vente;
        try {
            auto enregistrement = ecritures.enregistrerVente(*panierPartage, m_parametres.agenceId, clientId);
            vente = co_await std::move(enregistrement);
        } catch (...) {
            erreur = std::current_exception();
        }
        if (vente) {
            // Closing may delete the sheet, so from here on only locals are used. surVente is
            // called from its copy whether or not the sheet is still there.
            if (moi)
                moi->fermerFeuille();
            if (surVente)
                surVente(std::move(*vente));
            co_return;
        }
        if (!moi)
            co_return;
    }
    // Only a failed attempt gets here, since both success paths have returned. The cart is kept,
    // so the user can try again.
    action.liberer();
    m_erreur = messageErreur(erreur,
        sansConnexion,
        "Encaisser",
        { u"La vente n'a pas été enregistrée.", u"The sale was not recorded.", u"Mauzo hayajarekodiwa." });
    redessiner();
}

// Asks for confirmation, then empties the shared cart and closes the sheet. Without a navigator
// the question cannot be asked, and the cart is left as it is.
QCoro::Task<> FeuillePanier::annulerPanier()
{
    // While a checkout runs the cart may already be sold: emptying it then would hide a recorded sale.
    if (m_occupe || modeEdition())
        co_return;
    Navigateur *navigateur = Navigateur::de(this);
    const L *l = L::chercher(this);
    if (!navigateur || !l)
        co_return;
    const Panier &p = panier();
    auto *dialogue = new DialogueConfirmation(l->t(u"Annuler le panier ?", u"Cancel the cart?", u"Ghairi kikapu?"),
        l->t(u"Les %1 articles (%2) seront retirés du panier. Rien n'est enregistré ni vendu.",
             u"The %1 items (%2) will be removed from the cart. Nothing is saved or sold.",
             u"Bidhaa %1 (%2) zitaondolewa kwenye kikapu. Hakuna kinachohifadhiwa wala kuuzwa.")
            .arg(QString::number(p.lignes().size()), montantPanier(p.total(), p.devise())),
        l->t(u"Non, garder le panier", u"No, keep the cart", u"Hapana, baki na kikapu"),
        l->t(u"Oui, vider le panier", u"Yes, empty the cart", u"Ndiyo, ondoa vyote"),
        true);
    dialogue->boutons()->action()->setObjectName(QStringLiteral("confirmerViderPanier"));
    QPointer<FeuillePanier> moi(this);
    auto ouvert = navigateur->ouvrirDialogue(dialogue);
    const std::optional<bool> reponse = co_await std::move(ouvert);
    // Dismissing the dialogue gives no value and counts as a refusal. m_occupe is tested again
    // because this coroutine does not take it, so a checkout may have started while the question
    // was open.
    if (!moi || !reponse.value_or(false) || m_occupe)
        co_return;
    panier().vider();
    fermerFeuille();
}

// Does nothing when no navigator is found. Callers return or use only locals afterwards, as the
// sheet may be gone.
void FeuillePanier::fermerFeuille()
{
    if (auto *navigateur = Navigateur::de(this))
        navigateur->fermer(this);
}
