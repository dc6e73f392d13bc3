#pragma once

#include <QWidget>

#include "ui/widgets/Traduisible.h"

class EtatVide;

// What the window shows when start-up cannot reach the system's secret store, where the session is kept: while its
// first access goes unanswered, and once it failed. Says, in the language of its localisation scope, why the store
// is needed and how to enable it. Offers nothing to do: nothing of the store is ever cleared from here.
class EcranCoffreIndisponible final : public Traduisible<QWidget>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EcranCoffreIndisponible)

public:
    enum class Etat {
        Attente, // no answer yet: the store may be asking the user to unlock it
        Echec, // the store refused or is missing
    };

    explicit EcranCoffreIndisponible(Etat etat, QWidget *parent = nullptr);
    ~EcranCoffreIndisponible() override;

    [[nodiscard]] Etat etat() const;
    void definirEtat(Etat etat);

protected:
    void showEvent(QShowEvent *evenement) override;

private:
    void retranslate(const L &l) override;

    Etat m_etat;
    EtatVide *const m_vue;
};
