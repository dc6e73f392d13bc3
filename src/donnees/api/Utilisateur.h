#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include <nlohmann/json.hpp>

// One person who may work for the company, as the server's user list describes them.
struct Utilisateur {
    QString id;
    QString nom;
    QString email;
    std::optional<QString> identifiant; // the phone number used to log in
    std::optional<QString> roleId;
    std::optional<QString> roleNom;
    std::optional<QStringList> agences; // none: every agency
    bool modifiable = true; // false for the company's last owner
    bool moi = false; // the logged-in user

    // Reads one element of the answer's "utilisateurs". The id may come as a text or a whole number; any other id
    // (missing, null, decimal, object...) throws ErreurFormatReponse. Other keys fall back as the server may omit them.
    static Utilisateur depuis(const nlohmann::ordered_json &objet);
};

// A role or an agency offered by the form.
struct EntreeChoix {
    QString id;
    QString nom;
    bool operator==(const EntreeChoix &) const = default;
};

// The "roles" or "agences" list of the answer; absent or null gives an empty list. An element that is not an object
// with an "id" throws ErreurFormatReponse.
QList<EntreeChoix> lireChoix(const nlohmann::ordered_json &reponse, const char *cle);
