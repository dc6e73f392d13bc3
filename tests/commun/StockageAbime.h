#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <stdexcept>

#include "Attendre.h"
#include "BaseTemporaire.h"
#include "donnees/base/Base.h"

// A real store file damaged the ways disks and copies damage them, for the tests of what the user is told.
namespace stockage_abime
{

enum class Dommage {
    Tronque, // cut to half its size (a copy or a disk that stopped midway)
    EnTete, // its first bytes overwritten: no longer a database ("file is not a database")
    Page, // one page of the settings table overwritten: the file opens, reading it fails ("malformed")
};

// Writes a store at `chemin` as the application leaves it (schema, settings, one pending operation), closes it,
// then damages it.
inline void creerAbime(const QString &chemin, Dommage dommage)
{
    {
        auto base = Base::surFichier(chemin);
        attendre(base->ecrireMeta(QStringLiteral("code_entreprise"), QStringLiteral("demo")));
        attendre(base->ecrireMeta(QStringLiteral("droits"), QStringLiteral(R"(["vendre"])")));
    }
    (void)BaseTemporaire::brut(chemin,
        QStringLiteral("INSERT INTO operations(id, type, payload, cree_le, statut, essais) "
                       "VALUES('op-1', 'client.creer', '{}', 0, 'en_attente', 0)"));
    const qint64 taillePage =
        BaseTemporaire::brut(chemin, QStringLiteral("PRAGMA page_size")).front().front().toLongLong();
    const qint64 pageMeta =
        BaseTemporaire::brut(chemin, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'meta'"))
            .front()
            .front()
            .toLongLong();
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadWrite))
        throw std::runtime_error("stockage_abime: cannot open the file");
    switch (dommage) {
    case Dommage::Tronque:
        fichier.resize(fichier.size() / 2);
        break;
    case Dommage::EnTete:
        fichier.write(QByteArray(100, 'x'));
        break;
    case Dommage::Page:
        fichier.seek((pageMeta - 1) * taillePage);
        fichier.write(QByteArray(int(taillePage), char(0xFF)));
        break;
    }
}

// Every byte of the file (to check that nothing rewrote it).
inline QByteArray octets(const QString &chemin)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return {};
    return fichier.readAll();
}

}
