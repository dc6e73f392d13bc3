/*
 * Presents the parties as list rows while keeping those held apart from those shown. m_elements
 * holds the parties and m_affiches the positions of the ones passing the search; two fixed rows
 * come first, so row r shows m_elements[m_affiches[r - 2]]. The heading's text is stored
 * separately and a search does not update it: the owner calls definirEntete afterwards.
 */
#include "ui/tiers/ModeleTiers.h"

#include "ui/widgets/DelegueLigneListe.h"
#include "ui/widgets/Initiales.h"

ModeleTiers::ModeleTiers(QList<ElementTiers> elements, std::optional<QString> choisi, Textes textes, QObject *parent)
    : QAbstractListModel(parent)
    , m_elements(std::move(elements))
    , m_choisi(std::move(choisi))
    , m_textes(std::move(textes))
{
    // Fills m_affiches with every party; without it only the two fixed rows would show.
    definirRecherche(QString());
}

ModeleTiers::~ModeleTiers() = default;

void ModeleTiers::definirRecherche(const QString &recherche)
{
    beginResetModel();
    filtrer(recherche);
    endResetModel();
}

void ModeleTiers::definirElements(QList<ElementTiers> elements, const QString &recherche)
{
    beginResetModel();
    // The new list and its filtering belong in one reset: positions kept from the old list could
    // point past the end of a shorter one.
    m_elements = std::move(elements);
    filtrer(recherche);
    endResetModel();
}

void ModeleTiers::filtrer(const QString &recherche)
{
    m_affiches.clear();
    for (int i = 0; i < m_elements.size(); ++i) {
        if (passeRecherche(m_elements[i], recherche))
            m_affiches.append(i);
    }
}

void ModeleTiers::definirEntete(const QString &entete)
{
    m_entete = entete;
    const QModelIndex i = index(ligneEntete);
    Q_EMIT dataChanged(i, i);
}

int ModeleTiers::nombreAffiches() const
{
    return static_cast<int>(m_affiches.size());
}

QModelIndex ModeleTiers::indexDe(const QString &cle) const
{
    for (int ligne = 0; ligne < rowCount(); ++ligne) {
        if (index(ligne).data(RoleCle).toString() == cle)
            return index(ligne);
    }
    return {};
}

int ModeleTiers::rowCount(const QModelIndex &parent) const
{
    // The 2 stands for the "none" row and the heading, present even when no party passes; 3
    // passing parties give 5 rows. A valid parent has no children because the list is flat.
    return parent.isValid() ? 0 : 2 + nombreAffiches();
}

Qt::ItemFlags ModeleTiers::flags(const QModelIndex &index) const
{
    if (index.row() == ligneEntete)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant ModeleTiers::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int ligne = index.row();
    if (role == RoleEntete)
        return ligne == ligneEntete;
    if (role == DelegueLigneListe::RoleSansChevron)
        return true;
    // Stops here for the heading, so it has no key, id or selection, and the lookup by `ligne - 2`
    // below is not reached with a negative position.
    if (ligne == ligneEntete)
        return role == Qt::DisplayRole ? QVariant(m_entete) : QVariant();
    if (ligne == ligneAucun) {
        switch (role) {
        case Qt::DisplayRole:
            return m_textes.libelleAucun;
        case DelegueLigneListe::RoleSousTitre:
            return m_textes.detailAucun;
        case DelegueLigneListe::RoleIcone:
            return m_textes.iconeAucun;
        case RoleCle:
            return QStringLiteral("tiersAucun");
        case RoleChoisi:
        case RoleCoche:
            // An empty string held in m_choisi still counts as a choice; only an absent value
            // marks the "none" row.
            return !m_choisi.has_value();
        case RoleId:
            return QString(QLatin1String(""));
        default:
            return {};
        }
    }
    // With m_affiches holding 0 and 4, row 3 reads m_affiches[1] = 4 and shows the fifth party
    // held.
    const ElementTiers &e = m_elements[m_affiches[ligne - 2]];
    switch (role) {
    case Qt::DisplayRole:
        return e.nom;
    case DelegueLigneListe::RoleSousTitre:
        return e.telephone.value_or(m_textes.sansTelephone);
    case DelegueLigneListe::RoleIcone:
        return m_textes.icone;
    case DelegueLigneListe::RoleInitiales:
        return m_textes.icone.isEmpty() ? initiales(e.nom) : QString();
    case DelegueLigneListe::RoleBadge:
        return e.info.value_or(QString());
    case DelegueLigneListe::RoleCouleurBadge:
        return e.couleur ? QVariant(*e.couleur) : QVariant();
    case RoleCle:
        return QString(QStringLiteral("tiers_") + e.id);
    case RoleChoisi:
        // An absent m_choisi equals no id, so no party is framed then.
        return m_choisi == e.id;
    case RoleCoche:
        return false;
    case RoleId:
        return e.id;
    default:
        return {};
    }
}
