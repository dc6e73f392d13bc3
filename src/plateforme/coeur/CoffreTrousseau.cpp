/*
 * Turns each vault operation into one keychain job: create it for the service, set its key, await
 * its end, then read its error and result. The three operations share the same waiting helper and
 * error text, and differ in how they treat a missing entry.
 */
#include "CoffreTrousseau.h"

#include <QCoroSignal>
#include <memory>

#include <qt6keychain/keychain.h>

namespace
{

// Runs one job to its end; the caller owns the job and deletes it later.
QCoro::Task<QKeychain::Job *> _terminer(QKeychain::Job *job)
{
    // With no secret store available the job must fail rather than keep the value in plain text.
    job->setInsecureFallback(false);
    // The callers read error() and textData() after the end, so the job must not delete itself on
    // finishing.
    job->setAutoDelete(false);
    // A back end may finish inside start(); the awaiter alone would miss that signal.
    auto fini = std::make_shared<bool>(false);
    // The lambda holds its own share of the flag, so the flag outlives this coroutine's frame if
    // that goes first.
    QObject::connect(job, &QKeychain::Job::finished, job, [fini] { *fini = true; });
    job->start();
    if (!*fini)
        co_await qCoro(job, &QKeychain::Job::finished);
    co_return job;
}

ErreurCoffre _erreur(const QString &operation, const QString &cle, const QKeychain::Job &job)
{
    // errorString() comes from the platform and never holds the value itself.
    return ErreurCoffre(u"Coffre : " + operation + u" de « " + cle + u" » impossible (" + job.errorString() + u")");
}

}

CoffreTrousseau::CoffreTrousseau(QString service)
    : m_service(std::move(service))
{
}

CoffreTrousseau::~CoffreTrousseau() = default;

QCoro::Task<std::optional<QString>> CoffreTrousseau::lire(QString cle)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    // Frees the job on return and on throw alike. deleteLater() is needed because this coroutine
    // may be resumed from inside the job's finished signal, where a plain delete would destroy the
    // sender while it is still emitting.
    const std::unique_ptr<QKeychain::Job, void (*)(QKeychain::Job *)> garde(
        job, [](QKeychain::Job *j) { j->deleteLater(); });
    job->setKey(cle);
    co_await _terminer(job);
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        throw _erreur(QStringLiteral("lecture"), cle, *job);
    co_return job->textData();
}

QCoro::Task<> CoffreTrousseau::ecrire(QString cle, QString valeur)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    const std::unique_ptr<QKeychain::Job, void (*)(QKeychain::Job *)> garde(
        job, [](QKeychain::Job *j) { j->deleteLater(); });
    job->setKey(cle);
    job->setTextData(valeur);
    co_await _terminer(job);
    if (job->error() != QKeychain::NoError)
        throw _erreur(QStringLiteral("écriture"), cle, *job);
}

QCoro::Task<> CoffreTrousseau::supprimer(QString cle)
{
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    const std::unique_ptr<QKeychain::Job, void (*)(QKeychain::Job *)> garde(
        job, [](QKeychain::Job *j) { j->deleteLater(); });
    job->setKey(cle);
    co_await _terminer(job);
    // A missing entry counts as removed, so deleting twice is no error.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throw _erreur(QStringLiteral("suppression"), cle, *job);
}
