#include "ui/widgets/ReglesWidgets.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace
{

constexpr char proprieteChaqueClic[] = "zendaro_chaqueClic";

bool prendLaMolette(const QObject *objet)
{
    return qobject_cast<const QComboBox *>(objet) || qobject_cast<const QAbstractSpinBox *>(objet);
}

// A double click in text selects a word: it changes nothing, wherever it lands.
bool selectionneUnMot(const QWidget *cible)
{
    if (qobject_cast<const QLineEdit *>(cible))
        return true;
    // A text area takes the mouse on its viewport.
    const QWidget *zone = cible->parentWidget();
    return zone && (qobject_cast<const QPlainTextEdit *>(zone) || qobject_cast<const QTextEdit *>(zone));
}

bool compteChaquePression(const QWidget *cible)
{
    return qobject_cast<const QAbstractSpinBox *>(cible) || qobject_cast<const QAbstractSlider *>(cible)
        || cible->property(proprieteChaqueClic).toBool();
}

}

ReglesWidgets::ReglesWidgets(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("reglesWidgets"));
}

ReglesWidgets::~ReglesWidgets() = default;

void ReglesWidgets::installer()
{
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!application || application->findChild<ReglesWidgets *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    application->installEventFilter(new ReglesWidgets(application));
}

void ReglesWidgets::compterChaqueClic(QWidget *bouton)
{
    bouton->setProperty(proprieteChaqueClic, true);
}

bool ReglesWidgets::doubleClicPermis(const QWidget *cible) const
{
    return selectionneUnMot(cible) || (cible == m_appui && compteChaquePression(cible));
}

bool ReglesWidgets::eventFilter(QObject *objet, QEvent *evenement)
{
    switch (evenement->type()) {
    case QEvent::Polish:
        if (auto *libelle = qobject_cast<QLabel *>(objet)) {
            if (libelle->textFormat() == Qt::AutoText)
                libelle->setTextFormat(Qt::PlainText);
        } else if (prendLaMolette(objet)) {
            // Qt gives the focus to a WheelFocus widget before the wheel reaches it, which would make every field
            // the wheel passes over focused, and so changed.
            auto *champ = static_cast<QWidget *>(objet);
            if (champ->focusPolicy() == Qt::WheelFocus)
                champ->setFocusPolicy(Qt::StrongFocus);
        }
        break;
    case QEvent::Wheel:
        if (prendLaMolette(objet) && !static_cast<QWidget *>(objet)->hasFocus()) {
            // Ignored and filtered: Qt hands a wheel from the system on to the parents, up to the scrolling page.
            evenement->ignore();
            return true;
        }
        break;
    // Qt delivers a double click as press, release, double click, release: the second press reaches the widget under
    // the pointer as the double-click event, which a widget takes as a press by default. The filter sees each event
    // once per widget it propagates to, the deepest first.
    case QEvent::MouseButtonPress:
        if (objet->isWidgetType()) {
            m_appui = static_cast<QWidget *>(objet);
            m_relacheAvaler = Qt::NoButton;
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (objet->isWidgetType() && !doubleClicPermis(static_cast<QWidget *>(objet))) {
            m_relacheAvaler = static_cast<QMouseEvent *>(evenement)->button();
            evenement->accept();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        // A row or a tile acts on a release inside it, with no press of its own before.
        if (objet->isWidgetType() && m_relacheAvaler != Qt::NoButton
            && static_cast<QMouseEvent *>(evenement)->button() == m_relacheAvaler) {
            m_relacheAvaler = Qt::NoButton;
            evenement->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(objet, evenement);
}
