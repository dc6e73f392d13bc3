#pragma once

#include <QCoroTask>
#include <QWidget>
#include <vector>

#include "domaine/SaisieLot.h"
#include "ui/widgets/Bouton.h"

class L;
class QVBoxLayout;

// The extra costs a user enters for a batch, in entry order: one compact row each (label, amount in the main
// currency, a button that removes it) and the button "Ajouter une charge" that asks for one more. UI thread.
class ListeCharges final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListeCharges)

public:
    ListeCharges(QString devise, Bouton::Style styleBouton, QWidget *parent = nullptr);
    ~ListeCharges() override;

    [[nodiscard]] const std::vector<Production::ChargeSaisie> &charges() const;
    [[nodiscard]] std::int64_t total() const;
    [[nodiscard]] Bouton *bouton() const;

    // Opens the cost dialog and appends what it answers.
    QCoro::Task<> ajouter();
    void retirer(int index);
    void retranslate(const L &l);

Q_SIGNALS:
    void change();

private:
    void reconstruire();

    const QString m_devise;
    QWidget *const m_lignes;
    QVBoxLayout *const m_lignesDisposition;
    Bouton *const m_bouton;
    std::vector<Production::ChargeSaisie> m_charges;
};
