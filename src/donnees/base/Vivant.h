#pragma once

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "RequeteVivante.h"
#include "Transaction.h"

// A live value of type T (a list of rows, or one row or none). UI thread only.
template <class T> class Vivant final : public RequeteVivante
{
public:
    using Execution = std::function<T(Transaction &)>;

    Vivant(Base *base, QSet<QString> tables, Execution execution, QObject *parent)
        : RequeteVivante(base, std::move(tables), parent)
        , m_execution(std::move(execution))
    {
    }

    // The last result; only when aUneValeur().
    [[nodiscard]] const T &valeur() const
    {
        return *m_valeur;
    }

protected:
    void lancer() override;

private:
    Execution m_execution;
    std::optional<T> m_valeur;
};
