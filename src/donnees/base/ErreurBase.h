#pragma once

#include <QString>
#include <stdexcept>
#include <vector>

// Any failure of the local store: opening, schema check, SQL, a row that cannot be read.
class ErreurBase : public std::runtime_error
{
public:
    explicit ErreurBase(const QString &message, int code = 0);
    [[nodiscard]] QString message() const;
    // SQLite's extended result code when the failure came from SQLite, 0 otherwise.
    [[nodiscard]] int code() const
    {
        return m_code;
    }

private:
    int m_code;
};

enum class TypeEchec { ValeurManquante, NonNullable };

struct EchecValidation {
    QString champ;
    TypeEchec type;
    bool operator==(const EchecValidation &) const = default;
};

// A write refused by the table's check before any SQL ran.
class DonneesInvalides final : public ErreurBase
{
public:
    DonneesInvalides(const QString &changement, std::vector<EchecValidation> echecs);
    [[nodiscard]] const std::vector<EchecValidation> &echecs() const
    {
        return m_echecs;
    }

private:
    std::vector<EchecValidation> m_echecs;
};

// A stored value that does not have its expected form (a sale counter that is not a whole number).
class ErreurFormat final : public ErreurBase
{
public:
    explicit ErreurFormat(const QString &message);
};
