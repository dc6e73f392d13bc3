#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <exception>
#include <optional>
#include <stdexcept>

// Failures of server calls. The classes are declared together because callers tell them apart by type.
// Messages are French in every language of the interface and never hold a token, password or PIN.
class ErreurApi : public std::exception
{
public:
    ~ErreurApi() override;

    // The text shown to the user.
    [[nodiscard]] const QString &message() const noexcept;
    [[nodiscard]] const char *what() const noexcept override;

protected:
    explicit ErreurApi(QString message);
    ErreurApi(const ErreurApi &) = default;
    ErreurApi &operator=(const ErreurApi &) = default;

private:
    QString m_message;
    QByteArray m_utf8;
};

// Field name and first message for that field, in the answer's order.
using ChampsErreur = QList<QPair<QString, QString>>;

class ErreurServeur final : public ErreurApi
{
public:
    ErreurServeur(QString message, std::optional<int> statut, ChampsErreur champs);

    [[nodiscard]] std::optional<int> statut() const noexcept;
    [[nodiscard]] const ChampsErreur &champs() const noexcept;
    // The first message given for a field, when the answer gave one.
    [[nodiscard]] std::optional<QString> champ(const QString &nom) const;

private:
    std::optional<int> m_statut;
    ChampsErreur m_champs;
};

class ErreurIdentifiants final : public ErreurApi
{
public:
    explicit ErreurIdentifiants(QString message);
};

class EntrepriseSuspendue final : public ErreurApi
{
public:
    // Without a message of the server's, the built-in one.
    explicit EntrepriseSuspendue(std::optional<QString> message = std::nullopt);
};

class NonMembre final : public ErreurApi
{
public:
    NonMembre();
};

class AppareilRevoque final : public ErreurApi
{
public:
    AppareilRevoque();
};

class ErreurReseau final : public ErreurApi
{
public:
    ErreurReseau();
};

// An answer past the size no real answer reaches (Config::tailleMaxReponse, or tailleMaxFichier for a file): the
// request was aborted and nothing of it was kept.
class ReponseTropVolumineuse final : public ErreurApi
{
public:
    ReponseTropVolumineuse();
};

// An answer of the wrong shape (a map expected and something else received, a missing array, a key of the wrong
// kind). Deliberately not an ErreurApi: callers that show server messages do not catch it.
class ErreurFormatReponse final : public std::runtime_error
{
public:
    explicit ErreurFormatReponse(const QString &message);
};
