/*
 * Gives the exceptions of server calls their texts and data. An ErreurApi holds its message twice,
 * as a QString for the screen and as UTF-8 bytes for what(), both set at construction. Most
 * subclasses only choose that text; ErreurServeur also carries the status and the field messages.
 */
#include "ErreurApi.h"

// m_utf8 is converted from m_message because the parameter has already been moved from; m_message
// must therefore stay declared first.
ErreurApi::ErreurApi(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8())
{
}

ErreurApi::~ErreurApi() = default;

const QString &ErreurApi::message() const noexcept
{
    return m_message;
}

const char *ErreurApi::what() const noexcept
{
    // Points into the member, so it is valid only while this exception lives.
    return m_utf8.constData();
}

ErreurServeur::ErreurServeur(QString message, std::optional<int> statut, ChampsErreur champs)
    : ErreurApi(std::move(message))
    , m_statut(statut)
    , m_champs(std::move(champs))
{
}

std::optional<int> ErreurServeur::statut() const noexcept
{
    return m_statut;
}

const ChampsErreur &ErreurServeur::champs() const noexcept
{
    return m_champs;
}

std::optional<QString> ErreurServeur::champ(const QString &nom) const
{
    for (const auto &[cle, texte] : m_champs) {
        if (cle == nom)
            return texte;
    }
    return std::nullopt;
}

ErreurIdentifiants::ErreurIdentifiants(QString message)
    : ErreurApi(std::move(message))
{
}

// Only an absent message gets the built-in text; an empty one is kept.
EntrepriseSuspendue::EntrepriseSuspendue(std::optional<QString> message)
    : ErreurApi(message.value_or(QStringLiteral("Ce compte entreprise est suspendu.")))
{
}

NonMembre::NonMembre()
    : ErreurApi(QStringLiteral("Vous n'êtes pas membre de cette entreprise."))
{
}

AppareilRevoque::AppareilRevoque()
    : ErreurApi(QStringLiteral("Cet appareil a été révoqué. Reconnectez-vous."))
{
}

ErreurReseau::ErreurReseau()
    : ErreurApi(QStringLiteral("Pas de connexion au serveur."))
{
}

ReponseTropVolumineuse::ReponseTropVolumineuse()
    : ErreurApi(QStringLiteral("La réponse du serveur est trop volumineuse : elle a été interrompue. Rien n'a été "
                               "effacé ; réessayez plus tard."))
{
}

ErreurFormatReponse::ErreurFormatReponse(const QString &message)
    : std::runtime_error(message.toStdString())
{
}
