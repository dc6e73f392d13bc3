/*
 * Builds the user dialog and carries it from typing to a single server call. What is shown comes
 * from a few state members (field errors, a general message, the busy flag, the password's
 * visibility): code changes these first and then calls actualiser(), which copies them into the
 * widgets. The presence of m_utilisateur splits the form in two: a new user is sent whole, an
 * existing one only with role and agencies. enregistrer() checks the input, waits for the call,
 * then either closes the dialog with true or stores the refusal and leaves it open.
 */
#include "ui/ecrans/utilisateurs/FormulaireUtilisateur.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "donnees/api/ClientApi.h"
#include "donnees/api/ErreurApi.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/MessageErreur.h"
#include "ui/Navigateur.h"
#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/widgets/ActionOccupee.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/BoutonIcone.h"
#include "ui/widgets/BoutonsDialogue.h"
#include "ui/widgets/ChampTexte.h"
#include "ui/widgets/LibelleChamp.h"

namespace
{

using Json = nlohmann::ordered_json;

// Word wrap lets a long hint or server message grow downwards instead of widening the dialog,
// which has a maximum width.
QLabel *petitTexte(const QString &nom, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(nom);
    label->setWordWrap(true);
    label->setFont(police(label->font(), Typo::Legende));
    return label;
}

// Only the digits and signs a phone number is made of: spaces, dots and hyphens typed between them go.
QString identifiantSaisi(const QString &texte)
{
    // Drops whitespace, full stops and hyphens and lets every other character through, so "+243
    // 81-23.45" becomes "+243812345" and a leading plus survives.
    QString propre;
    for (const QChar c : texte) {
        if (!c.isSpace() && c != u'.' && c != u'-')
            propre.append(c);
    }
    return propre;
}

// An optional field left blank goes to the server as JSON null, not as an empty string; anything
// else is converted to UTF-8.
Json texteOuNull(const QString &texte)
{
    return texte.isEmpty() ? Json(nullptr) : Json(texte.toStdString());
}

}

// The lists and the user are moved into members here, so the body must read m_roles and
// m_agencesOffertes, never the emptied parameters. m_contenu is the one widget made without a
// parent: the scroll area takes ownership of it in setWidget() below.
FormulaireUtilisateur::FormulaireUtilisateur(ClientApi &api,
    std::optional<Utilisateur> utilisateur,
    QList<EntreeChoix> roles,
    QList<EntreeChoix> agences,
    QWidget *parent)
    : Traduisible(parent)
    , m_api(api)
    , m_utilisateur(std::move(utilisateur))
    , m_roles(std::move(roles))
    , m_agencesOffertes(std::move(agences))
    , m_titre(new QLabel(this))
    , m_nom(new ChampTexte(QStringLiteral("nomUtilisateur"), QStringLiteral("person"), this))
    , m_email(new ChampTexte(QStringLiteral("emailUtilisateur"), QStringLiteral("mail"), this))
    , m_telephone(new ChampTexte(QStringLiteral("telephoneUtilisateur"), QStringLiteral("phone"), this))
    , m_motDePasse(new ChampTexte(QStringLiteral("motDePasseUtilisateur"), QStringLiteral("lock"), this))
    , m_voir(new QToolButton(this))
    , m_libelleRole(new LibelleChamp(this))
    , m_role(new QComboBox(this))
    , m_erreurRole(petitTexte(QStringLiteral("erreurRole"), this))
    , m_titreAgences(new QLabel(this))
    , m_aideAgences(petitTexte(QStringLiteral("aideAgences"), this))
    , m_erreurAgences(petitTexte(QStringLiteral("erreurAgences"), this))
    , m_listeAgences(new QWidget(this))
    , m_messageGeneral(new QLabel(this))
    , m_boutons(new BoutonsDialogue(QString(), QString(), this))
    , m_defilement(new QScrollArea(this))
    , m_contenu(new QWidget)
{
    setObjectName(QStringLiteral("formulaireUtilisateur"));
    setMaximumWidth(460);
    m_titre->setObjectName(QStringLiteral("titre"));
    m_titre->setWordWrap(true);
    m_titre->setFont(police(m_titre->font(), Typo::Titre, QFont::Bold));
    for (ChampTexte *champ : { m_nom, m_email, m_telephone, m_motDePasse })
        champ->setObjectName(QStringLiteral("champ_") + champ->editeur()->objectName());
    m_nom->editeur()->setInputMethodHints(Qt::ImhNone);
    m_email->editeur()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_telephone->editeur()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_telephone->definirExemple(QStringLiteral("+243…"));
    m_motDePasse->definirMasque(true);
    // These hints ask an on-screen keyboard neither to suggest words from the password nor to
    // remember it.
    m_motDePasse->editeur()->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    m_voir->setObjectName(QStringLiteral("voirMotDePasse"));
    m_voir->setAutoRaise(true);
    m_voir->setCursor(Qt::PointingHandCursor);
    m_motDePasse->definirSuffixe(m_voir);
    m_role->setObjectName(QStringLiteral("roleUtilisateur"));
    m_role->setMinimumHeight(Hauteur::champ - 8);
    // The id stored beside each name is what findData() searches below and what the activated
    // handler reads back into m_roleId.
    for (const EntreeChoix &role : m_roles)
        m_role->addItem(role.nom, role.id);
    m_titreAgences->setObjectName(QStringLiteral("titreAgences"));
    m_titreAgences->setFont(police(m_titreAgences->font(), Typo::Libelle, QFont::DemiBold));
    m_aideAgences->setForegroundRole(QPalette::PlaceholderText);
    m_messageGeneral->setObjectName(QStringLiteral("messageGeneral"));
    m_messageGeneral->setWordWrap(true);
    m_listeAgences->setObjectName(QStringLiteral("listeAgences"));
    m_boutons->action()->setObjectName(QStringLiteral("enregistrerUtilisateur"));

    // For an existing user the four text fields are hidden and stay blank, and the modify branch
    // of enregistrer() sends none of them. When the user carries no agency list, m_agences simply
    // stays empty.
    if (m_utilisateur) {
        m_roleId = m_utilisateur->roleId;
        // An agency the company no longer offers stays in the set: it is sent back as it came.
        if (m_utilisateur->agences)
            m_agences = *m_utilisateur->agences;
        for (ChampTexte *champ : { m_nom, m_email, m_telephone, m_motDePasse })
            champ->hide();
    }
    // Index -1 shows no role. A new user thus starts without one, rather than with the first entry
    // displayed while m_roleId is still empty. findData() also gives -1 when the user's role is
    // not among those offered; m_roleId then keeps the old role, which is sent back unless another
    // is picked.
    m_role->setCurrentIndex(m_roleId ? m_role->findData(*m_roleId) : -1);

    auto *cases = new QVBoxLayout(m_listeAgences);
    cases->setContentsMargins(0, 0, 0, 0);
    cases->setSpacing(2);
    for (const EntreeChoix &agence : m_agencesOffertes) {
        auto *boite = new QCheckBox(agence.nom, m_listeAgences);
        boite->setObjectName(QStringLiteral("agence_") + agence.id);
        // The box is ticked before toggled is connected, so filling the form does not run cocher()
        // and leaves the order of m_agences as it came.
        boite->setChecked(m_agences.contains(agence.id));
        cases->addWidget(boite);
        m_cases.append(boite);
        connect(boite, &QCheckBox::toggled, this, [this, id = agence.id](bool coche) { cocher(id, coche); });
    }

    // The fields scroll on a short window; the buttons stay in view.
    m_contenu->setObjectName(QStringLiteral("contenuFormulaire"));
    m_contenu->setAutoFillBackground(false);
    auto *colonne = new QVBoxLayout(m_contenu);
    colonne->setContentsMargins(Espace::xs, Espace::xs, Espace::xs, Espace::xs);
    colonne->setSpacing(Espace::m);
    colonne->addWidget(m_titre);
    colonne->addWidget(m_nom);
    colonne->addWidget(m_email);
    colonne->addWidget(m_telephone);
    colonne->addWidget(m_motDePasse);
    auto *role = new QVBoxLayout;
    role->setSpacing(Espace::xs);
    role->addWidget(m_libelleRole);
    role->addWidget(m_role);
    role->addWidget(m_erreurRole);
    colonne->addLayout(role);
    auto *agencesColonne = new QVBoxLayout;
    agencesColonne->setSpacing(Espace::xs);
    agencesColonne->addWidget(m_titreAgences);
    agencesColonne->addWidget(m_aideAgences);
    agencesColonne->addWidget(m_erreurAgences);
    agencesColonne->addWidget(m_listeAgences);
    colonne->addLayout(agencesColonne);
    colonne->addWidget(m_messageGeneral);
    m_defilement->setWidget(m_contenu);
    // The content follows the width of the viewport, so with the horizontal bar switched off the
    // labels wrap and only the height scrolls.
    m_defilement->setWidgetResizable(true);
    m_defilement->setFrameShape(QFrame::NoFrame);
    m_defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_defilement->viewport()->setAutoFillBackground(false);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(Espace::m);
    disposition->addWidget(m_defilement, 1);
    disposition->addWidget(m_boutons);

    connect(m_voir, &QToolButton::clicked, this, [this] {
        m_motDePasseVisible = !m_motDePasseVisible;
        actualiser();
    });
    // activated is emitted for a choice made by the user, not for setCurrentIndex() in code, so
    // m_roleId changes only on a real choice.
    connect(m_role, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_role->itemData(index);
        if (id.isValid())
            m_roleId = id.toString();
    });
    // Cancel does nothing while a save is under way: the server could still accept the change
    // after the dialog had closed without an answer. Closing here passes no value, unlike the true
    // given after a save.
    connect(m_boutons, &BoutonsDialogue::annule, this, [this] {
        if (m_occupe)
            return;
        if (auto *navigateur = Navigateur::de(this))
            navigateur->fermer(this);
    });
    // A QCoro coroutine starts at once and runs on after its Task is dropped, so this handler and
    // the next can ignore what enregistrer() returns.
    connect(m_boutons, &BoutonsDialogue::confirme, this, [this] { enregistrer(); });
    m_nom->definirSurValidation([this](const QString &) { enregistrer(); });
    actualiser();
}

FormulaireUtilisateur::~FormulaireUtilisateur() = default;

// Adds up the outer layout of the constructor: the content, one gap of Espace::m, and the buttons,
// with no margins. A change to that layout's spacing or margins must be repeated here. The width
// equals the maximum set in the constructor.
QSize FormulaireUtilisateur::sizeHint() const
{
    // The whole form when the window has room: a scroll area alone would ask for little.
    return { 460, m_contenu->sizeHint().height() + Espace::m + m_boutons->sizeHint().height() };
}

bool FormulaireUtilisateur::nouveau() const
{
    return !m_utilisateur;
}

bool FormulaireUtilisateur::enregistrement() const
{
    return m_occupe;
}

// Refers to the live list, which changes with each tick; copy it to keep a snapshot.
const QStringList &FormulaireUtilisateur::agencesCochees() const
{
    return m_agences;
}

// Two passes make an exact key win even when a dotted one comes earlier in the list. For
// "agences", the key "agences.0" matches in the second pass, while "agences_x" does not, because
// the dot is part of the prefix.
std::optional<QString> FormulaireUtilisateur::erreurChamp(const Erreurs &erreurs, const QString &cle)
{
    for (const auto &[champ, message] : erreurs) {
        if (champ == cle)
            return message;
    }
    const QString prefixe = cle + u'.';
    for (const auto &[champ, message] : erreurs) {
        if (champ.startsWith(prefixe))
            return message;
    }
    return std::nullopt;
}

// Keeps m_agences free of repeats by testing before it appends. A box unticked and ticked again
// moves to the end: from [a, b], toggling a twice gives [b, a].
void FormulaireUtilisateur::cocher(const QString &id, bool coche)
{
    if (coche && !m_agences.contains(id))
        m_agences.append(id);
    else if (!coche)
        m_agences.removeAll(id);
}

void FormulaireUtilisateur::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    rafraichir();
    // Only a new user's form takes the focus here, since the name field is hidden when an existing
    // user is edited.
    if (nouveau())
        m_nom->editeur()->setFocus(Qt::OtherFocusReason);
}

void FormulaireUtilisateur::hideEvent(QHideEvent *evenement)
{
    // A closed dialog keeps no password; a window minimised by the system (a spontaneous hide) keeps what is typed.
    if (!evenement->spontaneous())
        m_motDePasse->editeur()->clear();
    QWidget::hideEvent(evenement);
}

// Ends in actualiser() because the label of the show-password button depends on both the language
// and the current state.
void FormulaireUtilisateur::retranslate(const L &l)
{
    m_titre->setText(m_utilisateur ? m_utilisateur->nom : l.t(TexteCommun::nouvelUtilisateur));
    m_nom->definirLibelle(l.t(TexteCommun::nomComplet));
    m_email->definirLibelle(l.t(TexteCommun::email));
    m_email->definirExemple(
        l.t(u"ex. : awa.diop@exemple.com", u"e.g. awa.diop@example.com", u"mf. awa.diop@mfano.com"));
    m_telephone->definirLibelle(l.t(u"Téléphone (facultatif)", u"Phone (optional)", u"Simu (si lazima)"));
    m_motDePasse->definirLibelle(l.t(
        u"Mot de passe (8 caractères au moins)", u"Password (at least 8 characters)", u"Nenosiri (angalau herufi 8)"));
    m_motDePasse->definirAide(l.t(u"Ignoré si la personne a déjà un compte Zendaro.",
        u"Ignored if the person already has a Zendaro account.",
        u"Hupuuzwa ikiwa mtu tayari ana akaunti ya Zendaro."));
    m_libelleRole->definir(l.t(u"Rôle", u"Role", u"Jukumu"), false);
    m_titreAgences->setText(l.t(u"Agences autorisées", u"Allowed branches", u"Matawi yanayoruhusiwa"));
    m_aideAgences->setText(l.t(u"Aucune case cochée = toutes les agences.",
        u"No box ticked = all branches.",
        u"Usipochagua chochote = matawi yote."));
    m_boutons->definirLibelles(l.t(TexteCommun::annuler), l.t(TexteCommun::enregistrer));
    actualiser();
}

// Can be called at any time and any number of times, since it only reads the state and writes the
// widgets. Whoever changes m_erreurs, m_general, m_occupe or m_motDePasseVisible must call it
// afterwards, or the form keeps showing the old state.
void FormulaireUtilisateur::actualiser()
{
    const ThemeEntreprise &theme = themeCourant();
    const QString couleurErreur = QStringLiteral("color: %1;").arg(css(theme.erreur));
    m_nom->definirErreur(erreurChamp(m_erreurs, QStringLiteral("nom")));
    m_email->definirErreur(erreurChamp(m_erreurs, QStringLiteral("email")));
    // The phone is sent under the key "identifiant", so its errors are looked up under that key
    // too.
    m_telephone->definirErreur(erreurChamp(m_erreurs, QStringLiteral("identifiant")));
    m_motDePasse->definirErreur(erreurChamp(m_erreurs, QStringLiteral("mot_de_passe")));
    m_motDePasse->definirMasque(!m_motDePasseVisible);
    m_voir->setIcon(Icones::icone(m_motDePasseVisible ? u"visibility_off" : u"visibility", 20, theme.texteSecondaire));
    // When no language can be reached from this widget the button's label is left alone;
    // retranslate() comes back through here with one.
    if (const L *l = L::chercher(this))
        libellerBoutonIcone(
            m_voir, m_motDePasseVisible ? l->t(TexteCommun::masquerMotDePasse) : l->t(TexteCommun::afficherMotDePasse));
    const std::optional<QString> erreurRole = erreurChamp(m_erreurs, QStringLiteral("role_id"));
    m_erreurRole->setText(erreurRole.value_or(QString()));
    m_erreurRole->setStyleSheet(couleurErreur);
    // Hidden when there is no message, so that an empty label takes no room in the column.
    m_erreurRole->setVisible(erreurRole.has_value());
    const std::optional<QString> erreurAgences = erreurChamp(m_erreurs, QStringLiteral("agences"));
    m_erreurAgences->setText(erreurAgences.value_or(QString()));
    m_erreurAgences->setStyleSheet(couleurErreur);
    m_erreurAgences->setVisible(erreurAgences.has_value());
    m_messageGeneral->setText(m_general.value_or(QString()));
    m_messageGeneral->setStyleSheet(couleurErreur);
    m_messageGeneral->setVisible(m_general.has_value());
    m_boutons->action()->definirOccupe(m_occupe);
    m_boutons->action()->setEnabled(!m_occupe);
    m_boutons->annuler()->setEnabled(!m_occupe);
}

// Runs in three stages: checks that need no server, one awaited call, then the outcome. The dialog
// can be destroyed during the wait, so nothing after it may touch a member before moi has been
// tested.
QCoro::Task<> FormulaireUtilisateur::enregistrer()
{
    // The name field can trigger a save as well as the button, so disabling the button alone would
    // not stop a second call.
    if (m_occupe)
        co_return;
    const L *l = L::chercher(this);
    if (!l)
        co_return;
    const QString nom = m_nom->texte().trimmed();
    const QString email = m_email->texte().trimmed();
    // An existing user needs only a role here, as the name and e-mail fields are hidden and blank.
    // Phone and password are not checked at this point; a refusal by the server comes back under
    // their fields.
    if (!m_roleId || (nouveau() && (nom.isEmpty() || email.isEmpty()))) {
        m_general = l->t(u"Remplissez le nom, l’e-mail et le rôle.",
            u"Fill in the name, email and role.",
            u"Jaza jina, barua pepe na jukumu.");
        actualiser();
        co_return;
    }
    // The text is copied before the wait, so the language object is not needed after it.
    const QString pasDeConnexion = l->t(textePasDeConnexion);
    QPointer<FormulaireUtilisateur> moi(this);
    ClientApi &api = m_api;
    // Marks the form busy through m_occupe, so it has to come before the actualiser() below, which
    // greys out the buttons.
    ActionOccupee action(this, m_occupe);
    m_general.reset();
    // Old messages must go before the call: a refusal appends to m_erreurs, and leftovers would
    // also keep the general message from being set.
    m_erreurs.clear();
    actualiser();

    // The exception is kept and sorted out later, so that the one test of moi after the wait
    // covers success and failure alike.
    std::exception_ptr erreur;
    try {
        if (nouveau()) {
            Json agences = Json::array();
            for (const QString &id : std::as_const(m_agences))
                agences.push_back(id.toStdString());
            const QString telephone =
                m_telephone->texte().trimmed().isEmpty() ? QString() : identifiantSaisi(m_telephone->texte());
            // Each inner pair starts with a string, so nlohmann builds an object rather than an
            // array, and ordered_json keeps the keys in this order. With no box ticked, "agences"
            // goes out as an empty array.
            Json corps{ { "nom", nom.toStdString() },
                { "email", email.toStdString() },
                { "identifiant", texteOuNull(telephone) },
                // As typed: spaces are characters of a password.
                { "mot_de_passe", texteOuNull(m_motDePasse->texte()) },
                { "role_id", m_roleId->toStdString() },
                { "agences", std::move(agences) } };
            QCoro::Task<Json> appel = api.ajouterUtilisateur(std::move(corps));
            co_await std::move(appel);
        } else {
            // Sends the whole agency set, not the difference, including agencies that had no box
            // in the form.
            QCoro::Task<Json> appel = api.modifierUtilisateur(m_utilisateur->id, m_agences, *m_roleId);
            co_await std::move(appel);
        }
    } catch (...) {
        erreur = std::current_exception();
    }
    if (!moi)
        co_return;
    // Freed before either outcome is shown, so that the next actualiser() enables the buttons
    // again.
    action.liberer();
    if (!erreur) {
        m_motDePasse->editeur()->clear();
        actualiser();
        if (auto *navigateur = Navigateur::de(this))
            navigateur->fermer(this, true);
        co_return;
    }
    try {
        // Rethrown only to pick a handler by type. A server refusal with field messages fills
        // m_erreurs and leaves m_general empty: one entry for "email" shows under that field
        // alone. Without field messages, the refusal's own message becomes the general one.
        std::rethrow_exception(erreur);
    } catch (const ErreurServeur &e) {
        for (const auto &champ : e.champs())
            m_erreurs.append(champ);
        if (m_erreurs.isEmpty())
            m_general = e.message();
    } catch (...) {
        m_general = messageErreur(std::current_exception(), pasDeConnexion, "Utilisateur");
    }
    actualiser();
}
