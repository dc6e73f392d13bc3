#pragma once

#include <QNetworkAccessManager>
#include <chrono>

#include "donnees/api/TransportHttp.h"

struct DelaisHttp {
    std::chrono::milliseconds connexion{ 15'000 }; // to open the connection
    std::chrono::milliseconds inactivite{ 60'000 }; // longest silence once connected; not a total deadline
};

// The real transport over QNetworkAccessManager. Lives on the thread that made it (the UI thread).
// Redirects are not followed and TLS errors are never ignored.
class TransportQt final : public TransportHttp
{
public:
    explicit TransportQt(DelaisHttp delais = {});
    ~TransportQt() override;
    Q_DISABLE_COPY_MOVE(TransportQt)

    [[nodiscard]] QCoro::Task<ReponseHttp> envoyer(RequeteHttp requete) override;

private:
    DelaisHttp m_delais;
    QNetworkAccessManager m_reseau;
};
