// The application's entry point, run by the engine once its window exists.
#include <QApplication>
#include <QFontMetrics>
#include <QNetworkInformation>
#include <QSslSocket>
#include <QStyleFactory>
#include <QTimer>

#include "app.h"
#include "config.h"
#include "donnees/ServiceDomaine.h"
#include "donnees/base/Base.h"
#include "donnees/session/Session.h"
#include "plateforme/coeur/CoffreSysteme.h"
#include "ui/ecrans/acces/FabriqueAcces.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/racine/OrvaneStockApp.h"
#include "ui/theme/Icones.h"
#include "ui/widgets/ReglesWidgets.h"

namespace
{

// What the first frame waits for otherwise, loaded while the secret store answers its first request over D-Bus:
// the font database (fontconfig reads its whole configuration), the icon font and the text faces of the first screen;
// then the TLS back end and the network monitor, which the first screen's opening request and the connectivity
// provider would load on the turn before the window's first paint.
void precharger()
{
    (void)QFontMetrics(QFont(Icones::famille())).height();
    QFont texte = QApplication::font();
    (void)QFontMetrics(texte).height();
    texte.setWeight(QFont::Bold);
    (void)QFontMetrics(texte).height();
    (void)QSslSocket::supportsSsl();
    (void)QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
}

}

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
    QCoro::Task<> session = surcharges.session->charger();
    // Queued after the store's first request, which the store's client sends on the event loop's next turn.
    QTimer::singleShot(0, qApp, &precharger);
    co_await std::move(session);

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
