/*
 * Adapts the shared correction block to sales. The constructor hands BlocCorrection the rule for a
 * sale, and definirVente() gives it the five fields that pieceDe() takes from the sale shown. The
 * overrides supply what belongs to sales alone: the server call that cancels one, and the edit run
 * by the callback received at construction. The whole sale stays in m_vente because that callback
 * needs all of it, not just the five fields.
 */
#include "ui/ecrans/correction_vente/CorrectionVente.h"

#include <QPointer>

#include "donnees/api/ClientApi.h"
#include "ui/MessageErreur.h"
#include "ui/Navigateur.h"
#include "ui/etat/Fournisseurs.h"

namespace
{

PieceCorrigeable pieceDe(const Vente &vente)
{
    return { vente.id, vente.statut, vente.etat, vente.venduPar, vente.venduLe };
}

}

CorrectionVente::CorrectionVente(Fournisseurs &fournisseurs, Modification modification, QWidget *parent)
    : BlocCorrection(fournisseurs,
        Regle{ .cleModifier = QStringLiteral("modifierVente"),
            .cleAnnuler = QStringLiteral("annulerVente"),
            .droit = QStringLiteral("annuler_vente"),
            .heures = 48,
            .annuler = { u"Annuler la vente", u"Cancel the sale", u"Ghairi mauzo" },
            .question = { u"Le stock et la dette du client seront remis. La vente restera visible, marquée « Annulée "
                          u"».",
                u"Stock and the customer's debt will be restored. The sale stays visible, marked « Cancelled ».",
                u"Hifadhi na deni la mteja vitarudishwa. Mauzo yataonekana, yakiwa « Yameghairiwa »." },
            .pasDeConnexion = textePasDeConnexion,
            .action = "Annulation de vente" },
        parent)
    , m_modification(std::move(modification))
{
    setObjectName(QStringLiteral("correctionVente"));
    // Must wait for this constructor: while the base is being built, a call to
    // modificationOfferte() would not reach the override here, and m_modification would not exist
    // yet.
    reconstruire();
}

CorrectionVente::~CorrectionVente() = default;

void CorrectionVente::definirVente(std::optional<Vente> vente)
{
    m_vente = std::move(vente);
    definirPiece(m_vente ? std::optional(pieceDe(*m_vente)) : std::nullopt);
}

bool CorrectionVente::visible(const Vente &vente) const
{
    return BlocCorrection::visible(pieceDe(vente));
}

bool CorrectionVente::modificationOfferte() const
{
    // Without an edit to run, no button for it.
    return bool(m_modification);
}

QCoro::Task<nlohmann::ordered_json> CorrectionVente::appelAnnulation(QString id)
{
    return fournisseurs().apiProvider().annulerVente(std::move(id));
}

QCoro::Task<> CorrectionVente::modifier()
{
    // Inert from here until the synchronisation after a save ends: the stored lines are stale until then, and a
    // second edit made from them would undo the first.
    ActionOccupee action = occuper();
    if (action.refusee() || !m_vente || !m_modification)
        co_return;
    QPointer<CorrectionVente> moi(this);
    // Copied into the coroutine's frame, so the callable outlives the block if the block is
    // destroyed while the edit is awaited.
    const Modification modification = m_modification;
    QCoro::Task<bool> edition = modification(this, *m_vente);
    const bool corrigee = co_await std::move(edition);
    if (!moi)
        co_return;
    // A cancelled edit changed nothing, and a hidden block starts no synchronisation.
    if (!corrigee || !moi->isVisible())
        co_return;
    QCoro::Task<> suite = moi->synchroniser(Navigateur::de(moi));
    co_await std::move(suite);
}
