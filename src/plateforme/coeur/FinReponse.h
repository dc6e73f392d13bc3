#pragma once

#include <QCoreApplication>
#include <QNetworkReply>
#include <QPointer>
#include <coroutine>
#include <memory>
#include <utility>

// co_await finReponse(reponse): resumes once the reply has finished, at once when it already has or is gone.
// The coroutine resumes from the event loop, after finished() has returned, never inside it: a handler of the reply
// (readyRead past a size limit) may then abort() it and return to Qt before the awaiting code frees what the handler
// uses. Only Qt and the coroutine header: QCoro's network part is a compiled library that the Windows build does not
// have.
class FinReponse
{
public:
    explicit FinReponse(QNetworkReply *reponse)
        : m_reponse(reponse)
    {
    }

    [[nodiscard]] bool await_ready() const noexcept
    {
        return !m_reponse || m_reponse->isFinished();
    }

    void await_suspend(std::coroutine_handle<> suite)
    {
        auto reprise = std::make_shared<bool>(false);
        const auto reprendre = [suite, reprise] {
            if (!std::exchange(*reprise, true))
                suite.resume();
        };
        QObject::connect(
            m_reponse.data(),
            &QNetworkReply::finished,
            m_reponse.data(),
            [reprendre] { QMetaObject::invokeMethod(QCoreApplication::instance(), reprendre, Qt::QueuedConnection); },
            Qt::SingleShotConnection);
        // A reply deleted before the coroutine resumed (its manager went first): it resumes there and finds the reply
        // gone, rather than waiting for ever on an event loop that may not run again.
        QObject::connect(m_reponse.data(), &QObject::destroyed, QCoreApplication::instance(), reprendre);
    }

    void await_resume() const noexcept { }

private:
    QPointer<QNetworkReply> m_reponse;
};

[[nodiscard]] inline FinReponse finReponse(QNetworkReply *reponse)
{
    return FinReponse(reponse);
}
