/*
 * Edits a recorded sale by loading it back into the cart sheet. modifierVente() waits for the
 * local rate, reads the correction data, lets preparerEdition() turn them into a cart or a
 * refusal, then opens the sheet and waits for it to close. Saving in the sheet runs envoyer(),
 * which reports success through a flag shared with the waiting coroutine. Until the sheet opens,
 * the context widget is checked again after the waits, since it may have been hidden or deleted
 * meanwhile.
 */
#include "ui/ecrans/correction_vente/ModificationVente.h"

#include <QCoroSignal>
#include <QHash>
#include <QPointer>

#include "donnees/api/ClientApi.h"
#include "donnees/base/LecturesMeta.h"
#include "donnees/requetes/EditionVente.h"
#include "donnees/requetes/RequetesVentes.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/MessageErreur.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/caisse/FeuillePanier.h"
#include "ui/etat/Fournisseurs.h"

namespace
{

constexpr Texte clientAbsent{
    u"Client absent de l'appareil", u"Customer not on this device", u"Mteja hayupo kwenye kifaa hiki"
};

constexpr Texte ligneAbsente{ u"Un article de cette vente n'est plus sur l'appareil. Synchronisez puis réessayez.",
    u"An item of this sale is no longer on this device. Synchronise, then try again.",
    u"Bidhaa ya mauzo haya haipo tena kwenye kifaa hiki. Sawazisha kisha ujaribu tena." };

constexpr Texte prixDifferents{
    u"Cette vente a deux lignes du même conditionnement à des prix différents : elle ne peut pas être modifiée ici.",
    u"This sale has two lines of the same packaging at different prices: it cannot be edited here.",
    u"Mauzo haya yana mistari miwili ya kifungashio kimoja kwa bei tofauti: hayawezi kuhaririwa hapa."
};

bool montre(const QPointer<QWidget> &contexte)
{
    return contexte && contexte->isVisible();
}

// The sheet's saving action: the corrected sale goes to the server; `reussi` tells the opener once it took it.
QCoro::Task<> envoyer(Fournisseurs *fournisseurs,
    QString venteId,
    std::shared_ptr<bool> reussi,
    Panier panier,
    std::optional<QString> clientId)
{
    nlohmann::ordered_json corps = corpsCorrection(panier, clientId);
    QCoro::Task<nlohmann::ordered_json> appel = fournisseurs->apiProvider().modifierVente(venteId, std::move(corps));
    // A failed call throws out of here to the sheet, so the flag below stays false.
    co_await std::move(appel);
    *reussi = true;
}

}

QCoro::Task<bool> modifierVente(Fournisseurs *fournisseurs, QWidget *widget, Vente vente)
{
    const QPointer<QWidget> contexte(widget);
    FournisseurVivant<std::optional<TauxLocal>> &tauxLocal = fournisseurs->tauxLocalProvider();
    // A change signal does not prove that loading has ended, so the state is tested again after
    // each one.
    while (tauxLocal.enChargement()) {
        SignalChangement *signal = &tauxLocal;
        auto valeur = qCoro(signal, &SignalChangement::change);
        co_await std::move(valeur);
    }
    const std::optional<TauxLocal> taux = tauxLocal.valeurOu(std::nullopt);
    if (!taux || !montre(contexte))
        co_return false;

    // Past the try block exactly one of these two is set; the return on `refus` below is what
    // makes dereferencing `edition` valid.
    std::optional<EditionVente> edition;
    std::optional<QString> refus;
    try {
        const RequetesVentes requetes(fournisseurs->baseProvider());
        QCoro::Task<DonneesCorrection> lecture = requetes.donneesCorrection(vente.id, vente.clientId);
        const DonneesCorrection donnees = co_await std::move(lecture);
        const L *l = montre(contexte) ? L::chercher(contexte) : nullptr;
        if (!l)
            co_return false;
        auto preparee = preparerEdition(vente, donnees, taux->taux, l->t(clientAbsent));
        if (auto *e = std::get_if<EditionVente>(&preparee))
            edition = std::move(*e);
        else
            refus =
                l->t(std::get<RefusEdition>(preparee) == RefusEdition::ligneAbsente ? ligneAbsente : prixDifferents);
    } catch (...) {
        refus = messageErreur(std::current_exception(), {}, "Modification de vente");
    }
    // Looked up again because the catch path arrives here without having checked the context.
    Navigateur *navigateur = montre(contexte) ? Navigateur::de(contexte) : nullptr;
    const L *l = contexte ? L::chercher(contexte) : nullptr;
    if (!navigateur || !l)
        co_return false;
    if (refus) {
        navigateur->montrerMessage(*refus);
        co_return false;
    }

    // Shared ownership keeps the flag alive for whichever ends last, the sheet's saving action or
    // this coroutine.
    auto reussi = std::make_shared<bool>(false);
    ParametresPanier parametres;
    parametres.panier = edition->panier;
    parametres.agenceId = vente.agenceId;
    parametres.stocks = std::make_shared<const QHash<QString, Decimal>>();
    parametres.surVente = [](VenteLocale) {
    };
    parametres.client = edition->client;
    // A plain lambda that forwards, not a coroutine itself: envoyer() keeps its parameters in its
    // own frame, whereas a coroutine lambda would read its captures from a closure that may be
    // gone after a wait.
    parametres.surValider = [fournisseurs, venteId = vente.id, reussi](
                                Panier panier, std::optional<QString> clientId) -> QCoro::Task<> {
        return envoyer(fournisseurs, venteId, reussi, std::move(panier), std::move(clientId));
    };
    parametres.libelleBouton = l->t(TexteCommun::enregistrer);
    parametres.reglement = edition->reglement;
    parametres.resteDeConversion = edition->resteDeConversion;
    auto fermeture = navigateur->ouvrirFeuille(new FeuillePanier(*fournisseurs, std::move(parametres)));
    co_await std::move(fermeture);
    // Still false when the sheet was closed without a successful save.
    co_return *reussi;
}
