#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>
#include <stdexcept>

// The platform's protected key-value storage of texts, one set of entries per user of the machine.
// Called on the UI thread; every operation is asynchronous. A failure throws ErreurCoffre, whose text names
// the key and the operation, never the value.
class CoffreSecurise
{
public:
    virtual ~CoffreSecurise();

    // The stored text, or none when the key is absent.
    [[nodiscard]] virtual QCoro::Task<std::optional<QString>> lire(QString cle) = 0;
    // Replaces any older text.
    virtual QCoro::Task<> ecrire(QString cle, QString valeur) = 0;
    // Nothing happens when the key is absent.
    virtual QCoro::Task<> supprimer(QString cle) = 0;

    Q_DISABLE_COPY_MOVE(CoffreSecurise)

protected:
    CoffreSecurise() = default;
};

class ErreurCoffre final : public std::runtime_error
{
public:
    explicit ErreurCoffre(const QString &message);
};
