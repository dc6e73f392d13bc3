#include "ui/ecrans/acces/ChampPresentation.h"

#include <QEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/ecrans/acces/Apparence.h"
#include "ui/ecrans/acces/CouleursPresentation.h"
#include "ui/ecrans/acces/DecorationChamp.h"
#include "ui/widgets/LibelleChamp.h"

ChampPresentation::ChampPresentation(const QString &cle, IconesAcces::Nom icone, QWidget *parent)
    : QWidget(parent)
    , m_libelle(new LibelleChamp(this))
    , m_editeur(new QLineEdit)
    , m_decoration(new DecorationChamp(m_editeur, icone, this))
{
    setObjectName(QStringLiteral("champ_") + cle);
    m_editeur->setObjectName(cle);
    m_editeur->setFrame(false);
    m_editeur->setMinimumHeight(44);
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(6);
    colonne->addWidget(m_libelle);
    colonne->addWidget(m_decoration);
    connect(m_editeur, &QLineEdit::returnPressed, this, [this] {
        if (m_suivant)
            m_editeur->nextInFocusChain()->setFocus(Qt::TabFocusReason);
        else if (m_surValidation)
            m_surValidation(m_editeur->text());
    });
    restyler();
}

ChampPresentation::~ChampPresentation() = default;

QLineEdit *ChampPresentation::editeur() const
{
    return m_editeur;
}

LibelleChamp *ChampPresentation::libelle() const
{
    return m_libelle;
}

DecorationChamp *ChampPresentation::decoration() const
{
    return m_decoration;
}

void ChampPresentation::definirLibelle(const QString &libelle)
{
    m_libelle->definir(libelle, true);
    m_editeur->setAccessibleName(libelle);
}

void ChampPresentation::definirExemple(const QString &exemple)
{
    m_editeur->setPlaceholderText(exemple);
}

void ChampPresentation::definirAide(const QString &aide)
{
    m_decoration->definirAide(aide);
}

void ChampPresentation::definirErreur(const std::optional<QString> &erreur)
{
    m_decoration->definirErreur(erreur);
}

void ChampPresentation::definirMasque(bool masque)
{
    m_editeur->setEchoMode(masque ? QLineEdit::Password : QLineEdit::Normal);
}

void ChampPresentation::definirSuffixe(QWidget *suffixe)
{
    m_decoration->definirSuffixe(suffixe);
}

void ChampPresentation::definirSuivant(bool suivant)
{
    m_suivant = suivant;
}

void ChampPresentation::definirSurValidation(std::function<void(const QString &)> surValidation)
{
    m_surValidation = std::move(surValidation);
}

bool ChampPresentation::masque() const
{
    return m_editeur->echoMode() == QLineEdit::Password;
}

void ChampPresentation::changeEvent(QEvent *evenement)
{
    if (evenement->type() == QEvent::PaletteChange)
        restyler();
    QWidget::changeEvent(evenement);
}

void ChampPresentation::restyler()
{
    const bool sombre = themeSombre(this);
    const QString texte = sombre ? QStringLiteral("#F1F5F9") : QStringLiteral("#0F172A");
    // The decoration draws the box; the editor stays bare. Hidden characters show as "•" (U+2022).
    m_editeur->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0px;"
                                            " min-height: 0px; color: %1; lineedit-password-character: 8226; }")
                                 .arg(texte));
    QPalette palette = m_editeur->palette();
    palette.setColor(QPalette::PlaceholderText, CouleursPresentation::discrete(sombre));
    m_editeur->setPalette(palette);
}
