#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QLocale>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

class L;

// The loaded movement rows of one selection, in the server's order, with a day header before each row whose local
// day differs from the previous row's (rows of one day stay under one header; a later row of an earlier day starts a
// new one). Rows are only appended ("more") or all dropped (a new selection). UI thread.
class ModeleMouvements final : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModeleMouvements)

public:
    enum Role {
        RoleEntete = Qt::UserRole + 1, // bool: a day header, whose text is the display role
        RoleEntree, // bool: an entry ("sens" is "entree"); anything else is an exit
        RoleType, // QString: the type's label
        RoleQuantite, // QString: "+3" or "−2,5"
        RoleHeure, // QString: local time, empty without a date
    };

    explicit ModeleMouvements(QObject *parent = nullptr);
    ~ModeleMouvements() override;

    // The language of the headers, times and type labels; the items are made again.
    void definirLangue(const L &l);
    void vider();
    void ajouter(const QList<nlohmann::ordered_json> &lignes);
    [[nodiscard]] int nombreLignes() const;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;

private:
    struct Element {
        bool entete = false;
        bool entree = false;
        QString texte;
        QString type;
        QString quantite;
        QString heure;
    };
    // The items of `lignes` after a row whose day text was `jourPrecedent` (none before the first row).
    std::vector<Element> elements(
        const QList<nlohmann::ordered_json> &lignes, std::optional<QString> &jourPrecedent) const;

    const L *m_l = nullptr;
    QList<nlohmann::ordered_json> m_lignes;
    std::vector<Element> m_elements;
    std::optional<QString> m_dernierJour;
};
