#pragma once

#include <QNetworkReply>
#include <QPointer>
#include <coroutine>

// co_await finReponse(reponse): resumes when the reply has finished, at once when it already has or is gone.
// The coroutine resumes inside finished(), so also inside an abort() made by the reply's owner. Only Qt and the
// coroutine header: QCoro's network part is a compiled library that the Windows build does not have.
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
            [suite] { suite.resume(); },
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
