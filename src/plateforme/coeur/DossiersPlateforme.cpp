/*
 * Takes the writable locations from QStandardPaths and turns its empty string into no value; a
 * returned path is not created here and may not exist yet.
 */
#include "DossiersPlateforme.h"

#include <QStandardPaths>

std::optional<QString> DossiersSysteme::documents() const
{
    const QString dossier = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dossier.isEmpty())
        return std::nullopt;
    return dossier;
}

std::optional<QString> DossiersSysteme::temporaire() const
{
    const QString dossier = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    if (dossier.isEmpty())
        return std::nullopt;
    return dossier;
}
