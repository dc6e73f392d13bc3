#pragma once

#include <QWidget>
#include <exception>

#include "ui/widgets/Traduisible.h"

class EtatVide;

// What the root view shows in place of a phase's screen once the local store proved unusable (Base::erreurStockage:
// a damaged file, not a database, a disk that cannot open it): that the data cannot be read, that nothing was
// erased, where the file is, and why when the disk said so. It offers nothing to do: the file stays as it is for
// whoever repairs it, and no figure of the store is shown.
class EcranStockageIllisible final : public Traduisible<QWidget>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EcranStockageIllisible)

public:
    explicit EcranStockageIllisible(std::exception_ptr erreur, QWidget *parent = nullptr);
    ~EcranStockageIllisible() override;

protected:
    void showEvent(QShowEvent *evenement) override;

private:
    void retranslate(const L &l) override;

    const std::exception_ptr m_erreur;
    EtatVide *const m_etat;
};
