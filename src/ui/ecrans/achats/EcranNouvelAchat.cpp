/*
 * Runs the form that records a new purchase or edits one from its JSON copy. Its widgets and its
 * data share one `Etat`: user actions, live reads and coroutines change that state and call
 * rafraichir(), and retranslate() draws the form from it, working out the total and its error on
 * the way. Without a current agency and a local rate, a message replaces the form. A new purchase
 * goes through the local writes, while an edit goes to the server and is then synchronised.
 * Coroutines hold a QPointer to the screen and test it after waiting, since the page may be closed
 * meanwhile.
 */
#include "ui/ecrans/achats/EcranNouvelAchat.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "domaine/Erreurs.h"
#include "domaine/Format.h"
#include "domaine/Statuts.h"
#include "donnees/api/ClientApi.h"
#include "donnees/base/Base.h"
#include "donnees/requetes/EditionAchat.h"
#include "donnees/requetes/RequetesSaisieAchat.h"
#include "donnees/session/Session.h"
#include "donnees/sync/EcrituresLocales.h"
#include "donnees/sync/ReglementAchat.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/MessageErreur.h"
#include "ui/ModePaiement.h"
#include "ui/MontantAffiche.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/achats/ChoixReglementAchat.h"
#include "ui/ecrans/achats/FeuilleLigneAchat.h"
#include "ui/ecrans/achats/ListeLignesAchat.h"
#include "ui/ecrans/taux/EcranTaux.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/tiers/ChoixTiers.h"
#include "ui/tiers/SaisieTiers.h"
#include "ui/widgets/ActionOccupee.h"
#include "ui/widgets/BarreTitre.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/BoutonIcone.h"
#include "ui/widgets/Carte.h"
#include "ui/widgets/ChampTexte.h"
#include "ui/widgets/OutilsEcran.h"
#include "ui/widgets/Puce.h"

using nlohmann::ordered_json;

namespace
{

// Shown in two cases of enregistrer(): when fournisseurRequis() holds for the settlement, and when
// the local write throws ErreurArgument.
constexpr Texte texteFournisseurCredit{ u"Choisissez un fournisseur pour un achat à crédit.",
    u"Choose a supplier for a credit purchase.",
    u"Chagua msambazaji kwa ununuzi wa mkopo." };

} // namespace

// The data comes first, then the widgets. The widget pointers are not owned here: Qt parents
// delete them, so the unique_ptr to this struct frees only the data.
struct EcranNouvelAchat::Etat {
    // Decides the mode for the life of the screen: set for an edit, empty for a new purchase.
    std::optional<ordered_json> existant;
    // What the edit keeps of the copy: its id, and its supplier and batch until the user changes them.
    CopieAchat copie;

    // Each entry pairs the name to display with the line to send; the order is the one shown, and
    // retirerLigne() counts on it.
    QList<LigneSaisie> lignes;
    // The supplier row read from this device; it wins over `fournisseurConserve` in
    // fournisseurId().
    std::optional<Fournisseur> fournisseur;
    // The copy's supplier, sent while the user has not chosen another (this device may not hold it).
    std::optional<QString> fournisseurConserve;
    // Empty when the purchase is tied to no batch.
    std::optional<QString> lotId;
    // The copy's batch, to name it in the list when it is no longer open.
    std::optional<Lot> lotLie;
    // Left by a failed save attempt. Unlike the two errors below, it does not disable the save
    // button, so the user can try again.
    std::optional<QString> erreur;
    // What the copy held that does not read: blocks the save for the life of the screen.
    std::optional<QString> erreurCopie;
    // The form's figures do not work out (a line the rate cannot convert).
    std::optional<QString> erreurCalcul;
    // True while a save is running; enregistrer() then refuses to start a second one.
    bool occupe = false;
    // True from the start for a new purchase; for an edit, once preremplir() has ended, whether it
    // succeeded or failed.
    bool prerempli = false;
    // The agency that `lots` reads, kept to tell a real change of agency from a repeated signal.
    std::optional<QString> agenceSuivie;
    // Open batches of `agenceSuivie`, live; null while there is no agency. suivreAgence() deletes
    // and replaces it.
    Vivant<std::vector<Lot>> *lots = nullptr;

    // Takes the place of the form while the agency or the rate is missing.
    QLabel *porte = nullptr;
    QWidget *formulaire = nullptr;
    Carte *tuileFournisseur = nullptr;
    QLabel *iconeFournisseur = nullptr;
    QLabel *titreFournisseur = nullptr;
    QLabel *nomFournisseur = nullptr;
    QLabel *chevron = nullptr;
    // Label and combo box together, so that both disappear when there is no batch to offer.
    QWidget *champLot = nullptr;
    QLabel *libelleLot = nullptr;
    QComboBox *lot = nullptr;
    ListeLignesAchat *listeLignes = nullptr;
    Bouton *ajouter = nullptr;
    QLabel *libelleTotal = nullptr;
    QLabel *total = nullptr;
    ChoixReglementAchat *choixReglement = nullptr;
    QLabel *message = nullptr;
    // Holds the save button; a child of the page outside its layout, placed by placerBas().
    QWidget *bas = nullptr;
    Bouton *enregistrer = nullptr;
};

// Builds the widgets without their texts, which retranslate() fills in. The connections come
// before the first suivreAgence(), and the prefill of an edit is put off until the constructor has
// returned.
EcranNouvelAchat::EcranNouvelAchat(Fournisseurs &fournisseurs, std::optional<ordered_json> existant, QWidget *parent)
    : PageEcran(parent)
    , m_fournisseurs(fournisseurs)
    , m_etat(std::make_unique<Etat>())
{
    Etat &e = *m_etat;
    e.existant = std::move(existant);
    setObjectName(QStringLiteral("EcranNouvelAchat"));

    e.porte = new QLabel(this);
    e.porte->setObjectName(QStringLiteral("aucunTauxAchat"));
    e.porte->setAlignment(Qt::AlignCenter);
    e.porte->setWordWrap(true);
    e.porte->setMinimumHeight(300);

    e.formulaire = new QWidget(this);
    e.formulaire->setObjectName(QStringLiteral("formulaireAchat"));
    auto *colonne = new QVBoxLayout(e.formulaire);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(Espace::m);

    e.tuileFournisseur = new Carte(e.formulaire);
    e.tuileFournisseur->setObjectName(QStringLiteral("fournisseurAchat"));
    e.tuileFournisseur->definirTouchable(true);
    e.iconeFournisseur = new QLabel(e.tuileFournisseur);
    e.titreFournisseur = new QLabel(e.tuileFournisseur);
    e.titreFournisseur->setFont(police(font(), Typo::Corps, QFont::Bold));
    e.nomFournisseur = new QLabel(e.tuileFournisseur);
    e.nomFournisseur->setObjectName(QStringLiteral("nomFournisseurAchat"));
    e.nomFournisseur->setForegroundRole(QPalette::PlaceholderText);
    // A long name wraps instead of widening the page past a phone's width.
    e.nomFournisseur->setWordWrap(true);
    e.chevron = new QLabel(e.tuileFournisseur);
    auto *ligneFournisseur = new QWidget(e.tuileFournisseur);
    auto *dispositionFournisseur = new QHBoxLayout(ligneFournisseur);
    dispositionFournisseur->setContentsMargins(0, 0, 0, 0);
    dispositionFournisseur->setSpacing(Espace::m);
    auto *textesFournisseur = new QVBoxLayout;
    textesFournisseur->setSpacing(2);
    textesFournisseur->addWidget(e.titreFournisseur);
    textesFournisseur->addWidget(e.nomFournisseur);
    dispositionFournisseur->addWidget(e.iconeFournisseur);
    dispositionFournisseur->addLayout(textesFournisseur, 1);
    dispositionFournisseur->addWidget(e.chevron);
    e.tuileFournisseur->ajouter(ligneFournisseur);
    colonne->addWidget(e.tuileFournisseur);

    e.champLot = new QWidget(e.formulaire);
    e.libelleLot = new QLabel(e.champLot);
    e.lot = new QComboBox(e.champLot);
    e.lot->setObjectName(QStringLiteral("lotAchat"));
    e.lot->setMinimumHeight(Hauteur::champ);
    auto *colonneLot = new QVBoxLayout(e.champLot);
    colonneLot->setContentsMargins(0, 0, 0, 0);
    colonneLot->setSpacing(Espace::xs);
    colonneLot->addWidget(e.libelleLot);
    colonneLot->addWidget(e.lot);
    // Stays hidden until dessinerLots() has at least one batch to list.
    e.champLot->hide();
    colonne->addWidget(e.champLot);

    e.listeLignes = new ListeLignesAchat(e.formulaire);
    colonne->addWidget(e.listeLignes);

    e.ajouter = new Bouton(Bouton::Style::Contour, QString(), e.formulaire);
    e.ajouter->setObjectName(QStringLiteral("achatProduit"));
    e.ajouter->definirIcone(QStringLiteral("shopping_cart"));
    colonne->addWidget(e.ajouter);

    auto *trait = new QFrame(e.formulaire);
    trait->setFrameShape(QFrame::HLine);
    trait->setForegroundRole(QPalette::Mid);
    colonne->addWidget(trait);
    e.libelleTotal = new QLabel(e.formulaire);
    e.libelleTotal->setFont(police(font(), Typo::Libelle, QFont::Bold));
    e.total = new QLabel(e.formulaire);
    e.total->setObjectName(QStringLiteral("totalAchat"));
    e.total->setFont(police(font(), Typo::Libelle, QFont::Bold));
    e.total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *ligneTotal = new QHBoxLayout;
    ligneTotal->addWidget(e.libelleTotal, 1);
    ligneTotal->addWidget(e.total);
    colonne->addLayout(ligneTotal);

    // An edit starts with no settlement: the copy does not say how it was settled.
    e.choixReglement =
        new ChoixReglementAchat(e.existant ? QString() : QString(typeReglement::parDefaut), e.formulaire);
    colonne->addWidget(e.choixReglement);
    e.message = new QLabel(e.formulaire);
    e.message->setObjectName(QStringLiteral("erreurAchat"));
    e.message->setWordWrap(true);
    colonne->addWidget(e.message);

    // Both wait for the agency and the rate to be known.
    e.porte->hide();
    // retranslate() then shows either the message or the form, and the save bar goes with the
    // form.
    e.formulaire->hide();
    ajouter(e.porte);
    ajouter(e.formulaire);

    e.bas = new QWidget(this);
    e.bas->setObjectName(QStringLiteral("basAchat"));
    e.bas->setAutoFillBackground(true);
    e.bas->hide();
    e.enregistrer = new Bouton(Bouton::Style::Plein, QString(), e.bas);
    e.enregistrer->setObjectName(QStringLiteral("enregistrerAchat"));
    auto *dispositionBas = new QVBoxLayout(e.bas);
    dispositionBas->setContentsMargins(Espace::l, Espace::s, Espace::l, Espace::l);
    dispositionBas->addWidget(e.enregistrer);

    connect(e.tuileFournisseur, &Carte::touchee, this, [this] { choisirFournisseur(); });
    connect(e.ajouter, &Bouton::clicked, this, [this] { ajouterLigne(); });
    connect(e.enregistrer, &Bouton::clicked, this, [this] { enregistrer(); });
    connect(e.listeLignes, &ListeLignesAchat::retirer, this, &EcranNouvelAchat::retirerLigne);
    connect(e.choixReglement, &ChoixReglementAchat::reglementChoisi, this, &EcranNouvelAchat::choisirReglement);
    connect(e.choixReglement, &ChoixReglementAchat::deviseChange, this, [this] { rafraichir(); });
    // `activated` comes from a choice by the user, not from setCurrentIndex(), so a redraw of the
    // list cannot change `lotId`. The "no batch" row carries an empty id, which becomes nullopt
    // here.
    connect(e.lot, &QComboBox::activated, this, [this](int index) {
        const QString id = m_etat->lot->itemData(index).toString();
        m_etat->lotId = id.isEmpty() ? std::nullopt : std::optional(id);
    });
    // A new rate changes the converted total and can raise or clear `erreurCalcul`, so the form is
    // worked out again.
    connect(&fournisseurs.tauxLocalProvider(), &SignalChangement::change, this, [this] { rafraichir(); });
    connect(&fournisseurs.agenceCouranteProvider(), &SignalChangement::change, this, [this] {
        suivreAgence();
        rafraichir();
    });
    // The signal reports later changes only; an agency already known has to be picked up here.
    suivreAgence();

    if (m_etat->existant) {
        e.copie = lireCopieAchat(*m_etat->existant);
        // Kept at once, before any read of the database, so that fournisseurId() and lotId()
        // already answer with the copy's values while the prefill runs.
        e.fournisseurConserve = e.copie.fournisseurId;
        e.lotId = e.copie.lotId;
        // Runs from the event loop once construction is over; with `this` as context, the call is
        // dropped if the screen is destroyed first.
        QTimer::singleShot(0, this, [this] { preremplir(); });
    } else {
        e.prerempli = true;
    }
}

EcranNouvelAchat::~EcranNouvelAchat() = default;

const QList<LigneSaisie> &EcranNouvelAchat::lignes() const
{
    return m_etat->lignes;
}

// The row chosen or read here comes first, then the id kept from the copy. An edit whose supplier
// is "F1" but is absent from this device therefore still sends "F1".
std::optional<QString> EcranNouvelAchat::fournisseurId() const
{
    if (m_etat->fournisseur)
        return m_etat->fournisseur->id;
    return m_etat->fournisseurConserve;
}

std::optional<QString> EcranNouvelAchat::lotId() const
{
    return m_etat->lotId;
}

QString EcranNouvelAchat::reglement() const
{
    return m_etat->choixReglement->reglement();
}

// A copy that cannot be read hides the other errors, since nothing the user does here can lift it;
// a calculation error comes next, then the last failed save.
std::optional<QString> EcranNouvelAchat::erreur() const
{
    if (m_etat->erreurCopie)
        return m_etat->erreurCopie;
    if (m_etat->erreurCalcul)
        return m_etat->erreurCalcul;
    return m_etat->erreur;
}

// Tests isHidden(), the form's own flag, rather than isVisible(), which would also be false while
// a parent is not shown.
bool EcranNouvelAchat::pret() const
{
    return m_etat->prerempli && !m_etat->formulaire->isHidden();
}

bool EcranNouvelAchat::occupe() const
{
    return m_etat->occupe;
}

// One or two currencies, the main one first: devisePrincipale() relies on that order and on the
// list not being empty.
QStringList EcranNouvelAchat::devises() const
{
    const Session &session = m_fournisseurs.sessionProvider();
    QStringList liste{ session.devisePrincipale() };
    if (const std::optional<QString> seconde = session.deviseSecondaire())
        liste.append(*seconde);
    return liste;
}

QString EcranNouvelAchat::devisePrincipale() const
{
    return devises().constFirst();
}

// Reads `erreurCalcul` as the last retranslate() left it. An edit opens with no settlement, so its
// save stays disabled until the user picks one, even with all its lines in place.
bool EcranNouvelAchat::peutEnregistrer() const
{
    const Etat &e = *m_etat;
    return !e.lignes.isEmpty() && e.prerempli && !e.choixReglement->reglement().isEmpty() && !e.erreurCopie
        && !e.erreurCalcul;
}

// Points the live list of batches at the current agency. An unknown agency counts as none, and the
// same agency again changes nothing, which keeps the running query.
void EcranNouvelAchat::suivreAgence()
{
    Etat &e = *m_etat;
    const std::optional<QString> agence = m_fournisseurs.agenceCouranteProvider().valeurOu(std::nullopt);
    if (agence == e.agenceSuivie)
        return;
    e.agenceSuivie = agence;
    // Deleting the query also removes its connection, so batches of the former agency can no
    // longer reach the form.
    delete e.lots;
    e.lots = nullptr;
    if (!agence)
        return;
    e.lots = RequetesSaisieAchat(m_fournisseurs.baseProvider()).lotsOuverts(*agence, this);
    connect(e.lots, &RequeteVivante::change, this, [this] { rafraichir(); });
}

// Opens the sheet for one line and waits for it. An empty result means no line to add; the screen
// may also have gone while the sheet was open.
QCoro::Task<> EcranNouvelAchat::ajouterLigne()
{
    const std::optional<QString> agence = m_fournisseurs.agenceCouranteProvider().valeurOu(std::nullopt);
    Navigateur *navigateur = Navigateur::de(this);
    if (!agence || !navigateur)
        co_return;
    QPointer<EcranNouvelAchat> moi(this);
    auto feuille = navigateur->ouvrirFeuille(new FeuilleLigneAchat(m_fournisseurs, *agence, devises()));
    const std::optional<LigneSaisie> ligne = co_await std::move(feuille);
    if (moi && ligne)
        ajouterLigne(*ligne);
}

// Appends without looking for the same article, so adding an article twice gives two separate
// lines.
void EcranNouvelAchat::ajouterLigne(const LigneSaisie &ligne)
{
    m_etat->lignes.append(ligne);
    rafraichir();
}

void EcranNouvelAchat::retirerLigne(qsizetype index)
{
    // With 2 lines, 0 and 1 are accepted; -1 or 2 is ignored.
    if (index < 0 || index >= m_etat->lignes.size())
        return;
    m_etat->lignes.removeAt(index);
    rafraichir();
}

// Reads the suppliers, lets the user pick or create one, then reads the chosen row. The picker
// gives three answers: nullopt leaves the form as it is, an empty string means no supplier, and
// anything else is an id.
QCoro::Task<> EcranNouvelAchat::choisirFournisseur()
{
    const L *l = L::chercher(this);
    if (!l)
        co_return;
    QPointer<EcranNouvelAchat> moi(this);
    // Used in place of `m_fournisseurs` after the waits and in the creation callback, which must
    // not depend on the screen still existing.
    Fournisseurs *fournisseurs = &m_fournisseurs;
    std::vector<Fournisseur> rangees;
    try {
        auto lecture = RequetesSaisieAchat(fournisseurs->baseProvider()).fournisseurs();
        rangees = co_await std::move(lecture);
    } catch (...) {
        if (moi)
            if (auto *navigateur = Navigateur::de(this))
                navigateur->montrerMessage(messageErreur(std::current_exception(), {}, "Fournisseurs"));
        co_return;
    }
    if (!moi)
        co_return;

    ParametresChoixTiers parametres = ParametresChoixTiers::fournisseurs(*l);
    for (const Fournisseur &f : rangees)
        parametres.elements.append(ElementTiers{ f.id, f.nom, f.telephone, std::nullopt, std::nullopt });
    // Marks the current supplier, including one kept from the copy that this device does not hold.
    parametres.choisi = fournisseurId();
    parametres.surNouveau = [fournisseurs](QWidget *feuille) -> QCoro::Task<std::optional<QString>> {
        // The inner lambda captures nothing and takes its data as parameters: a coroutine copies
        // its parameters into its frame, whereas captures live in the lambda object, which may be
        // destroyed while the coroutine waits.
        return [](QWidget *feuille, Fournisseurs *fournisseurs) -> QCoro::Task<std::optional<QString>> {
            auto formulaire = saisirTiers(feuille, ParametresSaisieTiers::fournisseur(L::of(feuille)));
            const std::optional<TiersSaisi> saisi = co_await std::move(formulaire);
            if (!saisi)
                co_return std::nullopt;
            auto creation = fournisseurs->ecrituresProvider().creerFournisseur(saisi->nom, saisi->telephone);
            const QString id = co_await std::move(creation);
            co_return id;
        }(feuille, fournisseurs);
    };
    auto choix = choisirTiers(this, std::move(parametres));
    const std::optional<QString> choisi = co_await std::move(choix);
    if (!moi || !choisi)
        co_return;
    std::optional<Fournisseur> fournisseur;
    // An empty id skips the read and leaves `fournisseur` empty, which is how the choice of no
    // supplier reaches definirFournisseur().
    if (!choisi->isEmpty()) {
        try {
            auto lecture = RequetesSaisieAchat(fournisseurs->baseProvider()).fournisseur(*choisi);
            fournisseur = co_await std::move(lecture);
        } catch (const std::exception &e) {
            qWarning("Fournisseur %s : %s", qUtf8Printable(*choisi), e.what());
        }
        if (!moi)
            co_return;
    }
    definirFournisseur(std::move(fournisseur));
}

// Clears the kept id as well as replacing the row. Otherwise, choosing no supplier on a purchase
// from "F1" would make fournisseurId() fall back to "F1" and send it.
void EcranNouvelAchat::definirFournisseur(std::optional<Fournisseur> fournisseur)
{
    m_etat->fournisseurConserve.reset();
    m_etat->fournisseur = std::move(fournisseur);
    rafraichir();
}

void EcranNouvelAchat::choisirReglement(const QString &reglement)
{
    if (!m_etat->choixReglement->choisir(reglement))
        return;
    // The last save error may concern the former settlement, such as a credit without a supplier.
    m_etat->erreur.reset();
    rafraichir();
}

// Checks the form, works out the payments, then writes: locally for a new purchase, through the
// API for an edit. Failures end in `erreur` with the form kept as typed; success closes the page.
QCoro::Task<> EcranNouvelAchat::enregistrer()
{
    Etat &e = *m_etat;
    const L *l = L::chercher(this);
    const std::optional<QString> agence = m_fournisseurs.agenceCouranteProvider().valeurOu(std::nullopt);
    const std::optional<TauxLocal> taux = m_fournisseurs.tauxLocalProvider().valeurOu(std::nullopt);
    // Repeats the button's conditions because the agency or the rate may have changed since it was
    // drawn; the dereferences below depend on these tests.
    if (e.occupe || !l || !agence || !taux || !peutEnregistrer())
        co_return;
    const QString principale = devisePrincipale();
    const SaisieReglement saisie = e.choixReglement->saisie(principale);
    // Only the purchase lines go on from here; the names kept beside them are for display.
    QList<LigneAchat> lignes;
    for (const LigneSaisie &ligne : std::as_const(e.lignes))
        lignes.append(ligne.ligne);
    std::optional<QList<Paiement>> paiements;
    try {
        // Done before the screen becomes busy and before anything is written, so an amount that
        // cannot be worked out only leaves a message.
        paiements = ReglementAchat::paiements(lignes, saisie, principale, taux->taux);
    } catch (...) {
        e.erreur = messageErreur(std::current_exception(), {}, "Achat");
        rafraichir();
        co_return;
    }
    if (!paiements)
        co_return;
    const std::optional<QString> fournisseur = fournisseurId();
    // Both the settlement and the supplier count here, so peutEnregistrer(), which ignores the
    // supplier, lets the user reach this message.
    if (fournisseurRequis(saisie.reglement, fournisseur)) {
        e.erreur = l->t(texteFournisseurCredit);
        rafraichir();
        co_return;
    }

    // Comes after the checks, so their early returns have no busy state to undo.
    ActionOccupee action(this, e.occupe);
    if (action.refusee())
        co_return;
    QPointer<EcranNouvelAchat> moi(this);
    Fournisseurs &fournisseurs = m_fournisseurs;
    // Texts are copied now, while the screen and its language are sure to exist; the result is
    // handled after the waits.
    const QString pasDeConnexion = l->t(textePasDeConnexion);
    const QString fournisseurCredit = l->t(texteFournisseurCredit);
    std::exception_ptr erreur;
    bool argument = false;
    if (!e.existant) {
        try {
            auto ecriture = fournisseurs.ecrituresProvider().enregistrerAchat(
                *agence, fournisseur, std::move(lignes), e.lotId, *paiements);
            (void)co_await std::move(ecriture);
        } catch (const ErreurArgument &) {
            // Kept apart from the other failures because it is reported with the supplier text
            // instead of messageErreur().
            argument = true;
        } catch (...) {
            erreur = std::current_exception();
        }
    } else {
        const QString id = e.copie.id;
        ordered_json corps = corpsModificationAchat(fournisseur, e.lotId, lignes, *paiements);
        try {
            auto envoi = fournisseurs.apiProvider().modifierAchat(id, std::move(corps));
            (void)co_await std::move(envoi);
        } catch (...) {
            erreur = std::current_exception();
        }
        // Brings the change back to this device, and only if the server accepted it. A failed
        // synchronisation is logged without turning the save into a failure.
        if (!erreur && !argument) {
            try {
                auto synchro = fournisseurs.phaseProvider().synchroniser();
                (void)co_await std::move(synchro);
            } catch (const std::exception &ex) {
                // The server holds the change; the next synchronisation brings it.
                qWarning("Synchronisation après la modification d'un achat : %s", ex.what());
            }
        }
    }
    if (!moi)
        co_return;
    if (argument || erreur) {
        // Released before the redraw, so the form comes back with its error and ready for another
        // attempt.
        action.liberer();
        m_etat->erreur = argument ? fournisseurCredit : messageErreur(erreur, pasDeConnexion, "Achat");
        rafraichir();
        co_return;
    }
    if (Navigateur *navigateur = Navigateur::de(this)) {
        // An edit closes with the value true, a new purchase without one.
        if (m_etat->existant)
            navigateur->retirer(this, true);
        else
            navigateur->retirer(static_cast<QWidget *>(this));
    }
}

// Turns the copy into form data, adding what this device knows: article names, the supplier and
// the batch. Results gather in locals and reach the state together, so a failure on the third of
// three lines does not show the first two.
QCoro::Task<> EcranNouvelAchat::preremplir()
{
    QPointer<EcranNouvelAchat> moi(this);
    // Read before the first await: the screen may be gone when a read comes back.
    const ordered_json copie = *m_etat->existant;
    const std::optional<QString> fournisseurConserve = m_etat->fournisseurConserve;
    const std::optional<QString> lotLie = m_etat->lotId;
    Base &base = m_fournisseurs.baseProvider();
    QList<LigneSaisie> lignes;
    std::optional<Fournisseur> fournisseur;
    std::optional<Lot> lot;
    std::optional<QString> erreurCopie;
    try {
        const QList<LigneAchat> lues = lignesCopieAchat(copie);
        for (const LigneAchat &ligne : lues) {
            auto lecture = RequetesSaisieAchat(base).article(ligne.articleId);
            const std::optional<Article> article = co_await std::move(lecture);
            // An article missing from this device gets a dash for a name, but its line is kept and
            // will be sent.
            lignes.append(LigneSaisie{ article ? article->nom : QStringLiteral("—"), ligne });
        }
        if (fournisseurConserve) {
            auto lecture = RequetesSaisieAchat(base).fournisseur(*fournisseurConserve);
            // May come back empty; the id in `fournisseurConserve` then still stands for the
            // supplier.
            fournisseur = co_await std::move(lecture);
        }
        if (lotLie) {
            auto lecture = RequetesSaisieAchat(base).lot(*lotLie);
            lot = co_await std::move(lecture);
        }
    } catch (const std::exception &e) {
        erreurCopie = QString::fromUtf8(e.what());
    }
    if (!moi)
        co_return;
    Etat &e = *m_etat;
    if (erreurCopie) {
        const L *l = L::chercher(this);
        const QString phrase = l ? l->t(u"Cet achat ne peut pas être repris ici : ",
                                   u"This purchase cannot be edited here: ",
                                   u"Ununuzi huu hauwezi kuhaririwa hapa: ")
                                 : QString();
        // The lines stay empty and this error blocks the save, so a partly read copy cannot
        // overwrite the purchase.
        e.erreurCopie = phrase + *erreurCopie;
    } else {
        e.lignes = std::move(lignes);
        e.fournisseur = std::move(fournisseur);
        e.lotLie = std::move(lot);
    }
    // Set after a failure too: it says that the prefill is over, and `erreurCopie` tells how it
    // ended.
    e.prerempli = true;
    rafraichir();
}

// The save bar is in no layout, so each change of size has to place it again.
void EcranNouvelAchat::resizeEvent(QResizeEvent *evenement)
{
    PageEcran::resizeEvent(evenement);
    placerBas();
}

// Pins the save bar to the bottom of the page and reserves its height there. Depends on the bar's
// hidden flag, so retranslate() calls it after showing or hiding the bar.
void EcranNouvelAchat::placerBas()
{
    Etat &e = *m_etat;
    if (e.bas->isHidden()) {
        reserverBas(0);
        return;
    }
    const int hauteur = e.bas->sizeHint().height();
    reserverBas(hauteur);
    // QRect::bottom() is the last row inside, hence the + 1: a title bar 56 high at the top gives
    // 56. With a save bar of 72, a page of 800 puts it at 728; a page of 100 would give 28, so it
    // stays at 56, below the title.
    const int haut = barre() ? barre()->geometry().bottom() + 1 : 0;
    e.bas->setGeometry(0, std::max(haut, height() - hauteur), width(), hauteur);
    e.bas->raise();
}

// Order matters: the total sets or clears `erreurCalcul`, which both the message and the state of
// the save button read afterwards.
void EcranNouvelAchat::retranslate(const L &l)
{
    Etat &e = *m_etat;
    const std::optional<QString> agence = m_fournisseurs.agenceCouranteProvider().valeurOu(std::nullopt);
    const std::optional<TauxLocal> taux = m_fournisseurs.tauxLocalProvider().valeurOu(std::nullopt);
    const bool porte = !agence || !taux;
    e.porte->setVisible(porte);
    e.formulaire->setVisible(!porte);
    e.bas->setVisible(!porte);
    // Returns before the code below, which reads the rate without testing it again.
    if (porte) {
        definirTitre(QString());
        e.porte->setText(l.t(texteAucunTaux));
        placerBas();
        return;
    }
    definirTitre(
        e.existant ? l.t(u"Modifier l'achat", u"Edit the purchase", u"Hariri ununuzi") : l.t(TexteCommun::nouvelAchat));

    const ThemeEntreprise &theme = themeCourant();
    e.iconeFournisseur->setPixmap(Icones::pixmap(u"local_shipping", 24, theme.primaire, devicePixelRatioF()));
    e.chevron->setPixmap(Icones::pixmap(u"chevron_right", 22, theme.texteSecondaire, devicePixelRatioF()));
    e.titreFournisseur->setText(l.t(TexteCommun::fournisseur));
    // Three cases: a row held here, an id known only from the copy, or no supplier at all.
    if (e.fournisseur)
        e.nomFournisseur->setText(e.fournisseur->nom);
    else if (e.fournisseurConserve)
        e.nomFournisseur->setText(l.t(u"Fournisseur absent de cet appareil",
            u"Supplier not on this device",
            u"Msambazaji hayupo kwenye kifaa hiki"));
    else
        e.nomFournisseur->setText(l.t(TexteCommun::sansFournisseur));

    dessinerLots(l);
    e.listeLignes->dessiner(l, e.lignes);
    e.ajouter->setText(l.t(TexteCommun::achatProduit));
    e.libelleTotal->setText(l.t(TexteCommun::total));
    const QString principale = devisePrincipale();
    QList<LigneAchat> lignes;
    for (const LigneSaisie &ligne : std::as_const(e.lignes))
        lignes.append(ligne.ligne);
    try {
        e.total->setText(montantAffiche(ReglementAchat::total(lignes, principale, taux->taux), principale));
        // Cleared as soon as the total works out, for instance once the offending line is removed
        // or the rate changes.
        e.erreurCalcul.reset();
    } catch (const std::exception &ex) {
        // A dash instead of the former total, which would no longer match the lines.
        e.total->setText(QStringLiteral("—"));
        e.erreurCalcul = QString::fromUtf8(ex.what());
    }
    e.choixReglement->dessiner(l, devises());

    OutilsEcran::montrerErreur(e.message, erreur());
    e.enregistrer->setText(l.t(TexteCommun::enregistrer));
    e.enregistrer->setEnabled(peutEnregistrer());
    placerBas();
}

// Rebuilds the batch list from the open batches plus the linked one, and selects `lotId`. With A
// and B open and C linked, the rows are no batch, A, B, C, and row 3 is selected.
void EcranNouvelAchat::dessinerLots(const L &l)
{
    Etat &e = *m_etat;
    QList<std::pair<QString, QString>> elements;
    const auto libelle = [&l](const Lot &lot) -> QString {
        // A number "12" and a target quantity "500" give "12 · 500"; a batch without a number
        // shows the word for provisional instead.
        return lot.numero.value_or(l.t(TexteCommun::provisoire)) + QStringLiteral(" · ") + lot.quantiteVisee;
    };
    bool lieTrouve = false;
    // A failed read is only logged; a linked batch can still be listed below.
    if (e.lots && e.lots->aUneErreur())
        qWarning("Lots ouverts : %s", qUtf8Printable(e.lots->erreur()));
    if (e.lots && e.lots->aUneValeur())
        for (const Lot &lot : e.lots->valeur()) {
            elements.append({ lot.id, libelle(lot) });
            lieTrouve = lieTrouve || lot.id == e.lotId;
        }
    // A linked batch that is no longer open stays listed, so that the edit shows and keeps it.
    if (e.lotId && !lieTrouve)
        elements.append({ *e.lotId, e.lotLie && e.lotLie->id == *e.lotId ? libelle(*e.lotLie) : *e.lotId });
    // Hidden only when no batch is open and none is linked.
    e.champLot->setVisible(!elements.isEmpty());
    if (elements.isEmpty())
        return;
    e.libelleLot->setText(l.t(u"Lot de production", u"Production batch", u"Kundi la uzalishaji"));
    // Clearing and refilling the combo box moves its current index; the blocker keeps these steps
    // from being signalled as changes.
    const QSignalBlocker bloque(e.lot);
    e.lot->clear();
    e.lot->addItem(Icones::icone(u"factory", 20, themeCourant().texteSecondaire),
        l.t(u"Aucun lot", u"No batch", u"Hakuna kundi"),
        QString());
    for (const auto &[id, texte] : elements)
        e.lot->addItem(texte, id);
    // findData() gives -1 for an id it does not find; the maximum turns that into row 0, the "no
    // batch" row.
    e.lot->setCurrentIndex(e.lotId ? std::max(0, e.lot->findData(*e.lotId)) : 0);
}
