#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "domaine/Decimal.h"

#include <nlohmann/json_fwd.hpp>

// Reads the values of a pulled change's "donnees" object the way each column wants them. Every reader throws
// ErreurChangement when the value does not fit, so that the change fails alone. Pure; any thread.
class ValeursChangement final
{
public:
    using Json = nlohmann::ordered_json;

    ValeursChangement() = delete;

    // A text that must be there.
    [[nodiscard]] static QString texte(const Json &donnees, const char *cle);
    // A text, or none when the key is absent or null; another type fails.
    [[nodiscard]] static std::optional<QString> texteOuNull(const Json &donnees, const char *cle);
    // A JSON integer within 64 bits.
    [[nodiscard]] static qint64 entier(const Json &donnees, const char *cle);
    [[nodiscard]] static std::optional<qint64> entierOuNull(const Json &donnees, const char *cle);
    // Any JSON number truncated towards zero; absent or null gives the default. A number outside 64 bits fails
    // rather than wrapping.
    [[nodiscard]] static qint64 nombreVersEntier(const Json &donnees, const char *cle, qint64 defaut);
    [[nodiscard]] static std::optional<qint64> nombreVersEntierOuNull(const Json &donnees, const char *cle);
    // The text form of a value that must be there: a text unchanged, a number in plain decimal. An absent or null
    // value fails instead of becoming the word "null".
    [[nodiscard]] static QString formeTexte(const Json &donnees, const char *cle);
    [[nodiscard]] static std::optional<QString> formeTexteOuNull(const Json &donnees, const char *cle);
    // The text form of a decimal column (quantity, factor, threshold, rate): as formeTexte, and it must read as a
    // decimal number, so that no word lands where readers expect a number.
    [[nodiscard]] static QString formeDecimale(const Json &donnees, const char *cle);
    [[nodiscard]] static std::optional<QString> formeDecimaleOuNull(const Json &donnees, const char *cle);
    // The same value read as an exact decimal.
    [[nodiscard]] static Decimal decimal(const Json &donnees, const char *cle);
    // An ISO-8601 date and time, with or without zone.
    [[nodiscard]] static QDateTime heureIso(const Json &donnees, const char *cle);

    // Helpers shared with the engine: the text form of any value (none for null), an ISO time from text.
    [[nodiscard]] static std::optional<QString> formeTexteDe(const Json &valeur);
    [[nodiscard]] static std::optional<QDateTime> lireIso(const QString &texte);
    // A value for a log line: a text as is, anything else as compact JSON, cut after 200 characters.
    [[nodiscard]] static QString pourJournal(const Json &valeur);
};
