/*
 * Stores the message as UTF-8 in the standard exception and decodes it again on request.
 */
#include "domaine/Erreurs.h"

ErreurArgument::ErreurArgument(const QString &message)
    : std::invalid_argument(message.toStdString())
{
}

QString ErreurArgument::message() const
{
    return QString::fromUtf8(what());
}

ErreurEtat::ErreurEtat(const QString &message)
    : std::logic_error(message.toStdString())
{
}

QString ErreurEtat::message() const
{
    return QString::fromUtf8(what());
}
