/*
 * Takes a login from the typed fields to a recorded session, and closes that session again when a
 * later step refuses or fails. seConnecter() has the guard check the company before the request is
 * sent, applies the server domain found in the answer, then has the guard check the user before
 * the login is recorded. Refusals and exceptions both end up in the returned result.
 */
#include "donnees/ServiceConnexion.h"

#include "config.h"
#include "donnees/ServiceDomaine.h"
#include "donnees/api/ClientApi.h"
#include "donnees/base/Base.h"
#include "donnees/session/IdUtilisateur.h"
#include "donnees/session/Session.h"

#include <nlohmann/json.hpp>

namespace
{

const QString cleIdentifiantMemorise = QStringLiteral("identifiant_memorise");
// Deleting a stored key may fail once; a session left open behind the login screen is worse than a retry.
constexpr int tentativesFermeture = 3;

}

ServiceConnexion::ServiceConnexion(Base &base, ClientApi &api, ServiceDomaine &domaine, Session &session)
    : m_base(base)
    , m_api(api)
    , m_domaine(domaine)
    , m_session(session)
{
}

QCoro::Task<std::optional<QString>> ServiceConnexion::identifiantMemorise()
{
    std::optional<QString> memorise = co_await m_base.lireMeta(cleIdentifiantMemorise);
    // An empty stored value is what seConnecter() writes when the user did not ask to be
    // remembered, so it reads as none.
    if (memorise && memorise->isEmpty())
        memorise.reset();
    co_return memorise;
}

QCoro::Task<IssueConnexion> ServiceConnexion::seConnecter(
    QString code, QString identifiant, QString motDePasse, bool seSouvenir)
{
    code = code.trimmed().toLower();
    identifiant = identifiant.trimmed();
    if (code.isEmpty() || identifiant.isEmpty() || motDePasse.isEmpty())
        co_return IssueConnexion{ IssueConnexion::Etat::champsVides, std::nullopt, {} };
    if (!Config::codeValide(code))
        co_return IssueConnexion{ IssueConnexion::Etat::codeInvalide, std::nullopt, {} };

    IssueConnexion issue;
    // ClientApi::connexion() opens the session before it returns, so from that point a refusal or
    // an exception has to close it.
    bool sessionOuverte = false;
    GardeConnexion garde(m_base, code);
    try {
        auto verificationEntreprise = garde.verifierEntreprise();
        std::optional<RefusConnexion> refus = co_await std::move(verificationEntreprise);
        if (!refus) {
            QCoro::Task<nlohmann::ordered_json> requete = m_api.connexion(code, identifiant, motDePasse);
            const nlohmann::ordered_json reponse = co_await std::move(requete);
            sessionOuverte = true;
            const auto serveur = reponse.find("serveur");
            if (serveur != reponse.end() && serveur->is_object()) {
                // Kept out of the awaited expression: GCC 12 mishandles some temporaries there.
                nlohmann::ordered_json proposition;
                if (const auto d = serveur->find("domaine"); d != serveur->end())
                    proposition = *d;
                co_await m_domaine.appliquer(std::move(proposition));
            }
            // The user is known only from the answer, so this second check cannot run before the
            // request as the company check does.
            const std::optional<QString> utilisateur = idUtilisateur(m_session);
            auto verificationUtilisateur = garde.verifierUtilisateur(utilisateur);
            refus = co_await std::move(verificationUtilisateur);
            if (!refus) {
                auto enregistrement = garde.enregistrer(utilisateur);
                co_await std::move(enregistrement);
                // Kept out of the awaited expression: GCC 12 mishandles the temporary of a conditional there.
                QString memorise;
                if (seSouvenir)
                    memorise = identifiant;
                co_await m_base.ecrireMeta(cleIdentifiantMemorise, std::move(memorise));
            }
        }
        if (refus)
            issue = IssueConnexion{ IssueConnexion::Etat::refusee, refus, {} };
    } catch (...) {
        issue = IssueConnexion{ IssueConnexion::Etat::echec, std::nullopt, std::current_exception() };
    }
    // C++ forbids co_await inside a catch handler, so the exception is kept in the result and the
    // closing happens here, for refusals and failures alike.
    if (issue.etat != IssueConnexion::Etat::connecte && sessionOuverte)
        co_await fermerSession();
    co_return issue;
}

QCoro::Task<> ServiceConnexion::fermerSession()
{
    // The first success returns at once; a std::exception is logged and leads to the next attempt,
    // up to three in total.
    for (int i = 0; i < tentativesFermeture; ++i) {
        try {
            co_await m_session.fermer();
            co_return;
        } catch (const std::exception &e) {
            // The error names the key and the operation, never a value.
            qWarning("Fermeture de la session : %s", e.what());
        }
    }
}
