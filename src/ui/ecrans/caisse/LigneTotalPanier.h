#pragma once

#include <QWidget>

class QLabel;
struct CouleursEtat;

// A plain row (label left, amount right) or a coloured band of the cart sheet's totals panel. Named `cle`; its
// label and amount are `cle` + "Libelle" and `cle` + "Montant".
class LigneTotalPanier final : public QWidget
{
public:
    LigneTotalPanier(const QString &cle, bool bande, QWidget *parent);

    // A band takes the colours it is given; a plain row ignores them.
    void definir(const QString &libelle, const QString &montant, const CouleursEtat *couleurs);

private:
    QLabel *const m_libelle;
    QLabel *const m_montant;
    const bool m_bande;
};
