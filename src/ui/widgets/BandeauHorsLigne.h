#pragma once

#include <QFrame>

#include "ui/etat/Fournisseur.h"
#include "ui/widgets/Traduisible.h"

class QLabel;

// The amber band shown while the device is offline, with the number of operations waiting to be sent.
// Hidden (no size) while connected or while the monitor has not answered.
class BandeauHorsLigne final : public Traduisible<QFrame>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BandeauHorsLigne)

public:
    BandeauHorsLigne(
        FournisseurVivant<bool> *connecte, FournisseurVivant<qint64> *enAttente, QWidget *parent = nullptr);
    ~BandeauHorsLigne() override;

    [[nodiscard]] QString texte() const;

protected:
    void retranslate(const L &l) override;
    void showEvent(QShowEvent *evenement) override;

private:
    void actualiser();

    FournisseurVivant<bool> *const m_connecte;
    FournisseurVivant<qint64> *const m_enAttente;
    QLabel *const m_icone;
    QLabel *const m_texte;
};
