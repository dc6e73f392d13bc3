#pragma once

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

#include "plateforme/coeur/Horloge.h"

#include <nlohmann/json.hpp>

class CoffreSecurise;

// The signed-in state of this device, kept in the protected storage: device id, company code, bearer token,
// sale-number prefix, user map and company map; plus the PIN record (storage only) and the last activity (memory
// only, on a monotonic clock so that a change of the wall clock neither locks nor unlocks).
// One instance for the process, changed in place; used on the UI thread only. Storage failures reach the caller
// unchanged. No secret (token, PIN, PIN record) appears in any error text or log line.
class Session final
{
public:
    // Inactivity after which the application locks.
    static constexpr std::chrono::seconds delaiVerrou{ 600 };

    // Inactivity is measured on `horloge`'s monotonic time; the clock must outlive the session.
    explicit Session(CoffreSecurise &coffre, const Horloge &horloge = Horloge::systeme());
    ~Session();
    Q_DISABLE_COPY_MOVE(Session)

    [[nodiscard]] CoffreSecurise &coffre() const;
    // Empty before charger() has run.
    [[nodiscard]] const QString &appareilUid() const;
    [[nodiscard]] const std::optional<QString> &code() const;
    [[nodiscard]] const std::optional<QString> &jeton() const;
    [[nodiscard]] const std::optional<QString> &prefixe() const;
    [[nodiscard]] const nlohmann::ordered_json &utilisateur() const; // always an object
    [[nodiscard]] const nlohmann::ordered_json &entreprise() const; // always an object
    // The company's "devise_principale" ("" when absent), and its "devise_secondaire" when it has one.
    [[nodiscard]] QString devisePrincipale() const;
    [[nodiscard]] std::optional<QString> deviseSecondaire() const;
    [[nodiscard]] std::optional<std::chrono::steady_clock::time_point> derniereActivite() const;
    // Signed in: token and company code both known.
    [[nodiscard]] bool estOuverte() const;

    // Makes the device id once, then reads the stored session. A stored map that is not a JSON object loads as
    // an empty map.
    QCoro::Task<> charger();
    // Keeps a successful login answer ("token", "prefixe", "utilisateur", "entreprise"). The whole answer is checked
    // first (std::invalid_argument, nothing written); when a write fails, the keys written are put back as they
    // were and the session in memory is unchanged.
    QCoro::Task<> ouvrir(QString code, nlohmann::ordered_json reponse);
    // Deletes code, token, prefix, maps and PIN, in that order; keeps the device id, the server domain and the
    // last activity.
    QCoro::Task<> fermer();
    // Merge the given object's entries into the map and store it.
    QCoro::Task<> mettreAJourEntreprise(nlohmann::ordered_json valeurs);
    QCoro::Task<> mettreAJourUtilisateur(nlohmann::ordered_json valeurs);

    [[nodiscard]] QCoro::Task<bool> aUnPin() const;
    [[nodiscard]] bool uneSeuleDevise() const;
    // Stores a PBKDF2-HMAC-SHA-256 record of the PIN with a fresh 16-byte salt.
    QCoro::Task<> definirPin(QString pin);
    // True when the PIN matches the stored record; false without a record or with a malformed one.
    [[nodiscard]] QCoro::Task<bool> verifierPin(QString pin) const;

    void noterActivite();
    // True without recorded activity or when the last one is delaiVerrou old or more.
    [[nodiscard]] bool doitDeverrouiller() const;

private:
    QCoro::Task<> mettreAJourCarte(QString cle, nlohmann::ordered_json valeurs);

    CoffreSecurise &m_coffre;
    const Horloge &m_horloge;
    QString m_appareilUid;
    std::optional<QString> m_code;
    std::optional<QString> m_jeton;
    std::optional<QString> m_prefixe;
    nlohmann::ordered_json m_utilisateur = nlohmann::ordered_json::object();
    nlohmann::ordered_json m_entreprise = nlohmann::ordered_json::object();
    std::optional<std::chrono::steady_clock::time_point> m_derniereActivite;
};
