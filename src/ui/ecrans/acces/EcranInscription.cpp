/*
 * Builds the business sign-up form, sends it to the server and shows a confirmation with the
 * company code. A first request brings the domain and the currencies; until it succeeds only the
 * spinner, or a message with a retry button, stands below the titles. m_devises, m_resultat,
 * m_occupe and m_texteMessage hold the state, and montrer() derives from them what is visible, so
 * it must run after a change to one of them. Texts are set in retranslate() and colours in
 * restyler(). The screen closes through fermer(), with the code and e-mail after a successful
 * sign-up or with nothing otherwise.
 */
#include "ui/ecrans/acces/EcranInscription.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config.h"
#include "donnees/api/ClientApi.h"
#include "donnees/api/ErreurApi.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/MessageErreur.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/acces/Apparence.h"
#include "ui/ecrans/acces/PagePresentation.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Couleurs.h"
#include "ui/theme/CouleursPresentation.h"
#include "ui/theme/Icones.h"
#include "ui/widgets/ActionOccupee.h"
#include "ui/widgets/BandeauAnalyse.h"
#include "ui/widgets/BoutonDegrade.h"
#include "ui/widgets/BoutonIcone.h"
#include "ui/widgets/CadreChamp.h"
#include "ui/widgets/Carte.h"
#include "ui/widgets/ChampTexte.h"
#include "ui/widgets/LibelleChamp.h"
#include "ui/widgets/ListeDeroulante.h"

namespace
{

// The titled card of the sign-up form and of its confirmation.
Carte *nouvelleCarte(const QString &icone, QWidget *parent)
{
    auto *carte = new Carte(parent);
    // The title stays empty here because it depends on the language: retranslate() sets it for the
    // three cards built through this function.
    carte->definirEntete(icone, QString());
    return carte;
}

}

// These strings serve three purposes at once: keys of m_champs, member names of the JSON that is
// sent, and keys under which the server reports field errors. Changing one here without the
// matching champ() call in construireFormulaire() makes texteChamp() dereference a null pointer.
const QStringList EcranInscription::clesChamps{ QStringLiteral("code"),
    QStringLiteral("nom"),
    QStringLiteral("proprietaire_nom"),
    QStringLiteral("proprietaire_email"),
    QStringLiteral("proprietaire_identifiant"),
    QStringLiteral("proprietaire_mot_de_passe") };

// Same role as clesChamps for the drop-down lists, which are kept in m_listes. An error the server
// reports under a key found in neither list has no field to appear on, so enregistrer() puts its
// text in the general message.
const QStringList EcranInscription::clesListes{
    QStringLiteral("type"), QStringLiteral("devise_principale"), QStringLiteral("devise_secondaire")
};

// m_contenu is passed to the page and is the parent of the widgets created after it, so it has to
// be initialised first. C++ follows the order of declaration in the class, not the order written
// here. m_domaine starts with the configured value and is replaced by the server's once the
// options have arrived.
EcranInscription::EcranInscription(Fournisseurs &fournisseurs, QWidget *parent)
    : Traduisible(parent)
    , m_fournisseurs(fournisseurs)
    , m_contenu(new QWidget)
    , m_page(new PagePresentation(fournisseurs, m_contenu, 600, true, this))
    , m_titre(new QLabel(m_contenu))
    , m_sousTitre(new QLabel(m_contenu))
    , m_attente(new QProgressBar(m_contenu))
    , m_message(new QLabel(m_contenu))
    , m_reessayer(new QPushButton(m_contenu))
    , m_formulaire(new QWidget(m_contenu))
    , m_confirmation(new QWidget(m_contenu))
    , m_domaine(Config::domaineServeur())
{
    setObjectName(QStringLiteral("ecranInscription"));
    m_titre->setObjectName(QStringLiteral("titre"));
    m_sousTitre->setObjectName(QStringLiteral("sousTitre"));
    m_attente->setObjectName(QStringLiteral("attente"));
    m_message->setObjectName(QStringLiteral("message"));
    m_reessayer->setObjectName(QStringLiteral("reessayer"));
    m_formulaire->setObjectName(QStringLiteral("formulaire"));
    m_confirmation->setObjectName(QStringLiteral("confirmation"));

    QFont titre = m_titre->font();
    // The size is relative to the inherited font: a 10 pt font gives a 17.5 pt title.
    titre.setPointSizeF(titre.pointSizeF() * 1.75);
    titre.setWeight(QFont::ExtraBold);
    m_titre->setFont(titre);
    for (QLabel *centre : { m_titre, m_sousTitre, m_message }) {
        centre->setAlignment(Qt::AlignCenter);
        centre->setWordWrap(true);
    }
    QFont demiGras = m_message->font();
    demiGras.setWeight(QFont::DemiBold);
    m_message->setFont(demiGras);
    // An equal minimum and maximum of 0 turns the bar into a busy indicator, as the length of the
    // wait is not known.
    m_attente->setRange(0, 0);
    m_attente->setTextVisible(false);
    m_attente->setMaximumWidth(200);
    m_reessayer->setProperty("role", QStringLiteral("contour"));
    m_reessayer->setCursor(Qt::PointingHandCursor);
    connect(m_reessayer, &QPushButton::clicked, this, [this] { charger(); });

    // Both builders run before the layout below and before restyler(): they create m_envoyer and
    // m_dejaUnCompte, which the layout takes, and the cards, the eye button and the check mark,
    // which restyler() dereferences.
    construireFormulaire();
    construireConfirmation();

    auto *colonne = new QVBoxLayout(m_contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(14);
    colonne->addWidget(m_titre);
    colonne->addWidget(m_sousTitre);
    colonne->addWidget(m_attente, 0, Qt::AlignHCenter);
    colonne->addWidget(m_formulaire);
    colonne->addWidget(m_message);
    colonne->addWidget(m_reessayer, 0, Qt::AlignHCenter);
    colonne->addWidget(m_envoyer);
    colonne->addWidget(m_dejaUnCompte, 0, Qt::AlignHCenter);
    colonne->addWidget(m_confirmation);
    m_confirmation->hide();

    m_page->definirRetour([this] { fermer(std::nullopt); });
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(m_page);

    montrer();
    restyler();
    // Right after the first frame, which shows the spinner.
    m_chargementOptions = true;
    // Giving this as the context object drops the call if the screen is destroyed before the event
    // loop gets to it.
    QTimer::singleShot(0, this, [this] { charger(); });
}

EcranInscription::~EcranInscription() = default;

// True while enregistrer() waits for the server's answer.
bool EcranInscription::envoi() const
{
    return m_occupe;
}

// True once the server has accepted the sign-up. Nothing here resets m_resultat, so the screen
// stays on its confirmation until it closes.
bool EcranInscription::confirme() const
{
    return m_resultat.has_value();
}

PagePresentation *EcranInscription::page() const
{
    return m_page;
}

// Creates the two cards with their fields and lists, then the two buttons below them. No list has
// an entry yet and no label has its text: remplirListes() and retranslate() supply them.
void EcranInscription::construireFormulaire()
{
    auto *entreprise = nouvelleCarte(QStringLiteral("business"), m_formulaire);
    entreprise->setObjectName(QStringLiteral("carteEntreprise"));
    auto *proprietaire = nouvelleCarte(QStringLiteral("app_registration"), m_formulaire);
    proprietaire->setObjectName(QStringLiteral("carteProprietaire"));
    // The order matters: retranslate() and restyler() take index 0 as the business card and index
    // 1 as the owner card, and cast both to Carte.
    m_cartes = { entreprise, proprietaire };

    // Creates a required text field, registers it in m_champs under its key and adds it to the
    // card. The call order below is therefore the order on screen.
    const auto champ = [this](const QString &cle, const QString &icone, Carte *carte) {
        auto *c = new ChampTexte(QStringLiteral("inscription_") + cle, icone, carte);
        c->definirObligatoire(true);
        m_champs.insert(cle, c);
        carte->ajouter(c);
        return c;
    };
    // Builds a label above a framed drop-down list. The three pointers are kept together in
    // m_listes because the label is worded in retranslate(), the choice is read in enregistrer()
    // and the frame shows the error in definirErreurs().
    const auto liste = [this](const QString &cle, const QString &icone, Carte *carte) {
        auto *bloc = new QWidget(carte);
        auto *libelle = new LibelleChamp(bloc);
        auto *choix = new ListeDeroulante;
        choix->setObjectName(QStringLiteral("inscription_") + cle);
        choix->setFrame(false);
        choix->setMinimumHeight(44);
        choix->setMinimumContentsLength(8);
        auto *decoration = new CadreChamp(choix, icone, bloc);
        auto *colonne = new QVBoxLayout(bloc);
        colonne->setContentsMargins(0, 0, 0, 0);
        colonne->setSpacing(6);
        colonne->addWidget(libelle);
        colonne->addWidget(decoration);
        m_listes.insert(cle, Liste{ libelle, choix, decoration });
        carte->ajouter(bloc);
    };

    champ(QStringLiteral("code"), QStringLiteral("link"), entreprise);
    champ(QStringLiteral("nom"), QStringLiteral("storefront"), entreprise);
    liste(QStringLiteral("type"), QStringLiteral("category"), entreprise);
    liste(QStringLiteral("devise_principale"), QStringLiteral("payments"), entreprise);
    liste(QStringLiteral("devise_secondaire"), QStringLiteral("currency_exchange"), entreprise);
    m_info = new QLabel(entreprise);
    m_info->setObjectName(QStringLiteral("infoDeviseSecondaire"));
    m_info->setWordWrap(true);
    m_info->setTextFormat(Qt::RichText);
    entreprise->ajouter(m_info);

    champ(QStringLiteral("proprietaire_nom"), QStringLiteral("person"), proprietaire);
    // Input hints steer an on-screen keyboard. They do not check what is typed on a physical one,
    // so the text can still hold other characters.
    champ(QStringLiteral("proprietaire_email"), QStringLiteral("mail"), proprietaire)
        ->editeur()
        ->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    champ(QStringLiteral("proprietaire_identifiant"), QStringLiteral("phone"), proprietaire)
        ->editeur()
        ->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    ChampTexte *motDePasse = champ(QStringLiteral("proprietaire_mot_de_passe"), QStringLiteral("lock"), proprietaire);
    motDePasse->definirMasque(true);
    // Return in the last field sends the form, as its button does.
    motDePasse->definirSuivant(false);
    motDePasse->definirSurValidation([this](const QString &) { enregistrer(); });
    m_oeil = new QToolButton;
    m_oeil->setObjectName(QStringLiteral("oeil"));
    m_oeil->setAutoRaise(true);
    m_oeil->setIconSize(QSize(20, 20));
    m_oeil->setCursor(Qt::PointingHandCursor);
    m_oeil->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; }"));
    motDePasse->definirSuffixe(m_oeil);
    // The mask is flipped first because both calls read it: rafraichir() for the button's wording,
    // restyler() for its icon.
    connect(m_oeil, &QToolButton::clicked, this, [this, motDePasse] {
        motDePasse->definirMasque(!motDePasse->masque());
        rafraichir();
        restyler();
    });

    auto *colonne = new QVBoxLayout(m_formulaire);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(18);
    colonne->addWidget(entreprise);
    colonne->addWidget(proprietaire);

    // The two buttons are children of m_contenu rather than of m_formulaire, which lets the
    // constructor place the message between the form and the send button. Hiding the form
    // therefore does not hide them, and montrer() handles each one separately.
    m_envoyer =
        BoutonDegrade::panneau(CouleursPresentation::produit(), QStringLiteral("rocket_launch"), true, m_contenu);
    m_envoyer->setObjectName(QStringLiteral("envoyerInscription"));
    m_envoyer->definirAction([this] { enregistrer(); });
    m_dejaUnCompte = new QPushButton(m_contenu);
    m_dejaUnCompte->setObjectName(QStringLiteral("dejaUnCompte"));
    m_dejaUnCompte->setFlat(true);
    m_dejaUnCompte->setCursor(Qt::PointingHandCursor);
    QFont gras = m_dejaUnCompte->font();
    gras.setBold(true);
    m_dejaUnCompte->setFont(gras);
    connect(m_dejaUnCompte, &QPushButton::clicked, this, [this] { fermer(std::nullopt); });

    for (const QString &cle : clesListes) {
        connect(m_listes.value(cle).choix, &QComboBox::currentIndexChanged, this, [this] { montrer(); });
    }
}

// The key must be registered in m_champs, as the pointer is used without a check. Outer spaces are
// dropped, so a field holding only spaces counts as empty.
QString EcranInscription::texteChamp(const QString &cle) const
{
    return m_champs.value(cle)->editeur()->text().trimmed();
}

// Asks the server for the domain and the currencies, then fills and reveals the form. It runs once
// after the constructor and again at each press of the retry button. The screen may be destroyed
// during the wait, so after the co_await members are reached only through the QPointer, once it
// has been tested.
QCoro::Task<> EcranInscription::charger()
{
    QPointer<EcranInscription> moi(this);
    ClientApi &api = m_fournisseurs.apiProvider();
    // Set before definirMessage(), whose call to montrer() then hides the retry button and shows
    // the spinner, so a second request cannot be started from the button during the wait.
    m_chargementOptions = true;
    definirMessage(std::nullopt);
    std::exception_ptr erreur;
    try {
        const OptionsInscription options = co_await api.optionsInscription();
        if (!moi)
            co_return;
        moi->m_domaine = options.domaine;
        moi->m_devises = options.devises;
        moi->remplirListes();
    } catch (...) {
        // An answer of another shape too: said as it is, with the retry.
        erreur = std::current_exception();
    }
    // Tested again because a failed request jumps to the catch block and skips the test inside the
    // try.
    if (!moi)
        co_return;
    // Cleared before the message is set: montrer() shows the retry button only when no load is
    // running and a message is present.
    moi->m_chargementOptions = false;
    std::optional<QString> message;
    if (erreur)
        message = messageErreur(erreur, L::of(moi).t(textePasDeConnexion), "Options d'inscription");
    moi->definirMessage(message);
    // The help under the code field contains the domain, and the type list and the "none" entry
    // were added with empty texts, so they are worded again before montrer() reveals the form.
    moi->rafraichir();
    moi->montrer();
    if (!erreur)
        moi->placerFocus();
}

// The list below repeats the keys of clesChamps in screen order and must follow it if a field is
// added or moved. With a code already typed and no name, the focus goes to "nom"; with all fields
// filled it stays where it is.
void EcranInscription::placerFocus()
{
    // The form opens with the focus in its first empty field, as it appears once the options have arrived.
    for (const char *cle : { "code",
             "nom",
             "proprietaire_nom",
             "proprietaire_email",
             "proprietaire_identifiant",
             "proprietaire_mot_de_passe" }) {
        ChampTexte *champ = m_champs.value(QString::fromLatin1(cle));
        if (champ && champ->texte().isEmpty()) {
            champ->editeur()->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

// Needs m_devises to hold a value. Signals are blocked while the lists are filled, because each
// change of index would otherwise run montrer() on a half-filled form.
void EcranInscription::remplirListes()
{
    for (const QString &cle : { QStringLiteral("devise_principale"), QStringLiteral("devise_secondaire") }) {
        QComboBox *choix = m_listes.value(cle).choix;
        const QSignalBlocker bloqueur(choix);
        choix->clear();
        // The first entry means "no second currency" and carries an invalid QVariant, which
        // enregistrer() turns into a JSON null. Its text comes from retranslate(), which relies on
        // it being at index 0.
        if (cle == u"devise_secondaire")
            choix->addItem(QString(), QVariant());
        for (const auto &devise : std::as_const(*m_devises))
            choix->addItem(devise.code + QStringLiteral(" — ") + devise.nom, devise.code);
        // Qt selects the first entry added to an empty combo box by itself. Going back to -1 shows
        // the placeholder and forces a deliberate choice, since enregistrer() refuses a missing
        // main currency.
        choix->setCurrentIndex(-1);
    }
    QComboBox *type = m_listes.value(QStringLiteral("type")).choix;
    // The two types are fixed, so they are added once and a later call keeps the user's choice.
    // The data is what the server receives; the visible names are set in retranslate().
    if (type->count() == 0) {
        const QSignalBlocker bloqueur(type);
        type->addItem(QString(), QStringLiteral("production"));
        type->addItem(QString(), QStringLiteral("achat_vente"));
        type->setCurrentIndex(-1);
    }
}

// Checks the form, sends it and shows either the errors or the confirmation. The button and the
// Return key both lead here, so the first test drops a second call during a send, as well as a
// call made before the options have arrived.
QCoro::Task<> EcranInscription::enregistrer()
{
    if (m_occupe || !m_devises)
        co_return;
    // Read without trimming, as spaces at either end may belong to the password. Only the test for
    // emptiness below uses the trimmed text, so a password made of spaces alone is refused.
    const QString motDePasse = m_champs.value(QStringLiteral("proprietaire_mot_de_passe"))->editeur()->text();
    const QVariant type = m_listes.value(QStringLiteral("type")).choix->currentData();
    const QVariant principale = m_listes.value(QStringLiteral("devise_principale")).choix->currentData();
    const QVariant secondaire = m_listes.value(QStringLiteral("devise_secondaire")).choix->currentData();
    // The second currency is left out of this test because it is optional. An index of -1 gives an
    // invalid QVariant, which is how a missing choice is noticed.
    bool incomplet = !type.isValid() || !principale.isValid();
    for (const QString &cle : clesChamps)
        incomplet = incomplet || texteChamp(cle).isEmpty();
    // Errors of the previous attempt go away first, so a field corrected since then does not stay
    // marked when this attempt stops early.
    definirErreurs({});
    const L *l = L::chercher(this);
    if (!l)
        co_return;
    // Copied before the wait; the language object is looked up again afterwards instead of being
    // kept across it.
    const QString langue = l->nomLocale();
    if (incomplet) {
        definirMessage(l->t(TexteCommun::champsVides));
        co_return;
    }
    definirMessage(std::nullopt);
    // Receives m_occupe, the flag that the test at the top and montrer() both read. montrer() runs
    // right after it so that the button shows the busy state before the request leaves.
    ActionOccupee action(this, m_occupe);
    montrer();

    nlohmann::ordered_json inscription = nlohmann::ordered_json::object();
    // Writes the six text fields trimmed. The two assignments that follow replace the code with
    // its lowercase form and the password with its exact text, so they must stay after this loop.
    for (const QString &cle : clesChamps)
        inscription[cle.toStdString()] = texteChamp(cle).toStdString();
    inscription["code"] = texteChamp(QStringLiteral("code")).toLower().toStdString();
    inscription["proprietaire_mot_de_passe"] = motDePasse.toStdString();
    inscription["type"] = type.toString().toStdString();
    inscription["devise_principale"] = principale.toString().toStdString();
    // A chosen currency is sent as its code, for example "USD". Both the "none" entry and an
    // untouched list give null.
    inscription["devise_secondaire"] =
        secondaire.isValid() ? nlohmann::ordered_json(secondaire.toString().toStdString()) : nlohmann::ordered_json();
    inscription["langue"] = langue.toStdString();

    QPointer<EcranInscription> moi(this);
    ClientApi &api = m_fournisseurs.apiProvider();
    std::optional<QString> message;
    QMap<QString, QString> erreurs;
    std::exception_ptr erreur;
    try {
        QCoro::Task<nlohmann::ordered_json> envoi = api.inscrire(std::move(inscription));
        nlohmann::ordered_json reponse = co_await std::move(envoi);
        if (moi)
            moi->m_resultat = std::move(reponse);
    } catch (const ErreurServeur &e) {
        QStringList horsFormulaire;
        // Each error is kept for its field, and those without a field are gathered as well. Errors
        // on "code" and on an unknown key "x" mark the code field and show the text of "x" as the
        // message; an error on "code" alone leaves an empty message, replaced further down by the
        // request to fix the red fields.
        for (const auto &[cle, texte] : e.champs()) {
            erreurs.insert(cle, texte);
            if (!clesChamps.contains(cle) && !clesListes.contains(cle))
                horsFormulaire.append(texte);
        }
        if (e.champs().isEmpty())
            message = e.message();
        else if (!horsFormulaire.isEmpty())
            message = horsFormulaire.join(u'\n');
        else
            message = QString(); // worded below, in the language shown then
    } catch (...) {
        // Only stored here, so that the message is worded after the test that the screen still
        // exists.
        erreur = std::current_exception();
    }
    if (!moi)
        co_return;
    // The language may have changed during the wait.
    const L &affiche = L::of(moi);
    if (erreur)
        message = messageErreur(erreur, affiche.t(textePasDeConnexion), "Inscription");
    else if (message && message->isEmpty())
        message = affiche.t(u"Corrigez les champs en rouge.",
            u"Please fix the fields in red.",
            u"Rekebisha sehemu zenye rangi nyekundu.");
    // Released before the calls below because they run montrer(), which reads m_occupe to give the
    // button its action back.
    action.liberer();
    moi->definirErreurs(erreurs);
    moi->definirMessage(message);
    // The confirmation is filled before montrer() makes it visible.
    if (moi->m_resultat)
        moi->montrerConfirmation();
    moi->montrer();
}

// Replaces the whole set of errors: a field or list absent from the map receives nullopt and loses
// its mark, so an empty map clears the form.
void EcranInscription::definirErreurs(QMap<QString, QString> erreurs)
{
    m_erreurs = std::move(erreurs);
    for (auto it = m_champs.cbegin(); it != m_champs.cend(); ++it) {
        const auto erreur = m_erreurs.constFind(it.key());
        it.value()->definirErreur(erreur == m_erreurs.cend() ? std::nullopt : std::optional<QString>(*erreur));
    }
    for (auto it = m_listes.cbegin(); it != m_listes.cend(); ++it) {
        const auto erreur = m_erreurs.constFind(it.key());
        it.value().decoration->definirErreur(
            erreur == m_erreurs.cend() ? std::nullopt : std::optional<QString>(*erreur));
    }
}

// nullopt means no message. An empty text is not displayed either, but it still counts as present
// when montrer() decides on the spinner and the retry button.
void EcranInscription::definirMessage(std::optional<QString> message)
{
    m_texteMessage = std::move(message);
    m_message->setText(m_texteMessage.value_or(QString()));
    montrer();
}

// Derives the visibility of the parts from the state. Without currencies: the spinner when there
// is no message, otherwise the message and, once the load has ended, the retry button. With
// currencies: the form and its buttons, plus a message if there is one. With a result: the
// confirmation alone under the title. It can be called at any time, as it changes none of these
// states.
void EcranInscription::montrer()
{
    const bool confirme = m_resultat.has_value();
    const bool charge = m_devises.has_value();
    m_sousTitre->setVisible(!confirme);
    m_attente->setVisible(!confirme && !charge && !m_texteMessage);
    m_reessayer->setVisible(!confirme && !charge && m_texteMessage && !m_chargementOptions);
    m_formulaire->setVisible(!confirme && charge);
    m_envoyer->setVisible(!confirme && charge);
    m_dejaUnCompte->setVisible(!confirme && charge);
    m_message->setVisible(!confirme && m_texteMessage.has_value() && !m_texteMessage->isEmpty());
    m_confirmation->setVisible(confirme);
    m_envoyer->definirOccupe(m_occupe);
    // The button has no action during a send. Return in the password field bypasses it, which is
    // why enregistrer() tests m_occupe itself.
    if (m_occupe)
        m_envoyer->definirAction(nullptr);
    else
        m_envoyer->definirAction([this] { enregistrer(); });
    // The lookup may find nothing, in which case the title keeps its text until a later call.
    if (const L *l = L::chercher(this)) {
        m_titre->setText(confirme ? l->t(u"Entreprise enregistrée", u"Business registered", u"Biashara imesajiliwa")
                                  : l->t(TexteCommun::enregistrerEntreprise));
    }
}

// Creates the confirmation once, at construction, without its variable parts. The name, the code
// and the action of the final button come from montrerConfirmation().
void EcranInscription::construireConfirmation()
{
    m_coche = new QLabel(m_confirmation);
    m_coche->setObjectName(QStringLiteral("coche"));
    m_coche->setAlignment(Qt::AlignCenter);
    m_nomConfirme = new QLabel(m_confirmation);
    m_nomConfirme->setObjectName(QStringLiteral("nomConfirme"));
    m_nomConfirme->setAlignment(Qt::AlignCenter);
    m_nomConfirme->setWordWrap(true);
    QFont gras = m_nomConfirme->font();
    gras.setBold(true);
    gras.setPointSizeF(gras.pointSizeF() * 1.2);
    m_nomConfirme->setFont(gras);

    m_carteCode = nouvelleCarte(QStringLiteral("link"), m_confirmation);
    m_carteCode->setObjectName(QStringLiteral("carteCode"));
    m_codeConfirme = new QLabel(m_carteCode);
    m_codeConfirme->setObjectName(QStringLiteral("codeConfirme"));
    // Lets the user select and copy the code, which is needed to sign in later.
    m_codeConfirme->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont lourd = m_codeConfirme->font();
    lourd.setPointSizeF(lourd.pointSizeF() * 1.8);
    lourd.setWeight(QFont::Black);
    m_codeConfirme->setFont(lourd);
    m_carteCode->ajouter(m_codeConfirme);

    m_explication = new QLabel(m_confirmation);
    m_explication->setObjectName(QStringLiteral("explication"));
    m_explication->setWordWrap(true);
    auto *analyse = new BandeauAnalyse(m_confirmation);
    m_fin =
        BoutonDegrade::panneau(CouleursPresentation::produit(), QStringLiteral("arrow_forward"), false, m_confirmation);
    m_fin->setObjectName(QStringLiteral("finInscription"));

    auto *colonne = new QVBoxLayout(m_confirmation);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(14);
    colonne->addWidget(m_coche);
    colonne->addWidget(m_nomConfirme);
    colonne->addWidget(m_carteCode);
    colonne->addWidget(m_explication);
    colonne->addWidget(analyse);
    colonne->addWidget(m_fin);
}

// Requires m_resultat to hold a value. With an answer that has no "code", a field containing "
// Malivu " gives "malivu", the same form that was sent.
void EcranInscription::montrerConfirmation()
{
    const nlohmann::ordered_json &reponse = *m_resultat;
    // A missing key and a value that is not a string are treated alike and give nullopt, so an
    // answer of an unexpected shape does not throw here.
    const auto texte = [&reponse](const char *cle) -> std::optional<QString> {
        const auto trouve = reponse.is_object() ? reponse.find(cle) : reponse.end();
        if (trouve == reponse.end() || !trouve->is_string())
            return std::nullopt;
        return QString::fromStdString(trouve->get<std::string>());
    };
    // Without a code in the answer, the one that was sent stands in.
    const QString code = texte("code").value_or(texteChamp(QStringLiteral("code")).toLower());
    const QString email = texteChamp(QStringLiteral("proprietaire_email"));
    m_nomConfirme->setText(texte("nom").value_or(QString()));
    m_codeConfirme->setText(code);
    m_carteCode->definirAccent(m_page->primaire());
    // The code and the e-mail are captured by value because the action runs long after this method
    // has returned.
    m_fin->definirAction([this, code, email] { fermer(Resultat{ code, email }); });
    rafraichir();
}

// The two calls differ for whoever opened the screen: one hands over a result, the other closes
// without any. Without a navigator above this widget nothing happens.
void EcranInscription::fermer(std::optional<Resultat> compte)
{
    Navigateur *navigateur = Navigateur::de(this);
    if (!navigateur)
        return;
    if (compte)
        navigateur->retirer(this, std::move(*compte));
    else
        navigateur->retirer(this);
}

void EcranInscription::changeEvent(QEvent *evenement)
{
    // The colours written into the style sheets are fixed values that do not follow the palette,
    // so they are computed again when it changes.
    if (evenement->type() == QEvent::PaletteChange)
        restyler();
    Traduisible::changeEvent(evenement);
}

void EcranInscription::showEvent(QShowEvent *evenement)
{
    // Texts and colours are brought up to date before the screen appears, as the language or the
    // page's colours may have changed while it was hidden.
    rafraichir();
    restyler();
    QWidget::showEvent(evenement);
}

// Sets the texts that depend on the language, and also those that depend on state: the domain, the
// password mask and the list entries. Hence the calls to rafraichir() after a change to one of
// these. It ends with montrer(), which chooses the title.
void EcranInscription::retranslate(const L &l)
{
    m_sousTitre->setText(l.t(u"Utilisable pendant l'analyse de votre demande.",
        u"Use it while we review your request.",
        u"Itumie wakati tunakagua ombi lako."));
    m_reessayer->setText(l.t(TexteCommun::reessayer));
    static_cast<Carte *>(m_cartes.at(0))->definirTitre(l.t(u"Entreprise", u"Business", u"Biashara"));
    static_cast<Carte *>(m_cartes.at(1))->definirTitre(l.t(u"Propriétaire", u"Owner", u"Mmiliki"));
    const auto champ = [this](const char *cle) {
        return m_champs.value(QString::fromLatin1(cle));
    };
    champ("code")->definirLibelle(l.t(TexteCommun::codeEntreprise));
    champ("code")->definirExemple(l.t(TexteCommun::exempleCodeEntreprise));
    // The domain is appended directly after "code.", so with "exemple.com" the help ends in
    // "code.exemple.com".
    champ("code")->definirAide(l.t(u"Lettres minuscules, chiffres ou tirets. Adresse du site : code.",
                                   u"Lowercase letters, digits or hyphens. Website address: code.",
                                   u"Herufi ndogo, tarakimu au vistari. Anwani ya tovuti: code.")
        + m_domaine);
    champ("nom")->definirLibelle(l.t(TexteCommun::nomEntreprise));
    champ("nom")->definirExemple(l.t(u"ex. : Boutique Malivu", u"e.g. Malivu Shop", u"mf. Duka la Malivu"));
    champ("proprietaire_nom")->definirLibelle(l.t(TexteCommun::nomComplet));
    champ("proprietaire_nom")
        ->definirExemple(l.t(u"ex. : Malivu Tembeka", u"e.g. Malivu Tembeka", u"mf. Malivu Tembeka"));
    champ("proprietaire_email")->definirLibelle(l.t(TexteCommun::email));
    champ("proprietaire_email")
        ->definirExemple(l.t(u"ex. : malivu@exemple.com", u"e.g. malivu@exemple.com", u"mf. malivu@exemple.com"));
    const QString exempleTelephone = QStringLiteral("+243990000000");
    champ("proprietaire_identifiant")->definirLibelle(l.t(TexteCommun::telephone));
    champ("proprietaire_identifiant")->definirExemple(exempleTelephone);
    champ("proprietaire_identifiant")
        ->definirAide(l.t(u"Sans espaces, par exemple %1. Pour vous connecter et pour vous contacter.",
                           u"Without spaces, for example %1. To sign in and to contact you.",
                           u"Bila nafasi, kwa mfano %1. Kwa kuingia na kuwasiliana nawe.")
                          .arg(exempleTelephone));
    ChampTexte *motDePasse = champ("proprietaire_mot_de_passe");
    motDePasse->definirLibelle(l.t(TexteCommun::motDePasse));
    motDePasse->definirAide(l.t(u"8 caractères au moins. Si vous avez déjà un compte, mettez son mot de passe.",
        u"At least 8 characters. If you already have an account, use its password.",
        u"Angalau herufi 8. Ikiwa tayari una akaunti, weka nenosiri lake."));
    // The wording names what a click will do: "show" while the password is masked, "hide" while it
    // is readable.
    const QString oeil = l.t(motDePasse->masque() ? TexteCommun::afficherMotDePasse : TexteCommun::masquerMotDePasse);
    libellerBoutonIcone(m_oeil, oeil);
    m_oeil->setAccessibleName(oeil);

    // Liste is copied out of the map, but it holds pointers, so the calls below act on the real
    // widgets.
    const Liste type = m_listes.value(QStringLiteral("type"));
    type.libelle->definir(l.t(TexteCommun::typeActivite), true);
    // The list is empty until the options have arrived. The indexes follow the order in
    // remplirListes(): 0 is "production", 1 is "achat_vente". Changing an entry's text leaves its
    // data and the selection untouched.
    if (type.choix->count() == 2) {
        type.choix->setItemText(0, l.t(TexteCommun::productionVersVente));
        type.choix->setItemText(1, l.t(TexteCommun::achatVersVente));
    }
    const Liste principale = m_listes.value(QStringLiteral("devise_principale"));
    principale.libelle->definir(l.t(u"Devise principale", u"Main currency", u"Sarafu kuu"), true);
    const Liste secondaire = m_listes.value(QStringLiteral("devise_secondaire"));
    secondaire.libelle->definir(
        l.t(u"Devise secondaire (facultative)", u"Second currency (optional)", u"Sarafu ya pili (si lazima)"), false);
    if (secondaire.choix->count() > 0)
        secondaire.choix->setItemText(
            0, l.t(u"Aucune — une seule devise", u"None — single currency", u"Hakuna — sarafu moja tu"));
    for (const Liste &liste : { type, principale, secondaire }) {
        liste.choix->setPlaceholderText(l.t(u"Choisir", u"Choose", u"Chagua"));
        liste.choix->setAccessibleName(liste.libelle->texte());
    }
    // The label is set to rich text, so the sentence is escaped to be displayed literally.
    m_info->setText(l.t(u"Sans devise secondaire, l'entreprise n'a pas de taux du jour à saisir.",
                         u"Without a second currency, there is no daily rate to enter.",
                         u"Bila sarafu ya pili, hakuna kiwango cha siku cha kuingiza.")
                        .toHtmlEscaped());
    m_envoyer->setText(l.t(TexteCommun::enregistrerEntreprise));
    m_envoyer->setAccessibleName(l.t(TexteCommun::enregistrerEntreprise));
    m_dejaUnCompte->setText(l.t(u"J'ai déjà un compte", u"I already have an account", u"Tayari nina akaunti"));
    m_explication->setText(
        l.t(u"L'adresse de votre entreprise est en préparation : elle s'ouvre en général dans les 15 minutes. "
            u"Connectez-vous ensuite avec ce code, votre e-mail ou votre téléphone, et votre mot de passe.",
            u"Your business address is being prepared: it usually opens within 15 minutes. Then sign in with "
            u"this code, your email or phone, and your password.",
            u"Anwani ya biashara yako inaandaliwa: kwa kawaida hufunguka ndani ya dakika 15. Kisha ingia kwa "
            u"msimbo huu, barua pepe au simu yako, na nenosiri lako."));
    m_carteCode->definirTitre(l.t(TexteCommun::codeEntreprise));
    const QString seConnecter = l.t(u"Se connecter", u"Sign in", u"Ingia");
    m_fin->setText(seConnecter);
    m_fin->setAccessibleName(seConnecter);
    montrer();
}

// Applies colours taken from the page and from the light or dark theme. It needs the widgets of
// both builders, and has to run again when the theme or the password mask changes, because the
// icons and style sheets keep the values they were given.
void EcranInscription::restyler()
{
    const bool sombre = themeSombre(this);
    const QColor primaire = m_page->primaire();
    const QColor accent = couleurLisible(CouleursPresentation::orange(), m_page->fond());
    static_cast<Carte *>(m_cartes.at(0))->definirAccent(primaire);
    static_cast<Carte *>(m_cartes.at(1))->definirAccent(accent);
    m_carteCode->definirAccent(primaire);
    const QString discrete = CouleursPresentation::discrete(sombre).name();
    m_sousTitre->setStyleSheet(QStringLiteral("color: %1;").arg(discrete));
    m_message->setStyleSheet(QStringLiteral("color: %1;").arg(CouleursPresentation::erreur(sombre).name()));
    m_dejaUnCompte->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: none; color: %1; min-height: 40px; }")
            .arg(primaire.name()));
    QColor teinte = primaire;
    teinte.setAlphaF(0.08);
    // The background takes the primary colour as separate components and the border takes it as a
    // name: #3366cc gives rgba(51,102,204,0.08) with a border of #3366cc.
    m_info->setStyleSheet(QStringLiteral("QLabel { background: rgba(%1,%2,%3,0.08); border: 1px solid %4;"
                                         " border-radius: 12px; padding: 10px; }")
                              .arg(teinte.red())
                              .arg(teinte.green())
                              .arg(teinte.blue())
                              .arg(primaire.name()));
    const QString texte = CouleursPresentation::texte(sombre).name();
    for (const Liste &liste : std::as_const(m_listes)) {
        liste.choix->setStyleSheet(QStringLiteral("QComboBox { background: transparent; border: none; padding: 0px;"
                                                  " min-height: 0px; color: %1; }")
                                       .arg(texte));
        // The style sheet colours the chosen entry; the placeholder has its own palette role,
        // which gives it a more discreet colour until a choice is made.
        QPalette palette = liste.choix->palette();
        palette.setColor(QPalette::PlaceholderText, CouleursPresentation::discrete(sombre));
        liste.choix->setPalette(palette);
    }
    m_coche->setPixmap(Icones::pixmap(u"check_circle", 72, CouleursPresentation::succes()));
    // The icon follows the same mask as the wording in retranslate(), so the two must change
    // together.
    m_oeil->setIcon(Icones::icone(
        m_champs.value(QStringLiteral("proprietaire_mot_de_passe"))->masque() ? u"visibility" : u"visibility_off",
        20,
        CouleursPresentation::discrete(sombre)));
}
