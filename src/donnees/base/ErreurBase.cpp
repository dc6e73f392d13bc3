/*
 * Builds the store's exceptions and sorts SQLite codes into kinds of failure a screen can word.
 * The message travels as UTF-8 inside std::runtime_error and is decoded again by message().
 * Invalid data and format errors carry no SQLite code, so their nature() is Autre.
 */
#include "ErreurBase.h"

#include <sqlite3.h>

ErreurBase::ErreurBase(const QString &message, int code, QString fichier)
    : std::runtime_error(message.toStdString())
    , m_code(code)
    , m_fichier(std::move(fichier))
{
}

NatureEchecBase ErreurBase::nature() const
{
    // The low byte is the primary code: extended code 266, a failed read, gives 10, SQLITE_IOERR.
    switch (m_code & 0xff) {
    case SQLITE_FULL:
        return NatureEchecBase::DisquePlein;
    case SQLITE_READONLY:
        return NatureEchecBase::LectureSeule;
    case SQLITE_IOERR:
        return NatureEchecBase::EntreeSortie;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
        return NatureEchecBase::Illisible;
    default:
        return NatureEchecBase::Autre;
    }
}

QString ErreurBase::message() const
{
    return QString::fromUtf8(what());
}

namespace
{
QString texteEchecs(const QString &changement, const std::vector<EchecValidation> &echecs)
{
    QString t = QStringLiteral("Données invalides : ") + changement;
    for (const auto &echec : echecs) {
        t += u'\n' + echec.champ + QStringLiteral(" : ")
            + (echec.type == TypeEchec::ValeurManquante ? QStringLiteral("valeur manquante")
                                                        : QStringLiteral("ne peut pas être nul"));
    }
    return t;
}
} // namespace

// The base is initialised before the member, so the text is composed while `echecs` is still full;
// the move comes after.
DonneesInvalides::DonneesInvalides(const QString &changement, std::vector<EchecValidation> echecs)
    : ErreurBase(texteEchecs(changement, echecs))
    , m_echecs(std::move(echecs))
{
}

ErreurFormat::ErreurFormat(const QString &message)
    : ErreurBase(message)
{
}
