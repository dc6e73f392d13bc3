#include "TransportQt.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <stdexcept>

#include "donnees/api/ErreurApi.h"
#include "plateforme/coeur/FinReponse.h"

namespace
{

struct SupprimerPlusTard {
    void operator()(QNetworkReply *reponse) const
    {
        reponse->deleteLater();
    }
};

// No HTTP answer at all: connection refused or broken, host not found, time-out, TLS failure, proxy failure.
bool _sansReponse(QNetworkReply::NetworkError erreur)
{
    return erreur != QNetworkReply::NoError && erreur < QNetworkReply::ContentAccessDenied;
}

// Qt stops reading from the connection while this much waits in the reply: what the answer holds in memory is what
// has been kept, plus this.
constexpr qint64 tamponLecture = 256 * 1024;

// What the reading of one answer has kept so far.
struct Lecture {
    qint64 recus = 0;
    QByteArray corps;
    bool arretee = false;
    bool tropVolumineuse = false;
    QString erreurEcriture;
};

bool _succes(const QNetworkReply &reponse)
{
    const QVariant statut = reponse.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return statut.isValid() && statut.toInt() >= 200 && statut.toInt() <= 299;
}

// Ends the request at once, from inside one of its own handlers: the connection closes before Qt's network thread
// takes more of the answer. The awaiting coroutine resumes later, from the event loop (finReponse).
void _arreter(QNetworkReply &reponse, Lecture &lecture)
{
    lecture.arretee = true;
    reponse.abort();
}

// Takes what has arrived (when `prendre`; the head alone only tells the announced length): into the output device for
// a success answer that has one, otherwise into memory. Past the limit (announced or reached) the request ends and
// nothing more is kept.
void _lire(QNetworkReply &reponse, Lecture &lecture, QIODevice *sortie, const LimitesHttp &limites, bool prendre)
{
    if (lecture.arretee)
        return;
    const bool versSortie = sortie && _succes(reponse);
    const qint64 limite = versSortie ? limites.fichier : limites.reponse;
    const QVariant annoncee = reponse.header(QNetworkRequest::ContentLengthHeader);
    if (annoncee.isValid() && annoncee.toLongLong() > limite) {
        lecture.tropVolumineuse = true;
        _arreter(reponse, lecture);
        return;
    }
    while (prendre && reponse.isOpen() && reponse.bytesAvailable() > 0) {
        const QByteArray morceau = reponse.read(std::min(reponse.bytesAvailable(), tamponLecture));
        lecture.recus += morceau.size();
        if (lecture.recus > limite) {
            lecture.tropVolumineuse = true;
            lecture.corps.clear();
            _arreter(reponse, lecture);
            return;
        }
        if (!versSortie) {
            lecture.corps += morceau;
        } else if (sortie->write(morceau) != morceau.size()) {
            lecture.erreurEcriture = sortie->errorString();
            _arreter(reponse, lecture);
            return;
        }
    }
}

}

TransportQt::TransportQt(DelaisHttp delais, LimitesHttp limites)
    : m_delais(delais)
    , m_limites(limites)
{
    // The bearer token must never travel to another host.
    m_reseau.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

TransportQt::~TransportQt() = default;

QCoro::Task<ReponseHttp> TransportQt::envoyer(RequeteHttp requete)
{
    QNetworkRequest demande(requete.url);
    demande.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // HTTP/1.1 only: over HTTP/2 Qt reports no per-request end of the TLS handshake, which ends the connect limit.
    demande.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    for (const auto &[nom, valeur] : std::as_const(requete.entetes))
        demande.setRawHeader(nom, valeur);

    // sslErrors() is deliberately left unanswered: a certificate error ends the request.
    // The buffer size reaches Qt's network thread only once the request has started there. A request without a body
    // starts inside this call, so the size set just below follows its start at once; one with a body (even an empty
    // one) starts from the event loop, where the size set now would be lost and the network thread would read the
    // answer as fast as it comes, whatever the reader takes. So it is also set again just after that start, queued
    // behind it. A GET goes without a body: under load a whole turn of the event loop between its start and the
    // queued size was enough for an endless answer to be read in full.
    const bool sansCorps = requete.corps.isEmpty() && (requete.methode == "GET" || requete.methode == "HEAD");
    std::unique_ptr<QNetworkReply, SupprimerPlusTard> reponse(sansCorps
            ? m_reseau.sendCustomRequest(demande, requete.methode)
            : m_reseau.sendCustomRequest(demande, requete.methode, requete.corps));
    reponse->setReadBufferSize(tamponLecture);
    QMetaObject::invokeMethod(
        reponse.get(), [r = reponse.get()] { r->setReadBufferSize(tamponLecture); }, Qt::QueuedConnection);

    // The answer is read as it arrives. The handlers' connections end with `garde`, before `lecture` goes.
    Lecture lecture;
    QIODevice *const sortie = requete.sortie;
    const LimitesHttp limites = m_limites;
    QObject garde;
    const auto lire = [r = reponse.get(), &lecture, sortie, limites](bool prendre) {
        _lire(*r, lecture, sortie, limites, prendre);
    };
    QObject::connect(reponse.get(), &QNetworkReply::metaDataChanged, &garde, [lire] { lire(false); });
    QObject::connect(reponse.get(), &QIODevice::readyRead, &garde, [lire] { lire(true); });

    // Two limits, neither of which bounds a long but live transfer: the longest silence, counted from the start and
    // again after every sign of life; and, while a new TLS connection is being opened, the time to get it ready.
    // Qt reports no "connected" event for plain HTTP or for a reused connection, so only the TLS handshake (the
    // production case) can end the connect phase; plain HTTP serves only the loopback development origin.
    auto expire = std::make_shared<bool>(false);
    auto *delaiConnexion = new QTimer(reponse.get());
    auto *delaiInactivite = new QTimer(reponse.get());
    for (QTimer *minuterie : { delaiConnexion, delaiInactivite }) {
        minuterie->setSingleShot(true);
        QObject::connect(minuterie, &QTimer::timeout, reponse.get(), [expire, r = reponse.get()] {
            *expire = true;
            r->abort();
        });
    }
    delaiConnexion->setInterval(m_delais.connexion);
    delaiInactivite->setInterval(m_delais.inactivite);
    if (requete.url.scheme() == u"https") {
        QObject::connect(
            reponse.get(), &QNetworkReply::socketStartedConnecting, delaiConnexion, qOverload<>(&QTimer::start));
    }
    const auto activite = [delaiConnexion, delaiInactivite] {
        delaiConnexion->stop();
        delaiInactivite->start();
    };
    QObject::connect(reponse.get(), &QNetworkReply::requestSent, delaiInactivite, activite);
    QObject::connect(reponse.get(), &QNetworkReply::metaDataChanged, delaiInactivite, activite);
    QObject::connect(reponse.get(), &QNetworkReply::uploadProgress, delaiInactivite, activite);
    QObject::connect(reponse.get(), &QNetworkReply::downloadProgress, delaiInactivite, activite);
    QObject::connect(reponse.get(), &QNetworkReply::readyRead, delaiInactivite, activite);
#if QT_CONFIG(ssl)
    QObject::connect(reponse.get(), &QNetworkReply::encrypted, delaiInactivite, activite);
#endif
    delaiInactivite->start();

    const QPointer<QNetworkReply> vivante(reponse.get());
    co_await finReponse(reponse.get());
    if (!vivante) {
        // Deleted with its manager (the transport going away): nothing of it is left to read or to free.
        (void)reponse.release();
        throw ErreurReseau();
    }
    delaiConnexion->stop();
    delaiInactivite->stop();
    _lire(*reponse, lecture, sortie, limites, true);

    if (lecture.tropVolumineuse) {
        qWarning("Réponse de %s interrompue : plus de %lld octets",
            qPrintable(requete.url.path()),
            static_cast<long long>(sortie && _succes(*reponse) ? limites.fichier : limites.reponse));
        throw ReponseTropVolumineuse();
    }
    if (!lecture.erreurEcriture.isEmpty())
        throw std::runtime_error("Écriture du fichier impossible : " + lecture.erreurEcriture.toStdString());
    const QVariant statut = reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (*expire || !statut.isValid() || _sansReponse(reponse->error()))
        throw ErreurReseau();
    co_return ReponseHttp{ statut.toInt(), std::move(lecture.corps) };
}
