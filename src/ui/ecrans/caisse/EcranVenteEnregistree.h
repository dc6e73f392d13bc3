#pragma once

#include <QStringList>

#include "donnees/sync/VenteLocale.h"
#include "ui/widgets/PageEcran.h"

class Bouton;
class Fournisseurs;
class QLabel;

// The page the till pushes right after a sale was recorded: the sale's number, total, change and balance due, the
// articles whose stock went below zero, the two receipts and the way back to the till. Reads nothing itself: what
// it shows comes with the sale. UI thread.
class EcranVenteEnregistree final : public PageEcran
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EcranVenteEnregistree)

public:
    // `ruptures`: the names of the articles short of stock, in the sale's order.
    EcranVenteEnregistree(
        Fournisseurs &fournisseurs, VenteLocale vente, QStringList ruptures, QWidget *parent = nullptr);
    ~EcranVenteEnregistree() override;

    [[nodiscard]] const VenteLocale &vente() const;

protected:
    void retranslate(const L &l) override;

private:
    Fournisseurs &m_fournisseurs;
    const VenteLocale m_vente;
    const QStringList m_ruptures;
    QLabel *const m_icone;
    QLabel *const m_titre;
    QLabel *const m_numero;
    QLabel *const m_total;
    QLabel *const m_rendu;
    QLabel *const m_resteDu;
    QLabel *const m_stockInsuffisant;
    Bouton *const m_ticketPdf;
    Bouton *const m_whatsApp;
    Bouton *const m_nouvelleVente;
};
