/*
 * Shows the state of the synchronisation, lets the user start one, and lists the operations the
 * server refused so that each can be resent or abandoned. Live queries and the waiting counter
 * drive the display: actualiserStatut() redraws the status card and actualiserRefusees() rebuilds
 * the list. Resending and abandoning both go through changer(), which writes the new status
 * locally. m_changements holds the ids being handled, so that one operation is not changed twice
 * at once, and m_occupe does the same for the synchronisation. Each coroutine that touches the
 * screen after a wait first checks that it still exists.
 */
#include "ui/ecrans/synchro/EcranSynchro.h"

#include <QFuture>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <stdexcept>

#include "domaine/Statuts.h"
#include "donnees/api/ErreurApi.h"
#include "donnees/base/Base.h"
#include "donnees/requetes/RequetesSynchro.h"
#include "l10n/DerniereSynchro.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/MessageErreur.h"
#include "ui/Navigateur.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/widgets/ActionOccupee.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/Carte.h"
#include "ui/widgets/DialogueConfirmation.h"
#include "ui/widgets/Disposition.h"

// Finds the sentence to show for a refusal. The stored error is normally a JSON object: "message"
// is preferred, then "code". {"message":null,"code":"X"} gives "X", and an object with neither
// gives an empty text.
QString motifRefus(const Operation &operation)
{
    if (!operation.erreur)
        return {};
    // The last argument turns parse exceptions off: text that is not JSON comes back as a
    // discarded value and is then shown as it stands.
    const auto valeur = nlohmann::ordered_json::parse(operation.erreur->toStdString(), nullptr, false);
    if (valeur.is_discarded() || !valeur.is_object())
        return *operation.erreur;
    auto it = valeur.find("message");
    if (it == valeur.end() || it->is_null())
        it = valeur.find("code");
    if (it == valeur.end() || it->is_null())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    // A value that is not a string is shown as its JSON text, so 42 reads "42"; get<std::string>()
    // would throw on it.
    return QString::fromStdString(it->dump());
}

namespace
{

// On the confirmation and on each refused operation.
constexpr Texte texteAbandonner{ u"Abandonner", u"Discard", u"Acha" };

// Gives one line for either outcome. Both numbers go into a single arg() call, which fills %1 and
// %2 together: 3 and 5 give "Sync done: 3 sent, 5 received."
QString ligneResultat(const BilanSync &bilan, const L &l)
{
    const std::exception_ptr erreur = bilan.erreur();
    if (!erreur)
        return l
            .t(u"Synchronisation terminée : %1 envoyées, %2 reçues.",
                u"Sync done: %1 sent, %2 received.",
                u"Usawazishaji umekamilika: %1 zimetumwa, %2 zimepokelewa.")
            .arg(QString::number(bilan.envoyees()), QString::number(bilan.recues()));
    return messageErreur(erreur, l.t(textePasDeConnexion), "Synchronisation");
}

}

EcranSynchro::EcranSynchro(Fournisseurs &fournisseurs, QWidget *parent)
    : PageEcran(parent)
    , m_fournisseurs(fournisseurs)
    , m_attente(new QLabel(this))
    , m_derniere(new QLabel(this))
    , m_bouton(new Bouton(Bouton::Style::Plein, QString(), this))
    , m_resultat(new QLabel(this))
    , m_section(new QLabel(this))
    , m_liste(new QWidget(this))
    , m_listeDisposition(new QVBoxLayout(m_liste))
{
    setObjectName(QStringLiteral("EcranSynchro"));
    m_attente->setObjectName(QStringLiteral("attente"));
    m_derniere->setObjectName(QStringLiteral("derniereSynchro"));
    m_bouton->setObjectName(QStringLiteral("synchroniser"));
    m_resultat->setObjectName(QStringLiteral("resultat"));
    m_section->setObjectName(QStringLiteral("sectionRefusees"));
    m_liste->setObjectName(QStringLiteral("refusees"));
    m_resultat->setWordWrap(true);
    m_resultat->hide();

    QFont titre = m_attente->font();
    titre.setPointSizeF(titre.pointSizeF() * 1.3);
    titre.setWeight(QFont::DemiBold);
    m_attente->setFont(titre);
    m_section->setFont(titre);
    m_derniere->setForegroundRole(QPalette::PlaceholderText);
    m_bouton->definirIcone(QStringLiteral("sync"));

    auto *carte = new Carte(this);
    carte->setObjectName(QStringLiteral("carteStatut"));
    carte->ajouter(m_attente);
    carte->ajouter(m_derniere);
    carte->colonne()->addSpacing(Espace::xs);
    carte->ajouter(m_bouton);
    carte->ajouter(m_resultat);

    m_listeDisposition->setContentsMargins(0, 0, 0, 0);
    m_listeDisposition->setSpacing(10);

    ajouter(carte);
    colonne()->insertSpacing(colonne()->count() - 1, Espace::xs);
    ajouter(m_section);
    ajouter(m_liste);

    connect(m_bouton, &Bouton::clicked, this, [this] { synchroniser(); });
    connect(&fournisseurs.enAttenteProvider(), &SignalChangement::change, this, &EcranSynchro::actualiserStatut);

    Base &base = fournisseurs.baseProvider();
    const RequetesSynchro requetes(base);
    // Both queries are made once and live as long as the screen; their signals redraw only the
    // part that depends on them.
    m_refusees = requetes.operationsAuStatut(QString(statutOperation::refusee), this);
    connect(m_refusees, &RequeteVivante::change, this, &EcranSynchro::actualiserRefusees);
    m_derniereSynchro = requetes.meta(QStringLiteral("derniere_synchro"), this);
    connect(m_derniereSynchro, &RequeteVivante::change, this, &EcranSynchro::actualiserStatut);
}

EcranSynchro::~EcranSynchro() = default;

bool EcranSynchro::occupe() const
{
    return m_occupe;
}

// Empty until a first synchronisation has ended, and again while a new one is running.
std::optional<QString> EcranSynchro::resultat() const
{
    return m_texteResultat;
}

// The refused cards carry their texts from the moment they are built, so they are rebuilt for the
// new language. The result line is kept as text and stays in the language it was written in.
void EcranSynchro::retranslate(const L &l)
{
    definirTitre(l.t(TexteCommun::synchronisation));
    m_bouton->setText(l.t(texteSynchroniserMaintenant));
    m_section->setText(l.t(u"Opérations refusées", u"Rejected operations", u"Operesheni zilizokataliwa"));
    actualiserStatut();
    actualiserRefusees();
}

void EcranSynchro::actualiserStatut()
{
    // The button and the result need no translation here, so they are updated before the language
    // is looked up and stay right even when none is found.
    m_bouton->setEnabled(!m_occupe);
    m_bouton->definirOccupe(m_occupe);
    m_resultat->setVisible(m_texteResultat.has_value());
    m_resultat->setText(m_texteResultat.value_or(QString()));
    const L *l = L::chercher(this);
    if (!l)
        return;
    m_attente->setText(l->pluriel(m_fournisseurs.enAttenteProvider().valeurOu(0),
        TexteCommun::toutEstEnvoye,
        TexteCommun::uneOperationEnAttente,
        TexteCommun::nOperationsEnAttente));
    std::optional<QString> valeur;
    // Three things can be missing: the query, its first answer, and the stored row itself. In each
    // case the value stays empty.
    if (m_derniereSynchro && m_derniereSynchro->aUneValeur() && m_derniereSynchro->valeur())
        valeur = m_derniereSynchro->valeur()->valeur;
    m_derniere->setText(texteDerniereSynchro(valeur, *l));
}

void EcranSynchro::actualiserRefusees()
{
    const L *l = L::chercher(this);
    if (!l)
        return;
    // The list is rebuilt whole at each change, so no card outlives the operation it was made
    // from.
    viderDisposition(m_listeDisposition);
    // A query that has not answered yet is shown like an empty list.
    const bool vide = !m_refusees || !m_refusees->aUneValeur() || m_refusees->valeur().empty();
    if (vide) {
        auto *aucune = new QLabel(
            l->t(u"Aucune opération refusée.", u"No rejected operations.", u"Hakuna operesheni iliyokataliwa."),
            m_liste);
        aucune->setObjectName(QStringLiteral("aucuneRefusee"));
        aucune->setForegroundRole(QPalette::PlaceholderText);
        m_listeDisposition->addWidget(aucune);
        return;
    }
    for (const Operation &operation : m_refusees->valeur())
        m_listeDisposition->addWidget(carteRefusee(operation));
}

QWidget *EcranSynchro::carteRefusee(const Operation &operation)
{
    // L::of() gives a reference, with no case for a missing language; actualiserRefusees() has
    // already checked that there is one.
    const L &l = L::of(this);
    auto *carte = new Carte(m_liste);
    carte->setObjectName(QStringLiteral("carteRefusee"));
    carte->setProperty("operation", operation.id);
    auto *motif = new QLabel(motifRefus(operation), carte);
    motif->setObjectName(QStringLiteral("motif"));
    motif->setWordWrap(true);
    QFont gras = motif->font();
    gras.setWeight(QFont::DemiBold);
    motif->setFont(gras);
    auto *detail = new QLabel(operation.type + QStringLiteral(" · ") + heureCourte(operation.creeLe), carte);
    detail->setObjectName(QStringLiteral("detail"));
    detail->setForegroundRole(QPalette::PlaceholderText);
    auto *renvoyerBouton = new Bouton(Bouton::Style::Texte, l.t(u"Renvoyer", u"Resend", u"Tuma tena"), carte);
    renvoyerBouton->setObjectName(QStringLiteral("renvoyer"));
    auto *abandonnerBouton = new Bouton(Bouton::Style::Texte, l.t(texteAbandonner), carte);
    abandonnerBouton->setObjectName(QStringLiteral("abandonner"));
    abandonnerBouton->definirDanger(true);
    auto *boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(renvoyerBouton);
    boutons->addWidget(abandonnerBouton);
    carte->colonne()->setSpacing(Espace::xs);
    carte->ajouter(motif);
    carte->ajouter(detail);
    carte->colonne()->addLayout(boutons);
    // The lambda keeps its own copy, as the query's value may be replaced while the card is shown.
    // The coroutine gets another one, because the lambda goes away with the button when the list
    // is rebuilt.
    connect(renvoyerBouton, &Bouton::clicked, this, [this, operation] { renvoyer(Operation(operation)); });
    connect(abandonnerBouton, &Bouton::clicked, this, [this, operation] { abandonner(Operation(operation)); });
    return carte;
}

QCoro::Task<> EcranSynchro::synchroniser()
{
    // Refuses a second start while one is running, through the same m_occupe that
    // actualiserStatut() reads to draw the button.
    ActionOccupee action(this, m_occupe);
    if (action.refusee())
        co_return;
    QPointer<EcranSynchro> moi(this);
    Fournisseurs &fournisseurs = m_fournisseurs;
    // The outcome is written in the language of the moment of the press.
    const L *l = L::chercher(this);
    // Only the locale's name is kept across the wait, and the texts are looked up from it
    // afterwards; the L found here is not used again.
    const QString langue = l ? l->nomLocale() : QStringLiteral("fr");
    m_texteResultat.reset();
    // Called once the busy flag is taken and the old result cleared, so this redraw shows the
    // button as occupied and hides the previous outcome.
    actualiserStatut();
    // A closed session takes the application back to the login screen, and this screen with it.
    QCoro::Task<BilanSync> synchro = fournisseurs.phaseProvider().synchroniser();
    const BilanSync bilan = co_await std::move(synchro);
    if (!moi)
        co_return;
    // Released before the redraw below, which would otherwise draw the button as still busy.
    action.liberer();
    m_texteResultat = ligneResultat(bilan, *lookupL(QLocale(langue)));
    actualiserStatut();
}

QCoro::Task<> EcranSynchro::renvoyer(Operation operation)
{
    // Arguments are made outside the co_await expression: GCC 12 may destroy such temporaries twice.
    QCoro::Task<> tache = changer(std::move(operation), statutOperation::enAttente, etatSync::locale);
    co_await std::move(tache);
}

QCoro::Task<> EcranSynchro::abandonner(Operation operation)
{
    Navigateur *navigateur = Navigateur::de(this);
    const L *l = L::chercher(this);
    // An operation already being handled is left alone, so a second press does not open a second
    // question.
    if (!navigateur || !l || m_changements.contains(operation.id))
        co_return;
    QPointer<EcranSynchro> moi(this);
    const QString id = operation.id;
    // The id is held while the question is open, which also makes a press on the resend button of
    // the same operation do nothing in changer().
    m_changements.insert(id);
    // The confirmation of an abandon: the question, "Annuler" (no) and "Abandonner" (yes, destructive).
    QCoro::Task<bool> question = DialogueConfirmation::demander(navigateur,
        QString(),
        l->t(u"Abandonner cette opération ? Elle ne sera jamais envoyée.",
            u"Discard this operation? It will never be sent.",
            u"Acha operesheni hii? Haitatumwa kamwe."),
        l->t(TexteCommun::annuler),
        l->t(texteAbandonner),
        true);
    const bool oui = co_await std::move(question);
    if (!moi)
        co_return;
    // Released before changer() is called: it refuses an id found in the set, so the abandon would
    // otherwise end without being written. It also frees the operation when the answer is no.
    m_changements.remove(id);
    if (oui) {
        QCoro::Task<> tache = changer(std::move(operation), statutOperation::abandonnee, etatSync::abandonnee);
        co_await std::move(tache);
    }
}

// The single place where an operation's status is written. It does not touch the list, which is
// redrawn when the query on refused operations signals a change.
QCoro::Task<> EcranSynchro::changer(Operation operation, QString statut, QString etat)
{
    if (m_changements.contains(operation.id))
        co_return;
    QPointer<EcranSynchro> moi(this);
    // Copied because the operation is moved into the write below, while its id is still needed to
    // release it.
    const QString id = operation.id;
    m_changements.insert(id);
    Base &base = m_fournisseurs.baseProvider();
    try {
        QCoro::Task<> ecriture =
            RequetesSynchro(base).changerStatut(std::move(operation), std::move(statut), std::move(etat));
        co_await std::move(ecriture);
    } catch (const std::exception &e) {
        // A failed write is only logged. The id is still released afterwards, so the user can try
        // again.
        qWarning("Changement d'opération : %s", e.what());
    }
    // The set belongs to the screen, which may have been destroyed during the write.
    if (moi)
        m_changements.remove(id);
}
