#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "domaine/LigneTicket.h"

// A sale's receipt as text, built by the receipt code from a stored sale. Immutable value; any thread.
struct TicketTexte {
    QString entreprise;
    QString agence;
    QString numero;
    // Already formatted for display: 01/03/2025 10:30.
    QString date;
    QString devise;
    QList<LigneTicket> lignes;
    std::int64_t total = 0;
    // Amount in minor units of its own currency, and that currency.
    QList<std::pair<std::int64_t, QString>> paiements;
    std::int64_t rendu = 0;
    std::int64_t resteDu = 0;
    bool annulee = false;

    // The receipt's lines joined by "\n", without a final line feed. Throws ErreurArgument for an unknown currency.
    [[nodiscard]] QString texte() const;
    // The same lines with every amount written by `montant` (amount in minor units, its currency) instead of
    // Format::montant, for a caller that must not fail on a currency the formatter does not know.
    [[nodiscard]] QString texte(const std::function<QString(std::int64_t, const QString &)> &montant) const;
    // Click-to-chat link: `adresseBase`, the phone's digits, "?text=" and the text percent-encoded from UTF-8.
    [[nodiscard]] QString lienWhatsApp(const std::optional<QString> &telephone, const QString &adresseBase) const;
};
