#pragma once

#include <QAbstractListModel>
#include <QList>
#include <optional>

#include "ui/tiers/ElementTiers.h"

// The chooser's list: the "none" row, a heading that counts the parties passing the search, then those parties in
// the caller's order. Rows are painted by DelegueTiers; each row's key (its object name in other screens) is under
// RoleCle.
class ModeleTiers final : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModeleTiers)

public:
    enum Role {
        RoleCle = Qt::UserRole + 200, // QString: "tiersAucun", "tiers_" + id, empty for the heading
        RoleEntete, // bool: the heading row
        RoleChoisi, // bool: carries the selection frame
        RoleCoche, // bool: ends with a check mark
        RoleId, // QString: what choosing the row gives ("" for the "none" row)
    };
    static constexpr int ligneAucun = 0;
    static constexpr int ligneEntete = 1;

    struct Textes {
        QString libelleAucun;
        QString detailAucun;
        QString iconeAucun;
        QString icone; // empty: initials
        QString sansTelephone;
    };

    ModeleTiers(QList<ElementTiers> elements, std::optional<QString> choisi, Textes textes, QObject *parent = nullptr);
    ~ModeleTiers() override;

    void definirRecherche(const QString &recherche);
    // Replaces the parties (the caller's matches for a new search); the search then applies to them.
    void definirElements(QList<ElementTiers> elements, const QString &recherche);
    void definirEntete(const QString &entete);
    [[nodiscard]] int nombreAffiches() const;
    // The row whose key is `cle`, invalid when none shows.
    [[nodiscard]] QModelIndex indexDe(const QString &cle) const;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void filtrer(const QString &recherche);

    QList<ElementTiers> m_elements;
    const std::optional<QString> m_choisi;
    const Textes m_textes;
    QList<int> m_affiches; // indexes into m_elements
    QString m_entete;
};
