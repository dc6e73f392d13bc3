/*
 * Helpers for the domain tests: readable QString values in failures, thrown messages turned into
 * values to compare, and short limits and rates.
 */
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>

#include <gtest/gtest.h>

#include "domaine/Decimal.h"
#include "domaine/Erreurs.h"
#include "domaine/Taux.h"

inline void PrintTo(const QString &texte, std::ostream *os)
{
    *os << '"' << texte.toStdString() << '"';
}

// The French sentence of the ErreurArgument the call throws, or nothing when it does not throw.
inline std::optional<QString> messageErreur(const std::function<void()> &appel)
{
    try {
        appel();
    } catch (const ErreurArgument &erreur) {
        return erreur.message();
    }
    // An empty result equals no expected sentence, so a call that does not throw fails the
    // comparison.
    return std::nullopt;
}

constexpr auto max64 = std::numeric_limits<std::int64_t>::max();
constexpr auto min64 = std::numeric_limits<std::int64_t>::min();

inline Taux _taux(const QString &base, const QString &cotee, const QString &taux)
{
    // The text must be a valid number: the optional is dereferenced unchecked.
    return Taux(base, cotee, *Decimal::lire(taux));
}
