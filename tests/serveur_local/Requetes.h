/*
 * Builds requests from the demo identifiers and sends them over HTTP to a server on the loopback
 * address. The free functions make the headers and JSON payloads; Appels puts "/api/v1/" before
 * the path and sends them to the port its subclass reports. The client is made anew at each call,
 * so no connection or cookie carries over from one call to the next.
 */
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "ServeurLocal.h"

#include <httplib.h>

// What the local server's tests send: a logged-in device's headers and well-formed pushed operations.
namespace requetes
{
using Json = ServeurLocal::Json;
using D = ServeurLocal::Demo;

inline constexpr const char *appareil = "9f0c2a4e-1b2d-4c3e-8f4a-5b6c7d8e9f00";

inline httplib::Headers entetes(const std::string &jeton = D::proprietaireJeton)
{
    return { { "Authorization", "Bearer " + jeton }, { "X-Entreprise", D::code }, { "X-Appareil", appareil } };
}

inline Json taux()
{
    // Rates and quantities travel as text, amounts as integers; here 1 USD is worth 2800 CDF.
    return Json{ { "devise_base", "USD" }, { "devise_cotee", "CDF" }, { "taux", "2800" } };
}

inline Json operation(const std::string &id, const std::string &type, Json payload)
{
    return Json{
        { "id", id }, { "type", type }, { "payload", std::move(payload) }, { "cree_le", "2025-03-01T10:30:00.000" }
    };
}

// 2 packs of 6 sodas at 8500 CDF for Amina, 5000 CDF paid in cash: 12000 CDF left to pay.
inline Json venteAmina(const std::string &id)
{
    // The line and payment ids derive from the sale's id, so sales with different ids share none.
    return Json{ { "id", id },
        { "numero", "V1-000001" },
        { "agence_id", D::agence1 },
        { "client_id", D::clientAmina },
        { "devise", "CDF" },
        { "taux", taux() },
        { "vendu_le", "2025-03-01T08:30:00.000Z" },
        { "lignes",
            Json::array({ Json{ { "article_id", D::articleSoda },
                { "conditionnement_id", D::sodaPack6 },
                { "quantite", "2" },
                { "prix_unitaire", 8500 },
                { "id", id + "-l1" } } }) },
        { "paiements",
            Json::array(
                { Json{ { "montant", 5000 }, { "devise", "CDF" }, { "mode", "especes" }, { "id", id + "-p1" } } }) } };
}

// Calls to a server on the port port() gives.
class Appels
{
public:
    virtual ~Appels() = default;

    [[nodiscard]] virtual int port() const = 0;

    httplib::Client client() const
    {
        // Reads give up after 5 seconds, so a request that gets no answer ends the call instead of
        // blocking the test run.
        httplib::Client c("127.0.0.1", port());
        c.set_read_timeout(5, 0);
        return c;
    }

    httplib::Result get(const std::string &chemin, const httplib::Headers &h = entetes()) const
    {
        return client().Get(("/api/v1/" + chemin).c_str(), h);
    }

    httplib::Result post(const std::string &chemin, const Json &corps, const httplib::Headers &h = entetes()) const
    {
        return client().Post(("/api/v1/" + chemin).c_str(), h, corps.dump(), "application/json");
    }

    Json pousser(const Json &operations, const std::string &jeton = D::proprietaireJeton) const
    {
        // For batches answered with 200 only: a test that expects a lost connection or a refusal
        // of the whole request calls post() itself.
        auto r = post("sync/push", Json{ { "operations", operations } }, entetes(jeton));
        EXPECT_TRUE(r);
        EXPECT_EQ(r->status, 200) << r->body;
        return Json::parse(r->body)["resultats"];
    }
};

class AppelsVers final : public Appels
{
public:
    explicit AppelsVers(int port)
        : m_port(port)
    {
    }

    [[nodiscard]] int port() const override
    {
        return m_port;
    }

private:
    int m_port;
};
}
