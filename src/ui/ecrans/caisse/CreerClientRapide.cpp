/*
 * Creates a customer in three awaited steps, the form, the local write and a read by id, with a
 * second entry point that turns a failure into a message.
 */
#include "ui/ecrans/caisse/CreerClientRapide.h"

#include <QPointer>
#include <exception>

#include "donnees/requetes/RequetesPanier.h"
#include "donnees/sync/EcrituresLocales.h"
#include "l10n/L.h"
#include "ui/MessageErreur.h"
#include "ui/Navigateur.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/tiers/SaisieTiers.h"

QCoro::Task<std::optional<Client>> creerClientRapide(QWidget *contexte, Fournisseurs *fournisseurs)
{
    auto formulaire = saisirTiers(contexte, ParametresSaisieTiers::client(L::of(contexte)));
    const std::optional<TiersSaisi> saisi = co_await std::move(formulaire);
    if (!saisi)
        co_return std::nullopt;
    auto creation = fournisseurs->ecrituresProvider().creerClient(saisi->nom, saisi->telephone);
    const QString id = co_await std::move(creation);
    // The row comes from the database, not from the form, and is empty if the id finds nothing.
    auto lecture = RequetesPanier(fournisseurs->baseProvider()).client(id);
    co_return co_await std::move(lecture);
}

QCoro::Task<> nouveauClient(QWidget *contexte, Fournisseurs *fournisseurs)
{
    // The page may be destroyed while the form or the write is pending.
    QPointer<QWidget> page(contexte);
    std::exception_ptr erreur;
    try {
        QCoro::Task<std::optional<Client>> creation = creerClientRapide(contexte, fournisseurs);
        co_await std::move(creation);
    } catch (...) {
        erreur = std::current_exception();
    }
    // A dismissed form ends silently like a success; an error is dropped when its page is gone.
    if (!erreur || !page)
        co_return;
    if (Navigateur *navigateur = Navigateur::de(page))
        navigateur->montrerMessage(messageErreur(erreur, {}, "Nouveau client"));
}
