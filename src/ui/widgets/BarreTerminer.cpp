/*
 * Fits one widget edge to edge in a layout without margins and so becomes its parent; a null
 * argument is replaced by an empty widget.
 */
#include "ui/widgets/BarreTerminer.h"

#include <QVBoxLayout>

BarreTerminer::BarreTerminer(QWidget *contenu, QWidget *parent)
    : QWidget(parent)
    , m_contenu(contenu ? contenu : new QWidget)
{
    setObjectName(QStringLiteral("barreTerminer"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->addWidget(m_contenu);
}

BarreTerminer::~BarreTerminer() = default;

QWidget *BarreTerminer::contenu() const
{
    return m_contenu;
}
