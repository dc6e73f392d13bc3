/*
 * Gathers the table descriptors and index statements into two lists that fix the order in which
 * the schema is created. Tables come before indexes because SQLite refuses an index on a table
 * that does not exist yet. A new table or index must be added to these lists by hand, or code that
 * walks them will not see it.
 */
#include "SchemaBase.h"

const IndexSchema SchemaBase::articlesNom{ "articles_nom", "CREATE INDEX articles_nom ON articles (nom)" };
const IndexSchema SchemaBase::articlesReference{ "articles_reference",
    "CREATE INDEX articles_reference ON articles (reference)" };
const IndexSchema SchemaBase::conditionnementsArticle{ "conditionnements_article",
    "CREATE INDEX conditionnements_article ON conditionnements (article_id)" };
const IndexSchema SchemaBase::ventesAgenceDate{ "ventes_agence_date",
    "CREATE INDEX ventes_agence_date ON ventes (agence_id, vendu_le)" };
const IndexSchema SchemaBase::venteLignesVente{ "vente_lignes_vente",
    "CREATE INDEX vente_lignes_vente ON vente_lignes (vente_id)" };
const IndexSchema SchemaBase::ventePaiementsVente{ "vente_paiements_vente",
    "CREATE INDEX vente_paiements_vente ON vente_paiements (vente_id)" };

SchemaBase::SchemaBase()
    : m_tables{ &m_agences,
        &m_articles,
        &m_categories,
        &m_lots,
        &m_conditionnements,
        &m_soldes,
        &m_clients,
        &m_fournisseurs,
        &m_ventes,
        &m_venteLignes,
        &m_ventePaiements,
        &m_achats,
        &m_reglementsClients,
        &m_alertes,
        &m_operations,
        &m_meta }
{
    // Each entry sets one pointer and leaves the other null, which is how a reader tells a table
    // from an index.
    for (const auto *table : m_tables)
        m_entites.push_back({ table, nullptr });
    for (const auto *index : { &articlesNom,
             &articlesReference,
             &conditionnementsArticle,
             &ventesAgenceDate,
             &venteLignesVente,
             &ventePaiementsVente })
        m_entites.push_back({ nullptr, index });
}

SchemaBase::~SchemaBase() = default;
