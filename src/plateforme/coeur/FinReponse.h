#pragma once

#include <QCoreApplication>
#include <QNetworkReply>
#include <QPointer>
#include <coroutine>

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
        QObject::connect(
            m_reponse.data(),
            &QNetworkReply::finished,
            m_reponse.data(),
            [suite] {
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [suite] { suite.resume(); }, Qt::QueuedConnection);
            },
            Qt::SingleShotConnection);
    }

    void await_resume() const noexcept { }

private:
    QPointer<QNetworkReply> m_reponse;
};

[[nodiscard]] inline FinReponse finReponse(QNetworkReply *reponse)
{
    return FinReponse(reponse);
}
