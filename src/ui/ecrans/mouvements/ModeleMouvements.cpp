/*
 * Turns JSON movement rows into a flat list of ready-made items, day headers and movements mixed,
 * so that reading a role only hands out a stored value. The raw rows are kept beside the items
 * because a change of language rebuilds every item from them. The day text of the last row is
 * carried from one appended page to the next, so a page that continues a day does not repeat its
 * header.
 */
#include "ui/ecrans/mouvements/ModeleMouvements.h"

#include <QDateTime>

#include "domaine/Format.h"
#include "l10n/L.h"
#include "ui/ecrans/mouvements/LibelleTypeMouvement.h"

namespace
{

// A missing key, a null, an object, an array or a boolean all give an empty text, so an incomplete
// row still makes an item.
QString texteDe(const nlohmann::ordered_json &objet, const char *cle)
{
    if (!objet.is_object())
        return {};
    const auto it = objet.find(cle);
    if (it == objet.end() || it->is_null())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    // The number's JSON text has a decimal point whatever the locale: 2.5 gives "2.5", the same as
    // if it came as a string.
    if (it->is_number())
        return QString::fromStdString(it->dump());
    return {};
}

// An ISO-8601 date and time as local time: a UTC or offset time is converted, one without a zone is taken as local.
std::optional<QDateTime> dateDe(const nlohmann::ordered_json &ligne)
{
    const QString texte = texteDe(ligne, "date");
    if (texte.isEmpty())
        return std::nullopt;
    QDateTime date = QDateTime::fromString(texte, Qt::ISODateWithMs);
    if (!date.isValid())
        date = QDateTime::fromString(texte, Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    return date.toLocalTime();
}

}

ModeleMouvements::ModeleMouvements(QObject *parent)
    : QAbstractListModel(parent)
{
}

ModeleMouvements::~ModeleMouvements() = default;

void ModeleMouvements::definirLangue(const L &l)
{
    beginResetModel();
    // Only the address is kept, so the texts must outlive their use here.
    m_l = &l;
    // Forgotten before the rebuild, or a first row of the same day as the last one would get no
    // header.
    m_dernierJour.reset();
    m_elements = elements(m_lignes, m_dernierJour);
    endResetModel();
}

void ModeleMouvements::vider()
{
    beginResetModel();
    m_lignes.clear();
    m_elements.clear();
    m_dernierJour.reset();
    endResetModel();
}

void ModeleMouvements::ajouter(const QList<nlohmann::ordered_json> &lignes)
{
    if (lignes.isEmpty())
        return;
    // Built before the insertion is announced, since the headers make the item count differ from
    // the row count: with 5 items present, two rows of one new day add 3, announced as positions 5
    // to 7.
    std::vector<Element> nouveaux = elements(lignes, m_dernierJour);
    m_lignes.append(lignes);
    const int debut = int(m_elements.size());
    beginInsertRows({}, debut, debut + int(nouveaux.size()) - 1);
    m_elements.insert(
        m_elements.end(), std::make_move_iterator(nouveaux.begin()), std::make_move_iterator(nouveaux.end()));
    endInsertRows();
}

int ModeleMouvements::nombreLignes() const
{
    // Counts movements without headers, unlike rowCount: 3 movements over 2 days give 3 here and 5
    // there.
    return int(m_lignes.size());
}

std::vector<ModeleMouvements::Element> ModeleMouvements::elements(
    const QList<nlohmann::ordered_json> &lignes, std::optional<QString> &jourPrecedent) const
{
    std::vector<Element> resultat;
    const QLocale locale = m_l ? m_l->locale() : QLocale();
    for (const nlohmann::ordered_json &ligne : lignes) {
        const std::optional<QDateTime> date = dateDe(ligne);
        const QString jour = date ? locale.toString(date->date(), QLocale::LongFormat) : QString();
        // No previous day differs even from an empty text, so a first row without a date still
        // gets a header, an empty one.
        if (jour != jourPrecedent) {
            Element entete;
            entete.entete = true;
            entete.texte = jour;
            resultat.push_back(std::move(entete));
            jourPrecedent = jour;
        }
        Element element;
        element.entree = texteDe(ligne, "sens") == u"entree";
        const QString article = texteDe(ligne, "article");
        element.texte = article.isEmpty() ? QStringLiteral("—") : article;
        const QString type = texteDe(ligne, "type");
        element.type = m_l && !type.isEmpty() ? libelleTypeMouvement(*m_l, type) : type;
        // The sign comes from the direction alone.
        element.quantite =
            (element.entree ? QStringLiteral("+") : QStringLiteral("−")) + Format::quantite(texteDe(ligne, "quantite"));
        element.heure = date ? locale.toString(date->time(), u"HH:mm") : QString();
        resultat.push_back(std::move(element));
    }
    return resultat;
}

int ModeleMouvements::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_elements.size());
}

QVariant ModeleMouvements::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= int(m_elements.size()))
        return {};
    const Element &e = m_elements[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return e.texte;
    case RoleEntete:
        return e.entete;
    case RoleEntree:
        return e.entree;
    case RoleType:
        return e.type;
    case RoleQuantite:
        return e.quantite;
    case RoleHeure:
        return e.heure;
    default:
        return {};
    }
}
