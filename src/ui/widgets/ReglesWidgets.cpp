#include "ui/widgets/ReglesWidgets.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>

namespace
{

bool prendLaMolette(const QObject *objet)
{
    return qobject_cast<const QComboBox *>(objet) || qobject_cast<const QAbstractSpinBox *>(objet);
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
    default:
        break;
    }
    return QObject::eventFilter(objet, evenement);
}
