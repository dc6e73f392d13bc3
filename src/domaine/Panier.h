#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

#include "domaine/ArticleVente.h"
#include "domaine/Decimal.h"
#include "domaine/LignePanier.h"
#include "domaine/Paiement.h"
#include "domaine/Taux.h"

#include <nlohmann/json_fwd.hpp>

// What a checkout found when it settled the cart.
enum class Encaissement {
    // Settled: the sale may be recorded.
    Pret,
    // A balance is left under credit or deposit and no customer carries it; no payment was added.
    ClientRequis,
};

// The till's cart: lines and payments in one cart currency, priced and counted with one rate. Owned by one screen,
// used on its thread only. An index outside the list makes an operation do nothing. An operation that throws (a
// conversion the rate cannot make) leaves the cart as it was.
class Panier
{
public:
    // An empty cart with a fresh UUID v4 id, which the recorded sale takes.
    Panier(QString devise, Taux taux);

    [[nodiscard]] const QString &id() const
    {
        return m_id;
    }
    [[nodiscard]] const QString &devise() const
    {
        return m_devise;
    }
    [[nodiscard]] const Taux &taux() const
    {
        return m_taux;
    }
    [[nodiscard]] const QList<LignePanier> &lignes() const
    {
        return m_lignes;
    }
    [[nodiscard]] const QList<Paiement> &paiements() const
    {
        return m_paiements;
    }

    // Same packaging already in the cart: its quantity grows; otherwise a new line at the catalogue price.
    void ajouter(const ArticleVente &article, const Decimal &quantite = Decimal(1));
    // 0 or below removes the line.
    void changerQuantite(qsizetype index, const Decimal &quantite);
    // A negative price becomes 0; the line is marked as priced by hand.
    void changerPrix(qsizetype index, std::int64_t prix);
    // Moves the line to another packaging, merging with a line that already has it.
    void changerConditionnement(qsizetype index, const ArticleVente &article);
    // Replaces the rate and reprices every line not priced by hand.
    void changerTaux(const Taux &taux);
    void retirer(qsizetype index);
    // Ignored when the amount is 0 or below.
    void ajouterPaiement(std::int64_t montant, const QString &devise, const QString &mode);
    void retirerPaiement(qsizetype index);
    // Adds, in `devise`, the smallest amount whose value in the cart currency covers the balance; nothing when
    // nothing is due. Throws ErreurArgument when the rate cannot convert `devise`.
    void payerLeReste(const QString &devise, const QString &mode);
    // Settles the cart for a checkout under `reglement` (a code of typeReglement). Credit removes every payment
    // first. A balance left under credit or deposit needs a customer. Cash pays the balance with one cash payment
    // in the cart currency; `resteDeConversion` of it is left unpaid while the cart's payments still start with
    // `paiementsDeDepart` (a balance that only converting those payments at the cart rate made, when a sale taken
    // at another rate is edited). Throws ErreurArgument when the rate cannot convert a payment, the cart unchanged.
    [[nodiscard]] Encaissement regler(const QString &reglement,
        bool avecClient,
        std::int64_t resteDeConversion = 0,
        const QList<Paiement> &paiementsDeDepart = {});
    // Removes lines and payments; id, currency and rate stay.
    void vider();

    [[nodiscard]] bool estVide() const;
    // The index of the line of this packaging, or -1.
    [[nodiscard]] qsizetype indexConditionnement(const QString &conditionnementId) const;
    // Quantity times unit price, rounded half away from zero. index must be a valid line index.
    [[nodiscard]] std::int64_t montantLigne(qsizetype index) const;
    [[nodiscard]] std::int64_t total() const;
    // Payments converted into the cart currency one by one.
    [[nodiscard]] std::int64_t recu() const;
    [[nodiscard]] std::int64_t paye() const;
    [[nodiscard]] std::int64_t resteDu() const;
    [[nodiscard]] std::int64_t rendu() const;
    // The total converted into the given currency with the cart rate.
    [[nodiscard]] std::int64_t equivalent(const QString &devise) const;

    // The body of the "vente.creer" operation.
    [[nodiscard]] nlohmann::ordered_json versPayloadVente(const QString &agence,
        const std::optional<QString> &client,
        const QString &numero,
        const QDateTime &venduLe) const;

private:
    [[nodiscard]] std::int64_t prixCatalogue(const ArticleVente &article, const Taux &taux) const;

    QString m_id;
    QString m_devise;
    Taux m_taux;
    QList<LignePanier> m_lignes;
    QList<Paiement> m_paiements;
};
