/*
 * Decides whether a login may take over the device's local store, then records it.
 * verifierEntreprise loads the previous company code into m_precedente, and the later steps
 * compare it with m_code through memeEntreprise, so it has to run first. Waiting operations are
 * counted only after a mismatch is found. enregistrer does not repeat the checks: the caller must
 * stop at a refusal.
 */
#include "donnees/session/GardeConnexion.h"

#include <utility>

#include "donnees/base/Base.h"

namespace
{

const QString cleCodeEntreprise = QStringLiteral("code_entreprise");
const QString cleUtilisateurId = QStringLiteral("utilisateur_id");
constexpr qint64 limiteComptage = 1000000;

} // namespace

GardeConnexion::GardeConnexion(Base &base, QString code)
    : m_base(base)
    , m_code(std::move(code))
{
}

// Also false while no code has been read, so enregistrer without verifierEntreprise would empty
// the store even for the same company.
bool GardeConnexion::memeEntreprise() const
{
    return m_precedente && *m_precedente == m_code;
}

QCoro::Task<qint64> GardeConnexion::operationsEnAttente()
{
    auto lecture = m_base.operationsEnAttente(limiteComptage);
    const std::vector<Operation> enAttente = co_await std::move(lecture);
    co_return qint64(enAttente.size());
}

QCoro::Task<std::optional<RefusConnexion>> GardeConnexion::verifierEntreprise()
{
    auto lecture = m_base.lireMeta(cleCodeEntreprise);
    m_precedente = co_await std::move(lecture);
    if (!m_precedente || memeEntreprise())
        co_return std::nullopt;
    auto comptage = operationsEnAttente();
    const qint64 attente = co_await std::move(comptage);
    if (attente > 0)
        co_return RefusConnexion{ RefusConnexion::Motif::AutreEntreprise, attente, *m_precedente };
    co_return std::nullopt;
}

QCoro::Task<std::optional<RefusConnexion>> GardeConnexion::verifierUtilisateur(std::optional<QString> utilisateurId)
{
    auto lecture = m_base.lireMeta(cleUtilisateurId);
    const std::optional<QString> precedent = co_await std::move(lecture);
    // Another company was already handled by verifierEntreprise, and without a stored user there
    // is nobody to differ from. An absent id is unequal to a stored one and goes on to the count.
    if (!memeEntreprise() || !precedent || utilisateurId == precedent)
        co_return std::nullopt;
    auto comptage = operationsEnAttente();
    const qint64 attente = co_await std::move(comptage);
    if (attente > 0)
        co_return RefusConnexion{ RefusConnexion::Motif::AutreUtilisateur, attente, QString() };
    co_return std::nullopt;
}

QCoro::Task<> GardeConnexion::enregistrer(std::optional<QString> utilisateurId)
{
    // A device with no stored company takes this path too. If the emptying throws, the new code is
    // not recorded.
    if (!memeEntreprise()) {
        auto vidage = m_base.viderDonnees();
        co_await std::move(vidage);
        QString code = m_code;
        auto ecriture = m_base.ecrireMeta(cleCodeEntreprise, std::move(code));
        co_await std::move(ecriture);
    }
    if (utilisateurId) {
        auto ecriture = m_base.ecrireMeta(cleUtilisateurId, std::move(*utilisateurId));
        co_await std::move(ecriture);
    }
}
