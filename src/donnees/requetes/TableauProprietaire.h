#pragma once

#include <QList>
#include <QString>
#include <optional>

#include <nlohmann/json.hpp>

// The owner's dashboard as stored on the device: the server's answer list together with the id of the user who
// fetched it, so that another user of the same company on this device never sees those figures. Pure; any thread.

// The settings key of the stored answer.
[[nodiscard]] QString cleTableauProprietaire();

// The stored text: {"utilisateur": id, "entreprises": answer}.
[[nodiscard]] QString ecrireTableauProprietaire(const nlohmann::ordered_json &reponse, const QString &utilisateurId);

// One company's card. A figure that is absent or null reads 0; one that is not a number, or whose currency the
// formatter does not know, is none and shown without its value.
struct EntrepriseProprietaire {
    std::optional<QString> nom;
    std::optional<QString> devise;
    std::optional<qint64> ventesJour;
    std::optional<qint64> ventesMois;
    std::optional<qint64> creances;
    std::optional<qint64> dettes;
    QString alertes; // the text of "alertes_ouvertes", "0" when absent or null
};

// The cards of the stored text for this user: none when there is no text, when it is another user's (or has no
// owner), or when it does not read as a list; entries that are not objects are skipped.
[[nodiscard]] std::optional<QList<EntrepriseProprietaire>> lireTableauProprietaire(
    const std::optional<QString> &stocke, const QString &utilisateurId);

// One entry of the answer.
[[nodiscard]] EntrepriseProprietaire lireEntrepriseProprietaire(const nlohmann::ordered_json &entree);
