#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QUrl>

class QIODevice;

// One HTTP request as it leaves: method, complete address, headers in order and body.
struct RequeteHttp {
    QByteArray methode; // "GET", "POST", "PUT", "DELETE"
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> entetes;
    QByteArray corps; // empty: no body
    // When set, the body of a success answer (200..299) is written here as it arrives instead of being kept in
    // ReponseHttp::corps; the caller keeps the device open until the request ends. Failure answers stay in memory.
    QIODevice *sortie = nullptr;

    void poserEntete(const QByteArray &nom, const QByteArray &valeur);
    [[nodiscard]] QByteArray entete(const QByteArray &nom) const;
};

// Any answer with a status, whatever the status.
struct ReponseHttp {
    int statut = 0;
    QByteArray corps;
};

// The seam between the API client and the network. envoyer() answers every HTTP status, redirects included
// (they are never followed); it throws ErreurReseau when no complete answer arrives, ReponseTropVolumineuse when the
// answer grows past its size limit, and std::runtime_error when RequeteHttp::sortie refuses a write.
class TransportHttp
{
public:
    virtual ~TransportHttp();
    [[nodiscard]] virtual QCoro::Task<ReponseHttp> envoyer(RequeteHttp requete) = 0;

    Q_DISABLE_COPY_MOVE(TransportHttp)

protected:
    TransportHttp() = default;
};
