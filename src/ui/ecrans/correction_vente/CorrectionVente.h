#pragma once

#include <QCoroTask>
#include <QWidget>
#include <functional>
#include <optional>

#include "donnees/base/tables/VentesTable.h"

class Bouton;
class Fournisseurs;
class L;
class QLabel;

// The block under a sale's detail through which a sale the server holds is corrected or cancelled online, for 48
// hours after the sale, by its seller or a holder of "annuler_vente". Both are server calls followed by a
// synchronisation that brings the new version in; nothing is written locally. UI thread.
class CorrectionVente final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CorrectionVente)

public:
    // The edit of the sale through the cart sheet; true once the server took the corrected sale.
    using Modification = std::function<QCoro::Task<bool>(QWidget *contexte, Vente vente)>;

    CorrectionVente(Fournisseurs &fournisseurs, Modification modification = {}, QWidget *parent = nullptr);
    ~CorrectionVente() override;

    // The sale shown by the detail; the block is rebuilt from it.
    void definirVente(std::optional<Vente> vente);
    // Whether the block shows anything for this sale now.
    [[nodiscard]] bool visible(const Vente &vente) const;
    [[nodiscard]] bool occupe() const;

    QCoro::Task<> modifier();
    QCoro::Task<> annuler();

protected:
    void changeEvent(QEvent *evenement) override;

private:
    void reconstruire();
    // The synchronisation that brings the server's version, then the message; the buttons stay inert until then.
    QCoro::Task<> apres();

    Fournisseurs &m_fournisseurs;
    const Modification m_modification;
    QLabel *const m_ligne;
    QWidget *const m_boutons;
    Bouton *const m_modifier;
    Bouton *const m_annuler;
    std::optional<Vente> m_vente;
    bool m_occupe = false;
};
