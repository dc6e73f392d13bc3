#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

// Display and input forms of amounts, quantities and dates. Pure; any thread.
class Format
{
public:
    Format() = delete;

    // "-1 234,56 $": groups of three digits, decimal comma, one space and the symbol. Throws for an unknown code.
    [[nodiscard]] static QString montant(std::int64_t montant, const QString &devise);
    // Decimal text for display: "12.500" gives "12,5", "3.000" gives "3"; text without "." is unchanged.
    [[nodiscard]] static QString quantite(const QString &texte);
    // What the user typed, in minor units, or nothing when it is not a number. White space (no-break spaces
    // included) is dropped and "," reads as ".". Throws for an unknown code, only after the text parsed.
    [[nodiscard]] static std::optional<std::int64_t> lireMontant(const QString &texte, const QString &devise);
    // The amount in major units as plain decimal text ("1.5" for 150 USD); lireMontant reads it back.
    [[nodiscard]] static QString majeur(std::int64_t montant, const QString &devise);
    // The instant in UTC with its milliseconds: 2025-03-01T08:30:00.000Z (QDateTime holds nothing finer).
    [[nodiscard]] static QString dateIso(const QDateTime &date);
};
