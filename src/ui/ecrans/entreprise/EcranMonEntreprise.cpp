/*
 * Shows the company profile held by the server and lets its name, language, colours and logo be
 * changed online. charger() fetches the profile into m_entreprise and copies the editable values
 * into their own members and the name field; the handlers change those, and enregistrer() sends
 * them in one call. actualiser() paints the screen from this state, so nearly every change ends by
 * calling it. The methods that wait are coroutines on a screen that may be destroyed meanwhile:
 * they hold a QPointer to it and check it before touching members again.
 */
#include "ui/ecrans/entreprise/EcranMonEntreprise.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

#include "donnees/api/ClientApi.h"
#include "donnees/api/ErreurApi.h"
#include "donnees/session/Session.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "plateforme/gui/SelecteurImage.h"
#include "ui/MessageErreur.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/entreprise/ApercuLogo.h"
#include "ui/ecrans/entreprise/ChoixCouleur.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Couleurs.h"
#include "ui/theme/Degrade.h"
#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/widgets/ActionOccupee.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/Carte.h"
#include "ui/widgets/ChampTexte.h"
#include "ui/widgets/Disposition.h"
#include "ui/widgets/LibelleChamp.h"

namespace
{

using Json = nlohmann::ordered_json;

constexpr Texte texteHorsLigne{ u"Une connexion Internet est nécessaire pour modifier l'entreprise.",
    u"An internet connection is needed to edit the company.",
    u"Muunganisho wa intaneti unahitajika kubadilisha kampuni." };
constexpr Texte texteLogoIllisible{ u"Ce fichier n'est pas une image PNG, JPEG ou WebP lisible.",
    u"This file is not a readable PNG, JPEG or WebP image.",
    u"Faili hii si picha ya PNG, JPEG au WebP inayosomeka." };
constexpr Texte texteLogoDisparu{ u"Le logo choisi n'est plus lisible : choisissez-le à nouveau.",
    u"The chosen logo can no longer be read: choose it again.",
    u"Nembo iliyochaguliwa haisomeki tena: ichague upya." };

// Limits adding only: a longer list from the server is kept and shown whole, with the add button
// hidden.
constexpr int maxCouleursAjoutees = 3;
// Zero-based, so the third row is the one that carries a remove button.
constexpr int indexRetirable = 2;

// Gives an empty string when the value is not an object, the key is missing or its content is not
// a string; callers treat empty as absent.
QString texte(const Json &carte, const char *cle)
{
    if (!carte.is_object())
        return {};
    const auto it = carte.find(cle);
    return it != carte.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// The result points into `entreprise`, so it must not be used once that value is changed, moved or
// destroyed.
const Json *theme(const Json &entreprise)
{
    const auto it = entreprise.find("theme");
    return it != entreprise.end() && it->is_object() ? &*it : nullptr;
}

QLabel *etiquette(const QString &nom, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(nom);
    label->setWordWrap(true);
    return label;
}

QLabel *note(const QString &nom, QWidget *parent)
{
    QLabel *label = etiquette(nom, parent);
    label->setFont(police(label->font(), Typo::Legende));
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// The header band: the company gradient with rounded corners.
class Bandeau final : public QWidget
{
public:
    explicit Bandeau(QWidget *parent)
        : QWidget(parent)
    {
    }
    void definirCouleurs(const QStringList &couleurs)
    {
        m_couleurs = couleurs;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath forme;
        forme.addRoundedRect(QRectF(rect()), Rayon::carte, Rayon::carte);
        p.fillPath(forme, Degrade::depuis(m_couleurs));
    }

private:
    QStringList m_couleurs;
};

}

// Members are initialised in the order the class declares them, whatever the order here. Each
// container (m_echec, m_formulaire, m_bandeau, m_fixe, m_lignesCouleurs) is passed as a parent to
// later ones, so its declaration has to stay ahead of theirs.
EcranMonEntreprise::EcranMonEntreprise(Fournisseurs &fournisseurs, QWidget *parent)
    : PageEcran(parent)
    , m_fournisseurs(fournisseurs)
    , m_progression(new QProgressBar(this))
    , m_echec(new QWidget(this))
    , m_messageEchec(etiquette(QStringLiteral("messageEchec"), m_echec))
    , m_reessayer(new Bouton(Bouton::Style::Contour, QString(), m_echec))
    , m_formulaire(new QWidget(this))
    , m_bandeau(new Bandeau(m_formulaire))
    , m_apercu(new ApercuLogo(fournisseurs.chargeurImages(), m_bandeau))
    , m_nomBandeau(etiquette(QStringLiteral("nomBandeau"), m_bandeau))
    , m_fixe(new Carte(m_formulaire))
    , m_titreCode(etiquette(QStringLiteral("titreCode"), m_fixe))
    , m_code(etiquette(QStringLiteral("code"), m_fixe))
    , m_titreAdresse(etiquette(QStringLiteral("titreAdresse"), m_fixe))
    , m_adresse(etiquette(QStringLiteral("adresse"), m_fixe))
    , m_titreType(etiquette(QStringLiteral("titreType"), m_fixe))
    , m_type(etiquette(QStringLiteral("type"), m_fixe))
    , m_titreDevises(etiquette(QStringLiteral("titreDevises"), m_fixe))
    , m_devises(etiquette(QStringLiteral("devises"), m_fixe))
    , m_noteFixe(note(QStringLiteral("noteFixe"), m_fixe))
    , m_nom(new ChampTexte(QStringLiteral("nomEntreprise"), QStringLiteral("storefront"), m_formulaire))
    , m_libelleLangue(new LibelleChamp(m_formulaire))
    , m_langue(new QComboBox(m_formulaire))
    , m_titreCouleurs(etiquette(QStringLiteral("titreCouleurs"), m_formulaire))
    , m_noteCouleurs(note(QStringLiteral("noteCouleurs"), m_formulaire))
    , m_lignesCouleurs(new QWidget(m_formulaire))
    , m_lignesDisposition(new QVBoxLayout(m_lignesCouleurs))
    , m_ajouterCouleur(new Bouton(Bouton::Style::Texte, QString(), m_formulaire))
    , m_titreLogo(etiquette(QStringLiteral("titreLogo"), m_formulaire))
    , m_noteLogo(note(QStringLiteral("noteLogo"), m_formulaire))
    , m_choisirLogo(new Bouton(Bouton::Style::Texte, QString(), m_formulaire))
    , m_supprimerLogo(new Bouton(Bouton::Style::Texte, QString(), m_formulaire))
    , m_erreur(etiquette(QStringLiteral("erreurEntreprise"), m_formulaire))
    , m_enregistrer(new Bouton(Bouton::Style::Plein, QString(), m_formulaire))
{
    setObjectName(QStringLiteral("EcranMonEntreprise"));
    m_progression->setObjectName(QStringLiteral("progression"));
    // An empty range makes the bar a busy indicator without a percentage, as the length of the
    // request is unknown.
    m_progression->setRange(0, 0);
    m_progression->setTextVisible(false);
    m_progression->setMaximumHeight(6);
    m_echec->setObjectName(QStringLiteral("echec"));
    m_messageEchec->setAlignment(Qt::AlignCenter);
    m_reessayer->setObjectName(QStringLiteral("reessayer"));
    auto *echec = new QVBoxLayout(m_echec);
    echec->setSpacing(Espace::m);
    echec->addWidget(m_messageEchec);
    echec->addWidget(m_reessayer, 0, Qt::AlignHCenter);
    m_formulaire->setObjectName(QStringLiteral("formulaire"));

    // Header band.
    m_bandeau->setObjectName(QStringLiteral("bandeau"));
    m_nomBandeau->setFont(police(m_nomBandeau->font(), Typo::Titre, QFont::ExtraBold));
    {
        // Replaces only the size, keeping the family and the extra-bold weight set just above.
        QFont grand = m_nomBandeau->font();
        grand.setPointSizeF(20);
        m_nomBandeau->setFont(grand);
    }
    auto *ligneBandeau = new QHBoxLayout(m_bandeau);
    ligneBandeau->setContentsMargins(Espace::l, Espace::l, Espace::l, Espace::l);
    ligneBandeau->setSpacing(Espace::l);
    ligneBandeau->addWidget(m_apercu);
    ligneBandeau->addWidget(m_nomBandeau, 1);

    // Read-only card.
    m_fixe->setObjectName(QStringLiteral("carteFixe"));
    auto *cadenas = new QLabel(m_fixe);
    cadenas->setPixmap(Icones::icone(u"lock", 18, themeCourant().texteSecondaire).pixmap(18, 18));
    auto *ligneCode = new QWidget(m_fixe);
    ligneCode->setObjectName(QStringLiteral("codeEntrepriseFixe"));
    auto *grilleFixe = new QGridLayout;
    grilleFixe->setHorizontalSpacing(Espace::m);
    grilleFixe->setVerticalSpacing(Espace::s);
    auto *code = new QHBoxLayout(ligneCode);
    code->setContentsMargins(0, 0, 0, 0);
    code->setSpacing(Espace::s);
    code->addWidget(cadenas);
    code->addWidget(m_titreCode, 1);
    for (QLabel *titre : { m_titreCode, m_titreAdresse, m_titreType, m_titreDevises })
        titre->setForegroundRole(QPalette::PlaceholderText);
    for (QLabel *valeur : { m_code, m_adresse, m_type, m_devises })
        valeur->setFont(police(valeur->font(), Typo::Corps, QFont::DemiBold));
    grilleFixe->addWidget(ligneCode, 0, 0);
    grilleFixe->addWidget(m_code, 0, 1);
    grilleFixe->addWidget(m_titreAdresse, 1, 0);
    grilleFixe->addWidget(m_adresse, 1, 1);
    grilleFixe->addWidget(m_titreType, 2, 0);
    grilleFixe->addWidget(m_type, 2, 1);
    grilleFixe->addWidget(m_titreDevises, 3, 0);
    grilleFixe->addWidget(m_devises, 3, 1);
    grilleFixe->setColumnStretch(1, 1);
    m_fixe->colonne()->addLayout(grilleFixe);
    m_fixe->ajouter(m_noteFixe);

    // Editable fields.
    m_libelleLangue->setObjectName(QStringLiteral("libelleLangue"));
    m_langue->setObjectName(QStringLiteral("langueEntreprise"));
    m_langue->setMinimumHeight(Hauteur::champ - 8);
    // Each language is named in itself, so these entries need no retranslation; the attached code
    // is what gets matched on load and sent on save.
    m_langue->addItem(QStringLiteral("Français"), QStringLiteral("fr"));
    m_langue->addItem(QStringLiteral("English"), QStringLiteral("en"));
    m_langue->addItem(QStringLiteral("Kiswahili"), QStringLiteral("sw"));
    for (QLabel *titre : { m_titreCouleurs, m_titreLogo })
        titre->setFont(police(titre->font(), Typo::Libelle, QFont::DemiBold));
    m_lignesCouleurs->setObjectName(QStringLiteral("couleurs"));
    m_lignesDisposition->setContentsMargins(0, 0, 0, 0);
    m_lignesDisposition->setSpacing(Espace::s);
    m_ajouterCouleur->setObjectName(QStringLiteral("ajouterCouleur"));
    m_ajouterCouleur->definirIcone(QStringLiteral("add"));
    m_choisirLogo->setObjectName(QStringLiteral("choisirLogo"));
    m_choisirLogo->definirIcone(QStringLiteral("photo_library"));
    m_supprimerLogo->setObjectName(QStringLiteral("supprimerLogo"));
    m_supprimerLogo->definirIcone(QStringLiteral("delete"));
    m_supprimerLogo->definirDanger(true);
    m_enregistrer->setObjectName(QStringLiteral("enregistrerEntreprise"));

    auto *boutonsLogo = new QHBoxLayout;
    boutonsLogo->setSpacing(Espace::s);
    boutonsLogo->addWidget(m_choisirLogo);
    boutonsLogo->addWidget(m_supprimerLogo);
    boutonsLogo->addStretch(1);
    auto *langue = new QVBoxLayout;
    langue->setSpacing(Espace::xs);
    langue->addWidget(m_libelleLangue);
    langue->addWidget(m_langue);
    auto *colonne = new QVBoxLayout(m_formulaire);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(Espace::m);
    colonne->addWidget(m_bandeau);
    colonne->addWidget(m_fixe);
    colonne->addWidget(m_nom);
    colonne->addLayout(langue);
    colonne->addSpacing(Espace::s);
    colonne->addWidget(m_titreCouleurs);
    colonne->addWidget(m_noteCouleurs);
    colonne->addWidget(m_lignesCouleurs);
    colonne->addWidget(m_ajouterCouleur, 0, Qt::AlignLeft);
    colonne->addSpacing(Espace::s);
    colonne->addWidget(m_titreLogo);
    colonne->addWidget(m_noteLogo);
    colonne->addLayout(boutonsLogo);
    colonne->addWidget(m_erreur);
    colonne->addWidget(m_enregistrer);

    ajouter(m_progression);
    ajouter(m_echec);
    ajouter(m_formulaire);

    connect(m_reessayer, &Bouton::clicked, this, [this] { charger(); });
    // Typing refreshes the band alone. A full actualiser() would rebuild the colour rows at each
    // letter.
    connect(m_nom, &ChampTexte::texteChange, this, [this] { actualiserBandeau(); });
    // `activated` fires on a user's choice, not when actualiser() sets the index. A language code
    // missing from the list therefore leaves the box blank but is kept, and is sent back unchanged
    // unless the user picks another.
    connect(m_langue, &QComboBox::activated, this, [this](int index) {
        m_langueChoisie = m_langue->itemData(index).toString();
    });
    connect(m_ajouterCouleur, &Bouton::clicked, this, &EcranMonEntreprise::ajouterCouleur);
    connect(m_choisirLogo, &Bouton::clicked, this, [this] { choisirLogo(); });
    connect(m_supprimerLogo, &Bouton::clicked, this, &EcranMonEntreprise::supprimerLogo);
    connect(m_enregistrer, &Bouton::clicked, this, [this] { enregistrer(); });
    // Comes last because charger() runs at once up to its first wait and calls actualiser(), which
    // needs the widgets created above.
    charger();
}

EcranMonEntreprise::~EcranMonEntreprise() = default;

bool EcranMonEntreprise::charge() const
{
    return m_entreprise.has_value();
}

bool EcranMonEntreprise::enregistrement() const
{
    return m_occupe;
}

const QStringList &EcranMonEntreprise::couleurs() const
{
    return m_couleurs;
}

const std::optional<QString> &EcranMonEntreprise::erreur() const
{
    return m_erreurTexte;
}

// Used for painting only: the stored text stays as it is, so a malformed code is still displayed
// and sent as received.
QString EcranMonEntreprise::couleurPeinte(const QString &couleur)
{
    return couleurValide(couleur) ? couleur : couleursParDefaut().first();
}

QStringList EcranMonEntreprise::couleursPeintes() const
{
    QStringList peintes;
    for (const QString &couleur : m_couleurs)
        peintes.append(couleurPeinte(couleur));
    return peintes;
}

void EcranMonEntreprise::retranslate(const L &l)
{
    definirTitre(l.t(TexteCommun::monEntreprise));
    m_reessayer->setText(l.t(TexteCommun::reessayer));
    m_titreCode->setText(l.t(TexteCommun::codeEntreprise));
    m_titreAdresse->setText(l.t(u"Adresse du site", u"Website address", u"Anwani ya tovuti"));
    m_titreType->setText(l.t(TexteCommun::typeActivite));
    m_titreDevises->setText(l.t(u"Devises", u"Currencies", u"Sarafu"));
    m_noteFixe->setText(l.t(u"Le code et l'adresse ne peuvent être changés que par l'administrateur Zendaro.",
                            u"The code and the address can only be changed by the Zendaro administrator.",
                            u"Msimbo na anwani vinaweza kubadilishwa na msimamizi wa Zendaro pekee.")
        + u' '
        + l.t(u"Le type d'activité et les devises se changent avec l'administrateur Zendaro.",
            u"The type of activity and the currencies are changed with the Zendaro administrator.",
            u"Aina ya shughuli na sarafu hubadilishwa kupitia msimamizi wa Zendaro."));
    m_nom->definirLibelle(l.t(TexteCommun::nomEntreprise));
    m_libelleLangue->definir(l.t(u"Langue de l'entreprise", u"Company language", u"Lugha ya kampuni"), false);
    m_titreCouleurs->setText(l.t(u"Couleurs", u"Colours", u"Rangi"));
    m_noteCouleurs->setText(
        l.t(u"La 1re couleur est la couleur principale ; le dégradé apparaît sur les bandeaux et les boutons.",
            u"The 1st colour is the main colour; the gradient appears on banners and buttons.",
            u"Rangi ya 1 ndiyo rangi kuu; mchanganyiko wa rangi unaonekana kwenye mabango na vitufe."));
    m_ajouterCouleur->setText(l.t(u"Ajouter une 3e couleur", u"Add a 3rd colour", u"Ongeza rangi ya 3"));
    m_titreLogo->setText(l.t(u"Logo", u"Logo", u"Nembo"));
    m_noteLogo->setText(l.t(
        u"PNG, JPEG ou WebP, 1 Mo au plus.", u"PNG, JPEG or WebP, 1 MB at most.", u"PNG, JPEG au WebP, MB 1 zaidi."));
    m_choisirLogo->setText(l.t(TexteCommun::choisirDansGalerie));
    m_supprimerLogo->setText(l.t(u"Supprimer le logo", u"Remove the logo", u"Futa nembo"));
    m_enregistrer->setText(l.t(TexteCommun::enregistrer));
    // The type of activity, the colour row titles and their remove button get their text in
    // actualiser(), so a language change has to run it too.
    actualiser();
}

// Shows one of three states: the progress bar (no profile, no error), the failure panel with its
// retry button (no profile, an error) or the form. Once the profile is loaded, an error appears
// inside the form instead, so the entries stay in view.
void EcranMonEntreprise::actualiser()
{
    const L *l = L::chercher(this);
    const bool charge = m_entreprise.has_value();
    m_progression->setVisible(!charge && !m_erreurTexte);
    m_echec->setVisible(!charge && m_erreurTexte);
    m_messageEchec->setText(m_erreurTexte.value_or(QString()));
    m_formulaire->setVisible(charge);
    // The visibility above is settled even without a language, which is the case for the call made
    // during construction; retranslate() calls this method again for the texts.
    if (!charge || !l)
        return;
    const Json &e = *m_entreprise;
    m_code->setText(texte(e, "code"));
    m_adresse->setText(texte(e, "adresse"));
    // Anything other than "production", a missing type included, reads as buying to sell.
    m_type->setText(texte(e, "type") == QStringLiteral("production") ? l->t(TexteCommun::productionVersVente)
                                                                     : l->t(TexteCommun::achatVersVente));
    QStringList devises;
    for (const char *cle : { "devise_principale", "devise_secondaire" }) {
        // A missing currency is skipped, so a company with a single one shows it without a
        // separator.
        if (const QString devise = texte(e, cle); !devise.isEmpty())
            devises.append(devise);
    }
    m_devises->setText(devises.join(QStringLiteral(" · ")));
    // An unknown code gives index -1, which leaves the box without a selection.
    m_langue->setCurrentIndex(m_langue->findData(m_langueChoisie));

    // The rows are rebuilt from nothing because each one captures its index, and a removal shifts
    // the indexes after it.
    viderDisposition(m_lignesDisposition);
    for (int i = 0; i < int(m_couleurs.size()); ++i)
        m_lignesDisposition->addWidget(ligneCouleur(i));
    m_ajouterCouleur->setVisible(m_couleurs.size() < maxCouleursAjoutees);
    // Offered while there is something to drop: a newly picked file, or a stored logo not already
    // marked for removal. After a removal it hides, and it returns when another file is picked.
    m_supprimerLogo->setVisible(m_nouveauLogo || (m_logo && !m_logoSupprime));

    m_erreur->setText(m_erreurTexte.value_or(QString()));
    m_erreur->setStyleSheet(QStringLiteral("color: %1;").arg(css(themeCourant().erreur)));
    m_erreur->setVisible(m_erreurTexte.has_value());
    m_enregistrer->definirOccupe(m_occupe);
    m_enregistrer->setEnabled(!m_occupe);
    actualiserBandeau();
}

void EcranMonEntreprise::actualiserBandeau()
{
    const QStringList peintes = couleursPeintes();
    // The cast holds because the constructor creates m_bandeau as a Bandeau. That class has no
    // Q_OBJECT, so qobject_cast is not available for it.
    static_cast<Bandeau *>(m_bandeau)->definirCouleurs(peintes);
    const QString nom = m_nom->texte();
    m_nomBandeau->setText(nom.isEmpty() ? QStringLiteral("…") : nom);
    // The transparent background lets the gradient show behind the name, whose colour is chosen
    // against the colours really painted.
    m_nomBandeau->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(css(texteSurDegrade(peintes))));
    const QString code = m_entreprise ? texte(*m_entreprise, "code") : QString();
    // A logo marked for removal passes no path, so the preview falls back to the icon before
    // anything is saved. The picked image is passed only while its file is still selected.
    m_apercu->definir(code, m_logoSupprime ? std::nullopt : m_logo, m_nouveauLogo ? m_apercuNouveau : QImage());
}

// Builds the card for one colour. It needs a valid index and a language in reach; actualiser()
// calls it only after checking for the language.
QWidget *EcranMonEntreprise::ligneCouleur(int index)
{
    const L &l = L::of(this);
    const QString couleur = m_couleurs.at(index);
    auto *carte = new Carte(m_lignesCouleurs);
    carte->setObjectName(QStringLiteral("couleur") + QString::number(index));
    carte->definirTouchable(true);
    auto *rond = new QLabel(carte);
    rond->setObjectName(QStringLiteral("pastille"));
    // Holds the colour really painted, which differs from the code shown beside it when that code
    // is malformed.
    rond->setProperty("couleurPeinte", couleurPeinte(couleur));
    rond->setPixmap(ChoixCouleur::pastille(couleurPeinte(couleur), 40, devicePixelRatioF(), true));
    auto *titre = new QLabel(l.t(u"Couleur ", u"Colour ", u"Rangi ") + QString::number(index + 1), carte);
    titre->setObjectName(QStringLiteral("titre"));
    titre->setFont(police(titre->font(), Typo::Corps, QFont::DemiBold));
    auto *code = new QLabel(couleur, carte);
    code->setObjectName(QStringLiteral("code"));
    code->setForegroundRole(QPalette::PlaceholderText);
    auto *textes = new QVBoxLayout;
    textes->setSpacing(2);
    textes->addWidget(titre);
    textes->addWidget(code);
    auto *ligne = new QHBoxLayout;
    ligne->setSpacing(Espace::m);
    ligne->addWidget(rond);
    ligne->addLayout(textes, 1);
    // The first two rows offer no removal, so this button never takes the list below two colours.
    // With four colours A, B, C, D, removing C moves D into third place, where it becomes
    // removable in turn.
    if (index == indexRetirable) {
        auto *retirer = new Bouton(Bouton::Style::Texte, l.t(TexteCommun::retirer), carte);
        retirer->setObjectName(QStringLiteral("retirerCouleur"));
        ligne->addWidget(retirer);
        connect(retirer, &Bouton::clicked, this, [this, index] { retirerCouleur(index); });
    }
    carte->colonne()->addLayout(ligne);
    connect(carte, &Carte::touchee, this, [this, index] { choisirCouleur(index); });
    return carte;
}

// Loads the profile, at construction and again from the retry button. Clearing the error first is
// what switches the failure panel back to the progress bar.
QCoro::Task<> EcranMonEntreprise::charger()
{
    QPointer<EcranMonEntreprise> moi(this);
    ClientApi &api = m_fournisseurs.apiProvider();
    m_erreurTexte.reset();
    actualiser();

    std::optional<Json> reponse;
    std::exception_ptr erreur;
    try {
        QCoro::Task<Json> appel = api.entreprise();
        reponse = co_await std::move(appel);
    } catch (...) {
        // Kept for later, so that the check on the screen comes before any member is written, for
        // a failure as for a success.
        erreur = std::current_exception();
    }
    if (!moi)
        co_return;
    if (!reponse) {
        // Read now: the first load starts in the constructor, before the screen is under its language.
        const L *l = L::chercher(this);
        m_erreurTexte = messageErreur(erreur, l ? l->t(texteHorsLigne) : QString(), "Mon entreprise");
        actualiser();
        co_return;
    }
    m_nom->definirTexte(texte(*reponse, "nom"));
    const QString langue = texte(*reponse, "langue");
    m_langueChoisie = langue.isEmpty() ? QStringLiteral("fr") : langue;
    // The defaults stay when the theme or its colour list is missing or is not an array. An empty
    // array is respected and leaves no colour at all.
    m_couleurs = couleursParDefaut();
    m_logo.reset();
    if (const Json *t = theme(*reponse)) {
        if (const auto c = t->find("couleurs"); c != t->end() && c->is_array()) {
            m_couleurs.clear();
            // Held as they came, whatever their form: only their painting falls back.
            for (const Json &couleur : *c)
                m_couleurs.append(couleur.is_string() ? QString::fromStdString(couleur.get<std::string>())
                                                      : QString::fromStdString(couleur.dump()));
        }
        if (const QString logo = texte(*t, "logo"); !logo.isEmpty())
            m_logo = logo;
    }
    // Stored last: `t` above points into the reply, which must not be moved while it is in use,
    // and it is the presence of m_entreprise that makes actualiser() show the form.
    m_entreprise = std::move(reponse);
    actualiser();
}

// Opens the colour sheet for one row and writes the answer back at the same index.
QCoro::Task<> EcranMonEntreprise::choisirCouleur(int index)
{
    Navigateur *navigateur = Navigateur::de(this);
    if (!navigateur || index < 0 || index >= m_couleurs.size())
        co_return;
    QPointer<EcranMonEntreprise> moi(this);
    auto ouvert = navigateur->ouvrirFeuille(new ChoixCouleur(m_couleurs.at(index)));
    const std::optional<QString> couleur = co_await std::move(ouvert);
    // Nothing comes back when the sheet is dismissed. The index is tested again because the list
    // may have become shorter during the wait.
    if (!couleur || !moi || index >= m_couleurs.size())
        co_return;
    // Codes picked here are held in capitals: "#f97316" becomes "#F97316".
    m_couleurs[index] = couleur->toUpper();
    actualiser();
}

void EcranMonEntreprise::ajouterCouleur()
{
    if (m_couleurs.size() >= maxCouleursAjoutees)
        return;
    // Repeats the last colour, so the end colour of the list stays the same until the user changes
    // the new row: A, B becomes A, B, B. An empty list starts from the first default colour.
    m_couleurs.append(m_couleurs.isEmpty() ? couleursParDefaut().first() : m_couleurs.last());
    actualiser();
}

void EcranMonEntreprise::retirerCouleur(int index)
{
    if (index < 0 || index >= m_couleurs.size())
        return;
    m_couleurs.removeAt(index);
    actualiser();
}

// Picks a logo file and previews it; nothing is sent before enregistrer().
QCoro::Task<> EcranMonEntreprise::choisirLogo()
{
    QPointer<EcranMonEntreprise> moi(this);
    SelecteurImage &selecteur = m_fournisseurs.selecteurImage();
    std::optional<QString> chemin;
    try {
        QCoro::Task<std::optional<QString>> choix = selecteur.choisir(window());
        chemin = co_await std::move(choix);
    } catch (...) {
        const QString message = messageErreur(std::current_exception(), {}, "Choix du logo");
        if (moi) {
            m_erreurTexte = message;
            actualiser();
        }
        co_return;
    }
    // Closing the picker without a choice leaves the current logo and error as they are.
    if (!chemin || !moi)
        co_return;
    // Read now: a file that is not an image is refused here rather than by the server after the upload.
    const std::optional<LogoPrepare> logo = LogoPrepare::depuis(*chemin);
    // A refused file only sets the error: a logo picked earlier, or a removal already asked for,
    // still stands.
    if (!logo) {
        if (const L *l = L::chercher(this))
            m_erreurTexte = l->t(texteLogoIllisible);
        actualiser();
        co_return;
    }
    // The path is what enregistrer() reads again when saving; the decoded image serves the preview
    // alone.
    m_nouveauLogo = *chemin;
    m_apercuNouveau = logo->image;
    // Picking a file cancels an earlier removal. supprimerLogo() does the reverse, so a picked
    // file and the removal mark are never both set.
    m_logoSupprime = false;
    m_erreurTexte.reset();
    actualiser();
}

// Drops the picked file as well as the stored logo, so it does not bring the stored one back. The
// server learns of it only on saving.
void EcranMonEntreprise::supprimerLogo()
{
    m_nouveauLogo.reset();
    m_apercuNouveau = QImage();
    m_logoSupprime = true;
    actualiser();
}

// Saves in three steps: writes the prepared logo to a file, sends the changes to the server, then
// carries the reply into the session. A failure before the request leaves the server untouched; a
// failure after it must not be shown as a failed save.
QCoro::Task<> EcranMonEntreprise::enregistrer()
{
    const L *l = L::chercher(this);
    // m_occupe turns away a second save while one is running, and without a loaded profile there
    // is nothing to change.
    if (m_occupe || !l || !m_entreprise)
        co_return;
    // A name made only of spaces counts as empty, and the trimmed text is what gets sent.
    const QString nom = m_nom->texte().trimmed();
    if (nom.isEmpty()) {
        m_erreurTexte = l->t(TexteCommun::champsVides);
        actualiser();
        co_return;
    }
    // The logo is read again as it is now, scaled and re-encoded; its file name follows the bytes sent.
    std::optional<QString> cheminEnvoye;
    if (m_nouveauLogo) {
        const std::optional<LogoPrepare> logo = LogoPrepare::depuis(*m_nouveauLogo);
        // Without a prepared logo this names no usable file, but the test on `logo` comes first in
        // the condition below, so it is never opened.
        QFile fichier(m_envoi.filePath(logo ? logo->nomFichier() : QString()));
        // The order matters: the logo is tested before its bytes are used, and the file is opened
        // before it is written. The byte count and the flush catch a disk that fills up, which
        // would otherwise send a truncated image.
        if (!logo || !m_envoi.isValid() || !fichier.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || fichier.write(logo->octets) != logo->octets.size() || !fichier.flush()) {
            m_erreurTexte = l->t(texteLogoDisparu);
            actualiser();
            co_return;
        }
        // Closed before the request, so the upload finds a complete file that is no longer open
        // for writing here.
        fichier.close();
        cheminEnvoye = fichier.fileName();
    }
    // The texts are taken before the wait, since `l` must not be relied on once the screen may
    // have gone.
    const QString horsLigne = l->t(texteHorsLigne);
    const QString misAJour = l->t(u"Entreprise mise à jour.", u"Company updated.", u"Kampuni imesasishwa.");
    const QString gardeSurLeServeurSeulement = l->t(
        u"Les changements sont enregistrés sur le serveur, mais cet appareil n'a pas pu les garder dans le trousseau "
        u"du système : il les reprendra à la prochaine synchronisation.",
        u"The changes are saved on the server, but this device could not keep them in the system's secret store: it "
        u"will take them again at the next synchronisation.",
        u"Mabadiliko yamehifadhiwa kwenye seva, lakini kifaa hiki hakikuweza kuyahifadhi kwenye hifadhi ya siri ya "
        u"mfumo: kitayachukua tena katika usawazishaji ujao.");
    QPointer<EcranMonEntreprise> moi(this);
    QPointer<Navigateur> navigateur = Navigateur::de(this);
    // A local reference, because the code after the request goes on without `this`: if the screen
    // is closed meanwhile, the session still takes the saved values and the refresh counter still
    // moves.
    Fournisseurs &f = m_fournisseurs;
    ActionOccupee action(this, m_occupe);
    m_erreurTexte.reset();
    actualiser();

    std::optional<Json> reponse;
    std::exception_ptr erreur;
    bool sessionGardee = false;
    try {
        QCoro::Task<Json> appel = f.apiProvider().modifierEntreprise(
            m_couleurs, m_langueChoisie, cheminEnvoye, nom, m_logoSupprime && !m_nouveauLogo);
        reponse = co_await std::move(appel);
    } catch (...) {
        erreur = std::current_exception();
    }
    if (reponse) {
        Json valeurs = Json::object();
        // A key missing from the reply is passed as null, so the session receives all three keys
        // each time.
        for (const char *cle : { "nom", "langue", "theme" }) {
            const auto it = reponse->find(cle);
            valeurs[cle] = it != reponse->end() ? *it : Json(nullptr);
        }
        // The server kept the change: the session in memory takes it even when the vault refuses to store it.
        try {
            QCoro::Task<> miseAJour = f.sessionProvider().mettreAJourEntreprise(std::move(valeurs));
            co_await std::move(miseAJour);
            sessionGardee = true;
        } catch (const std::exception &e) {
            qWarning("Mon entreprise, session : %s", e.what());
        }
        // Raised by one, for example from 4 to 5, whether or not the session could be stored,
        // because the server's data has changed either way.
        f.rafraichirProvider().definir(f.rafraichirProvider().valeur() + 1);
    }
    // Everything below touches the screen, whereas the shared state above has already been brought
    // up to date.
    if (!moi)
        co_return;
    // Released before the actualiser() calls below, which set the save button from m_occupe;
    // otherwise it would stay disabled beside the error.
    action.liberer();
    // The save went through but was not kept on this device, so the screen stays open to say so
    // instead of closing as after a full success.
    if (reponse && !sessionGardee) {
        m_erreurTexte = gardeSurLeServeurSeulement;
        actualiser();
        co_return;
    }
    if (!erreur) {
        if (navigateur) {
            navigateur->montrerMessage(misAJour);
            // Last use of the screen: taking it off the navigator may end its life, so the
            // coroutine returns without reading a member again.
            navigateur->retirer(this);
        }
        co_return;
    }
    // Thrown again only to sort it by type. A server error that names fields shows the message of
    // the first one, otherwise its general message; any other error goes through messageErreur()
    // with the offline text.
    try {
        std::rethrow_exception(erreur);
    } catch (const ErreurServeur &e) {
        m_erreurTexte = e.champs().isEmpty() ? e.message() : e.champs().first().second;
    } catch (...) {
        m_erreurTexte = messageErreur(erreur, horsLigne, "Mon entreprise");
    }
    // The entries are left as typed, so the user can correct them and save again.
    actualiser();
}
