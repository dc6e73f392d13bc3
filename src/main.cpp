// The application's entry point, run by the engine once its window exists.
#include <QApplication>
#include <QStyleFactory>

#include "app.h"
#include "config.h"
#include "donnees/ServiceDomaine.h"
#include "donnees/base/Base.h"
#include "donnees/session/Session.h"
#include "plateforme/coeur/CoffreSysteme.h"
#include "ui/ecrans/acces/FabriqueAcces.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/racine/OrvaneStockApp.h"
#include "ui/widgets/ReglesWidgets.h"

QCoro::Task<std::unique_ptr<Fournisseurs>> principal(std::unique_ptr<CoffreSecurise> coffre)
{
    // 1. The UI binding: style, the kit's rules for every widget and names, before any use of the protected storage
    // or the database.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    ReglesWidgets::installer();
    QCoreApplication::setOrganizationName(QStringLiteral("Zendaro"));
    QCoreApplication::setApplicationName(QStringLiteral("Zendaro"));
    // Development setting: a loopback origin (the local company server) instead of the real server domain.
    if (!qEnvironmentVariableIsEmpty("ZENDARO_ORIGINE_LOCALE") && !Config::lireOrigineLocaleEnvironnement())
        qWarning("ZENDARO_ORIGINE_LOCALE refusée : seule une adresse http://127.0.0.1:<port> est acceptée.");

    // 2. The vault and the session.
    Surcharges surcharges;
    surcharges.coffre = std::move(coffre);
    if (!surcharges.coffre)
        surcharges.coffre = creerCoffreSysteme(QStringLiteral("Zendaro"));
    surcharges.session = std::make_unique<Session>(*surcharges.coffre);
    co_await surcharges.session->charger();

    // 3. The process's server domain; this instance is dropped, the registry makes its own.
    {
        ServiceDomaine domaine(*surcharges.coffre);
        co_await domaine.charger();
    }

    // 4. The start phase: a stored session always asks for the PIN.
    surcharges.phaseDepart = co_await phaseDeDepart(*surcharges.session);

    // 5. The local database: returns at once, the file opens on its worker with the first statement.
    surcharges.base = Base::surAppareil();

    // 6. The registry the root view runs in, with the screens of the phases before the home screen.
    OrvaneStockApp::definirFabriqueEcran(fabriqueAcces());
    co_return std::make_unique<Fournisseurs>(std::move(surcharges));
}
