/*
 * Labels used in common by production screens, each held in French, English and Swahili in that
 * order; as namespace-scope constants they have internal linkage, so several sources can include
 * them without clashing.
 */
#pragma once

#include "l10n/L.h"

// Texts that several production screens show.
namespace TexteProduction
{
constexpr Texte nouveauLot{ u"Nouveau lot", u"New batch", u"Kundi jipya" };
constexpr Texte coutPrevu{ u"Coût prévu", u"Planned cost", u"Gharama iliyopangwa" };
constexpr Texte coutTotal{ u"Coût total", u"Total cost", u"Gharama jumla" };
constexpr Texte quantiteVisee{ u"Quantité visée", u"Target quantity", u"Kiasi kinacholengwa" };
constexpr Texte quantiteObtenue{ u"Quantité obtenue", u"Quantity obtained", u"Kiasi kilichopatikana" };
constexpr Texte conditionnement{ u"Conditionnement", u"Packaging", u"Kifungashio" };
constexpr Texte matieresPrevues{ u"Matières prévues", u"Planned materials", u"Malighafi zilizopangwa" };
// Its English text differs from that of coutPrevu only by the final "s"; the French and Swahili
// wordings tell the two apart.
constexpr Texte chargesPrevues{ u"Charges prévues", u"Planned costs", u"Gharama zilizopangwa" };
constexpr Texte chargesDuLot{ u"Charges du lot", u"Batch costs", u"Gharama za kundi" };
constexpr Texte ajouterDesMatieres{ u"Ajouter des matières", u"Add materials", u"Ongeza malighafi" };
constexpr Texte ajouterUneCharge{ u"Ajouter une charge", u"Add a cost", u"Ongeza gharama" };
constexpr Texte saisirConsommations{ u"Saisir des consommations", u"Record consumption", u"Weka matumizi" };
constexpr Texte cloturerLot{ u"Clôturer le lot", u"Close the batch", u"Funga kundi" };
// Ends with a colon and a space, ready for a value right after it.
constexpr Texte stock{ u"Stock : ", u"Stock: ", u"Hifadhi: " };
}
