#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

class Base;

// Why the device refuses a login before it keeps anything of it.
struct RefusConnexion {
    enum class Motif {
        // Operations of the company the device last served still wait to be sent.
        AutreEntreprise,
        // Operations of another user of the same company still wait to be sent.
        AutreUtilisateur,
    };
    Motif motif = Motif::AutreEntreprise;
    qint64 operations = 0;
    // The company the waiting operations belong to; empty for AutreUtilisateur.
    QString entreprise;

    friend bool operator==(const RefusConnexion &, const RefusConnexion &) = default;
};

// The device's side of a login to the company `code`, in three steps around the server's answer:
// verifierEntreprise() before the request, verifierUtilisateur() once the server has answered, then enregistrer().
// Pending work of another company, or of another user of the same company, is never mixed with the new session;
// a login kept for another company empties the local store first (the sale-number counters survive, the next
// pull starts again from the beginning). UI thread; the store must outlive the guard. Store failures reach the
// caller unchanged.
class GardeConnexion final
{
public:
    GardeConnexion(Base &base, QString code);

    // Reads the company the device last served; refuses while operations of another one still wait.
    QCoro::Task<std::optional<RefusConnexion>> verifierEntreprise();
    // After verifierEntreprise(): for the same company, refuses while operations wait and the stored user is not
    // `utilisateurId` (no id in the answer counts as another user).
    QCoro::Task<std::optional<RefusConnexion>> verifierUtilisateur(std::optional<QString> utilisateurId);
    // After both checks passed: for another company, empties the store and records its code; records the user
    // when the answer named one.
    QCoro::Task<> enregistrer(std::optional<QString> utilisateurId);

private:
    [[nodiscard]] bool memeEntreprise() const;
    QCoro::Task<qint64> operationsEnAttente();

    Base &m_base;
    const QString m_code;
    std::optional<QString> m_precedente;
};
