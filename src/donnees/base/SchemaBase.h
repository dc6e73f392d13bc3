/*
 * Describes the database structure in memory, as typed descriptors for building queries and as
 * flat lists for code that walks the whole schema. The descriptors are members held by value, and
 * both lists point to them, so an accessor and a list entry lead to the same object. The
 * constructor fills the lists once and the rest is read-only access. Pointers and references taken
 * from here stay valid only as long as the SchemaBase object.
 */
#pragma once

#include <QString>
#include <vector>

#include "tables/AchatsTable.h"
#include "tables/AgencesTable.h"
#include "tables/AlertesTable.h"
#include "tables/ArticlesTable.h"
#include "tables/CategoriesTable.h"
#include "tables/ClientsTable.h"
#include "tables/ConditionnementsTable.h"
#include "tables/FournisseursTable.h"
#include "tables/LotsTable.h"
#include "tables/MetaTable.h"
#include "tables/OperationsTable.h"
#include "tables/ReglementsClientsTable.h"
#include "tables/SoldesTable.h"
#include "tables/VenteLignesTable.h"
#include "tables/VentePaiementsTable.h"
#include "tables/VentesTable.h"

// An index of the schema: its name and its statement, exactly as created.
struct IndexSchema {
    // Must match the name written inside sql, since nothing ties the two together: articlesNom
    // says articles_nom in both.
    const char *nom;
    const char *sql;
};

// A schema entity in creation order: a table or an index.
struct EntiteSchema {
    // In the entries built by SchemaBase exactly one of these two pointers is set. Neither owns
    // what it points to.
    const Table *table = nullptr;
    const IndexSchema *index = nullptr;
};

// The schema: one descriptor per table and the six indexes. Built whole at construction and never
// changed afterwards, so the descriptors may be read from the worker thread as well.
class SchemaBase
{
public:
    static constexpr int versionSchema = 4;

    SchemaBase();
    // A copy would keep list entries pointing into the source object's descriptors, which would
    // dangle once that object is gone.
    SchemaBase(const SchemaBase &) = delete;
    SchemaBase &operator=(const SchemaBase &) = delete;
    virtual ~SchemaBase();

    // The accessors return the concrete table class so that typed columns can be reached, as in
    // meta().col(&MetaData::cle).
    [[nodiscard]] const AgencesTable &agences() const
    {
        return m_agences;
    }
    [[nodiscard]] const ArticlesTable &articles() const
    {
        return m_articles;
    }
    [[nodiscard]] const CategoriesTable &categories() const
    {
        return m_categories;
    }
    [[nodiscard]] const LotsTable &lots() const
    {
        return m_lots;
    }
    [[nodiscard]] const ConditionnementsTable &conditionnements() const
    {
        return m_conditionnements;
    }
    [[nodiscard]] const SoldesTable &soldes() const
    {
        return m_soldes;
    }
    [[nodiscard]] const ClientsTable &clients() const
    {
        return m_clients;
    }
    [[nodiscard]] const FournisseursTable &fournisseurs() const
    {
        return m_fournisseurs;
    }
    [[nodiscard]] const VentesTable &ventes() const
    {
        return m_ventes;
    }
    [[nodiscard]] const VenteLignesTable &venteLignes() const
    {
        return m_venteLignes;
    }
    [[nodiscard]] const VentePaiementsTable &ventePaiements() const
    {
        return m_ventePaiements;
    }
    [[nodiscard]] const AchatsTable &achats() const
    {
        return m_achats;
    }
    [[nodiscard]] const ReglementsClientsTable &reglementsClients() const
    {
        return m_reglementsClients;
    }
    [[nodiscard]] const AlertesTable &alertes() const
    {
        return m_alertes;
    }
    [[nodiscard]] const OperationsTable &operations() const
    {
        return m_operations;
    }
    [[nodiscard]] const MetaTable &meta() const
    {
        return m_meta;
    }

    // Static because they depend on no instance: the entites() of any schema point to these same
    // objects.
    static const IndexSchema articlesNom;
    static const IndexSchema articlesReference;
    static const IndexSchema conditionnementsArticle;
    static const IndexSchema ventesAgenceDate;
    static const IndexSchema venteLignesVente;
    static const IndexSchema ventePaiementsVente;

    // The 16 tables in creation order, then the 6 indexes.
    [[nodiscard]] const std::vector<EntiteSchema> &entites() const
    {
        return m_entites;
    }
    [[nodiscard]] const std::vector<const Table *> &tables() const
    {
        return m_tables;
    }

private:
    // Declared ahead of the two lists, so the descriptors are built before the pointers to them
    // are stored and destroyed after the lists are.
    AgencesTable m_agences;
    ArticlesTable m_articles;
    CategoriesTable m_categories;
    LotsTable m_lots;
    ConditionnementsTable m_conditionnements;
    SoldesTable m_soldes;
    ClientsTable m_clients;
    FournisseursTable m_fournisseurs;
    VentesTable m_ventes;
    VenteLignesTable m_venteLignes;
    VentePaiementsTable m_ventePaiements;
    AchatsTable m_achats;
    ReglementsClientsTable m_reglementsClients;
    AlertesTable m_alertes;
    OperationsTable m_operations;
    MetaTable m_meta;
    std::vector<const Table *> m_tables;
    std::vector<EntiteSchema> m_entites;
};
