#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <functional>

#include <nlohmann/json_fwd.hpp>

class CoffreSecurise;

// Keeps the server domain of Config::domaineServeur(): charger() makes the stored one current, appliquer() and
// actualiser() the one the server proposes, which is then stored. UI thread only.
class ServiceDomaine final
{
public:
    // Asks the configuration endpoint of the given domain (ClientApi::configuration in the application).
    using LecteurConfiguration = std::function<QCoro::Task<nlohmann::ordered_json>(QString domaine)>;

    // Without a list, the built-in fallback domains.
    explicit ServiceDomaine(CoffreSecurise &coffre, std::optional<QStringList> secours = std::nullopt);
    ~ServiceDomaine();
    Q_DISABLE_COPY_MOVE(ServiceDomaine)

    [[nodiscard]] const QStringList &secours() const;

    // Makes the stored domain current when it is valid as stored.
    QCoro::Task<> charger();
    // True only when the proposition (trimmed, lower-cased) became the current domain; it is then stored.
    // Only a failing storage write throws, after the domain has become current.
    QCoro::Task<bool> appliquer(nlohmann::ordered_json proposition);
    // Asks the current domain, then the fallbacks, until one answers; true only when the answer changed the current
    // domain. Never throws.
    QCoro::Task<bool> actualiser(LecteurConfiguration lecteur);

private:
    CoffreSecurise &m_coffre;
    QStringList m_secours;
};
