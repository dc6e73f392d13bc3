/*
 * Turns a table's column descriptions into lookups by SQL name, checks on a change set, and the
 * text of CREATE TABLE and ALTER TABLE. Those three work from m_infos, whereas m_colonnes holds
 * the column objects handed over by definirColonnes() once the base constructor has run. Until
 * that call clePrimaire() returns an empty list.
 */
#include "Table.h"

#include <QHash>
#include <typeinfo>

// The column infos and key names are kept as views, so the storage behind them must outlive the
// table.
Table::Table(QString nom, std::span<const InfoColonne> infos, std::vector<std::string_view> clePrimaire, QString alias)
    : m_nom(std::move(nom))
    , m_alias(std::move(alias))
    , m_infos(infos)
    , m_clePrimaire(std::move(clePrimaire))
{
}

Table::~Table() = default;

void Table::definirColonnes(std::vector<const ColonneBase *> colonnes)
{
    m_colonnes = std::move(colonnes);
}

std::vector<const ColonneBase *> Table::clePrimaire() const
{
    std::vector<const ColonneBase *> cle;
    // The outer loop follows the key's names, so a composite key keeps its declared order whatever
    // the order of the columns.
    for (const auto nom : m_clePrimaire) {
        for (const auto *colonne : m_colonnes) {
            if (nom == colonne->info().sql)
                cle.push_back(colonne);
        }
    }
    return cle;
}

const InfoColonne *Table::info(std::string_view colonneSql) const
{
    for (const auto &info : m_infos) {
        if (colonneSql == info.sql)
            return &info;
    }
    return nullptr;
}

std::vector<EchecValidation> Table::verifier(const ColonnesEcrites &colonnes, bool isInserting) const
{
    std::vector<EchecValidation> echecs;
    for (const auto &info : m_infos) {
        const ColonneEcrite *ecrite = nullptr;
        for (const auto &c : colonnes) {
            if (c.info == &info || std::string_view(c.info->sql) == info.sql) {
                ecrite = &c;
                break;
            }
        }
        if (ecrite) {
            // An explicit NULL in a non-nullable column fails for inserts and updates alike. A
            // missing column fails only on insert, because an update leaves the stored value as it
            // is.
            if (std::holds_alternative<std::monostate>(ecrite->valeur) && !info.nullable)
                echecs.push_back({ QString::fromStdString(info.champ), TypeEchec::NonNullable });
        } else if (isInserting && info.requisInsertion()) {
            echecs.push_back({ QString::fromStdString(info.champ), TypeEchec::ValeurManquante });
        }
    }
    return echecs;
}

QString Table::sqlCreation() const
{
    QString sql = QStringLiteral("CREATE TABLE IF NOT EXISTS \"") + m_nom + QStringLiteral("\" (");
    bool premier = true;
    for (const auto &info : m_infos) {
        if (!premier)
            sql += QStringLiteral(", ");
        premier = false;
        sql += info.definition();
    }
    // SQLite accepts AUTOINCREMENT only within a column's own PRIMARY KEY definition, so a single
    // auto-increment key gets no table-level clause here.
    const bool cleSurColonne =
        m_clePrimaire.size() == 1 && info(m_clePrimaire.front()) && info(m_clePrimaire.front())->autoIncrement;
    if (!cleSurColonne) {
        sql += QStringLiteral(", PRIMARY KEY (");
        for (size_t i = 0; i < m_clePrimaire.size(); ++i) {
            if (i > 0)
                sql += QStringLiteral(", ");
            sql += u'"' + QLatin1String(m_clePrimaire[i].data(), qsizetype(m_clePrimaire[i].size())) + u'"';
        }
        sql += u')';
    }
    return sql + u')';
}

QString Table::sqlAjoutColonne(std::string_view colonneSql) const
{
    const InfoColonne *i = info(colonneSql);
    // Precondition: the column belongs to this table. The assertion is compiled out of release
    // builds.
    Q_ASSERT(i);
    return QStringLiteral("ALTER TABLE \"") + m_nom + QStringLiteral("\" ADD COLUMN ") + i->definition();
}

bool Table::operator==(const Table &autre) const
{
    // typeid gives the dynamic class here, so two different table classes stay unequal even under
    // the same alias.
    return typeid(*this) == typeid(autre) && nomVisible() == autre.nomVisible();
}

size_t Table::hachage() const
{
    return qHashMulti(0, nomVisible(), nomReel());
}

size_t qHash(const Table &table, size_t graine)
{
    return qHashMulti(graine, table.hachage());
}
