#pragma once

#include <QWidget>

#include "ui/widgets/Traduisible.h"

class Fournisseurs;
class QLabel;

// The page shown while the first synchronisation after the PIN creation runs: a spinner, turned by the registry's
// clock, and its sentence.
class EcranSynchroInitiale final : public Traduisible<QWidget>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EcranSynchroInitiale)

public:
    explicit EcranSynchroInitiale(Fournisseurs &fournisseurs, QWidget *parent = nullptr);
    ~EcranSynchroInitiale() override;

protected:
    void showEvent(QShowEvent *evenement) override;

private:
    class Roue;
    void retranslate(const L &l) override;

    Roue *const m_roue;
    QLabel *const m_libelle;
};
