#pragma once

#include <QString>
#include <stdexcept>
#include <vector>

// What a failure of the store means for the one who met it, from SQLite's primary result code.
enum class NatureEchecBase {
    Autre,
    DisquePlein, // SQLITE_FULL
    LectureSeule, // SQLITE_READONLY
    EntreeSortie, // SQLITE_IOERR: the disk failed a read or a write
    Illisible, // SQLITE_CORRUPT, SQLITE_NOTADB, SQLITE_CANTOPEN: the file cannot be opened or read as a database
};

// Any failure of the local store: opening, schema check, SQL, a row that cannot be read. The message is the raw text
// (for the log); screens word it from nature() and fichier().
class ErreurBase : public std::runtime_error
{
public:
    explicit ErreurBase(const QString &message, int code = 0, QString fichier = {});
    [[nodiscard]] QString message() const;
    // SQLite's extended result code when the failure came from SQLite, 0 otherwise.
    [[nodiscard]] int code() const
    {
        return m_code;
    }
    [[nodiscard]] NatureEchecBase nature() const;
    // The store's file when the failure came from its connection; empty otherwise.
    [[nodiscard]] const QString &fichier() const
    {
        return m_fichier;
    }

private:
    int m_code;
    QString m_fichier;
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
