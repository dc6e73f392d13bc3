/*
 * Wires the home screen's services to the registry. servicesAccueil() fills a shared structure
 * with functions that reach the registry through a copied pointer, so nothing is synchronised or
 * built until one of them is called. The coroutines here cover what needs waiting: the domain
 * refresh and the quick creation of a customer.
 */
#include "ui/ecrans/accueil/ServicesAccueil.h"
#include <QPointer>

#include "ui/MessageErreur.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/achats/EcranAchats.h"
#include "ui/ecrans/caisse/CreerClientRapide.h"
#include "ui/ecrans/clients/EcranClients.h"
#include "ui/ecrans/ventes/EcranVentes.h"

#include "donnees/ServiceDomaine.h"
#include "donnees/api/ClientApi.h"
#include "donnees/sync/MoteurSync.h"
#include "plateforme/coeur/Horloge.h"
#include "ui/ecrans/caisse/EcranCaisse.h"
#include "ui/ecrans/production/EcranProduction.h"
#include "ui/etat/Fournisseurs.h"

namespace
{

QCoro::Task<bool> actualiserDomaine(Fournisseurs *fournisseurs)
{
    ClientApi *api = &fournisseurs->apiProvider();
    // Captures the API client's pointer by value, so the reader does not depend on this
    // coroutine's locals.
    ServiceDomaine::LecteurConfiguration lecteur = [api](QString domaine) {
        return api->configuration(std::move(domaine));
    };
    QCoro::Task<bool> tache = fournisseurs->domaineProvider().actualiser(std::move(lecteur));
    co_return co_await std::move(tache);
}

}

QDateTime ServicesAccueil::maintenant() const
{
    return (horloge ? *horloge : Horloge::systeme()).maintenant();
}

Minuteur *ServicesAccueil::minuteur(QObject *parent) const
{
    return (horloge ? *horloge : Horloge::systeme()).minuteur(parent);
}

namespace
{

// The list shows a created customer by itself: the row is not used. A failed write is said, never left to escape.
QCoro::Task<> nouveauClient(QWidget *contexte, Fournisseurs *fournisseurs)
{
    // The page can be destroyed while the creation is awaited, so it is watched and tested again
    // before use.
    QPointer<QWidget> page(contexte);
    std::exception_ptr erreur;
    try {
        QCoro::Task<std::optional<Client>> creation = creerClientRapide(contexte, fournisseurs);
        co_await std::move(creation);
    } catch (...) {
        // The error is kept and handled after the block, since the try also covers the co_await
        // and later code needs the page test first.
        erreur = std::current_exception();
    }
    if (!erreur || !page)
        co_return;
    if (Navigateur *navigateur = Navigateur::de(page))
        navigateur->montrerMessage(messageErreur(erreur, {}, "Nouveau client"));
}

}

std::shared_ptr<ServicesAccueil> servicesAccueil(Fournisseurs &fournisseurs)
{
    auto services = std::make_shared<ServicesAccueil>();
    services->horloge = &fournisseurs.horlogeProvider();
    // The lambdas copy this pointer; they stay callable after this function has returned.
    Fournisseurs *f = &fournisseurs;
    services->synchroniser = [f] {
        return f->moteurProvider().synchroniser();
    };
    services->actualiserDomaine = [f] {
        return actualiserDomaine(f);
    };
    services->pages.clients = [f] {
        // The page is made without a parent, so whoever calls the maker takes charge of it.
        return new EcranClients(*f, [f](QWidget *contexte) { return nouveauClient(contexte, f); });
    };
    services->pages.ventes = [f] {
        return new EcranVentes(*f);
    };
    services->pages.achats = [f]() -> QWidget * { return new EcranAchats(*f); };
    services->pages.caisse = [f]() -> QWidget * { return new EcranCaisse(*f); };
    services->pages.production = [f]() -> QWidget * { return new EcranProduction(*f); };
    return services;
}
