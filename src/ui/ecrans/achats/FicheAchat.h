#pragma once

#include <QWidget>

#include "donnees/base/tables/AchatsTable.h"
#include "ui/widgets/BlocCorrection.h"
#include "ui/widgets/Traduisible.h"

class CadreFeuille;
class Fournisseurs;
class QLabel;

// The correction block of a purchase: for 24 hours, its buyer or a holder of "corriger_achats" edits it (the
// server's copy in the purchase screen) or cancels it on the server. Both close the sheet that holds the block.
// UI thread.
class CorrectionAchat final : public BlocCorrection
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CorrectionAchat)

public:
    CorrectionAchat(Fournisseurs &fournisseurs, const Achat &achat, QWidget *parent = nullptr);
    ~CorrectionAchat() override;

    // Fetches the server's copy, then closes the sheet and opens the purchase screen with it.
    QCoro::Task<> modifier() override;

protected:
    QCoro::Task<nlohmann::ordered_json> appelAnnulation(QString id) override;
    bool apresAnnulation() override;
};

// The bottom sheet of one purchase: its number and date, whether it was cancelled, its total and rest due, and the
// correction block. Built from the row it was opened with; not refreshed while open. UI thread.
class FicheAchat final : public Traduisible<QWidget>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FicheAchat)

public:
    FicheAchat(Fournisseurs &fournisseurs, Achat achat, QWidget *parent = nullptr);
    ~FicheAchat() override;

    [[nodiscard]] CorrectionAchat *correction() const;

protected:
    void changeEvent(QEvent *evenement) override;
    void showEvent(QShowEvent *evenement) override;

private:
    void retranslate(const L &l) override;

    Fournisseurs &m_fournisseurs;
    const Achat m_achat;
    QWidget *const m_contenu;
    CadreFeuille *const m_cadre;
    QLabel *const m_annule;
    QLabel *const m_libelleTotal;
    QLabel *const m_total;
    QLabel *const m_libelleReste;
    QLabel *const m_reste;
    CorrectionAchat *const m_correction;
};
