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
    setVisible(!texte.isEmpty());
}

void LibelleMasquable::clear()
{
    setText(QString());
}
