#pragma once

#include <QCoroTask>
#include <functional>
#include <optional>

#include "donnees/base/tables/ArticlesTable.h"
#include "donnees/base/tables/LotsTable.h"
#include "ui/widgets/PageEcran.h"

class Bouton;
class BoutonDegrade;
class Fournisseurs;
class QVBoxLayout;
template <class T> class Vivant;

// One production batch, followed live: product, number and status, quantities and costs, planned materials and
// costs, consumption, batch costs and linked purchases, and the actions its status allows (start or cancel a planned
// batch, record consumption of a running one or close it). Figures that the server computes wait for the
// synchronisation. UI thread.
class EcranFicheLot final : public PageEcran
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EcranFicheLot)

public:
    EcranFicheLot(Fournisseurs &fournisseurs, QString lotId, QWidget *parent = nullptr);
    ~EcranFicheLot() override;

    [[nodiscard]] const QString &lotId() const;
    // The batch as last read; none before the first answer and while it does not exist.
    [[nodiscard]] std::optional<Lot> lot() const;

    // Starts the planned batch at once; the writer refuses a batch already started.
    QCoro::Task<> demarrer();
    // Asks for confirmation, then cancels. Nothing while a cancellation runs.
    QCoro::Task<> annuler();
    // Open the consumption and closing sheets of the running batch.
    QCoro::Task<> consommer();
    QCoro::Task<> cloturer();

protected:
    void retranslate(const L &l) override;
    void resizeEvent(QResizeEvent *evenement) override;

private:
    using Action = std::function<QCoro::Task<>()>;

    // Runs one write of the batch; its refusal shows as a transient message.
    QCoro::Task<> executer(Action action);
    QCoro::Task<> lireProduit(QString produitId);
    void construire(const L &l, const Lot &lot);
    void viderCorps();
    void placerActions();

    Fournisseurs &m_fournisseurs;
    const QString m_lotId;
    QWidget *const m_corps;
    QVBoxLayout *const m_corpsDisposition;
    QWidget *const m_actions;
    Bouton *const m_annuler;
    BoutonDegrade *const m_demarrer;
    Bouton *const m_consommer;
    BoutonDegrade *const m_cloturer;
    Vivant<std::optional<Lot>> *const m_lot;
    std::optional<Article> m_produit;
    std::optional<QString> m_produitDemande;
    bool m_annulation = false;
};
