/*
 * Turns typed text into an exact whole-number amount and back. The text field holds the sole copy
 * of the amount: montant() parses it afresh at each call with the current currency, and
 * definirMontant() writes formatted text into it. A change of that text, typed or set by the
 * program, comes back through the field's change signal and goes out as montantChange.
 */
#include "ui/widgets/ChampMontant.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <exception>

#include "domaine/Devise.h"
#include "domaine/Format.h"
#include "ui/theme/Style.h"
#include "ui/widgets/ChampTexte.h"

ChampMontant::ChampMontant(const QString &cle, const QString &devise, QWidget *parent)
    : QWidget(parent)
    , m_champ(new ChampTexte(cle, QString(), this))
    , m_symbole(new QLabel)
{
    setObjectName(QStringLiteral("montant_") + cle);
    m_symbole->setObjectName(QStringLiteral("symbole"));
    m_champ->definirSuffixe(m_symbole);
    QLineEdit *editeur = m_champ->editeur();
    editeur->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    editeur->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Digits, grouping spaces and one decimal separator; the exact reading is Format::lireMontant's.
    editeur->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9 \\x{00A0}\\x{202F}]*[.,]?[0-9]*")), this));
    editeur->setFont(police(editeur->font(), Typo::Titre, QFont::DemiBold));
    // The field hands the focus on in turn, so focusing this widget ends in the line edit.
    setFocusProxy(m_champ);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(m_champ);
    connect(m_champ, &ChampTexte::texteChange, this, [this] { Q_EMIT montantChange(montant()); });
    definirDevise(devise);
}

ChampMontant::~ChampMontant() = default;

ChampTexte *ChampMontant::champ() const
{
    return m_champ;
}

const QString &ChampMontant::devise() const
{
    return m_devise;
}

std::optional<std::int64_t> ChampMontant::montant() const
{
    const QString texte = m_champ->texte().trimmed();
    if (texte.isEmpty())
        return std::nullopt;
    // An unknown currency reads as no amount rather than throwing through the change signal.
    try {
        // Read in the currency of the moment: after definirDevise() the same text may give another
        // amount.
        return Format::lireMontant(texte, m_devise);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

void ChampMontant::definirDevise(const QString &devise)
{
    m_devise = devise;
    m_symbole->setText(Devise::symbole(devise));
}

void ChampMontant::definirMontant(std::optional<std::int64_t> montant)
{
    QString texte;
    try {
        // No amount becomes an empty text, which montant() reads back as no amount.
        texte = montant ? Format::majeur(*montant, m_devise) : QString();
    } catch (const std::exception &) {
        texte.clear(); // unknown currency: nothing sensible to show
    }
    m_champ->definirTexte(texte);
}
