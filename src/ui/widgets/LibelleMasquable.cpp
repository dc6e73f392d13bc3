#include "ui/widgets/LibelleMasquable.h"

LibelleMasquable::LibelleMasquable(QWidget *parent)
    : LibelleMasquable(QString(), parent)
{
}

LibelleMasquable::LibelleMasquable(const QString &texte, QWidget *parent)
    : QLabel(parent)
{
    setText(texte);
}

LibelleMasquable::~LibelleMasquable() = default;

void LibelleMasquable::setText(const QString &texte)
{
    QLabel::setText(texte);
    // Shown only when hidden before: showing polishes the label, and a label polished under the style sheet before
    // its dialog set its font took that first font back once moved into the overlay. Not yet hidden, it shows with
    // its parent; under a parent already shown, it shows at once.
    if (texte.isEmpty())
        hide();
    else if (testAttribute(Qt::WA_WState_ExplicitShowHide) || (parentWidget() && parentWidget()->isVisible()))
        show();
}

void LibelleMasquable::clear()
{
    setText(QString());
}
