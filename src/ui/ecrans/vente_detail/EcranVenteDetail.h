#pragma once

#include <QCoroTask>
#include <optional>

#include "domaine/TicketTexte.h"
#include "donnees/base/tables/VentesTable.h"
#include "ui/widgets/PageEcran.h"

class Bouton;
class Carte;
class CorrectionVente;
class Fournisseurs;
class QLabel;
class QVBoxLayout;
template <class T> class Vivant;

// One sale, live from the store: number, state, receipt date, lines, total, payments, change and balance due, and
// its receipt as PDF or as a message. A new receipt is built at every change of the sale row; while it is not built
// (or cannot be) the card shows the sale's own figures without lines, payments or date. UI thread.
class EcranVenteDetail final : public PageEcran
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EcranVenteDetail)

public:
    EcranVenteDetail(Fournisseurs &fournisseurs, QString venteId, QWidget *parent = nullptr);
    ~EcranVenteDetail() override;

protected:
    void retranslate(const L &l) override;

private:
    QCoro::Task<> construireTicket(Vente vente);
    QCoro::Task<> livrer(bool pdf);
    void remplirCarte(const L &l, const Vente &vente);
    void rangee(const QString &libelle, const QString &valeur, bool gras = false);

    Fournisseurs &m_fournisseurs;
    const QString m_venteId;
    QWidget *const m_corps;
    QLabel *const m_numero;
    QLabel *const m_etat;
    QLabel *const m_date;
    Carte *const m_carte;
    QVBoxLayout *const m_lignes;
    Bouton *const m_pdf;
    Bouton *const m_whatsapp;
    CorrectionVente *const m_correction;
    Vivant<std::optional<Vente>> *const m_vente;
    std::optional<TicketTexte> m_ticket; // for the row it was built from
    std::optional<Vente> m_venteDuTicket;
    int m_generation = 0;
};
