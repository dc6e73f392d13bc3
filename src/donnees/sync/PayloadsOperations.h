#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

#include <nlohmann/json_fwd.hpp>

class Decimal;
class Taux;
struct ChargeLot;
struct LigneAchat;
struct LigneConsommation;
struct LigneLot;
struct Paiement;

// The ten outbox operation types.
namespace TypeOperation
{
inline constexpr char venteCreer[] = "vente.creer";
inline constexpr char clientCreer[] = "client.creer";
inline constexpr char fournisseurCreer[] = "fournisseur.creer";
inline constexpr char reglementClientCreer[] = "reglement_client.creer";
inline constexpr char achatCreer[] = "achat.creer";
inline constexpr char lotCreer[] = "lot.creer";
inline constexpr char lotDemarrer[] = "lot.demarrer";
inline constexpr char lotConsommer[] = "lot.consommer";
inline constexpr char lotCloturer[] = "lot.cloturer";
inline constexpr char lotAnnuler[] = "lot.annuler";
}

// Builds the payloads of the outbox operations: the wire format the server receives. Keys in a fixed order, an
// absent value written as null (never left out), quantities as decimal text, amounts as integers, dates as UTC
// ISO-8601 text. The sale's payload comes from Panier::versPayloadVente. Pure; any thread.
class PayloadsOperations
{
public:
    PayloadsOperations() = delete;

    // "client.creer" and "fournisseur.creer".
    [[nodiscard]] static nlohmann::ordered_json tiers(
        const QString &id, const QString &nom, const std::optional<QString> &telephone);
    [[nodiscard]] static nlohmann::ordered_json reglementClient(const QString &id,
        const QString &clientId,
        std::int64_t montant,
        const QString &devise,
        const QString &mode,
        const Taux &taux,
        const QDateTime &regleLe);
    [[nodiscard]] static nlohmann::ordered_json achat(const QString &id,
        const QString &agenceId,
        const std::optional<QString> &fournisseurId,
        const std::optional<QString> &lotId,
        const QDateTime &acheteLe,
        const Taux &taux,
        const QList<LigneAchat> &lignes,
        const QList<Paiement> &paiements);
    [[nodiscard]] static nlohmann::ordered_json lotCreation(const QString &id,
        const QString &agenceId,
        const QString &produitId,
        const std::optional<QString> &conditionnementId,
        const Decimal &quantiteVisee,
        const Taux &taux,
        const QList<LigneLot> &matieres,
        const QList<ChargeLot> &charges);
    // "lot.demarrer" and "lot.annuler".
    [[nodiscard]] static nlohmann::ordered_json lotSeul(const QString &id);
    [[nodiscard]] static nlohmann::ordered_json lotConsommation(
        const QString &id, const QString &lotId, const QString &agenceId, const QList<LigneConsommation> &lignes);
    [[nodiscard]] static nlohmann::ordered_json lotCloture(const QString &id,
        const QString &agenceId,
        const QString &produitId,
        const Decimal &quantiteObtenue,
        const std::optional<QString> &conditionnementId,
        const std::optional<QString> &pertes,
        const Taux &taux,
        const QList<ChargeLot> &charges);

    // Shared forms.
    [[nodiscard]] static nlohmann::ordered_json texte(const QString &valeur);
    [[nodiscard]] static nlohmann::ordered_json texteOuNul(const std::optional<QString> &valeur);
    // Each line as {"article_id", "conditionnement_id", "quantite", "prix_unitaire", "devise"}.
    [[nodiscard]] static nlohmann::ordered_json lignesAchat(const QList<LigneAchat> &lignes);
    // Each payment as {"montant", "devise", "mode"}.
    [[nodiscard]] static nlohmann::ordered_json paiements(const QList<Paiement> &paiements);
    // {"libelle", "montant", "devise"}.
    [[nodiscard]] static nlohmann::ordered_json charge(const ChargeLot &charge);
};
