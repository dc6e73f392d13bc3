/*
 * Turns a batch's stored status into a translated label with its colour, and its stored details
 * text into a JSON object.
 */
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
    // Reached by any status not matched above, unknown ones included.
    return { l.t(u"Annulé", u"Cancelled", u"Imeghairiwa"), CouleurStatut::gris };
}

nlohmann::ordered_json detailsDe(const Lot &lot)
{
    // With exceptions off, a malformed text gives a discarded value. Valid JSON that is not an
    // object, such as [1], is also replaced by an empty object, so callers can look up keys
    // directly.
    auto details = nlohmann::ordered_json::parse(lot.details.toStdString(), nullptr, false);
    if (details.is_discarded() || !details.is_object()) {
        qCWarning(journalLots) << "détails illisibles du lot" << lot.id;
        return nlohmann::ordered_json::object();
    }
    return details;
}

}
