#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "domaine/Paiement.h"
#include "donnees/sync/LigneAchat.h"

#include <nlohmann/json.hpp>

// The edit of a purchase the server holds: its copy (ClientApi::achat) read into the form, and the edited
// purchase's body for the server. Nothing is written locally; the synchronisation that follows brings the server's
// version in. Pure; any thread.

// What an edit keeps of the copy until the user changes it. A field absent or not a text is none (an empty id).
struct CopieAchat {
    QString id;
    std::optional<QString> fournisseurId;
    std::optional<QString> lotId;
};

[[nodiscard]] CopieAchat lireCopieAchat(const nlohmann::ordered_json &copie);

// The copy's lines; none when it has no "lignes" (or null). Throws ErreurArgument, naming the field, when the list or
// one of its lines does not read: an article, a currency, a quantity and a whole price each line needs.
[[nodiscard]] QList<LigneAchat> lignesCopieAchat(const nlohmann::ordered_json &copie);

// A purchase settled otherwise than in cash leaves something owed to its supplier: it cannot be saved without one.
// `reglement` is a code of typeReglement.
[[nodiscard]] bool fournisseurRequis(const QString &reglement, const std::optional<QString> &fournisseurId);

// The body of the edited purchase: "fournisseur_id", "lot_id", "lignes" and "paiements", in this order, written as
// for a new purchase.
[[nodiscard]] nlohmann::ordered_json corpsModificationAchat(const std::optional<QString> &fournisseurId,
    const std::optional<QString> &lotId,
    const QList<LigneAchat> &lignes,
    const QList<Paiement> &paiements);
