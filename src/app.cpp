#include "app.h"

#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>
#include <exception>

#include "l10n/L.h"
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
    QString cause;
    try {
        fournisseurs = co_await principal();
    } catch (const std::exception &e) {
        qCritical("Échec du démarrage : %s", e.what());
        cause = QString::fromUtf8(e.what());
    } catch (...) {
        qCritical("Échec du démarrage.");
    }
    if (!moi)
        co_return;
    if (!fournisseurs) {
        // No session yet, so no language of the user's: the system's when served, else French.
        const std::unique_ptr<L> l = langueSupportee(QLocale()) ? lookupL(QLocale()) : std::make_unique<LFr>();
        QString message = l->t(u"Zendaro n'a pas pu démarrer.", u"Zendaro could not start.",
            u"Zendaro imeshindwa kuanza.");
        if (!cause.isEmpty())
            message += u"\n\n" + cause;
        terminerApresEchec(this, message);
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
