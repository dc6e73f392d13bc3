#include "ui/ecrans/caisse/CreerClientRapide.h"

#include "donnees/requetes/RequetesPanier.h"
#include "donnees/sync/EcrituresLocales.h"
#include "l10n/L.h"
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
    auto lecture = RequetesPanier(fournisseurs->baseProvider()).client(id);
    co_return co_await std::move(lecture);
}
