#pragma once

#include <QString>
#include <span>
#include <string_view>
#include <vector>

#include "Colonne.h"
#include "ErreurBase.h"
#include "InfoColonne.h"
#include "Ligne.h"

struct ColonneEcrite {
    const InfoColonne *info;
    ValeurSql valeur;
    bool operator==(const ColonneEcrite &autre) const
    {
        return info == autre.info && valeur == autre.valeur;
    }
};
// The present slots of a change set, keyed by column, in column order.
using ColonnesEcrites = std::vector<ColonneEcrite>;

// Table descriptor: name, alias, columns, primary key and the check of change sets.
// Immutable once built; the database's own descriptors may be read from any thread.
class Table
{
public:
    Table(const Table &) = delete;
    Table &operator=(const Table &) = delete;
    virtual ~Table();

    [[nodiscard]] const QString &nomReel() const
    {
        return m_nom;
    }
    // The alias when there is one, otherwise the table name.
    [[nodiscard]] const QString &nomVisible() const
    {
        return m_alias.isEmpty() ? m_nom : m_alias;
    }
    [[nodiscard]] const QString &alias() const
    {
        return m_alias;
    }
    [[nodiscard]] std::span<const InfoColonne> infos() const
    {
        return m_infos;
    }
    [[nodiscard]] const std::vector<const ColonneBase *> &colonnes() const
    {
        return m_colonnes;
    }
    [[nodiscard]] std::vector<const ColonneBase *> clePrimaire() const;
    [[nodiscard]] const InfoColonne *info(std::string_view colonneSql) const;

    // Failures keyed by field name, in column order (empty when the change set may be written).
    [[nodiscard]] std::vector<EchecValidation> verifier(
        const ColonnesEcrites &colonnes, bool isInserting = false) const;

    [[nodiscard]] QString sqlCreation() const;
    [[nodiscard]] QString sqlAjoutColonne(std::string_view colonneSql) const;

    // Same class and same nomVisible; the database bound plays no part.
    bool operator==(const Table &autre) const;
    [[nodiscard]] size_t hachage() const;

protected:
    Table(QString nom, std::span<const InfoColonne> infos, std::vector<std::string_view> clePrimaire, QString alias);
    void definirColonnes(std::vector<const ColonneBase *> colonnes);

private:
    QString m_nom;
    QString m_alias;
    std::span<const InfoColonne> m_infos;
    std::vector<std::string_view> m_clePrimaire;
    std::vector<const ColonneBase *> m_colonnes;
};

size_t qHash(const Table &table, size_t graine = 0);
