#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>
#include <vector>

#include "donnees/base/ArticleCaisse.h"
#include "donnees/base/Vivant.h"
#include "donnees/base/tables/ArticlesTable.h"
#include "donnees/base/tables/FournisseursTable.h"
#include "donnees/base/tables/LotsTable.h"

class Base;

// The reads of the new-purchase screen and its line sheet. UI thread (the rows are read on the database worker);
// the Base must outlive the tasks, which hold no reference to this object.
class RequetesSaisieAchat final
{
public:
    explicit RequetesSaisieAchat(Base &base);

    // Every supplier, by name ascending.
    [[nodiscard]] QCoro::Task<std::vector<Fournisseur>> fournisseurs() const;
    [[nodiscard]] QCoro::Task<std::optional<Fournisseur>> fournisseur(const QString &id) const;
    [[nodiscard]] QCoro::Task<std::optional<Article>> article(const QString &id) const;
    [[nodiscard]] QCoro::Task<std::optional<Lot>> lot(const QString &id) const;
    // The agency's batches still planned or running, in the store's order; live.
    [[nodiscard]] Vivant<std::vector<Lot>> *lotsOuverts(const QString &agenceId, QObject *parent) const;
    // Base::articlesCaisse: the active articles matching the search, with packagings and the agency's stock.
    [[nodiscard]] QCoro::Task<std::vector<ArticleCaisse>> articles(QString agenceId, QString recherche) const;

private:
    Base &m_base;
};
