#pragma once

#include <QString>
#include <stdexcept>

// Loads a shared library by name. Seam for the Windows rule below; tests give a fake.
class ChargeurBibliotheque
{
public:
    enum class Issue { Chargee, Introuvable, Echec };
    struct Resultat {
        Issue issue;
        QString erreur; // the loader's message when it failed
    };
    virtual ~ChargeurBibliotheque() = default;
    virtual Resultat charger(const QString &nom) = 0;
};

class ErreurChargementSqlite final : public std::runtime_error
{
public:
    explicit ErreurChargementSqlite(const QString &message);
};

// "sqlite3.dll", falling back to Windows' own "winsqlite3.dll" only when the first is not found;
// any other failure of the first load is passed on. Returns the name that loaded.
QString chargerSqlite(ChargeurBibliotheque &chargeur);
