#pragma once

#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>

#include "donnees/base/Vivant.h"
#include "donnees/base/tables/ArticlesTable.h"
#include "donnees/base/tables/ConditionnementsTable.h"
#include "donnees/base/tables/LotsTable.h"
#include "donnees/base/tables/SoldesTable.h"

class Base;
class QObject;

// An article that may go into a batch, with its balance at the agency (none when the agency holds no row for it).
using CandidatMatiere = std::pair<Article, std::optional<Solde>>;

// The queries of the production screens. UI thread (the rows are read on the database worker); the tasks take their
// arguments by value and need only the database to outlive them, not this object.
class RequetesProduction final
{
public:
    explicit RequetesProduction(Base &base);

    // The batches of the agency (every batch without one), newest first, live.
    [[nodiscard]] Vivant<std::vector<Lot>> *lots(const std::optional<QString> &agenceId, QObject *parent) const;
    // One batch, live; none while it does not exist.
    [[nodiscard]] Vivant<std::optional<Lot>> *lot(const QString &id, QObject *parent) const;

    [[nodiscard]] QCoro::Task<std::optional<Article>> article(QString id) const;
    // The articles of these ids, in no particular order.
    [[nodiscard]] QCoro::Task<std::vector<Article>> articles(std::vector<QString> ids) const;
    // The active finished products by name, in the database's plain text order.
    [[nodiscard]] QCoro::Task<std::vector<Article>> produitsFinis() const;
    // The article's packagings by factor, compared as stored text (so "12" comes before "6").
    [[nodiscard]] QCoro::Task<std::vector<Conditionnement>> conditionnements(QString articleId) const;
    // The article's base-unit packaging; the first one stored when the store holds several.
    [[nodiscard]] QCoro::Task<std::optional<Conditionnement>> conditionnementBase(QString articleId) const;
    [[nodiscard]] QCoro::Task<std::optional<Conditionnement>> conditionnement(QString id) const;
    [[nodiscard]] QCoro::Task<std::optional<Solde>> solde(QString agenceId, QString articleId) const;
    // The active articles that can be consumed (services never are) by name, each with its balance at the agency;
    // without an agency no balance.
    [[nodiscard]] QCoro::Task<std::vector<CandidatMatiere>> candidatsMatieres(std::optional<QString> agenceId) const;

private:
    Base &m_base;
};
