#pragma once

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <optional>

#include "domaine/Statistiques.h"
#include "ui/widgets/PageEcran.h"

class Bouton;
class CaseMois;
class Carte;
class CarteChiffre;
class Fournisseurs;
class GraphiqueAnneau;
class GraphiqueBarres;
class Puce;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The company's sales statistics for chosen years and months, computed by the server: sales and profit of the
// latest chosen year with their change against the year chosen before it, sales per month and year, the split by
// category, the total and stock value, and the best sellers. Needs a connection; keeps nothing on the device.
// Each change of the choice loads again at once; only the latest load fills the screen, and the progress mark
// stays until that one ends. UI thread.
class EcranStatistiques final : public PageEcran
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EcranStatistiques)

public:
    explicit EcranStatistiques(Fournisseurs &fournisseurs, QWidget *parent = nullptr);
    ~EcranStatistiques() override;

    // Loads the answer for the current choice. Never throws.
    QCoro::Task<> charger();

    // The choice, for tests.
    [[nodiscard]] QList<int> annees() const; // ascending
    [[nodiscard]] int moisDu() const;
    [[nodiscard]] int moisAu() const;
    [[nodiscard]] bool modeIntervalle() const;
    [[nodiscard]] bool chargement() const;
    [[nodiscard]] const std::optional<Statistiques> &donnees() const;

    // The operations of the selector, as a tap runs them.
    void choisirMode(bool intervalle);
    void choisirMois(int mois);
    void basculerAnnee(int annee);

protected:
    void retranslate(const L &l) override;

private:
    [[nodiscard]] QColor couleurAnnee(int annee) const;
    void remplirMeilleurs(const L &l);

    Fournisseurs &m_fournisseurs;
    const int m_anneeCourante;
    QSet<int> m_annees;
    int m_moisDu;
    int m_moisAu;
    bool m_modeIntervalle = false;
    bool m_attenteFin = false;
    std::optional<Statistiques> m_donnees;
    std::optional<QString> m_erreur;
    bool m_occupe = false;
    quint64 m_generation = 0; // of the latest load
    bool m_meilleursAJour = false;

    Bouton *const m_actualiser;
    Puce *const m_modeUnMois;
    Puce *const m_modeIntervalleBouton;
    QLabel *const m_titreAnnees;
    QList<Puce *> m_puceAnnees;
    QList<CaseMois *> m_boutonsMois;
    QProgressBar *const m_progression;
    QLabel *const m_texteErreur;
    QWidget *const m_resultats;
    CarteChiffre *const m_chiffreVentes;
    CarteChiffre *const m_chiffreBenefice;
    Carte *const m_carteMois;
    QLabel *const m_titreMois;
    QWidget *const m_legendeAnnees;
    GraphiqueBarres *const m_grapheMois;
    Carte *const m_carteCategories;
    GraphiqueAnneau *const m_anneauCategories;
    QLabel *const m_aucuneCategorie;
    CarteChiffre *const m_chiffreTotal;
    CarteChiffre *const m_chiffreStock;
    Carte *const m_carteMeilleurs;
    QWidget *m_listeMeilleurs = nullptr;
};
