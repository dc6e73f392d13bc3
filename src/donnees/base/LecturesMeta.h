#pragma once

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

#include "domaine/Taux.h"

// Readers of the settings rows the live providers follow. A row of another shape than the program writes throws
// std::runtime_error (the provider then shows its error state); no row gives the empty value.

struct AgenceResumee {
    QString id;
    QString nom;
    bool operator==(const AgenceResumee &) const = default;
};

struct TauxLocal {
    std::optional<QDateTime> saisiLe; // local time
    Taux taux;
};

// "droits": a JSON list of texts.
QSet<QString> lireDroits(const std::optional<QString> &ligne);
// "taux": an object with "devise_base", "devise_cotee", "taux" (number or text) and optionally "saisi_le".
std::optional<TauxLocal> lireTaux(const std::optional<QString> &ligne);
// "agences": a list of objects with the texts "id" and "nom", in the server's order.
QList<AgenceResumee> lireAgences(const std::optional<QString> &ligne);
// The stored agency when it is one of `agences`, else the first agency, else none. Writes nothing.
std::optional<QString> choisirAgenceCourante(
    const QList<AgenceResumee> &agences, const std::optional<QString> &stockee);
