#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

#include "donnees/sync/EffetsEnAttente.h"
#include "plateforme/coeur/Horloge.h"

#include <nlohmann/json_fwd.hpp>

class Transaction;

// Writes the server's pulled changes into the local database. One instance serves one synchronisation run: made on
// the UI thread, then used only inside that run's database jobs (worker thread, one job at a time).
//
// A change is {"entite", "entite_id", "action", "donnees"}: "suppression" deletes, anything else writes the data.
// A sale replaces its lines and payments, a rate older than the stored one is ignored, a batch that a pending "lot."
// operation names is left as the device wrote it, and stock balances and customer debts get the pending effects
// added back. An unknown kind writes nothing.
class AppliquerPull final
{
public:
    using Json = nlohmann::ordered_json;
    // `horloge` dates the records that come without a date; it must outlive this object.
    explicit AppliquerPull(std::optional<QString> devisePrincipale, const Horloge &horloge = Horloge::systeme());

    [[nodiscard]] const std::optional<QString> &devisePrincipale() const
    {
        return m_devisePrincipale;
    }
    [[nodiscard]] const EffetsEnAttente &effets() const
    {
        return m_effets;
    }

    // Rebuilds the pending effects from the outbox; called at the start of every page's transaction.
    void preparer(Transaction &t);
    // Applies one change; throws when it cannot be applied (the caller runs it in its own savepoint).
    void appliquer(Transaction &t, const Json &changement);

private:
    void _upsert(Transaction &t, const QString &entite, const QString &id, const Json &donnees);
    void _supprimer(Transaction &t, const QString &entite, const QString &id);
    void _vente(Transaction &t, const QString &id, const Json &donnees);
    void _taux(Transaction &t, const Json &donnees);
    void _lot(Transaction &t, const QString &id, const Json &donnees);
    void _soldeStock(Transaction &t, const Json &donnees);

    std::optional<QString> m_devisePrincipale;
    const Horloge &m_horloge;
    EffetsEnAttente m_effets;
};
