#pragma once

#include <QNetworkAccessManager>
#include <chrono>

#include "config.h"
#include "donnees/api/TransportHttp.h"

struct DelaisHttp {
    std::chrono::milliseconds connexion{ 15'000 }; // to open the connection
    std::chrono::milliseconds inactivite{ 60'000 }; // longest silence once connected; not a total deadline
};

// Sizes past which an answer is aborted: one kept in memory, and one written to RequeteHttp::sortie. Bytes as
// delivered, after any content decoding.
struct LimitesHttp {
    qint64 reponse = Config::tailleMaxReponse();
    qint64 fichier = Config::tailleMaxFichier();
};

// The real transport over QNetworkAccessManager. Lives on the thread that made it (the UI thread).
// Redirects are not followed and TLS errors are never ignored. Answers are read as they arrive, through a small
// read buffer, so an answer past its limit is aborted without ever being held whole.
class TransportQt final : public TransportHttp
{
public:
    explicit TransportQt(DelaisHttp delais = {}, LimitesHttp limites = {});
    ~TransportQt() override;
    Q_DISABLE_COPY_MOVE(TransportQt)

    [[nodiscard]] QCoro::Task<ReponseHttp> envoyer(RequeteHttp requete) override;

private:
    DelaisHttp m_delais;
    LimitesHttp m_limites;
    QNetworkAccessManager m_reseau;
};
