#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "l10n/L.h"
#include "ui/widgets/Traduisible.h"

class BandeauHorsLigne;
class BarreNavigation;
class CadrePage;
class Fournisseurs;
class Minuteur;
class QFrame;

// The home screen of the phase `pret`: five tabs (home, till, production or movements, products, more) in a side
// rail on wide windows or a bottom bar on narrow ones, the offline banner above the selected page, and every
// automatic synchronisation: after the first frame, on return to the foreground, when the connection comes back,
// 2 seconds after the pending count rises, and every 60 seconds unless nothing is pending and the last attempt is
// less than 5 minutes old. UI thread.
class EcranAccueil final : public Traduisible<QWidget>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EcranAccueil)

public:
    enum class Onglet { accueil, caisse, production, produits, mouvements, plus };

    static constexpr int largeurRail = 900;
    static constexpr int largeurRailEtendu = 1200;
    static constexpr int largeurMaxPage = 1100;
    static constexpr std::chrono::milliseconds delaiEnAttente{ 2000 };
    static constexpr std::chrono::milliseconds periode{ 60000 };
    static constexpr std::chrono::seconds reposPeriodique{ 300 };

    explicit EcranAccueil(Fournisseurs &fournisseurs, QWidget *parent = nullptr);
    ~EcranAccueil() override;

    [[nodiscard]] int onglet() const;
    [[nodiscard]] const std::vector<Onglet> &onglets() const;
    [[nodiscard]] QWidget *page() const;
    [[nodiscard]] bool railAffiche() const;
    [[nodiscard]] BarreNavigation *rail() const;
    [[nodiscard]] BarreNavigation *barre() const;
    [[nodiscard]] CadrePage *cadre() const;
    [[nodiscard]] qint64 nbEnAttente() const;
    [[nodiscard]] std::optional<QDateTime> derniereTentative() const;

    // What a choice in the rail or the bar does.
    void choisirOnglet(int index);
    // One synchronisation when connected; every trigger goes through here. Never throws.
    QCoro::Task<> synchroniser();
    // A change of the application's state; a return to the foreground synchronises.
    void surEtatApplication(Qt::ApplicationState etat);

protected:
    void showEvent(QShowEvent *evenement) override;
    void resizeEvent(QResizeEvent *evenement) override;
    void changeEvent(QEvent *evenement) override;

private:
    void calculerOnglets();
    void construirePage();
    void disposer(bool forcer);
    void limiterPage();
    void retranslate(const L &l) override;
    void dessinerDestinations();
    void peindreSeparateur();
    void surConnecte();
    void surEnAttente();
    void surPeriode();
    void lancer();
    [[nodiscard]] QWidget *fabriquerPage(Onglet onglet);

    Fournisseurs &m_fournisseurs;
    BarreNavigation *const m_rail;
    QFrame *const m_separateur;
    BandeauHorsLigne *const m_bandeau;
    CadrePage *const m_cadre;
    BarreNavigation *const m_barre;
    Minuteur *const m_minuteurPeriodique;
    Minuteur *m_minuteurDelai = nullptr;

    int m_onglet = 0;
    std::vector<Onglet> m_onglets;
    std::optional<Onglet> m_ongletConstruit;
    // The till, made once and kept while other tabs are shown.
    QPointer<QWidget> m_caisse;
    std::optional<bool> m_large;
    qint64 m_nbEnAttente = 0;
    qint64 m_enAttentePrecedent = 0;
    std::optional<bool> m_connectePrecedent;
    std::optional<QDateTime> m_derniereTentative;
    bool m_premiereImage = false;
};
