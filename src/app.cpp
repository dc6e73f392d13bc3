#include "app.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

#include "plateforme/gui/FinApplication.h"
#include "ui/OrvaneStockApp.h"
#include "ui/ecrans/acces/FabriqueAcces.h"
#include "ui/ecrans/accueil/FabriqueAccueil.h"
#include "ui/ecrans/accueil/ServicesAccueil.h"
#include "ui/etat/Fournisseurs.h"

Application::Application(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("application"));
    setWindowTitle(QStringLiteral("Zendaro"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
}

Application::~Application()
{
    // The root view reads the registry until it goes.
    delete m_racine;
    m_racine = nullptr;
}

void Application::demarrer()
{
    executer();
}

bool Application::prete() const
{
    return m_racine != nullptr;
}

OrvaneStockApp *Application::racine() const
{
    return m_racine;
}

QCoro::Task<> Application::executer()
{
    QPointer<Application> moi(this);
    std::unique_ptr<Fournisseurs> fournisseurs;
    try {
        fournisseurs = co_await principal();
    } catch (const std::exception &e) {
        qCritical("Échec du démarrage : %s", e.what());
    } catch (...) {
        qCritical("Échec du démarrage.");
    }
    if (!moi)
        co_return;
    if (!fournisseurs) {
        // Queued: a failure met before the event loop runs must still end it.
        QTimer::singleShot(0, qApp, [] { terminerApplication(1); });
        co_return;
    }
    m_fournisseurs = std::move(fournisseurs);
    Fournisseurs &f = *m_fournisseurs;
    // The home screen needs the registry's services, so its screens join the access screens here.
    OrvaneStockApp::definirFabriqueEcran(fabriqueAcces(fabriqueAccueil(servicesAccueil(f), nullptr)));
    m_racine = new OrvaneStockApp(*m_fournisseurs, this);
    layout()->addWidget(m_racine);
    Q_EMIT racinePrete();
}
