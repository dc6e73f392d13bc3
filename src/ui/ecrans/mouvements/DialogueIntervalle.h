#pragma once

#include <QWidget>

#include "domaine/PeriodeMouvements.h"

class BoutonsDialogue;
class L;
class QDateEdit;

// Picks a range of days between two limits: a first and a last day, each with a calendar. A first day after the
// last one is taken as the range between them. Cancel, the backdrop or Escape answer nothing. UI thread.
class DialogueIntervalle final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogueIntervalle)

public:
    using Resultat = IntervalleJours;

    DialogueIntervalle(const L &l, IntervalleJours initial, QDate premier, QDate dernier, QWidget *parent = nullptr);
    ~DialogueIntervalle() override;

    [[nodiscard]] QDateEdit *du() const;
    [[nodiscard]] QDateEdit *au() const;

private:
    void confirmer();

    QDateEdit *const m_du;
    QDateEdit *const m_au;
    BoutonsDialogue *const m_boutons;
};
