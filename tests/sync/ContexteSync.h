#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QTemporaryDir>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include "Attendre.h"
#include "FauxApiSync.h"
#include "HorlogeFactice.h"
#include "donnees/base/Base.h"
#include "donnees/session/Session.h"
#include "donnees/sync/MoteurSync.h"
#include "plateforme/coeur/CoffreMemoire.h"

// A temporary database, an open session with CDF as main currency (USD second, 1 USD = 2800 CDF), a fake server
// and an engine over them, plus short helpers to seed and read rows.
class ContexteSync
{
public:
    using Json = nlohmann::ordered_json;

    explicit ContexteSync(bool sessionOuverte = true);
    ~ContexteSync();

    static const QDateTime maintenant;

    template <class F> auto tx(F corps)
    {
        return attendre(base->transaction(std::move(corps)));
    }

    BilanSync synchroniser();
    // Queues an outbox row as the local writer would; returns its position.
    qint64 operation(const QString &type, const Json &payload, const QString &id = {});
    [[nodiscard]] Operation operationParId(const QString &id);
    [[nodiscard]] std::optional<QString> meta(const QString &cle);
    void ecrireMeta(const QString &cle, const QString &valeur);
    [[nodiscard]] std::optional<QString> stock(const QString &agenceId, const QString &articleId);
    [[nodiscard]] std::optional<Client> client(const QString &id);
    [[nodiscard]] std::optional<Vente> vente(const QString &id);
    // Packaging of an article with a factor, and an article of a nature.
    void conditionnement(const QString &id, const QString &articleId, const QString &facteur);
    void article(const QString &id, const QString &nature = QStringLiteral("marchandise"));
    // A local sale row (as the local writer leaves it) with the given balance due.
    void venteLocale(const QString &id, const QString &devise, qint64 resteDu, const QString &clientId);

    // Runs the event loop until the condition holds (false when the delay ran out first).
    static bool attendreQue(const std::function<bool()> &condition, int delaiMs = 5000);
    // Local records that outbox operations created, in the given sync state.
    void achatLocal(const QString &id);
    void reglementLocal(const QString &id);
    void lotLocal(const QString &id);
    [[nodiscard]] QString etat(const QString &table, const QString &id);

    QTemporaryDir dossier;
    std::unique_ptr<Base> base;
    CoffreMemoire coffre;
    Session session;
    FauxApiSync api;
    HorlogeFactice horloge{ maintenant };
    std::unique_ptr<MoteurSync> moteur;
};

// Collects the debug log lines for the life of the object.
class JournalCapture
{
public:
    JournalCapture();
    ~JournalCapture();
    [[nodiscard]] QStringList lignes() const;
};

// The rate object a payload carries: 1 USD = 2800 CDF.
nlohmann::ordered_json tauxUsdCdf();
