#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <tuple>
#include <vector>

#include <QCoro/QCoroTask>

#include "donnees/base/Vivant.h"
#include "donnees/base/tables/ArticlesTable.h"
#include "donnees/base/tables/MetaTable.h"
#include "donnees/base/tables/SoldesTable.h"
#include "donnees/base/tables/VentesTable.h"
#include "donnees/requetes/ChiffresAccueil.h"

#include <nlohmann/json.hpp>

class Base;
class QObject;

// The live queries of the home and owner's dashboards. UI thread (the rows are read on the database worker).
class RequetesTableau final
{
public:
    explicit RequetesTableau(Base &base);

    // The four queries of one agency and one day, owned by the parent given to accueil().
    struct Accueil {
        Vivant<std::vector<VenteDuJour>> *ventesDuJour = nullptr; // counted sales of the day
        Vivant<std::vector<VenteDuJour>> *ventesSemaine = nullptr; // counted sales from the first of the seven days on
        Vivant<std::vector<std::tuple<Article, Solde>>> *soldes = nullptr;
        Vivant<std::vector<LigneVendue>> *lignesSemaine = nullptr; // counted sales only
    };
    // Each is bounded by the agency and the dates through the sales index, so a new sale re-reads a week, not the
    // whole history. The sales queries read only a sale's local day, currency and total.
    [[nodiscard]] Accueil accueil(const QString &agenceId, const QDate &aujourdhui, QObject *parent) const;

    // The counted sales made since `debut` and their lines, as the charts read them (live).
    [[nodiscard]] Vivant<std::vector<VenteDuJour>> *ventesDepuis(
        const QString &agenceId, const QDateTime &debut, QObject *parent) const;
    [[nodiscard]] Vivant<std::vector<LigneVendue>> *lignesVenduesDepuis(
        const QString &agenceId, const QDateTime &debut, QObject *parent) const;
    // The counted sales of the local calendar day `jour` (live).
    [[nodiscard]] Vivant<std::vector<VenteDuJour>> *ventesDuJour(
        const QString &agenceId, const QDate &jour, QObject *parent) const;

    // The settings row of the last synchronisation, live.
    [[nodiscard]] Vivant<std::optional<MetaData>> *derniereSynchro(QObject *parent) const;

    // The owner's dashboard as last stored on this device, live (read it with lireTableauProprietaire).
    [[nodiscard]] Vivant<std::optional<MetaData>> *tableauProprietaire(QObject *parent) const;
    // Stores the server's answer as the given user's.
    [[nodiscard]] QCoro::Task<void> enregistrerTableauProprietaire(
        nlohmann::ordered_json reponse, QString utilisateurId) const;

private:
    [[nodiscard]] Vivant<std::vector<VenteDuJour>> *ventesEntre(
        const QString &agenceId, const QDateTime &debut, const std::optional<QDateTime> &fin, QObject *parent) const;

    Base &m_base;
};
