#pragma once

#include <QCoroTask>
#include <QList>

#include "donnees/requetes/RequetesTableau.h"
#include "ui/widgets/PageEcran.h"

class Bouton;
class Carte;
class Fournisseurs;
class QLabel;

// The owner's dashboard: one card per company the server reports for the user, from the answer last stored on this
// device, so it works offline. Opening it, and "actualiser", ask the server again while connected; any refusal
// leaves the stored answer as it was. The stored answer is shown only to the user who fetched it. UI thread.
class EcranTableauProprietaire final : public PageEcran
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EcranTableauProprietaire)

public:
    explicit EcranTableauProprietaire(Fournisseurs &fournisseurs, QWidget *parent = nullptr);
    ~EcranTableauProprietaire() override;

    // Asks the server and stores its answer as the current user's; nothing while offline or while one runs.
    // Never throws. An answer that arrives after the screen closed is still stored.
    QCoro::Task<> actualiser();
    [[nodiscard]] bool occupe() const;

protected:
    void retranslate(const L &l) override;

private:
    struct CarteEntreprise {
        Carte *carte = nullptr;
        QLabel *nom = nullptr;
        QList<std::pair<QLabel *, QLabel *>> lignes; // label, value
    };
    CarteEntreprise &carte(int index);

    Fournisseurs &m_fournisseurs;
    RequetesTableau m_requetes;
    Vivant<std::optional<MetaData>> *const m_stocke;
    Bouton *const m_actualiser;
    QLabel *const m_vide;
    QList<CarteEntreprise> m_cartes;
    bool m_occupe = false;
};
