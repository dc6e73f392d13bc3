/*
 * Asks for a new party's name and phone in a sheet and hands them back as a TiersSaisi.
 * saisirTiers opens a FormulaireTiers on the navigator and waits; enregistrer closes the form with
 * the typed values, while the cancel button closes it without any. Nothing is stored here:
 * creating the party from the answer is left to the caller.
 */
#include "ui/tiers/SaisieTiers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/Navigateur.h"
#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/CadreFeuille.h"
#include "ui/widgets/ChampTexte.h"

ParametresSaisieTiers ParametresSaisieTiers::client(const L &l)
{
    // The values are matched to the fields by position. All six are QString, so two swapped lines,
    // or fields reordered in the struct, would still compile and show the wrong texts. The same
    // holds for fournisseur().
    return { QStringLiteral("nomClient"),
        QStringLiteral("telClient"),
        QStringLiteral("person_add"),
        l.t(TexteCommun::nomComplet),
        l.t(u"Il sera choisi pour cette vente", u"It will be used for this sale", u"Atachaguliwa kwa mauzo haya"),
        l.t(TexteCommun::nouveauClient) };
}

ParametresSaisieTiers ParametresSaisieTiers::fournisseur(const L &l)
{
    return { QStringLiteral("nomFournisseur"),
        QStringLiteral("telFournisseur"),
        QStringLiteral("storefront"),
        l.t(u"Nom du fournisseur", u"Supplier name", u"Jina la msambazaji"),
        l.t(u"Il sera choisi pour cet achat", u"It will be used for this purchase", u"Atachaguliwa kwa ununuzi huu"),
        l.t(u"Nouveau fournisseur", u"New supplier", u"Msambazaji mpya") };
}

// `parametres` is read only during construction and no reference to it is kept, so it need not
// outlive this call.
FormulaireTiers::FormulaireTiers(const L &l, const ParametresSaisieTiers &parametres, QWidget *parent)
    : QWidget(parent)
    , m_nom(new ChampTexte(parametres.cleNom, QStringLiteral("badge")))
    , m_telephone(new ChampTexte(parametres.cleTelephone, QStringLiteral("phone")))
    , m_annuler(new Bouton(Bouton::Style::Contour, l.t(TexteCommun::annuler)))
    , m_enregistrer(new Bouton(Bouton::Style::Plein, l.t(TexteCommun::enregistrer)))
    , m_cadre(new CadreFeuille(parametres.titre, new QWidget, this))
{
    setObjectName(QStringLiteral("formulaireTiers"));
    const ThemeEntreprise &t = themeCourant();
    m_nom->definirLibelle(parametres.libelleNom);
    m_nom->definirObligatoire(true);
    m_telephone->definirLibelle(l.t(TexteCommun::telephone));
    m_telephone->definirExemple(QStringLiteral("+243 …"));
    // This is a hint for on-screen keyboards and not a check: enregistrer takes whatever text the
    // field holds.
    m_telephone->editeur()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_telephone->definirSuivant(false);
    // Validating the phone field takes the same path as the save button, so the check for a blank
    // name applies here too.
    m_telephone->definirSurValidation([this](const QString &) { enregistrer(); });
    m_annuler->setObjectName(QStringLiteral("annulerTiers"));
    m_enregistrer->setObjectName(QStringLiteral("enregistrerTiers"));
    m_enregistrer->definirIcone(QStringLiteral("check"));

    auto *icone = new QLabel;
    icone->setObjectName(QStringLiteral("iconeTiers"));
    icone->setPixmap(Icones::pixmap(parametres.icone, 28, t.primaire, devicePixelRatioF()));
    icone->setFixedSize(48, 48);
    icone->setAlignment(Qt::AlignCenter);
    // The radius is half of the fixed 48-pixel side, which turns the square label into a disc; the
    // 28-pixel icon centred in it leaves 10 pixels on each side.
    icone->setStyleSheet(QStringLiteral("background: %1; border-radius: 24px;").arg(css(t.primaire, 0.12)));
    auto *sousTitre = new QLabel(parametres.sousTitre);
    sousTitre->setObjectName(QStringLiteral("sousTitreTiers"));
    sousTitre->setWordWrap(true);
    sousTitre->setFont(police(font(), Typo::Legende));
    sousTitre->setStyleSheet(QStringLiteral("color: %1;").arg(css(t.texteSecondaire)));
    auto *entete = new QHBoxLayout;
    entete->setSpacing(Espace::m);
    entete->addWidget(icone);
    entete->addWidget(sousTitre, 1);

    auto *colonne = new QVBoxLayout(m_cadre->contenu());
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(Espace::l);
    colonne->addLayout(entete);
    colonne->addWidget(m_nom);
    colonne->addWidget(m_telephone);
    // Takes the spare height, so the fields stay together at the top when the sheet is taller than
    // they need.
    colonne->addStretch(1);
    auto *pied = new QWidget;
    auto *boutons = new QHBoxLayout(pied);
    boutons->setContentsMargins(0, 0, 0, 0);
    boutons->setSpacing(Espace::m);
    // Equal stretch factors share the footer's width evenly between the two buttons, whatever the
    // length of their translated labels.
    boutons->addWidget(m_annuler, 1);
    boutons->addWidget(m_enregistrer, 1);
    m_cadre->definirPied(pied);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(m_cadre);

    connect(m_annuler, &Bouton::clicked, this, [this] {
        // Closing without a value is what makes saisirTiers give nothing.
        if (auto *navigateur = Navigateur::de(this))
            navigateur->fermer(this);
    });
    connect(m_enregistrer, &Bouton::clicked, this, &FormulaireTiers::enregistrer);
}

FormulaireTiers::~FormulaireTiers() = default;

ChampTexte *FormulaireTiers::nom() const
{
    return m_nom;
}

ChampTexte *FormulaireTiers::telephone() const
{
    return m_telephone;
}

void FormulaireTiers::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    // Done when the form shows and not in the constructor, so that the name can be typed at once
    // on each opening.
    m_nom->editeur()->setFocus(Qt::OtherFocusReason);
}

void FormulaireTiers::enregistrer()
{
    const QString nom = m_nom->texte().trimmed();
    // A name made only of spaces is empty once trimmed; the form then stays open with its fields
    // untouched.
    if (nom.isEmpty())
        return;
    const QString telephone = m_telephone->texte().trimmed();
    if (auto *navigateur = Navigateur::de(this)) {
        // A phone of only spaces is given as absent, not as an empty text. The explicit optional
        // is needed because both branches of the conditional must share a type, and nullopt does
        // not combine with a plain QString.
        navigateur->fermer(
            this, TiersSaisi{ nom, telephone.isEmpty() ? std::nullopt : std::optional<QString>(telephone) });
    }
}

QCoro::Task<std::optional<TiersSaisi>> saisirTiers(QWidget *contexte, ParametresSaisieTiers parametres)
{
    // Without a navigator the form is not created and the answer is the same as for a cancelled
    // one.
    Navigateur *navigateur = Navigateur::de(contexte);
    if (!navigateur)
        co_return std::nullopt;
    // The form is created without a parent and handed to the navigator on the next line;
    // `contexte` is not used after this.
    auto *formulaire = new FormulaireTiers(L::of(contexte), parametres);
    auto ouvert = navigateur->ouvrirFeuille(formulaire);
    co_return co_await std::move(ouvert);
}
