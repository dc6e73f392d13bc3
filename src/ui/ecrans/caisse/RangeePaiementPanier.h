#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

// One payment of the cart: amount in its own currency and mode, and a button that removes it. The sheet fills it.
class RangeePaiementPanier final : public QWidget
{
public:
    explicit RangeePaiementPanier(QWidget *parent);

    QLabel *const icone;
    QLabel *const texte;
    QToolButton *const retirer;
};
