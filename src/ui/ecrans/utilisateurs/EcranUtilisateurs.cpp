/*
 * Lists the users of the company as cards and lets them be added, edited or removed through the
 * server. charger fetches users, roles and agencies in one answer and stores them together;
 * actualiser then rebuilds what is visible from that state, from m_occupe, from m_erreur and from
 * the connection. formulaire and retirer open a dialog, wait for its result and call charger again
 * after a success, so the list shown comes from the server and is not patched locally. Each of
 * these coroutines holds a QPointer to the screen, because it may be closed during a wait.
 */
#include "ui/ecrans/utilisateurs/EcranUtilisateurs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

#include "donnees/api/ClientApi.h"
#include "donnees/api/ErreurApi.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/MessageErreur.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/utilisateurs/FormulaireUtilisateur.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/widgets/BarreTitre.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/BoutonIcone.h"
#include "ui/widgets/BoutonsDialogue.h"
#include "ui/widgets/Carte.h"
#include "ui/widgets/DialogueConfirmation.h"
#include "ui/widgets/Disposition.h"
#include "ui/widgets/Pastille.h"

namespace
{

using Json = nlohmann::ordered_json;

// In logical pixels; avatar multiplies it by the screen's ratio to size the image.
constexpr int diametreAvatar = 44;

// The first letters of the first two words of the trimmed name, words being separated by white space.
QString initialesNom(const QString &nom)
{
    // Skipping empty parts makes an empty or blank name give no words, hence no initials. "  marie
    // claire dupont" gives three words and "MC".
    const QStringList mots = nom.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QString lettres;
    for (qsizetype i = 0; i < mots.size() && i < 2; ++i)
        lettres += mots.at(i).left(1).toUpper();
    return lettres;
}

// Paints the letters on a disc once, with the theme and pixel ratio of the moment. A change of
// theme shows only when actualiser builds the cards again. The letters are also kept as a
// property, since they cannot be read back from an image.
QLabel *avatar(const QString &lettres, QWidget *parent)
{
    const ThemeEntreprise &theme = themeCourant();
    auto *rond = new QLabel(parent);
    rond->setObjectName(QStringLiteral("avatar"));
    rond->setProperty("initiales", lettres);
    rond->setFixedSize(diametreAvatar, diametreAvatar);
    const qreal ratio = parent->devicePixelRatioF();
    // The image holds physical pixels: at a ratio of 2 it is 88 by 88, still shown as 44 by 44.
    // The ratio must be set on it before painting, so that the coordinates below stay logical.
    QPixmap image(QSize(diametreAvatar, diametreAvatar) * ratio);
    image.setDevicePixelRatio(ratio);
    // A new pixmap has undefined contents; without this fill the corners around the disc could
    // show noise.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(theme.info.fond);
    p.drawEllipse(QRectF(0, 0, diametreAvatar, diametreAvatar));
    p.setPen(theme.info.texte);
    p.setFont(police(parent->font(), Typo::Libelle, QFont::Bold));
    p.drawText(QRectF(0, 0, diametreAvatar, diametreAvatar), Qt::AlignCenter, lettres);
    // Painting has to be finished before the label takes the pixmap.
    p.end();
    rond->setPixmap(image);
    return rond;
}

}

EcranUtilisateurs::EcranUtilisateurs(Fournisseurs &fournisseurs, QWidget *parent)
    : PageEcran(parent)
    , m_fournisseurs(fournisseurs)
    , m_actualiser(new QToolButton(this))
    , m_intro(new QLabel(this))
    , m_horsLigne(new QLabel(this))
    , m_progression(new QProgressBar(this))
    , m_carteErreur(new Carte(this))
    , m_messageErreur(new QLabel(m_carteErreur))
    , m_reessayer(new Bouton(Bouton::Style::Texte, QString(), m_carteErreur))
    , m_vide(new QLabel(this))
    , m_liste(new QWidget(this))
    , m_listeDisposition(new QVBoxLayout(m_liste))
    , m_ajouter(new Bouton(Bouton::Style::Plein, QString(), this))
{
    setObjectName(QStringLiteral("EcranUtilisateurs"));
    m_actualiser->setObjectName(QStringLiteral("actualiser"));
    m_actualiser->setAutoRaise(true);
    m_actualiser->setIconSize(QSize(22, 22));
    m_actualiser->setFixedSize(44, 44);
    barre()->ajouterAction(m_actualiser);
    m_intro->setObjectName(QStringLiteral("introUtilisateurs"));
    m_intro->setWordWrap(true);
    m_intro->setForegroundRole(QPalette::PlaceholderText);
    m_horsLigne->setObjectName(QStringLiteral("internetNecessaire"));
    m_horsLigne->setWordWrap(true);
    m_progression->setObjectName(QStringLiteral("progression"));
    // An empty range makes the bar show activity without a percentage, as the length of the load
    // is unknown.
    m_progression->setRange(0, 0);
    m_progression->setTextVisible(false);
    m_progression->setMaximumHeight(6);
    m_carteErreur->setObjectName(QStringLiteral("carteErreur"));
    m_messageErreur->setObjectName(QStringLiteral("messageErreur"));
    m_messageErreur->setWordWrap(true);
    m_reessayer->setObjectName(QStringLiteral("reessayer"));
    m_vide->setObjectName(QStringLiteral("aucunUtilisateur"));
    m_vide->setAlignment(Qt::AlignCenter);
    m_liste->setObjectName(QStringLiteral("listeUtilisateurs"));
    m_liste->setMaximumWidth(900);
    m_listeDisposition->setContentsMargins(0, 0, 0, 0);
    m_listeDisposition->setSpacing(Espace::s);
    m_ajouter->setObjectName(QStringLiteral("ajouterUtilisateur"));
    m_ajouter->definirIcone(QStringLiteral("person_add"));

    auto *icone = new QLabel(m_carteErreur);
    icone->setObjectName(QStringLiteral("iconeErreur"));
    icone->setPixmap(Icones::icone(u"wifi_off", 28, themeCourant().erreur).pixmap(28, 28));
    auto *ligneErreur = new QHBoxLayout;
    ligneErreur->setSpacing(Espace::m);
    ligneErreur->addWidget(icone, 0, Qt::AlignTop);
    ligneErreur->addWidget(m_messageErreur, 1);
    m_carteErreur->colonne()->addLayout(ligneErreur);
    m_carteErreur->ajouter(m_reessayer);

    // The add button is not part of the column: it floats over the bottom corner, so room is
    // reserved for it below the last card.
    reserverBas(margeBoutonFlottant);
    ajouter(m_intro);
    ajouter(m_horsLigne);
    ajouter(m_progression);
    ajouter(m_carteErreur);
    ajouter(m_vide);
    ajouter(m_liste);
    // Keeps the floating button above the widgets just added, which would otherwise cover it.
    m_ajouter->raise();

    // The returned task is dropped here and in the connections below. A QCoro task starts at once
    // and runs on without its handle, but nobody is left to receive an exception, which is why
    // charger catches those of the request itself.
    connect(m_actualiser, &QToolButton::clicked, this, [this] { charger(); });
    connect(m_reessayer, &Bouton::clicked, this, [this] { charger(); });
    connect(m_ajouter, &Bouton::clicked, this, [this] { formulaire(std::nullopt); });
    // A change of connection only redraws; it does not load the list again.
    connect(&fournisseurs.connecteProvider(), &SignalChangement::change, this, &EcranUtilisateurs::actualiser);
    // Last on purpose: charger runs straight away up to its first wait and calls actualiser, which
    // touches the widgets set up above.
    charger();
}

EcranUtilisateurs::~EcranUtilisateurs() = default;

const std::optional<QList<Utilisateur>> &EcranUtilisateurs::utilisateurs() const
{
    return m_utilisateurs;
}

bool EcranUtilisateurs::chargement() const
{
    return m_occupe;
}

bool EcranUtilisateurs::connecte() const
{
    return m_fournisseurs.connecteProvider().valeurOu(false);
}

void EcranUtilisateurs::resizeEvent(QResizeEvent *evenement)
{
    QWidget::resizeEvent(evenement);
    placerBouton();
}

// Puts the button in the bottom right corner at its preferred size. No layout does this, so it
// must be called again whenever the screen's size or the button's text changes.
void EcranUtilisateurs::placerBouton()
{
    const QSize taille = m_ajouter->sizeHint();
    m_ajouter->setGeometry(
        width() - taille.width() - Espace::l, height() - taille.height() - Espace::l, taille.width(), taille.height());
}

void EcranUtilisateurs::retranslate(const L &l)
{
    definirTitre(l.t(TexteCommun::utilisateurs));
    libellerBoutonIcone(m_actualiser, l.t(TexteCommun::reessayer));
    m_actualiser->setIcon(Icones::icone(u"refresh", 22, palette().color(QPalette::WindowText)));
    m_intro->setText(l.t(TexteCommun::rolesEtAgences));
    m_horsLigne->setText(l.t(TexteCommun::internetNecessaire));
    m_reessayer->setText(l.t(TexteCommun::reessayer));
    m_vide->setText(l.t(u"Aucun utilisateur.", u"No users.", u"Hakuna watumiaji."));
    m_ajouter->setText(l.t(TexteCommun::nouvelUtilisateur));
    // After the new text, because the preferred width depends on it.
    placerBouton();
    // The words on the cards are fixed when they are built, so a new language needs them rebuilt.
    actualiser();
}

// Derives the whole display from the current state and may be called at any time, even before a
// first answer or before the screen has a language. Whoever changes m_occupe, m_erreur or
// m_utilisateurs must call it afterwards.
void EcranUtilisateurs::actualiser()
{
    const bool enLigne = connecte();
    m_actualiser->setEnabled(!m_occupe);
    m_horsLigne->setVisible(!enLigne);
    // Offered only once a load has succeeded, since the form needs the roles and agencies that
    // arrive with the users.
    m_ajouter->setVisible(enLigne && m_utilisateurs.has_value());
    // Only the first load shows the bar; a reload leaves the previous list on screen and just
    // disables the refresh button.
    m_progression->setVisible(m_occupe && !m_utilisateurs);
    m_carteErreur->setVisible(m_erreur.has_value());
    m_messageErreur->setText(m_erreur.value_or(QString()));
    // An absent list means that nothing has been loaded yet, an empty one that the server named no
    // user; only the second shows the sentence.
    m_vide->setVisible(m_utilisateurs && m_utilisateurs->isEmpty());
    viderDisposition(m_listeDisposition);
    // Without a language the cards cannot be worded, which is the case during the constructor's
    // load; retranslate comes back here later.
    if (!m_utilisateurs || !L::chercher(this))
        return;
    // Editing and removing need both a connection and the user's own permission flag, so a change
    // of connection adds or takes away the icons.
    for (const Utilisateur &utilisateur : std::as_const(*m_utilisateurs))
        m_listeDisposition->addWidget(carte(utilisateur, enLigne && utilisateur.modifiable));
}

// Builds one card from a user and the current language. The agency names come from m_agences, so
// that list must be stored before the cards are built.
Carte *EcranUtilisateurs::carte(const Utilisateur &u, bool actions)
{
    const L &l = L::of(this);
    const ThemeEntreprise &theme = themeCourant();
    auto *carte = new Carte(m_liste);
    carte->setObjectName(QStringLiteral("utilisateur_") + u.id);

    auto *nom = new QLabel(u.nom, carte);
    nom->setObjectName(QStringLiteral("nom"));
    nom->setFont(police(nom->font(), Typo::Corps, QFont::DemiBold));
    nom->setWordWrap(true);
    auto *titre = new QHBoxLayout;
    titre->setSpacing(Espace::s);
    titre->addWidget(nom);
    if (u.roleNom) {
        auto *role = new Pastille(*u.roleNom, Pastille::Ton::Info, carte);
        role->setObjectName(QStringLiteral("role"));
        titre->addWidget(role);
    }
    if (u.moi) {
        auto *vous = new Pastille(l.t(u"Vous", u"You", u"Wewe"), Pastille::Ton::Succes, carte);
        vous->setObjectName(QStringLiteral("vous"));
        titre->addWidget(vous);
    }
    titre->addStretch(1);

    QStringList lignes;
    lignes.append(u.identifiant ? u.email + QStringLiteral(" · ") + *u.identifiant : u.email);
    // No list at all means every agency, which differs from an empty list: that one gives a blank
    // line.
    if (!u.agences) {
        lignes.append(l.t(u"Toutes les agences", u"All branches", u"Matawi yote"));
    } else {
        QStringList noms;
        for (const QString &id : std::as_const(*u.agences)) {
            // The dash stays when the identifier is not among the known agencies: a user with one
            // known agency "Centre" and one unknown reads "Centre, —".
            QString nomAgence = QStringLiteral("—");
            for (const EntreeChoix &agence : std::as_const(m_agences)) {
                if (agence.id == id) {
                    nomAgence = agence.nom;
                    break;
                }
            }
            noms.append(nomAgence);
        }
        lignes.append(noms.join(QStringLiteral(", ")));
    }
    if (!u.modifiable)
        lignes.append(l.t(u"Dernier propriétaire : ni modifiable ni retirable.",
            u"Last owner: cannot be edited or removed.",
            u"Mmiliki wa mwisho: hawezi kuhaririwa wala kuondolewa."));
    auto *details = new QLabel(lignes.join(u'\n'), carte);
    details->setObjectName(QStringLiteral("details"));
    details->setWordWrap(true);
    details->setForegroundRole(QPalette::PlaceholderText);

    auto *texte = new QVBoxLayout;
    texte->setSpacing(Espace::xs);
    texte->addLayout(titre);
    texte->addWidget(details);
    auto *ligne = new QHBoxLayout;
    ligne->setSpacing(Espace::m);
    ligne->addWidget(avatar(initialesNom(u.nom), carte), 0, Qt::AlignTop);
    ligne->addLayout(texte, 1);
    if (actions) {
        auto *modifier = boutonIcone(QStringLiteral("modifier_") + u.id,
            QStringLiteral("edit"),
            theme.texteSecondaire,
            l.t(TexteCommun::modifier),
            carte);
        auto *retirerBouton = boutonIcone(QStringLiteral("retirer_") + u.id,
            QStringLiteral("person_remove"),
            theme.erreur,
            l.t(TexteCommun::retirer),
            carte);
        ligne->addWidget(modifier, 0, Qt::AlignTop);
        ligne->addWidget(retirerBouton, 0, Qt::AlignTop);
        // The user is captured by value, here and below: a reload may replace m_utilisateurs while
        // the dialog is open, and a reference into it would dangle.
        connect(modifier, &QToolButton::clicked, this, [this, u] { formulaire(u); });
        connect(retirerBouton, &QToolButton::clicked, this, [this, u] { retirer(u); });
    }
    carte->colonne()->addLayout(ligne);
    return carte;
}

// Loads everything the screen shows. The answer is first gathered in local variables, and the
// members change only if all of it could be read, so a failed reload keeps the previous users,
// roles and agencies beside the error card.
QCoro::Task<> EcranUtilisateurs::charger()
{
    QPointer<EcranUtilisateurs> moi(this);
    ClientApi &api = m_fournisseurs.apiProvider();
    m_occupe = true;
    // Clearing the error before the redraw hides the card, and its retry button with it, while the
    // new attempt runs.
    m_erreur.reset();
    actualiser();

    std::optional<QList<Utilisateur>> utilisateurs;
    QList<EntreeChoix> roles;
    QList<EntreeChoix> agences;
    std::exception_ptr erreur;
    try {
        QCoro::Task<Json> appel = api.utilisateurs();
        const Json reponse = co_await std::move(appel);
        QList<Utilisateur> liste;
        // A missing or null list counts as no users; anything else that is not an array is an
        // error, handled like a failed request.
        if (const auto it = reponse.find("utilisateurs"); it != reponse.end() && !it->is_null()) {
            if (!it->is_array())
                throw ErreurFormatReponse(QStringLiteral("La liste des utilisateurs est mal formée."));
            for (const Json &element : *it)
                liste.append(Utilisateur::depuis(element));
        }
        roles = lireChoix(reponse, "roles");
        agences = lireChoix(reponse, "agences");
        // Filled last, so that its presence below proves the users, roles and agencies were all
        // read.
        utilisateurs = std::move(liste);
    } catch (...) {
        erreur = std::current_exception();
    }
    // Nothing of the screen may be touched after the wait without this check; the results are
    // simply dropped if it was closed.
    if (!moi)
        co_return;
    if (utilisateurs) {
        m_utilisateurs = std::move(utilisateurs);
        m_roles = std::move(roles);
        m_agences = std::move(agences);
    } else {
        // Read now: the first load starts in the constructor, before the screen is under its language.
        const L *l = L::chercher(this);
        m_erreur = messageErreur(erreur, l ? l->t(textePasDeConnexion) : QString(), "Utilisateurs");
    }
    // Reset after success and failure alike, and before the redraw, which would otherwise leave
    // the refresh button disabled.
    m_occupe = false;
    actualiser();
}

// Opens the form on a copy of the user, or empty to add one. The form is given the roles and
// agencies of the last successful load.
QCoro::Task<> EcranUtilisateurs::formulaire(std::optional<Utilisateur> utilisateur)
{
    Navigateur *navigateur = Navigateur::de(this);
    if (!navigateur)
        co_return;
    QPointer<EcranUtilisateurs> moi(this);
    // Read before the user is moved into the form, and needed after the wait to choose the
    // sentence.
    const bool nouveau = !utilisateur;
    auto *dialogue =
        new FormulaireUtilisateur(m_fournisseurs.apiProvider(), std::move(utilisateur), m_roles, m_agences);
    auto ouvert = navigateur->ouvrirDialogue(dialogue);
    const std::optional<bool> enregistre = co_await std::move(ouvert);
    // No result and false both mean that nothing was saved, so the list is left alone.
    if (!enregistre || !*enregistre || !moi)
        co_return;
    // The navigator and the language are looked up again because the pointers from before the wait
    // may no longer hold.
    if (const L *l = L::chercher(this); l && Navigateur::de(this))
        Navigateur::de(this)->montrerMessage(nouveau
                ? l->t(u"Utilisateur ajouté.", u"User added.", u"Mtumiaji ameongezwa.")
                : l->t(u"Utilisateur modifié.", u"User updated.", u"Mtumiaji amehaririwa."));
    QCoro::Task<> rechargement = charger();
    co_await std::move(rechargement);
}

// Asks for confirmation, sends the removal, reports the outcome and reloads. The user is taken by
// value and so stays valid across every wait, even if the list is replaced.
QCoro::Task<> EcranUtilisateurs::retirer(Utilisateur utilisateur)
{
    // The message host and the sentences are taken first: the screen may close while the server answers, and the
    // outcome must still be told.
    QPointer<Navigateur> navigateur = Navigateur::de(this);
    const L *l = L::chercher(this);
    if (!navigateur || !l)
        co_return;
    // Both sentences are copied into strings now, as the language object may not be reachable
    // through the screen after the waits.
    const QString retire = l->t(u"Utilisateur retiré.", u"User removed.", u"Mtumiaji ameondolewa.");
    const QString pasDeConnexion = l->t(textePasDeConnexion);
    QPointer<EcranUtilisateurs> moi(this);
    auto *dialogue = new DialogueConfirmation(utilisateur.nom,
        utilisateur.nom
            + l->t(u" n’aura plus accès à cette entreprise. Son compte n’est pas supprimé.",
                u" will no longer have access to this business. Their account is not deleted.",
                u" hataweza tena kuingia kwenye biashara hii. Akaunti yake haifutwi."),
        l->t(TexteCommun::annuler),
        l->t(TexteCommun::retirer),
        true);
    dialogue->boutons()->action()->setObjectName(QStringLiteral("confirmerRetrait"));
    auto question = navigateur->ouvrirDialogue(dialogue);
    const std::optional<bool> oui = co_await std::move(question);
    // If the screen closed while the question was open, nothing is sent, even after a yes. Past
    // this point the request goes out, and closing the screen no longer silences its result.
    if (!oui || !*oui || !moi)
        co_return;
    ClientApi &api = m_fournisseurs.apiProvider();
    std::exception_ptr erreur;
    try {
        QCoro::Task<Json> appel = api.retirerUtilisateur(utilisateur.id);
        co_await std::move(appel);
    } catch (...) {
        erreur = std::current_exception();
    }
    const QString message = erreur ? messageErreur(erreur, pasDeConnexion, "Retrait d'un utilisateur") : retire;
    // Depends on the navigator alone and not on the screen, so it comes before the check on moi.
    if (navigateur)
        navigateur->montrerMessage(message);
    // After a failure the list on screen is kept as it was; after a close there is no list left to
    // reload.
    if (erreur || !moi)
        co_return;
    QCoro::Task<> rechargement = charger();
    co_await std::move(rechargement);
}
