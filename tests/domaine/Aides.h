#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <ostream>

#include <gtest/gtest.h>

#include "domaine/Erreurs.h"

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
    return std::nullopt;
}
