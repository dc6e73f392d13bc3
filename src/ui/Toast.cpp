/*
 * Shows a short message near the parent's bottom edge and hides it when its timer elapses. The
 * parent calls the placement again on resize, as no layout positions it.
 */
#include "ui/Toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <chrono>

#include "plateforme/coeur/Horloge.h"

Toast::Toast(const Horloge &horloge, QWidget *parent)
    : QWidget(parent)
    , m_libelle(new QLabel(this))
    , m_minuterie(horloge.minuteur(this))
{
    setObjectName(QStringLiteral("toast"));
    setAttribute(Qt::WA_StyledBackground);
    // Clicks pass through to whatever the message covers.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet(QStringLiteral("#toast { background: #323338; border-radius: 8px; } QLabel { color: #F4F5F7; }"));
    m_libelle->setWordWrap(true);
    auto *disposition = new QHBoxLayout(this);
    disposition->setContentsMargins(16, 12, 16, 12);
    disposition->addWidget(m_libelle);
    m_minuterie->setObjectName(QStringLiteral("minuterieToast"));
    connect(m_minuterie, &Minuteur::ecoule, this, &QWidget::hide);
    hide();
}

Toast::~Toast() = default;

void Toast::montrer(const QString &texte, int dureeMs)
{
    m_libelle->setText(texte);
    placer();
    show();
    raise();
    m_minuterie->demarrer(std::chrono::milliseconds(dureeMs), false);
}

QString Toast::texte() const
{
    // A hidden toast reads as empty although the label keeps its last text.
    return isVisible() ? m_libelle->text() : QString();
}

void Toast::placer()
{
    if (!parentWidget())
        return;
    // A parent 400 wide gives 368; the label takes 336, leaving 16 for each side margin.
    const int largeur = qMin(parentWidget()->width() - 32, 560);
    m_libelle->setFixedWidth(largeur - 32);
    adjustSize();
    move((parentWidget()->width() - width()) / 2, parentWidget()->height() - height() - 24);
}
