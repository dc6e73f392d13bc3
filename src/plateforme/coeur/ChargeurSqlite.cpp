/*
 * Asks the given loader for two library names in turn and returns the one that loaded, so the
 * caller learns which is in use; other outcomes end in an exception.
 */
#include "ChargeurSqlite.h"

ErreurChargementSqlite::ErreurChargementSqlite(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

QString chargerSqlite(ChargeurBibliotheque &chargeur)
{
    const QString principale = QStringLiteral("sqlite3.dll");
    const auto premier = chargeur.charger(principale);
    if (premier.issue == ChargeurBibliotheque::Issue::Chargee)
        return principale;
    // Only Introuvable goes on to the second name: a library that is present but fails to load
    // keeps its own message.
    if (premier.issue == ChargeurBibliotheque::Issue::Echec)
        throw ErreurChargementSqlite(premier.erreur);
    const QString secours = QStringLiteral("winsqlite3.dll");
    const auto second = chargeur.charger(secours);
    if (second.issue == ChargeurBibliotheque::Issue::Chargee)
        return secours;
    throw ErreurChargementSqlite(
        second.erreur.isEmpty() ? QStringLiteral("Bibliothèque SQLite introuvable") : second.erreur);
}
