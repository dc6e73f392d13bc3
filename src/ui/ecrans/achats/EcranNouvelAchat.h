#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

#include "donnees/base/tables/FournisseursTable.h"
#include "ui/widgets/PageEcran.h"

#include <nlohmann/json.hpp>

class Fournisseurs;
struct LigneSaisie;

// A purchase from a supplier (or at the market): its lines, how it was settled and the batch it is bought for.
// A new purchase is written on the device and the screen closes without a result; given the server's copy of a
// purchase (ClientApi::achat), the screen edits it online and closes with true. Until the device holds a current
// agency and a rate of the day it shows only that a synchronisation is needed. UI thread.
//
// An edit keeps what the copy holds unless the user changes it: its supplier (even one this device does not hold)
// and its batch. The copy carries no settlement, so an edit cannot be saved until one is chosen. A line the rate
// cannot convert, or a copy whose lines do not read, shows as the form's error and blocks the save.
class EcranNouvelAchat final : public PageEcran
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EcranNouvelAchat)

public:
    using Resultat = bool;

    explicit EcranNouvelAchat(Fournisseurs &fournisseurs,
        std::optional<nlohmann::ordered_json> existant = std::nullopt,
        QWidget *parent = nullptr);
    ~EcranNouvelAchat() override;

    [[nodiscard]] const QList<LigneSaisie> &lignes() const;
    // The supplier the save sends: the one chosen, or the copy's while the user has not changed it.
    [[nodiscard]] std::optional<QString> fournisseurId() const;
    [[nodiscard]] std::optional<QString> lotId() const;
    // "comptant", "avance", "credit", or empty while an edit has none chosen.
    [[nodiscard]] QString reglement() const;
    // The message under the form (a failed save or the form's own error).
    [[nodiscard]] std::optional<QString> erreur() const;
    // The form is shown (agency and rate known) and, for an edit, filled from the copy.
    [[nodiscard]] bool pret() const;
    [[nodiscard]] bool occupe() const;

    // "+ Achat produit": the line sheet, then its line appended.
    QCoro::Task<> ajouterLigne();
    void ajouterLigne(const LigneSaisie &ligne);
    void retirerLigne(qsizetype index);
    // The supplier tile: the party chooser over the suppliers, which can create one.
    QCoro::Task<> choisirFournisseur();
    // The user's choice of supplier (none: a purchase at the market); the copy's supplier is no longer kept.
    void definirFournisseur(std::optional<Fournisseur> fournisseur);
    void choisirReglement(const QString &reglement);
    // "Enregistrer". Nothing while a save runs, without a line or settlement, or when the deposit does not read.
    QCoro::Task<> enregistrer();

protected:
    void retranslate(const L &l) override;
    void resizeEvent(QResizeEvent *evenement) override;

private:
    struct Etat;

    [[nodiscard]] QStringList devises() const;
    [[nodiscard]] QString devisePrincipale() const;
    [[nodiscard]] bool peutEnregistrer() const;
    void suivreAgence();
    void dessinerLots(const L &l);
    void placerBas();
    QCoro::Task<> preremplir();

    Fournisseurs &m_fournisseurs;
    std::unique_ptr<Etat> m_etat;
};
