#pragma once

#include <QString>
#include <concepts>
#include <optional>
#include <utility>
#include <variant>

// A value as SQLite stores it for our columns: NULL, an integer or a text.
using ValeurSql = std::variant<std::monostate, qint64, QString>;

// One slot of a change set: absent (the column is not written) or present with a value.
// For an optional column T is std::optional<X>, and a present std::nullopt writes NULL.
template <class T> class Valeur
{
public:
    Valeur() = default;
    template <class U>
    requires(!std::same_as<std::remove_cvref_t<U>, Valeur> && std::constructible_from<T, U &&>)
        Valeur(U &&valeur) // NOLINT(google-explicit-constructor): a plain value means "present"
        : m_valeur(std::in_place, std::forward<U>(valeur))
    {
    }

    [[nodiscard]] static Valeur absente()
    {
        return {};
    }
    [[nodiscard]] bool present() const
    {
        return m_valeur.has_value();
    }
    [[nodiscard]] const T &valeur() const
    {
        return *m_valeur;
    }

    bool operator==(const Valeur &) const = default;

private:
    std::optional<T> m_valeur;
};
