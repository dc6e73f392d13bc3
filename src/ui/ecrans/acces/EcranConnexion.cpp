#include "ui/ecrans/acces/EcranConnexion.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <QCoro/QCoroFuture>

#include "config.h"
#include "donnees/ServiceConnexion.h"
#include "donnees/ServiceDomaine.h"
#include "donnees/api/ClientApi.h"
#include "donnees/api/ErreurApi.h"
#include "donnees/base/Base.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "plateforme/coeur/Horloge.h"
#include "plateforme/gui/OuvreurUrl.h"
#include "ui/MessageErreur.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/acces/Apparence.h"
#include "ui/ecrans/acces/EcranInscription.h"
#include "ui/ecrans/acces/PagePresentation.h"
#include "ui/etat/ControleurApp.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/CouleursPresentation.h"
#include "ui/theme/Icones.h"
#include "ui/widgets/ActionOccupee.h"
#include "ui/widgets/BoutonDegrade.h"
#include "ui/widgets/BoutonIcone.h"
#include "ui/widgets/ChampTexte.h"

namespace
{

const QString cleApparence = QStringLiteral("apparence");

QString texteRefus(const L &l, const RefusConnexion &refus)
{
    if (refus.motif == RefusConnexion::Motif::AutreEntreprise)
        return l
            .t(u"Synchronisez d'abord : %1 opérations en attente pour l'entreprise %2.",
                u"Sync first: %1 operations waiting for company %2.",
                u"Sawazisha kwanza: operesheni %1 zinasubiri kwa kampuni %2.")
            .arg(QString::number(refus.operations), refus.entreprise);
    return l
        .t(u"%1 opérations en attente d'un autre utilisateur : il doit se reconnecter et synchroniser d'abord.",
            u"%1 operations waiting for another user: they must sign in and sync first.",
            u"Operesheni %1 za mtumiaji mwingine zinasubiri: aingie na asawazishe kwanza.")
        .arg(refus.operations);
}

QString codeNormalise(const QString &texte)
{
    return texte.trimmed().toLower();
}

QFrame *trait(QWidget *parent)
{
    auto *ligne = new QFrame(parent);
    ligne->setFrameShape(QFrame::HLine);
    ligne->setFixedHeight(1);
    return ligne;
}

}

EcranConnexion::EcranConnexion(Fournisseurs &fournisseurs, QWidget *parent)
    : Traduisible(parent)
    , m_fournisseurs(fournisseurs)
    , m_contenu(new QWidget)
    , m_page(new PagePresentation(fournisseurs, m_contenu, 480, false, this))
    , m_titre(new QLabel(m_contenu))
    , m_sousTitre(new QLabel(m_contenu))
    , m_code(new ChampTexte(QStringLiteral("code"), QStringLiteral("storefront"), m_contenu))
    , m_identifiant(new ChampTexte(QStringLiteral("identifiant"), QStringLiteral("person"), m_contenu))
    , m_motDePasse(new ChampTexte(QStringLiteral("motDePasse"), QStringLiteral("lock"), m_contenu))
    , m_oeil(new QToolButton)
    , m_seSouvenir(new QCheckBox(m_contenu))
    , m_oublie(new QPushButton(m_contenu))
    , m_message(new QLabel(m_contenu))
    , m_connexion(
          BoutonDegrade::panneau(CouleursPresentation::produit(), QStringLiteral("arrow_forward"), false, m_contenu))
    , m_nouveau(new QLabel(m_contenu))
    , m_invitation(new QLabel(m_contenu))
    , m_inscription(new QPushButton(m_contenu))
    , m_minuterieApparence(fournisseurs.horlogeProvider().minuteur(this))
{
    setObjectName(QStringLiteral("ecranConnexion"));
    m_titre->setObjectName(QStringLiteral("titre"));
    m_sousTitre->setObjectName(QStringLiteral("sousTitre"));
    m_oeil->setObjectName(QStringLiteral("oeil"));
    m_seSouvenir->setObjectName(QStringLiteral("seSouvenir"));
    m_oublie->setObjectName(QStringLiteral("motDePasseOublie"));
    m_message->setObjectName(QStringLiteral("message"));
    m_connexion->setObjectName(QStringLiteral("seConnecter"));
    m_nouveau->setObjectName(QStringLiteral("nouveau"));
    m_invitation->setObjectName(QStringLiteral("invitation"));
    m_inscription->setObjectName(QStringLiteral("ouvrirInscription"));
    m_minuterieApparence->setObjectName(QStringLiteral("minuterieApparence"));

    QFont titre = m_titre->font();
    titre.setPointSizeF(titre.pointSizeF() * 1.75);
    titre.setWeight(QFont::ExtraBold);
    m_titre->setFont(titre);
    for (QLabel *centre : { m_titre, m_sousTitre, m_message, m_invitation }) {
        centre->setAlignment(Qt::AlignCenter);
        centre->setWordWrap(true);
    }
    QFont demiGras = m_message->font();
    demiGras.setWeight(QFont::DemiBold);
    m_message->setFont(demiGras);
    m_message->hide();

    m_identifiant->editeur()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_code->editeur()->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    m_motDePasse->definirMasque(true);
    m_motDePasse->definirSuivant(false);
    m_motDePasse->definirSurValidation([this](const QString &) { seConnecter(); });
    m_oeil->setAutoRaise(true);
    m_oeil->setCursor(Qt::PointingHandCursor);
    m_oeil->setIconSize(QSize(20, 20));
    m_oeil->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; }"));
    m_motDePasse->definirSuffixe(m_oeil);
    connect(m_oeil, &QToolButton::clicked, this, [this] {
        m_motDePasse->definirMasque(!m_motDePasse->masque());
        rafraichir();
        restyler();
    });

    m_oublie->setFlat(true);
    m_oublie->setCursor(Qt::PointingHandCursor);
    QFont gras = m_oublie->font();
    gras.setBold(true);
    m_oublie->setFont(gras);
    connect(m_oublie, &QPushButton::clicked, this, [this] { ouvrirAide(); });

    QFont separateur = m_nouveau->font();
    separateur.setPointSizeF(separateur.pointSizeF() * 0.8);
    separateur.setWeight(QFont::DemiBold);
    separateur.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    m_nouveau->setFont(separateur);
    m_nouveau->setAlignment(Qt::AlignCenter);
    m_nouveau->setWordWrap(true);
    m_nouveau->setMaximumWidth(230);
    m_nouveau->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    m_inscription->setFixedHeight(54);
    m_inscription->setCursor(Qt::PointingHandCursor);
    m_inscription->setFont(gras);
    m_inscription->setIconSize(QSize(20, 20));
    connect(m_inscription, &QPushButton::clicked, this, [this] { inscrire(); });

    m_connexion->definirAction([this] { seConnecter(); });

    connect(m_minuterieApparence, &Minuteur::ecoule, this, [this] { chargerApparence(m_codeDemande); });
    // Only the user's typing: the screen's own fillings do not ask for a look.
    connect(m_code->editeur(), &QLineEdit::textEdited, this, [this](const QString &texte) { codeChange(texte); });
    connect(&m_fournisseurs.motifDeconnexionProvider(), &SignalChangement::change, this, [this] { afficherMessage(); });

    auto *options = new QHBoxLayout;
    options->setContentsMargins(0, 0, 0, 0);
    options->addWidget(m_seSouvenir);
    options->addStretch(1);
    options->addWidget(m_oublie);

    auto *rangeeSeparateur = new QHBoxLayout;
    rangeeSeparateur->setSpacing(12);
    rangeeSeparateur->addWidget(trait(m_contenu), 1);
    rangeeSeparateur->addWidget(m_nouveau);
    rangeeSeparateur->addWidget(trait(m_contenu), 1);

    auto *colonne = new QVBoxLayout(m_contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(14);
    colonne->addWidget(m_titre);
    colonne->addWidget(m_sousTitre);
    colonne->addSpacing(6);
    colonne->addWidget(m_code);
    colonne->addWidget(m_identifiant);
    colonne->addWidget(m_motDePasse);
    colonne->addLayout(options);
    colonne->addWidget(m_message);
    colonne->addWidget(m_connexion);
    colonne->addSpacing(6);
    colonne->addLayout(rangeeSeparateur);
    colonne->addWidget(m_invitation);
    colonne->addWidget(m_inscription);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(m_page);

    // Tab follows the visual order; the eye button joined its field after the rest of the column was made.
    const QList<QWidget *> ordre{ m_code->editeur(),
        m_identifiant->editeur(),
        m_motDePasse->editeur(),
        m_oeil,
        m_seSouvenir,
        m_oublie,
        m_connexion,
        m_inscription };
    for (qsizetype i = 1; i < ordre.size(); ++i)
        QWidget::setTabOrder(ordre.at(i - 1), ordre.at(i));
    for (ChampTexte *champ : { m_code, m_identifiant, m_motDePasse })
        champ->definirObligatoire(true);

    restyler();
    // Once the screen exists: the domain refresh and the stored settings.
    QTimer::singleShot(0, this, [this] { ouvrir(); });
}

EcranConnexion::~EcranConnexion() = default;

bool EcranConnexion::chargement() const
{
    return m_occupe;
}

const std::optional<nlohmann::ordered_json> &EcranConnexion::apparence() const
{
    return m_apparence;
}

PagePresentation *EcranConnexion::page() const
{
    return m_page;
}

QCoro::Task<> EcranConnexion::ouvrir()
{
    QPointer<EcranConnexion> moi(this);
    ClientApi &api = m_fournisseurs.apiProvider();
    Base &base = m_fournisseurs.baseProvider();
    // Not awaited; it never throws.
    m_fournisseurs.domaineProvider().actualiser(
        [&api](QString domaine) { return api.configuration(std::move(domaine)); });

    ServiceConnexion service(base, api, m_fournisseurs.domaineProvider(), m_fournisseurs.sessionProvider());
    std::optional<QString> memorise;
    std::optional<QString> apparence;
    try {
        memorise = co_await service.identifiantMemorise();
        apparence = co_await base.lireMeta(cleApparence);
    } catch (const std::exception &e) {
        qWarning("Lecture des réglages de connexion : %s", e.what());
        co_return;
    }
    if (!moi)
        co_return;
    const QString identifiant = memorise.value_or(QString());
    if (!identifiant.isEmpty()) {
        m_seSouvenir->setChecked(true);
        if (m_identifiant->editeur()->text().isEmpty())
            m_identifiant->editeur()->setText(identifiant);
    }
    if (apparence) {
        const QByteArray texte = apparence->toUtf8();
        auto look = nlohmann::ordered_json::parse(texte.constBegin(), texte.constEnd(), nullptr, false);
        if (!look.is_discarded()) {
            if (m_code->editeur()->text().isEmpty()) {
                const auto code = look.is_object() ? look.find("code") : look.end();
                m_code->editeur()->setText(code != look.end() && code->is_string()
                        ? QString::fromStdString(code->get<std::string>())
                        : QString());
            }
            definirApparence(std::move(look));
        }
    }
    // The stored settings may have filled the field that had the focus: move on unless the user already typed.
    if (m_code->editeur()->hasFocus() && !m_code->editeur()->isModified())
        placerFocus();
}

void EcranConnexion::placerFocus()
{
    for (ChampTexte *champ : { m_code, m_identifiant, m_motDePasse }) {
        if (champ->texte().isEmpty()) {
            champ->editeur()->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    m_motDePasse->editeur()->setFocus(Qt::OtherFocusReason);
}

void EcranConnexion::codeChange(const QString &texte)
{
    m_minuterieApparence->arreter();
    const QString code = codeNormalise(texte);
    if (code.size() < 3)
        return;
    m_codeDemande = code;
    m_minuterieApparence->demarrer(std::chrono::milliseconds(delaiApparence), false);
}

QCoro::Task<> EcranConnexion::chargerApparence(QString code)
{
    // Anything but one DNS label would name another host: no request at all.
    if (!Config::codeValide(code))
        co_return;
    QPointer<EcranConnexion> moi(this);
    ClientApi &api = m_fournisseurs.apiProvider();
    Base &base = m_fournisseurs.baseProvider();
    nlohmann::ordered_json reponse;
    try {
        reponse = co_await api.apparence(code);
    } catch (...) {
        // A missing company, no connection or any other failure keeps the page as it is.
        co_return;
    }
    if (!moi || codeNormalise(moi->m_code->editeur()->text()) != code)
        co_return;
    moi->definirApparence(reponse);
    try {
        QString texte = QString::fromStdString(reponse.dump());
        co_await base.ecrireMeta(cleApparence, std::move(texte));
    } catch (const std::exception &e) {
        qWarning("Enregistrement de l'apparence : %s", e.what());
    }
}

void EcranConnexion::definirApparence(std::optional<nlohmann::ordered_json> apparence)
{
    m_apparence = std::move(apparence);
    m_page->definirApparence(m_apparence);
    m_connexion->definirCouleurs(CouleursPresentation::deLApparence(m_apparence));
    restyler();
}

void EcranConnexion::definirMessage(std::optional<QString> message)
{
    m_texteMessage = std::move(message);
    afficherMessage();
}

void EcranConnexion::afficherMessage()
{
    std::optional<QString> texte = m_texteMessage;
    if (!texte)
        texte = m_fournisseurs.motifDeconnexionProvider().valeur();
    m_message->setText(texte.value_or(QString()));
    m_message->setVisible(texte.has_value() && !texte->isEmpty());
}

void EcranConnexion::definirChargement(bool chargement)
{
    m_connexion->definirOccupe(chargement);
    if (chargement)
        m_connexion->definirAction(nullptr);
    else
        m_connexion->definirAction([this] { seConnecter(); });
    m_inscription->setEnabled(!chargement);
}

QCoro::Task<> EcranConnexion::seConnecter()
{
    // Held before the first wait, so a second press meanwhile does nothing.
    ActionOccupee action(this, m_occupe);
    if (action.refusee())
        co_return;
    QPointer<EcranConnexion> moi(this);
    Fournisseurs &fournisseurs = m_fournisseurs;
    ServiceConnexion service(fournisseurs.baseProvider(),
        fournisseurs.apiProvider(),
        fournisseurs.domaineProvider(),
        fournisseurs.sessionProvider());
    const QString code = m_code->editeur()->text();
    const QString identifiant = m_identifiant->editeur()->text();
    const QString motDePasse = m_motDePasse->editeur()->text();
    const bool seSouvenir = m_seSouvenir->isChecked();
    definirChargement(true);
    definirMessage(std::nullopt);

    QCoro::Task<IssueConnexion> connexion = service.seConnecter(code, identifiant, motDePasse, seSouvenir);
    const IssueConnexion issue = co_await std::move(connexion);
    if (issue.etat == IssueConnexion::Etat::connecte) {
        // The root view replaces this screen.
        fournisseurs.motifDeconnexionProvider().definir(std::nullopt);
        fournisseurs.phaseProvider().connecte();
    }
    if (!moi)
        co_return;
    // Worded now, in the language shown.
    switch (issue.etat) {
    case IssueConnexion::Etat::connecte:
        break;
    case IssueConnexion::Etat::champsVides:
        definirMessage(texte([](const L &l) { return l.t(TexteCommun::champsVides); }));
        break;
    case IssueConnexion::Etat::codeInvalide:
        definirMessage(texte([](const L &l) {
            return l.t(u"Code d'entreprise invalide : lettres minuscules, chiffres ou tirets.",
                u"Invalid company code: lowercase letters, digits or hyphens.",
                u"Msimbo wa kampuni si sahihi: herufi ndogo, tarakimu au vistari.");
        }));
        break;
    case IssueConnexion::Etat::refusee:
        definirMessage(texte([refus = *issue.refus](const L &l) { return texteRefus(l, refus); }));
        break;
    case IssueConnexion::Etat::echec:
        definirMessage(texte([erreur = issue.erreur](
                                 const L &l) { return messageErreur(erreur, l.t(textePasDeConnexion), "Connexion"); }));
        break;
    }
    action.liberer();
    definirChargement(false);
}

std::optional<QString> EcranConnexion::texte(const std::function<QString(const L &)> &formule) const
{
    const L *l = L::chercher(this);
    if (!l)
        return std::nullopt;
    return formule(*l);
}

QCoro::Task<> EcranConnexion::inscrire()
{
    if (m_occupe || m_inscriptionOuverte)
        co_return;
    Navigateur *navigateur = Navigateur::de(this);
    if (!navigateur)
        co_return;
    QPointer<EcranConnexion> moi(this);
    m_inscriptionOuverte = true;
    auto inscription = navigateur->pousser(new EcranInscription(m_fournisseurs));
    const std::optional<EcranInscription::Resultat> compte = co_await std::move(inscription);
    if (!moi)
        co_return;
    m_inscriptionOuverte = false;
    if (!compte)
        co_return;
    m_code->editeur()->setText(compte->code);
    m_identifiant->editeur()->setText(compte->identifiant);
    m_motDePasse->editeur()->clear();
    definirMessage(std::nullopt);
    definirApparence(std::nullopt);
    codeChange(compte->code);
}

void EcranConnexion::ouvrirAide()
{
    try {
        m_fournisseurs.ouvreurUrl().ouvrir(Config::urlAide());
    } catch (const std::exception &e) {
        qWarning("Page d'aide : %s", e.what());
    }
}

void EcranConnexion::changeEvent(QEvent *evenement)
{
    if (evenement->type() == QEvent::PaletteChange)
        restyler();
    Traduisible::changeEvent(evenement);
}

void EcranConnexion::showEvent(QShowEvent *evenement)
{
    rafraichir();
    restyler();
    QWidget::showEvent(evenement);
    // A form opens with the focus in its first empty field, so that typing goes there at once.
    if (!m_focusPlace) {
        m_focusPlace = true;
        placerFocus();
    }
}

void EcranConnexion::retranslate(const L &l)
{
    m_titre->setText(l.t(u"Connectez-vous à votre compte", u"Sign in to your account", u"Ingia kwenye akaunti yako"));
    m_sousTitre->setText(l.t(u"Entrez vos identifiants pour accéder à votre espace de gestion.",
        u"Enter your details to access your workspace.",
        u"Weka taarifa zako ili kuingia kwenye eneo lako la usimamizi."));
    m_code->definirLibelle(l.t(TexteCommun::codeEntreprise));
    m_code->definirExemple(l.t(TexteCommun::exempleCodeEntreprise));
    m_identifiant->definirLibelle(l.t(u"E-mail ou téléphone", u"Email or phone", u"Barua pepe au simu"));
    m_identifiant->definirExemple(
        l.t(u"ex. : awa@boutique-malivu.cd", u"e.g. awa@malivu-shop.com", u"mf. amina@duka-malivu.co.tz"));
    m_motDePasse->definirLibelle(l.t(TexteCommun::motDePasse));
    const QString oeil = l.t(m_motDePasse->masque() ? TexteCommun::afficherMotDePasse : TexteCommun::masquerMotDePasse);
    libellerBoutonIcone(m_oeil, oeil);
    m_oeil->setAccessibleName(oeil);
    m_seSouvenir->setText(l.t(u"Se souvenir de moi", u"Remember me", u"Nikumbuke"));
    m_oublie->setText(l.t(u"Mot de passe oublié ?", u"Forgot your password?", u"Umesahau nenosiri?"));
    const QString connexion = l.t(u"Connexion", u"Sign in", u"Ingia");
    m_connexion->setText(connexion);
    m_connexion->setAccessibleName(connexion);
    m_nouveau->setText(l.t(u"Nouveau sur Zendaro ?", u"New to Zendaro?", u"Mgeni kwenye Zendaro?").toUpper());
    // One line when it fits in its 230 pixels.
    m_nouveau->setMinimumWidth(std::min(230, m_nouveau->fontMetrics().horizontalAdvance(m_nouveau->text()) + 4));
    m_invitation->setText(l.t(u"Votre entreprise n'a pas encore de compte ?",
        u"Your business doesn't have an account yet?",
        u"Biashara yako bado haina akaunti?"));
    m_inscription->setText(l.t(TexteCommun::enregistrerEntreprise));
    afficherMessage();
}

void EcranConnexion::restyler()
{
    const bool sombre = themeSombre(this);
    const QString discrete = CouleursPresentation::discrete(sombre).name();
    const QString primaire = m_page->primaire().name();
    const QString bordure = CouleursPresentation::bordure(sombre).name();
    m_sousTitre->setStyleSheet(QStringLiteral("color: %1;").arg(discrete));
    m_invitation->setStyleSheet(QStringLiteral("color: %1;").arg(discrete));
    m_nouveau->setStyleSheet(QStringLiteral("color: %1;").arg(discrete));
    m_message->setStyleSheet(QStringLiteral("color: %1;").arg(CouleursPresentation::erreur(sombre).name()));
    m_oublie->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: none; color: %1; padding: 4px;"
                       " min-height: 0px; min-width: 0px; }")
            .arg(primaire));
    m_inscription->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; color: %1; border: 1.5px solid %2;"
                       " border-radius: 16px; padding: 0 16px; min-height: 50px; max-height: 50px; }"
                       " QPushButton:disabled { color: %3; }")
            .arg(primaire, bordure, discrete));
    m_inscription->setIcon(Icones::icone(u"storefront", 20, m_page->primaire()));
    for (QFrame *ligne : m_contenu->findChildren<QFrame *>(Qt::FindDirectChildrenOnly)) {
        if (ligne->frameShape() == QFrame::HLine)
            ligne->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(bordure));
    }
    m_oeil->setIcon(Icones::icone(
        m_motDePasse->masque() ? u"visibility" : u"visibility_off", 20, CouleursPresentation::discrete(sombre)));
}
