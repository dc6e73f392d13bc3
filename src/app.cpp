#include "app.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

#include "l10n/L.h"
#include "l10n/PorteeL.h"
#include "plateforme/coeur/CoffreSecurise.h"
#include "plateforme/gui/FinApplication.h"
#include "ui/ecrans/acces/EcranCoffreIndisponible.h"
#include "ui/ecrans/acces/FabriqueAcces.h"
#include "ui/ecrans/accueil/FabriqueAccueil.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/racine/OrvaneStockApp.h"
#include "ui/theme/Style.h"
#include "ui/theme/ThemeEntreprise.h"

Application::Application(QWidget *parent)
    : Application(nullptr, delaiCoffreParDefaut, parent)
{
}

Application::Application(std::unique_ptr<CoffreSecurise> coffre, std::chrono::milliseconds delaiCoffre, QWidget *parent)
    : QWidget(parent)
    , m_coffre(std::move(coffre))
    , m_delaiCoffre(delaiCoffre)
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
    return m_racine != nullptr || m_pageCoffre != nullptr;
}

OrvaneStockApp *Application::racine() const
{
    return m_racine;
}

EcranCoffreIndisponible *Application::pageCoffre() const
{
    return m_pageCoffre;
}

void Application::closeEvent(QCloseEvent *evenement)
{
    // Closed before the start could finish: the event loop ends with 1, whatever closing the last window does.
    if (!m_racine) {
        QGuiApplication::setQuitOnLastWindowClosed(false);
        terminerApplication(1);
    }
    QWidget::closeEvent(evenement);
}

void Application::montrerCoffre(bool echec)
{
    const auto etat = echec ? EcranCoffreIndisponible::Etat::Echec : EcranCoffreIndisponible::Etat::Attente;
    if (m_pageCoffre) {
        m_pageCoffre->definirEtat(etat);
        return;
    }
    // No session yet, so no user language: the system's when it is one of ours.
    const QLocale systeme = QLocale::system();
    appliquerTheme(themeEntreprise({}, palette().color(QPalette::Window).lightness() < 128));
    m_pageCoffre = new EcranCoffreIndisponible(etat, this);
    auto *portee = new PorteeL(m_pageCoffre);
    portee->definirLangue(langueSupportee(systeme) ? systeme.name().left(2) : QStringLiteral("fr"));
    // Worded now, under its scope: the first frame may be drawn before the page's show event.
    m_pageCoffre->definirEtat(etat);
    layout()->addWidget(m_pageCoffre);
    Q_EMIT racinePrete();
}

QCoro::Task<> Application::executer()
{
    QPointer<Application> moi(this);
    // No silent wait: past the delay the window opens and says what it waits for.
    QTimer::singleShot(m_delaiCoffre, this, [this] {
        if (!m_racine && !m_pageCoffre)
            montrerCoffre(false);
    });
    std::unique_ptr<Fournisseurs> fournisseurs;
    QString cause;
    bool coffre = false;
    try {
        QCoro::Task<std::unique_ptr<Fournisseurs>> depart = principal(std::move(m_coffre));
        fournisseurs = co_await std::move(depart);
    } catch (const ErreurCoffre &e) {
        qCritical("Échec du démarrage : %s", e.what());
        coffre = true;
    } catch (const std::exception &e) {
        qCritical("Échec du démarrage : %s", e.what());
        cause = QString::fromUtf8(e.what());
    } catch (...) {
        qCritical("Échec du démarrage.");
    }
    if (!moi)
        co_return;
    if (coffre) {
        montrerCoffre(true);
        co_return;
    }
    if (!fournisseurs) {
        // No session yet, so no language of the user's: the system's when served, else French.
        const std::unique_ptr<L> l = langueSupportee(QLocale()) ? lookupL(QLocale()) : std::make_unique<LFr>();
        QString message =
            l->t(u"Zendaro n'a pas pu démarrer.", u"Zendaro could not start.", u"Zendaro imeshindwa kuanza.");
        if (!cause.isEmpty())
            message += u"\n\n" + cause;
        terminerApresEchec(this, message);
        co_return;
    }
    // The store answered late: the start goes on in place of the page.
    delete m_pageCoffre;
    m_pageCoffre = nullptr;
    m_fournisseurs = std::move(fournisseurs);
    // The home screen and its pages join the access screens once the registry exists.
    OrvaneStockApp::definirFabriqueEcran(fabriqueAcces(fabriqueAccueil(nullptr)));
    m_racine = new OrvaneStockApp(*m_fournisseurs, this);
    layout()->addWidget(m_racine);
    Q_EMIT racinePrete();
}
