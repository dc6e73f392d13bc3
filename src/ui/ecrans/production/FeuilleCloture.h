#pragma once

#include <QCoroTask>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "donnees/base/tables/LotsTable.h"
#include "ui/widgets/Traduisible.h"

class BoutonDegrade;
class CadreFeuille;
class ChampTexte;
class ChoixConditionnement;
class Fournisseurs;
class LibelleChamp;
class ListeCharges;
class QLabel;
class QPlainTextEdit;

// The bottom sheet that closes a running batch: the obtained quantity and the packaging it was counted in (the
// batch's own at first), the batch's extra costs in the main currency and an optional note on losses. The local
// writer raises the product's stock and marks the batch closed. UI thread.
class FeuilleCloture final : public Traduisible<QWidget>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FeuilleCloture)

public:
    // `servicesAchetes`: the services already bought for the batch, in minor units of the main currency.
    FeuilleCloture(Fournisseurs &fournisseurs, Lot lot, std::int64_t servicesAchetes, QWidget *parent = nullptr);
    ~FeuilleCloture() override;

    [[nodiscard]] bool occupe() const;
    [[nodiscard]] std::optional<QString> erreur() const;
    [[nodiscard]] ListeCharges *charges() const;
    [[nodiscard]] ChoixConditionnement *conditionnement() const;

    // Checks the quantity, then writes the closing. Nothing while one runs.
    QCoro::Task<> valider();

protected:
    void changeEvent(QEvent *evenement) override;

private:
    QCoro::Task<> charger();
    void definirErreur(std::optional<QString> erreur);
    void retranslate(const L &l) override;

    Fournisseurs &m_fournisseurs;
    const Lot m_lot;
    const std::int64_t m_servicesAchetes;
    const QString m_devise;
    QWidget *const m_contenu;
    CadreFeuille *const m_cadre;
    ChampTexte *const m_quantite;
    ChoixConditionnement *const m_conditionnement;
    QLabel *const m_titreCharges;
    QLabel *const m_services;
    ListeCharges *const m_charges;
    LibelleChamp *const m_libellePertes;
    QPlainTextEdit *const m_pertes;
    QLabel *const m_erreur;
    BoutonDegrade *const m_valider;
    std::optional<QString> m_texteErreur;
    bool m_occupe = false;
};
