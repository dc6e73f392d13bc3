#include "ui/ecrans/production/StatutLot.h"

#include <QLoggingCategory>

#include "domaine/Statuts.h"
#include "donnees/base/tables/LotsTable.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/theme/CouleursStatut.h"

namespace
{
Q_LOGGING_CATEGORY(journalLots, "zendaro.lots")
}

namespace Production
{

LibelleStatut statutLot(const L &l, const QString &statut)
{
    if (statut == ::statutLot::prevision)
        return { l.t(TexteCommun::prevision), CouleurStatut::bleu };
    if (statut == ::statutLot::enCours)
        return { l.t(TexteCommun::enCours), CouleurStatut::orange };
    if (statut == ::statutLot::cloture)
        return { l.t(u"Clôturé", u"Closed", u"Imefungwa"), CouleurStatut::vert };
    return { l.t(u"Annulé", u"Cancelled", u"Imeghairiwa"), CouleurStatut::gris };
}

nlohmann::ordered_json detailsDe(const Lot &lot)
{
    auto details = nlohmann::ordered_json::parse(lot.details.toStdString(), nullptr, false);
    if (details.is_discarded() || !details.is_object()) {
        qCWarning(journalLots) << "détails illisibles du lot" << lot.id;
        return nlohmann::ordered_json::object();
    }
    return details;
}

}

namespace Details
{

QString texte(const nlohmann::ordered_json &details, const char *cle)
{
    if (!details.is_object())
        return {};
    const auto it = details.find(cle);
    return it != details.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

std::optional<qint64> entier(const nlohmann::ordered_json &details, const char *cle)
{
    if (!details.is_object())
        return std::nullopt;
    const auto it = details.find(cle);
    if (it == details.end())
        return std::nullopt;
    if (it->is_number_integer())
        return it->get<qint64>();
    if (it->is_number_unsigned() && it->get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<qint64>::max()))
        return qint64(it->get<std::uint64_t>());
    return std::nullopt;
}

nlohmann::ordered_json objet(const nlohmann::ordered_json &details, const char *cle)
{
    if (!details.is_object())
        return nlohmann::ordered_json::object();
    const auto it = details.find(cle);
    return it != details.end() && it->is_object() ? *it : nlohmann::ordered_json::object();
}

std::vector<nlohmann::ordered_json> liste(const nlohmann::ordered_json &details, const char *cle)
{
    std::vector<nlohmann::ordered_json> entrees;
    if (!details.is_object())
        return entrees;
    const auto it = details.find(cle);
    if (it == details.end() || !it->is_array())
        return entrees;
    for (const auto &entree : *it) {
        if (entree.is_object())
            entrees.push_back(entree);
    }
    return entrees;
}

}
