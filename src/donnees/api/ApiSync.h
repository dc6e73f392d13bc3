#pragma once

#include <QCoroTask>
#include <QList>

#include "donnees/api/OperationAEnvoyer.h"
#include "donnees/api/ResultatOperation.h"

#include <nlohmann/json_fwd.hpp>

// The three server endpoints the synchronisation engine needs; ClientApi implements them, tests use a fake.
// Called on the UI thread. Failures: ErreurApi subclasses, or ErreurFormatReponse for an answer of the wrong shape.
class ApiSync
{
public:
    virtual ~ApiSync();

    // POST sync/push; one result per element of the answer's "resultats", in its order.
    [[nodiscard]] virtual QCoro::Task<QList<ResultatOperation>> push(QList<OperationAEnvoyer> operations) = 0;
    // GET sync/pull?curseur=..&limite=500; the answer object whole ("changements", "curseur_suivant", "fini").
    [[nodiscard]] virtual QCoro::Task<nlohmann::ordered_json> pull(QString curseur) = 0;
    // GET moi; the profile answer object whole ("droits", "agences", "taux", "entreprise", "serveur").
    [[nodiscard]] virtual QCoro::Task<nlohmann::ordered_json> moi() = 0;

    Q_DISABLE_COPY_MOVE(ApiSync)

protected:
    ApiSync() = default;
};
