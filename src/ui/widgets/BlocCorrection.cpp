/*
 * Decides whether a sale or a purchase may still be corrected, shows the deadline and the buttons
 * accordingly, and runs the cancellation as a coroutine. Changes of the piece, the rights, the
 * connection, the busy flag or the language end in reconstruire(), which works out the whole
 * display again from current values. annuler() goes from the confirmation to the busy flag, the
 * server call, the apresAnnulation() hook and synchroniser(). The block may be destroyed during
 * any co_await, so both coroutines watch it through a QPointer.
 */
#include "ui/widgets/BlocCorrection.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "domaine/Correction.h"
#include "domaine/Statuts.h"
#include "donnees/session/IdUtilisateur.h"
#include "l10n/TextesCommuns.h"
#include "plateforme/coeur/Horloge.h"
#include "ui/MessageErreur.h"
#include "ui/Navigateur.h"
#include "ui/etat/ControleurApp.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/DialogueConfirmation.h"
#include "ui/widgets/RangeeEmpilable.h"

// The initialisers follow the order of the members in the header: m_boutons has to exist before
// the two buttons, which take it as parent.
BlocCorrection::BlocCorrection(Fournisseurs &fournisseurs, Regle regle, QWidget *parent)
    : Traduisible(parent)
    , m_fournisseurs(fournisseurs)
    , m_regle(std::move(regle))
    , m_ligne(new QLabel(this))
    , m_boutons(new RangeeEmpilable(this))
    , m_modifier(new Bouton(Bouton::Style::Contour, QString(), m_boutons))
    , m_annuler(new Bouton(Bouton::Style::Contour, QString(), m_boutons))
{
    m_ligne->setObjectName(QStringLiteral("ligneCorrection"));
    m_modifier->setObjectName(m_regle.cleModifier);
    m_annuler->setObjectName(m_regle.cleAnnuler);
    m_modifier->definirIcone(QStringLiteral("edit"));
    m_annuler->definirIcone(QStringLiteral("cancel"));
    m_annuler->definirDanger(true);
    m_ligne->setAlignment(Qt::AlignCenter);
    m_ligne->setWordWrap(true);
    m_ligne->setForegroundRole(QPalette::PlaceholderText);
    // Side by side while both labels fit whole, one above the other on a phone. No stretch: shares of the row
    // would cut the longer label while the two hints still fit.
    m_boutons->definirEspacement(Espace::m);
    m_boutons->ajouter(m_modifier);
    m_boutons->ajouter(m_annuler);
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, Espace::s, 0, 0);
    colonne->setSpacing(Espace::s);
    colonne->addWidget(m_ligne);
    colonne->addWidget(m_boutons);

    // A QCoro task starts at once and runs on after its Task object is dropped, so the slots need
    // not keep it.
    connect(m_modifier, &Bouton::clicked, this, [this] { modifier(); });
    connect(m_annuler, &Bouton::clicked, this, [this] { annuler(); });
    connect(&fournisseurs.droitsProvider(), &SignalChangement::change, this, &BlocCorrection::reconstruire);
    connect(&fournisseurs.connecteProvider(), &SignalChangement::change, this, &BlocCorrection::reconstruire);
}

BlocCorrection::~BlocCorrection() = default;

void BlocCorrection::definirPiece(std::optional<PieceCorrigeable> piece)
{
    m_piece = std::move(piece);
    reconstruire();
}

const std::optional<PieceCorrigeable> &BlocCorrection::piece() const
{
    return m_piece;
}

bool BlocCorrection::occupe() const
{
    return m_occupe;
}

ActionOccupee BlocCorrection::occuper()
{
    // Returned as a temporary, the guard is built straight in the caller's variable; it could be
    // neither copied nor moved there.
    return ActionOccupee(this, m_occupe, [this] { reconstruire(); });
}

Fournisseurs &BlocCorrection::fournisseurs() const
{
    return m_fournisseurs;
}

Bouton *BlocCorrection::boutonModifier() const
{
    return m_modifier;
}

bool BlocCorrection::modificationOfferte() const
{
    return true;
}

bool BlocCorrection::apresAnnulation()
{
    return false;
}

bool BlocCorrection::visible(const PieceCorrigeable &piece) const
{
    // A piece the server never took (still local, refused, abandoned) has nothing there to change.
    if (piece.statut != statutVente::validee || (piece.etat != etatSync::envoyee && piece.etat != etatSync::serveur))
        return false;
    Fournisseurs &f = m_fournisseurs;
    // Rights that have not loaded are passed as an empty value, and the clock is read at each
    // call, so the answer can change with time alone.
    return peutCorriger(piece.auteur,
        piece.date,
        m_regle.droit,
        f.droitsProvider().valeurOu({}),
        m_regle.heures,
        idUtilisateur(f.sessionProvider()),
        f.horlogeProvider().maintenant());
}

void BlocCorrection::retranslate(const L &)
{
    reconstruire();
}

void BlocCorrection::reconstruire()
{
    const L *l = L::chercher(this);
    // The order of the tests matters: the piece is dereferenced only once it is known to exist.
    const bool montre = m_piece && l && visible(*m_piece);
    setVisible(montre);
    if (!montre)
        return;
    // Unknown connectivity counts as offline.
    const bool connecte = m_fournisseurs.connecteProvider().valeurOu(false);
    // The deadline in local time: a piece made at 22:00 with 6 hours allowed shows 04:00 on the
    // next day.
    const QString echeance =
        m_piece->date.toLocalTime().addSecs(qint64(m_regle.heures) * 3600).toString(QStringLiteral("dd/MM HH:mm"));
    m_ligne->setText(connecte
            ? l->t(u"Modifiable jusqu'au ", u"Editable until ", u"Inaweza kuhaririwa hadi ") + echeance
            : l->t(TexteCommun::disponibleEnLigne));
    m_boutons->setVisible(connecte);
    m_modifier->setText(l->t(TexteCommun::modifier));
    m_annuler->setText(l->t(m_regle.annuler));
    m_modifier->setVisible(modificationOfferte());
    m_modifier->setEnabled(!m_occupe);
    m_annuler->setEnabled(!m_occupe);
}

QCoro::Task<> BlocCorrection::annuler()
{
    // The flag is only read here and taken after the confirmation, so an open dialog does not hold
    // it; occuper() tests it again below.
    if (m_occupe || !m_piece)
        co_return;
    QPointer<Navigateur> navigateur = Navigateur::de(this);
    const L *l = L::chercher(this);
    if (!navigateur || !l)
        co_return;
    QPointer<BlocCorrection> moi(this);
    // Copied before the first suspension: definirPiece() may change the piece while the dialog is
    // open, and the cancellation must still go to the one the user was asked about.
    const QString id = m_piece->id;
    const QString pasDeConnexion = m_regle.pasDeConnexion ? l->t(*m_regle.pasDeConnexion) : QString();
    const char *action = m_regle.action;
    QCoro::Task<bool> question = DialogueConfirmation::demander(navigateur.data(),
        l->t(m_regle.annuler),
        l->t(m_regle.question),
        l->t(TexteCommun::annuler),
        l->t(TexteCommun::confirmer),
        true);
    // While the dialog was open the block may have been destroyed, or hidden by reconstruire()
    // because the piece can no longer be corrected; a yes then counts for nothing.
    const bool oui = co_await std::move(question);
    if (!oui || !moi || !moi->isVisible())
        co_return;
    // Held until the coroutine ends, so it covers the server call and the synchronisation after
    // it.
    ActionOccupee occupation = moi->occuper();
    if (occupation.refusee())
        co_return;
    std::exception_ptr erreur;
    try {
        QCoro::Task<nlohmann::ordered_json> appel = moi->appelAnnulation(id);
        co_await std::move(appel);
    } catch (...) {
        // Kept rather than handled here, so that the test of `moi` comes first after a success and
        // a failure alike.
        erreur = std::current_exception();
    }
    // The page or sheet left meanwhile: the cancellation comes in with the next synchronisation.
    if (!moi)
        co_return;
    if (erreur) {
        // Released ahead of the message, so the buttons are active again by the time it shows.
        occupation.liberer();
        if (navigateur)
            navigateur->montrerMessage(messageErreur(erreur, pasDeConnexion, action));
        co_return;
    }
    // An override may close the container, but the block must outlive this call: synchroniser() is
    // called on it next.
    const bool fermee = moi->apresAnnulation();
    QCoro::Task<> suite = moi->synchroniser(navigateur, fermee);
    co_await std::move(suite);
}

QCoro::Task<> BlocCorrection::synchroniser(QPointer<Navigateur> navigateur, bool fermee)
{
    QPointer<BlocCorrection> moi(this);
    Fournisseurs &fournisseurs = m_fournisseurs;
    QCoro::Task<BilanSync> synchro = fournisseurs.phaseProvider().synchroniser();
    co_await std::move(synchro);
    // A block that went away without closing itself means the user left, and no message follows.
    // With `fermee` the message still goes out, which is why the rest uses only `navigateur` and
    // no member.
    if (!moi && !fermee)
        co_return;
    const L *l = navigateur ? L::chercher(navigateur) : nullptr;
    if (navigateur && l)
        navigateur->montrerMessage(
            l->t(u"Correction enregistrée.", u"Correction saved.", u"Marekebisho yamehifadhiwa."));
}
