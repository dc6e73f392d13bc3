#pragma once

#include <QCoroTask>
#include <optional>

#include "donnees/base/tables/ClientsTable.h"
#include "ui/widgets/PageEcran.h"

class Bouton;
class Carte;
class Fournisseurs;
class QLabel;
template <class T> class Vivant;

// One customer, live from the store: name, phone, balance, and the recording of a payment, offline, which lowers the
// balance at once and is queued for the server. The body empties when the customer disappears. UI thread.
class EcranClient final : public PageEcran
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EcranClient)

public:
    EcranClient(Fournisseurs &fournisseurs, QString clientId, QWidget *parent = nullptr);
    ~EcranClient() override;

    // "Encaisser un paiement": asks for the payment, then records it.
    QCoro::Task<> encaisser();

protected:
    void retranslate(const L &l) override;

private:
    Fournisseurs &m_fournisseurs;
    const QString m_clientId;
    QWidget *const m_corps;
    QLabel *const m_nom;
    QLabel *const m_telephone;
    Carte *const m_carte;
    QLabel *const m_solde;
    Bouton *const m_bouton;
    Vivant<std::optional<Client>> *const m_client;
};
