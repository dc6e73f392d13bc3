/*
 * Joins a label, a framed line edit and the Return key's behaviour into one form field. Text, echo
 * mode and error are not copied here: the getters ask the line edit or the frame, so they cannot
 * drift from what is shown. Only the required flag, the next-or-last flag and the validation
 * callback are kept in this object. Colours come from the current theme and are applied again at
 * each palette change.
 */
#include "ui/widgets/ChampTexte.h"

#include <QEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/theme/Style.h"
#include "ui/widgets/CadreChamp.h"
#include "ui/widgets/LibelleChamp.h"

// Members initialise in the order the header declares them: the editor must stay declared before
// the frame, which receives it.
ChampTexte::ChampTexte(const QString &cle, const QString &icone, QWidget *parent)
    : QWidget(parent)
    , m_libelle(new LibelleChamp(this))
    , m_editeur(new QLineEdit)
    , m_cadre(new CadreChamp(m_editeur, icone, this))
{
    setObjectName(QStringLiteral("champ_") + cle);
    m_editeur->setObjectName(cle);
    m_editeur->setFrame(false);
    m_editeur->setMinimumHeight(44);
    setFocusProxy(m_editeur);
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(6);
    colonne->addWidget(m_libelle);
    colonne->addWidget(m_cadre);
    connect(m_editeur, &QLineEdit::textChanged, this, &ChampTexte::texteChange);
    // The flags are read at each press, so they may change after construction. While m_suivant is
    // true, its default, a stored callback is not run; on a last field without a callback Return
    // does nothing here.
    connect(m_editeur, &QLineEdit::returnPressed, this, [this] {
        if (m_suivant)
            m_editeur->nextInFocusChain()->setFocus(Qt::TabFocusReason);
        else if (m_surValidation)
            m_surValidation(m_editeur->text());
    });
    restyler();
}

ChampTexte::~ChampTexte() = default;

QLineEdit *ChampTexte::editeur() const
{
    return m_editeur;
}

LibelleChamp *ChampTexte::libelle() const
{
    return m_libelle;
}

CadreChamp *ChampTexte::cadre() const
{
    return m_cadre;
}

QString ChampTexte::texte() const
{
    return m_editeur->text();
}

std::optional<QString> ChampTexte::erreur() const
{
    return m_cadre->erreur();
}

bool ChampTexte::masque() const
{
    return m_editeur->echoMode() == QLineEdit::Password;
}

void ChampTexte::definirLibelle(const QString &libelle)
{
    // Passing the stored flag lets the label and the required flag be set in either order.
    m_libelle->definir(libelle, m_obligatoire);
    m_editeur->setAccessibleName(libelle);
}

void ChampTexte::definirObligatoire(bool obligatoire)
{
    m_obligatoire = obligatoire;
    m_libelle->definir(m_libelle->texte(), obligatoire);
}

bool ChampTexte::obligatoire() const
{
    return m_obligatoire;
}

void ChampTexte::definirExemple(const QString &exemple)
{
    m_editeur->setPlaceholderText(exemple);
}

void ChampTexte::definirAide(const QString &aide)
{
    m_cadre->definirAide(aide);
}

void ChampTexte::definirErreur(const std::optional<QString> &erreur)
{
    m_cadre->definirErreur(erreur);
}

void ChampTexte::definirIcone(const QString &icone)
{
    m_cadre->definirIcone(icone);
}

void ChampTexte::definirTexte(const QString &texte)
{
    m_editeur->setText(texte);
}

void ChampTexte::definirMasque(bool masque)
{
    m_editeur->setEchoMode(masque ? QLineEdit::Password : QLineEdit::Normal);
}

void ChampTexte::definirSuffixe(QWidget *suffixe)
{
    m_cadre->definirSuffixe(suffixe);
}

void ChampTexte::definirSuivant(bool suivant)
{
    m_suivant = suivant;
}

void ChampTexte::definirSurValidation(std::function<void(const QString &)> surValidation)
{
    m_surValidation = std::move(surValidation);
}

void ChampTexte::changeEvent(QEvent *evenement)
{
    // The theme's colours are copied into the editor's style sheet, so they would stay the old
    // ones without this. restyler() writes to the child alone and does not bring the event back
    // here.
    if (evenement->type() == QEvent::PaletteChange)
        restyler();
    QWidget::changeEvent(evenement);
}

void ChampTexte::restyler()
{
    const ThemeEntreprise &t = themeCourant();
    // The frame draws the box; the editor stays bare. Hidden characters show as "•" (U+2022).
    m_editeur->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0px;"
                                            " min-height: 0px; color: %1; lineedit-password-character: 8226; }")
                                 .arg(css(t.texte)));
    // Starting from the editor's own palette leaves its other roles as they are.
    QPalette palette = m_editeur->palette();
    palette.setColor(QPalette::PlaceholderText, t.texteSecondaire);
    m_editeur->setPalette(palette);
}
