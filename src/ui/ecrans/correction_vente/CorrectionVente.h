#pragma once

#include <QCoroTask>
#include <functional>
#include <optional>

#include "donnees/base/tables/VentesTable.h"
#include "ui/widgets/BlocCorrection.h"

class Fournisseurs;

// The block under a sale's detail through which a sale the server holds is corrected or cancelled online, for 48
// hours after the sale, by its seller or a holder of "annuler_vente". UI thread.
class CorrectionVente final : public BlocCorrection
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

    QCoro::Task<> modifier() override;

protected:
    QCoro::Task<nlohmann::ordered_json> appelAnnulation(QString id) override;
    [[nodiscard]] bool modificationOfferte() const override;

private:
    const Modification m_modification;
    std::optional<Vente> m_vente;
};
