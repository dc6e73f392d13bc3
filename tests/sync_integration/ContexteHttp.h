#pragma once

#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "Attendre.h"
#include "ServeurLocal.h"
#include "donnees/api/ClientApi.h"
#include "donnees/api/TransportQt.h"
#include "donnees/base/Base.h"
#include "donnees/session/Session.h"
#include "donnees/sync/EcrituresLocales.h"
#include "donnees/sync/MoteurSync.h"
#include "plateforme/coeur/CoffreMemoire.h"

// The application side (database, session, API client over real HTTP, local writer, engine) logged into the
// local company server's demo company as its owner.
class ContexteHttp
{
public:
    using Json = nlohmann::ordered_json;
    using D = ServeurLocal::Demo;

    // Without a path, a fresh database in a temporary folder.
    explicit ContexteHttp(ServeurLocal &serveur, const QString &cheminBase = {}, LimitesHttp limites = {});
    // The same against a server at the given origin (one run by another process).
    explicit ContexteHttp(const std::string &origine, const QString &cheminBase = {}, LimitesHttp limites = {});
    ~ContexteHttp();

    BilanSync synchroniser();
    template <class F> auto tx(F corps)
    {
        return attendre(base->transaction(std::move(corps)));
    }
    [[nodiscard]] std::optional<QString> meta(const QString &cle);
    [[nodiscard]] std::optional<QString> stock(const char *agenceId, const char *articleId);
    [[nodiscard]] qint64 dette(const char *clientId);
    [[nodiscard]] std::vector<Operation> operations();
    [[nodiscard]] qint64 nombreArticles(const QString &prefixe);
    [[nodiscard]] QString derniereOperation();

    static bool attendreQue(const std::function<bool()> &condition, int delaiMs = 10000);

    QTemporaryDir dossier;
    std::unique_ptr<Base> base;
    CoffreMemoire coffre;
    Session session;
    ClientApi api;
    EcrituresLocales ecritures;
    MoteurSync moteur;
};
