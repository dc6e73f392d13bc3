#pragma once

#include <QDate>
#include <QList>
#include <functional>
#include <memory>
#include <optional>

#include "donnees/requetes/RequetesTableau.h"
#include "ui/widgets/PageEcran.h"

class BandeauAnalyse;
class Carte;
class CarteChiffre;
class Fournisseurs;
class GraphiqueAnneau;
class GraphiqueBarres;
class LigneListe;
class QLabel;
class QWidget;

// The home dashboard, the first tab of the home screen: the current agency at a glance, computed from the local
// database only (today's sales, stock alerts, the last seven days, what waits to be sent). Every figure follows
// live queries; the four queries of an agency and a day are made again only when the agency or the date changes,
// so the frequent redraws (pending count, connectivity) never restart them. Makes no server call, writes nothing.
// UI thread.
class TableauAccueil final : public PageEcran
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TableauAccueil)

public:
    TableauAccueil(Fournisseurs &fournisseurs, std::function<void()> surProduits, QWidget *parent = nullptr);
    ~TableauAccueil() override;

    // The agency (none without one) and the day the live queries were made for; none before the first redraw.
    using Cle = std::pair<std::optional<QString>, QDate>;
    [[nodiscard]] std::optional<Cle> cle() const;
    // How many times the live queries were made (a test checks that redraws keep them).
    [[nodiscard]] int generations() const;

protected:
    void retranslate(const L &l) override;

private:
    void renouveler(const std::optional<QString> &agence, const QDate &jour);
    void ouvrirSynchro();

    Fournisseurs &m_fournisseurs;
    const std::function<void()> m_surProduits;
    RequetesTableau m_requetes;

    QWidget *const m_entete;
    QLabel *const m_salutation;
    QWidget *const m_etatSynchro;
    QLabel *const m_iconeSynchro;
    QLabel *const m_texteSynchro;
    QLabel *const m_entreprise;
    QLabel *const m_libelleJour;
    QLabel *const m_totalJour;
    QLabel *const m_tickets;
    QLabel *const m_soit;
    QList<CarteChiffre *> m_cartes; // ruptures, faible, envoi
    BandeauAnalyse *const m_bandeau;
    Carte *const m_sectionSemaine;
    GraphiqueBarres *const m_graphe;
    Carte *const m_sectionProduits;
    GraphiqueAnneau *const m_anneau;
    Carte *const m_sectionAlertes;
    QList<LigneListe *> m_alertes;
    QLabel *const m_rienASignaler;
    Carte *const m_carteSynchro;
    LigneListe *const m_ligneSynchro;

    std::optional<Cle> m_cle;
    int m_generations = 0;
    QObject *m_proprietaire = nullptr; // parent of the current queries
    RequetesTableau::Accueil m_vivantes;
    Vivant<std::optional<MetaData>> *const m_derniereSynchro;
};
