/*
 * Builds the profile page and carries out its actions: storing a preference, choosing the agency,
 * logging out and deleting the account. retranslate fills the page from the session and the
 * providers, and the change signals connected in the constructor refresh it, so the actions write
 * to the session or the store and leave the widgets alone. The actions are coroutines that may
 * outlive the page: what they need after a wait is taken before it, and the navigator is held in a
 * QPointer. Deletion keeps a fixed order: server, device data, session.
 */
#include "ui/ecrans/profil/EcranProfil.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <iterator>

#include "donnees/api/ClientApi.h"
#include "donnees/api/ErreurApi.h"
#include "donnees/base/Base.h"
#include "donnees/session/Session.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/MessageErreur.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/profil/DialogueSuppression.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/Carte.h"
#include "ui/widgets/DialogueConfirmation.h"
#include "ui/widgets/Disposition.h"

namespace
{

using Json = nlohmann::ordered_json;

// Emptying the store or closing the session may fail once (a busy disk, a locked keyring): tried again this many
// times, since a deleted account must not stay logged in on the device.
constexpr int tentatives = 3;

// The code is the value stored in the user map and also the end of the radio's object name, as in
// "langue_fr". If a code is renamed, choices already stored under the old one count as unknown and
// show the default.
struct Choix {
    const char *code;
    Texte libelle;
};

// Each language bears its own name in the three texts, so that a user who cannot read the current
// one still finds his.
const Choix langues[] = {
    { "fr", { u"Français", u"Français", u"Français" } },
    { "en", { u"English", u"English", u"English" } },
    { "sw", { u"Kiswahili", u"Kiswahili", u"Kiswahili" } },
};

const Choix themes[] = {
    { "clair", { u"Clair", u"Light", u"Mwanga" } },
    { "sombre", { u"Sombre", u"Dark", u"Giza" } },
    { "systeme", { u"Système", u"System", u"Mfumo" } },
};

QString texte(const Json &carte, const char *cle)
{
    const auto it = carte.find(cle);
    // A missing key or a value that is not a string, null for example, gives an empty text; get
    // would throw on the latter.
    return it != carte.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// After the server deleted the account: the device's data go (the sale-number counters stay). False when every try
// failed: the data are still on the device.
QCoro::Task<bool> viderAppareil(Base &base)
{
    for (int i = 0; i < tentatives; ++i) {
        // The first success ends the loop. A failure is logged and the next try follows at once,
        // up to three in all.
        try {
            QCoro::Task<> vider = base.viderDonnees();
            co_await std::move(vider);
            co_return true;
        } catch (const std::exception &e) {
            qWarning("Suppression du compte, vidage des données : %s", e.what());
        }
    }
    co_return false;
}

// Then the session: the phase becomes the login screen's.
QCoro::Task<> fermerApresSuppression(ControleurApp &phase)
{
    // Gives no result: after the third failure it returns with the errors in the log.
    for (int i = 0; i < tentatives; ++i) {
        try {
            QCoro::Task<> fin = phase.deconnecter();
            co_await std::move(fin);
            co_return;
        } catch (const std::exception &e) {
            qWarning("Suppression du compte, fermeture de la session : %s", e.what());
        }
    }
}

}

// Members are initialised in the order of their declaration, and this list depends on it.
// section() writes the title pointers, so m_titreLangue, m_titreApparence and m_titreAgence must
// stay declared before the cards: after them, their nullptr initialisers would wipe what section()
// stored. In the same way m_version comes before its labels and m_agence before m_agences, since
// they are the parents.
EcranProfil::EcranProfil(Fournisseurs &fournisseurs, QWidget *parent)
    : PageEcran(parent)
    , m_fournisseurs(fournisseurs)
    , m_nom(new QLabel(this))
    , m_entreprise(new QLabel(this))
    , m_version(new Carte(this))
    , m_titreVersion(new QLabel(m_version))
    , m_texteVersion(new QLabel(m_version))
    , m_langue(section(QStringLiteral("sectionLangue"), m_titreLangue))
    , m_apparence(section(QStringLiteral("sectionApparence"), m_titreApparence))
    , m_agence(section(QStringLiteral("sectionAgence"), m_titreAgence))
    , m_agences(new QWidget(m_agence))
    , m_agencesDisposition(new QVBoxLayout(m_agences))
    , m_changerEntreprise(new Bouton(Bouton::Style::Contour, QString(), this))
    , m_seDeconnecter(new Bouton(Bouton::Style::Contour, QString(), this))
    , m_supprimer(new Bouton(Bouton::Style::Texte, QString(), this))
{
    setObjectName(QStringLiteral("EcranProfil"));
    const ThemeEntreprise &theme = themeCourant();

    // Who is logged in, for which company.
    auto *avatar = new QLabel(this);
    avatar->setObjectName(QStringLiteral("avatar"));
    avatar->setPixmap(Icones::icone(u"account_circle", 56, theme.primaire).pixmap(56, 56));
    m_nom->setObjectName(QStringLiteral("nomUtilisateur"));
    m_nom->setFont(police(m_nom->font(), Typo::Titre, QFont::Bold));
    m_entreprise->setObjectName(QStringLiteral("nomEntreprise"));
    m_entreprise->setForegroundRole(QPalette::PlaceholderText);
    auto *noms = new QVBoxLayout;
    noms->setSpacing(2);
    noms->addWidget(m_nom);
    noms->addWidget(m_entreprise);
    auto *qui = new QWidget(this);
    qui->setObjectName(QStringLiteral("qui"));
    auto *ligneQui = new QHBoxLayout(qui);
    ligneQui->setContentsMargins(0, 0, 0, 0);
    ligneQui->setSpacing(Espace::m);
    ligneQui->addWidget(avatar);
    ligneQui->addLayout(noms, 1);

    // The version; the card has no action.
    m_version->setObjectName(QStringLiteral("verifierMisesAJour"));
    m_titreVersion->setFont(police(m_titreVersion->font(), Typo::Corps, QFont::DemiBold));
    m_texteVersion->setObjectName(QStringLiteral("version"));
    m_texteVersion->setForegroundRole(QPalette::PlaceholderText);
    auto *iconeVersion = new QLabel(m_version);
    iconeVersion->setPixmap(Icones::icone(u"system_update", 24, theme.primaire).pixmap(24, 24));
    auto *textesVersion = new QVBoxLayout;
    textesVersion->setSpacing(2);
    textesVersion->addWidget(m_titreVersion);
    textesVersion->addWidget(m_texteVersion);
    auto *ligneVersion = new QHBoxLayout;
    ligneVersion->setSpacing(Espace::m);
    ligneVersion->addWidget(iconeVersion);
    ligneVersion->addLayout(textesVersion, 1);
    m_version->colonne()->addLayout(ligneVersion);

    // Makes one radio per entry, in the order of the table; cocher later pairs radios and entries
    // by index. The lambdas keep cle and code as bare pointers, which is enough because they point
    // to string literals.
    auto radios = [this](Carte *carte, const char *prefixe, const Choix *choix, std::size_t n, const char *cle) {
        QList<QRadioButton *> liste;
        for (std::size_t i = 0; i < n; ++i) {
            auto *radio = new QRadioButton(carte);
            radio->setObjectName(QString::fromLatin1(prefixe) + QString::fromLatin1(choix[i].code));
            // Exclusive among the radios of one parent: the separate cards keep the language and
            // the theme from unchecking each other.
            radio->setAutoExclusive(true);
            carte->ajouter(radio);
            liste.append(radio);
            // clicked comes from the user, not from setChecked, so showing the stored choice in
            // retranslate does not write it again.
            connect(radio, &QRadioButton::clicked, this, [this, cle, code = choix[i].code] {
                preference(QString::fromLatin1(cle), QString::fromLatin1(code));
            });
        }
        return liste;
    };
    m_radiosLangue = radios(m_langue, "langue_", langues, std::size(langues), "langue");
    m_radiosTheme = radios(m_apparence, "theme_", themes, std::size(themes), "theme");
    m_agencesDisposition->setContentsMargins(0, 0, 0, 0);
    m_agencesDisposition->setSpacing(2);
    m_agence->ajouter(m_agences);

    m_changerEntreprise->setObjectName(QStringLiteral("changerEntreprise"));
    m_changerEntreprise->definirIcone(QStringLiteral("swap_horiz"));
    m_seDeconnecter->setObjectName(QStringLiteral("seDeconnecter"));
    m_seDeconnecter->definirIcone(QStringLiteral("logout"));
    m_supprimer->setObjectName(QStringLiteral("supprimerCompte"));
    m_supprimer->definirIcone(QStringLiteral("delete"));
    m_supprimer->definirDanger(true);

    ajouter(qui);
    ajouter(m_version);
    ajouter(m_langue);
    ajouter(m_apparence);
    ajouter(m_agence);
    ajouter(m_changerEntreprise);
    ajouter(m_seDeconnecter);
    ajouter(m_supprimer);

    // Changing company is the same action as logging out. QCoro tasks start at the call, so the
    // returned task need not be kept.
    connect(m_changerEntreprise, &Bouton::clicked, this, [this] { deconnecter(); });
    connect(m_seDeconnecter, &Bouton::clicked, this, [this] { deconnecter(); });
    connect(m_supprimer, &Bouton::clicked, this, [this] { supprimerCompte(); });
    for (SignalChangement *source : std::initializer_list<SignalChangement *>{ &fournisseurs.rafraichirProvider(),
             &fournisseurs.agencesProvider(),
             &fournisseurs.agenceCouranteProvider() })
        connect(source, &SignalChangement::change, this, &EcranProfil::rafraichir);
}

EcranProfil::~EcranProfil() = default;

// Makes a titled card and gives its title label back through the reference, for retranslate to
// fill. The labels share the object name "titre", so a search by name has to start from the card.
Carte *EcranProfil::section(const QString &nom, QLabel *&titre)
{
    auto *carte = new Carte(this);
    carte->setObjectName(nom);
    titre = new QLabel(carte);
    titre->setObjectName(QStringLiteral("titre"));
    titre->setFont(police(titre->font(), Typo::Libelle, QFont::DemiBold));
    carte->ajouter(titre);
    return carte;
}

void EcranProfil::retranslate(const L &l)
{
    Fournisseurs &f = m_fournisseurs;
    const Session &session = f.sessionProvider();
    definirTitre(l.t(TexteCommun::profil));
    m_nom->setText(texte(session.utilisateur(), "nom"));
    m_entreprise->setText(texte(session.entreprise(), "nom"));
    m_titreVersion->setText(l.t(u"Vérifier les mises à jour", u"Check for updates", u"Angalia masasisho"));
    const QString version = f.versionTexteProvider();
    m_texteVersion->setText(
        l.t(u"Version ", u"Version ", u"Toleo ") + (version.isEmpty() ? QStringLiteral("…") : version));

    m_titreLangue->setText(l.t(u"Langue", u"Language", u"Lugha"));
    m_titreApparence->setText(l.t(u"Apparence", u"Appearance", u"Mwonekano"));
    m_titreAgence->setText(l.t(u"Agence", u"Branch", u"Tawi"));
    // Checks the radio of the stored code, or of the default when the code is missing or not in
    // the table: with "en" the second language is checked, with "de" or nothing "fr" is.
    auto cocher = [&](const QList<QRadioButton *> &liste, const Choix *choix, const char *cle, const char *defaut) {
        QString choisi = texte(session.utilisateur(), cle);
        bool connu = false;
        for (qsizetype i = 0; i < liste.size(); ++i)
            connu = connu || choisi == QString::fromLatin1(choix[i].code);
        if (!connu)
            choisi = QString::fromLatin1(defaut);
        for (qsizetype i = 0; i < liste.size(); ++i) {
            const QSignalBlocker bloque(liste.at(i));
            liste.at(i)->setText(l.t(choix[i].libelle));
            // Qt refuses to uncheck the checked radio of an exclusive group; it gives way when
            // another one is checked. Going from "fr" to "en", false on the first does nothing and
            // true on the second moves the mark. A code matching no radio would leave the old one
            // checked, hence the default above.
            liste.at(i)->setChecked(choisi == QString::fromLatin1(choix[i].code));
        }
    };
    cocher(m_radiosLangue, langues, "langue", "fr");
    cocher(m_radiosTheme, themes, "theme", "systeme");

    // One radio per agency, only when the user may choose.
    const QList<AgenceResumee> agences = f.agencesProvider().valeurOu({});
    const std::optional<QString> courante = f.agenceCouranteProvider().valeurOu(std::nullopt);
    // The radios are built anew at each refresh, so the former ones leave the layout first or the
    // agencies would be listed twice. Until the list is known it counts as empty and the card is
    // hidden.
    viderDisposition(m_agencesDisposition);
    m_agence->setVisible(agences.size() > 1);
    if (agences.size() > 1) {
        for (const AgenceResumee &agence : agences) {
            auto *radio = new QRadioButton(agence.nom, m_agences);
            radio->setObjectName(QStringLiteral("agence_") + agence.id);
            radio->setChecked(courante && *courante == agence.id);
            m_agencesDisposition->addWidget(radio);
            // The id is copied into the lambda: agence refers to a list that ends with this
            // method.
            connect(radio, &QRadioButton::clicked, this, [this, id = agence.id] { choisirAgence(id); });
        }
    }

    m_changerEntreprise->setText(l.t(u"Changer d'entreprise", u"Switch company", u"Badilisha kampuni"));
    m_seDeconnecter->setText(l.t(u"Se déconnecter", u"Sign out", u"Toka"));
    m_supprimer->setText(l.t(u"Supprimer mon compte", u"Delete my account", u"Futa akaunti yangu"));
}

// The texts are taken by value because a coroutine keeps its parameters across a wait, while a
// reference could outlive its string. After the wait only locals are used, so the page may be gone
// by then.
QCoro::Task<> EcranProfil::preference(QString cle, QString valeur)
{
    Fournisseurs &f = m_fournisseurs;
    QPointer<Navigateur> navigateur = Navigateur::de(this);
    try {
        QCoro::Task<> ecriture =
            f.sessionProvider().mettreAJourUtilisateur(Json{ { cle.toStdString(), valeur.toStdString() } });
        co_await std::move(ecriture);
    } catch (...) {
        // The map stays as it was in the vault; the page shows the stored choice again.
        const QString message = messageErreur(std::current_exception(), {}, "Préférence");
        if (navigateur)
            navigateur->montrerMessage(message);
    }
    // Raised after a success as after a failure. The session is changed in place, so this counter
    // is what tells the listeners, this page among them, to read it again.
    f.rafraichirProvider().definir(f.rafraichirProvider().valeur() + 1);
}

// Writes the choice to the store's metadata, not to the user map where the preferences go.
QCoro::Task<> EcranProfil::choisirAgence(QString id)
{
    Fournisseurs &f = m_fournisseurs;
    QPointer<Navigateur> navigateur = Navigateur::de(this);
    try {
        QCoro::Task<> ecriture = f.baseProvider().ecrireMeta(QStringLiteral("agence_courante"), std::move(id));
        co_await std::move(ecriture);
    } catch (...) {
        const QString message = messageErreur(std::current_exception(), {}, "Agence courante");
        if (navigateur)
            navigateur->montrerMessage(message);
    }
}

QCoro::Task<> EcranProfil::deconnecter()
{
    QPointer<Navigateur> navigateur = Navigateur::de(this);
    const L *l = L::chercher(this);
    if (!navigateur || !l)
        co_return;
    QPointer<EcranProfil> moi(this);
    // Taken before the question: once the pages are removed below, m_fournisseurs can no longer be
    // reached through this page.
    ControleurApp &phase = m_fournisseurs.phaseProvider();
    QCoro::Task<bool> question = DialogueConfirmation::demander(navigateur.data(),
        QString(),
        l->t(u"Se déconnecter de cet appareil ? Les opérations en attente restent sur le téléphone.",
            u"Sign out of this device? Waiting operations stay on the phone.",
            u"Toka kwenye kifaa hiki? Operesheni zinazosubiri zinabaki kwenye simu."),
        l->t(TexteCommun::annuler),
        l->t(u"Se déconnecter", u"Sign out", u"Toka"));
    const bool oui = co_await std::move(question);
    // Besides a refusal, a page or navigator destroyed while the question was open also ends it,
    // with nobody logged out.
    if (!oui || !moi || !navigateur)
        co_return;
    // May destroy this page, so what follows uses locals alone.
    navigateur->retirerJusquAuPremier();
    try {
        QCoro::Task<> fin = phase.deconnecter();
        co_await std::move(fin);
    } catch (...) {
        const QString message = messageErreur(std::current_exception(), {}, "Déconnexion");
        if (navigateur)
            navigateur->montrerMessage(message);
    }
}

QCoro::Task<> EcranProfil::supprimerCompte()
{
    // Everything the end of the deletion needs is taken now: the page may be closed when the server answers.
    QPointer<Navigateur> navigateur = Navigateur::de(this);
    const L *l = L::chercher(this);
    if (!navigateur || !l)
        co_return;
    const QString horsLigne = l->t(u"Une connexion Internet est nécessaire pour supprimer le compte.",
        u"An internet connection is needed to delete the account.",
        u"Muunganisho wa intaneti unahitajika kufuta akaunti.");
    const QString supprime =
        l->t(u"Votre compte a été supprimé.", u"Your account has been deleted.", u"Akaunti yako imefutwa.");
    // The full path in the system's own notation, since the message shows it to a user who may
    // have to find the file himself.
    const QString fichier =
        QDir::toNativeSeparators(QFileInfo(m_fournisseurs.baseProvider().chemin()).absoluteFilePath());
    const QString supprimeDonneesRestees =
        l->t(u"Votre compte a été supprimé, mais les données de cet appareil n'ont pas pu être effacées : elles sont "
             u"toujours dans %1",
             u"Your account has been deleted, but the data on this device could not be erased: they are still in %1",
             u"Akaunti yako imefutwa, lakini data za kifaa hiki hazikuweza kufutwa: bado ziko kwenye %1")
            .arg(fichier);
    QPointer<EcranProfil> moi(this);
    Fournisseurs &f = m_fournisseurs;
    auto ouvert = navigateur->ouvrirDialogue(new DialogueSuppression);
    std::optional<QString> motDePasse = co_await std::move(ouvert);
    // Until here closing the page gives up the deletion. Once the request has left, moi is no
    // longer consulted, because the server may already have deleted the account.
    if (!motDePasse || !moi)
        co_return;

    std::exception_ptr erreur;
    try {
        QCoro::Task<Json> appel = f.apiProvider().supprimerCompte(std::move(*motDePasse));
        // Drops the optional's content before the wait, so this coroutine does not hold the
        // password while the server answers.
        motDePasse.reset();
        co_await std::move(appel);
    } catch (...) {
        erreur = std::current_exception();
    }
    if (erreur) {
        QString message;
        // Thrown again to sort it by type. For a server error, the message attached to the field
        // "mot_de_passe" comes before the general one, so a refused password is explained as such;
        // other errors go through messageErreur with the text about the connection.
        try {
            std::rethrow_exception(erreur);
        } catch (const ErreurServeur &e) {
            message = e.champ(QStringLiteral("mot_de_passe")).value_or(e.message());
        } catch (...) {
            message = messageErreur(erreur, horsLigne, "Suppression du compte");
        }
        if (navigateur)
            navigateur->montrerMessage(message);
        // The call failed, so the device's data and the session stay as they are.
        co_return;
    }
    // The account no longer exists on the server: whatever happened to this page, nothing of it stays here.
    Base &base = f.baseProvider();
    ControleurApp &phase = f.phaseProvider();
    QCoro::Task<bool> vidage = viderAppareil(base);
    const bool vide = co_await std::move(vidage);
    // The reason must be set before the session is closed below, since closing it brings up the
    // login screen.
    if (!vide) {
        // Also the reason the login screen shows once the session is closed: the toast alone would go unread.
        f.motifDeconnexionProvider().definir(supprimeDonneesRestees);
    }
    if (navigateur) {
        navigateur->montrerMessage(vide ? supprime : supprimeDonneesRestees);
        navigateur->retirerJusquAuPremier();
    }
    // Done even when the data could not be emptied: an account deleted on the server must not stay
    // logged in here.
    QCoro::Task<> fermeture = fermerApresSuppression(phase);
    co_await std::move(fermeture);
}
