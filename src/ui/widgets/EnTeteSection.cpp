/*
 * Shows a section title in capitals with an optional button after it. The original text is kept
 * beside the displayed one, and the colour is set by a style sheet that is rebuilt when the
 * palette changes.
 */
#include "ui/widgets/EnTeteSection.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

#include "ui/theme/Style.h"
#include "ui/widgets/Bouton.h"

EnTeteSection::EnTeteSection(const QString &texte, QWidget *parent)
    : QWidget(parent)
    , m_libelle(new QLabel(this))
{
    m_libelle->setObjectName(QStringLiteral("titreSection"));
    m_libelle->setFont(police(font(), Typo::Legende, QFont::Bold));
    auto *ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(Espace::xs, Espace::s, Espace::xs, Espace::xs);
    // The stretch gives the title the spare width and pushes a later button to the end.
    ligne->addWidget(m_libelle, 1);
    definirTexte(texte);
    restyler();
}

EnTeteSection::~EnTeteSection() = default;

void EnTeteSection::definirTexte(const QString &texte)
{
    m_texte = texte;
    m_libelle->setText(texte.toUpper());
    // Assistive tools get the original text, as capitals may be read out letter by letter.
    m_libelle->setAccessibleName(texte);
}

QString EnTeteSection::texte() const
{
    return m_texte;
}

Bouton *EnTeteSection::action()
{
    if (!m_action) {
        m_action = new Bouton(Bouton::Style::Texte, QString(), this);
        m_action->setObjectName(QStringLiteral("actionSection"));
        // The cast relies on the constructor having installed a QHBoxLayout.
        static_cast<QHBoxLayout *>(layout())->addWidget(m_action);
    }
    return m_action;
}

void EnTeteSection::changeEvent(QEvent *evenement)
{
    // The colour is written into the style sheet as a fixed value, so it would not follow a theme
    // change by itself.
    if (evenement->type() == QEvent::PaletteChange)
        restyler();
    QWidget::changeEvent(evenement);
}

void EnTeteSection::restyler()
{
    m_libelle->setStyleSheet(
        QStringLiteral("color: %1; letter-spacing: 0.5px;").arg(css(themeCourant().texteSecondaire)));
}
