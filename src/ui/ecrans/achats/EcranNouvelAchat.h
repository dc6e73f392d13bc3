#pragma once

#include <QCoroTask>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "ui/widgets/PageEcran.h"

class Fournisseurs;

// A purchase from a supplier (or at the market): its lines, how it was settled and the batch it is bought for.
// A new purchase is written on the device; given the server's copy of a purchase, the screen edits it online.
// Closes with true after a save. UI thread.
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

protected:
    void retranslate(const L &l) override;

private:
    struct Etat;
    Fournisseurs &m_fournisseurs;
    std::unique_ptr<Etat> m_etat;
};
