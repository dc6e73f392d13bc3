#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "domaine/Decimal.h"
#include "domaine/Paiement.h"
#include "domaine/Panier.h"
#include "donnees/sync/ChargeLot.h"
#include "donnees/sync/LigneAchat.h"
#include "donnees/sync/LigneConsommation.h"
#include "donnees/sync/LigneLot.h"
#include "donnees/sync/VenteLocale.h"
#include "plateforme/coeur/Horloge.h"

class Base;
class Session;

// The local writer: the only writer of business data on the device besides the synchronisation engine. Each
// operation is one job on the database worker, one transaction that writes the records of one business event, moves
// the stock balances and the customer's debt it changes, and queues exactly one outbox operation. A failure of any
// step rolls the whole write back and reaches the caller: ErreurArgument for wrong input, ErreurEtat when the stored
// state forbids the step, the store's errors otherwise. Input checks run before the job is posted; every check of
// stored state (a batch's status and details, the rate of the day, a sale already recorded) runs inside the job.
// Called on the UI thread, which owns the session: its prefix, main currency and user id are copied when a call
// starts. Holds no state of its own.
class EcrituresLocales final
{
public:
    // `horloge` gives each write's instant (read on the database worker); it must outlive this object.
    EcrituresLocales(Base &base, Session &session, const Horloge &horloge = Horloge::systeme());
    ~EcrituresLocales();
    Q_DISABLE_COPY_MOVE(EcrituresLocales)

    // Records the cart under the next sale number of the session's prefix. A cart already recorded gives back its
    // sale with no shortfall and writes nothing.
    [[nodiscard]] QCoro::Task<VenteLocale> enregistrerVente(
        Panier panier, QString agenceId, std::optional<QString> clientId);
    // The new record's id.
    [[nodiscard]] QCoro::Task<QString> creerClient(QString nom, std::optional<QString> telephone);
    [[nodiscard]] QCoro::Task<QString> creerFournisseur(QString nom, std::optional<QString> telephone);
    // A payment of the customer's debt with the rate of the day; the new payment's id.
    [[nodiscard]] QCoro::Task<QString> encaisserClient(
        QString clientId, std::int64_t montant, QString devise, QString mode);
    // The new purchase's id; the goods enter the agency's stock.
    [[nodiscard]] QCoro::Task<QString> enregistrerAchat(QString agenceId,
        std::optional<QString> fournisseurId,
        QList<LigneAchat> lignes,
        std::optional<QString> lotId,
        QList<Paiement> paiements);

    // Production batches: planned, started, fed, then closed or cancelled.
    [[nodiscard]] QCoro::Task<QString> creerLot(QString agenceId,
        QList<ChargeLot> charges,
        std::optional<QString> conditionnementId,
        QList<LigneLot> matieres,
        QString produitId,
        Decimal quantiteVisee);
    QCoro::Task<> demarrerLot(QString id);
    QCoro::Task<> consommerLot(QString id, QList<LigneConsommation> lignes);
    QCoro::Task<> cloturerLot(QString id,
        QList<ChargeLot> charges,
        std::optional<QString> conditionnementId,
        std::optional<QString> pertes,
        Decimal quantiteObtenue);
    QCoro::Task<> annulerLot(QString id);

private:
    QCoro::Task<QString> creerTiers(bool client, QString nom, std::optional<QString> telephone);

    Base &m_base;
    Session &m_session;
    const Horloge &m_horloge;
};
