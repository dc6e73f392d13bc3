#include "ErreurBase.h"

ErreurBase::ErreurBase(const QString &message, int code)
    : std::runtime_error(message.toStdString())
    , m_code(code)
{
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

DonneesInvalides::DonneesInvalides(const QString &changement, std::vector<EchecValidation> echecs)
    : ErreurBase(texteEchecs(changement, echecs))
    , m_echecs(std::move(echecs))
{
}

ErreurFormat::ErreurFormat(const QString &message)
    : ErreurBase(message)
{
}
