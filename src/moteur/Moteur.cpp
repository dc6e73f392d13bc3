// Qt implementation of the engine interface: the engine owns the QApplication, the view owns the application.
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <memory>
#include <string>
#include <vector>

#include "app.h"
#include "moteur/Incrustation.h"
#include "moteur/zendaro_moteur.h"
#include "plateforme/coeur/FuseauLocal.h"

#if defined(Q_OS_WIN)
#include <windows.h>
#endif

struct ZendaroEngine {
    std::vector<std::string> arguments;
    std::vector<char *> argv;
    int argc = 0;
    std::unique_ptr<QApplication> application;
};

namespace
{

// Calls back the host after the view's next complete frame; nothing is drawn before the entry point has finished.
// A view embedded in a host's hidden window draws that frame off screen. A top-level view not shown yet calls back
// as soon as it has something to draw: the host shows it, and ZendaroShowView has it laid out before its first
// frame, so the frame a user first sees is the finished one and is drawn once.
class Trames final : public QObject
{
public:
    explicit Trames(Application *vue)
        : QObject(vue)
        , m_vue(vue)
    {
        vue->installEventFilter(this);
        connect(vue, &Application::racinePrete, this, &Trames::demander);
    }

    // The view is now the child of a host's window: shown as far as Qt knows, it draws only once that window shows.
    void incruster()
    {
        m_incrustee = true;
    }

    void ajouter(ZendaroFrameCallback rappel, void *donnee)
    {
        m_rappels.push_back({ rappel, donnee });
    }

    void demander()
    {
        if (!m_vue->prete() || m_rappels.empty())
            return;
        if (aLEcran()) {
            m_vue->update();
            return;
        }
        if (!m_incrustee) {
            appeler();
            return;
        }
        QTimer::singleShot(0, this, [this] {
            if (!m_vue->prete() || aLEcran())
                return;
            m_vue->ensurePolished();
            (void)m_vue->grab();
            appeler();
        });
    }

protected:
    bool eventFilter(QObject *, QEvent *evenement) override
    {
        if (evenement->type() == QEvent::Paint && m_vue->prete())
            QTimer::singleShot(0, this, [this] { appeler(); });
        return false;
    }

private:
    // Whether a frame drawn now reaches the screen; otherwise it is drawn off screen.
    [[nodiscard]] bool aLEcran() const
    {
        if (!m_incrustee)
            return m_vue->isVisible();
        return m_vue->isVisible() && m_vue->windowHandle() && m_vue->windowHandle()->isExposed();
    }

    struct Rappel {
        ZendaroFrameCallback fonction;
        void *donnee;
    };

    void appeler()
    {
        auto rappels = std::move(m_rappels);
        m_rappels.clear();
        for (const auto &rappel : rappels) {
            if (rappel.fonction)
                rappel.fonction(rappel.donnee);
        }
    }

    Application *m_vue;
    std::vector<Rappel> m_rappels;
    bool m_incrustee = false;
};

}

struct ZendaroViewController {
    std::unique_ptr<ZendaroEngine> engine;
    std::unique_ptr<Application> vue;
    Trames *trames = nullptr;
    // Goes before the engine's QApplication.
    std::unique_ptr<Incrustation> incrustation;
};

extern "C" {

ZendaroEngine *ZendaroCreateEngine(const ZendaroEngineProject *project)
{
    auto engine = std::make_unique<ZendaroEngine>();
    engine->arguments.emplace_back("zendaro");
    if (project) {
        for (int i = 0; i < project->entryPointArgumentCount; ++i)
            engine->arguments.emplace_back(project->entryPointArguments[i] ? project->entryPointArguments[i] : "");
    }
    for (auto &argument : engine->arguments)
        engine->argv.push_back(argument.data());
    engine->argv.push_back(nullptr);
    engine->argc = int(engine->arguments.size());
    if (!QApplication::instance()) {
        figerFuseauLocal();
        engine->application = std::make_unique<QApplication>(engine->argc, engine->argv.data());
        if (QGuiApplication::screens().isEmpty())
            return nullptr;
    }
    return engine.release();
}

ZendaroViewController *ZendaroCreateViewController(int32_t width, int32_t height, ZendaroEngine *engine)
{
    std::unique_ptr<ZendaroEngine> possede(engine);
    if (!possede || width <= 0 || height <= 0)
        return nullptr;
    auto controleur = std::make_unique<ZendaroViewController>();
    controleur->engine = std::move(possede);
    controleur->vue = std::make_unique<Application>();
    // The host gives device pixels; widgets measure in device-independent ones.
    const qreal ratio = controleur->vue->devicePixelRatioF();
    controleur->vue->resize(int(width / ratio), int(height / ratio));
    controleur->trames = new Trames(controleur->vue.get());
    // The entry point takes no arguments: the host's reach the engine (QCoreApplication::arguments) only.
    controleur->vue->demarrer();
    return controleur.release();
}

void ZendaroDestroyViewController(ZendaroViewController *controller)
{
    if (!controller)
        return;
    // The application goes before the QApplication its engine owns.
    controller->vue.reset();
    delete controller;
}

ZendaroEngine *ZendaroEngineOfController(ZendaroViewController *controller)
{
    return controller ? controller->engine.get() : nullptr;
}

uintptr_t ZendaroChildWindowOfView(ZendaroViewController *controller)
{
    if (!controller || !controller->vue)
        return 0;
#if defined(Q_OS_WIN)
    // The Windows host puts this child in its window and shows that window after the first frame.
    if (!controller->incrustation) {
        controller->incrustation = std::make_unique<Incrustation>(controller->vue.get());
        controller->trames->incruster();
    }
    return controller->incrustation->fenetre();
#else
    return uintptr_t(controller->vue->winId());
#endif
}

void ZendaroOnNextFrame(ZendaroViewController *controller, ZendaroFrameCallback callback, void *userData)
{
    if (controller && controller->trames)
        controller->trames->ajouter(callback, userData);
}

void ZendaroRequestFrame(ZendaroViewController *controller)
{
    if (controller && controller->trames)
        controller->trames->demander();
}

int32_t ZendaroOfferWindowMessage(
    ZendaroViewController *controller, uintptr_t, uint32_t message, uintptr_t, intptr_t, intptr_t *resultat)
{
#if defined(Q_OS_WIN)
    // The host's window closed before the start finished (the page about the secret store, or a start still on its
    // way): the view ends the loop with its failure code, which the host's own close, ending with 0, would replace.
    // The window goes with the host once its loop has ended.
    if (message == WM_CLOSE && controller && controller->vue && !controller->vue->racine()) {
        controller->vue->close();
        if (resultat)
            *resultat = 0;
        return 1;
    }
#else
    Q_UNUSED(controller)
    Q_UNUSED(message)
    Q_UNUSED(resultat)
#endif
    // Qt receives its own window's messages itself.
    return 0;
}

void ZendaroReloadEngineFonts(ZendaroEngine *) { }

void ZendaroResyncEngineOutput(void) { }

ZendaroRegistrar *ZendaroRegistrarOfPlugin(ZendaroEngine *, const char *)
{
    // Platform services are built into the application: no plugin registers.
    return nullptr;
}

uint32_t ZendaroMonitorDpi(uintptr_t)
{
    const QScreen *ecran = QGuiApplication::primaryScreen();
    if (!ecran)
        return 96;
    // Device pixels per inch, as a Windows monitor reports them.
    return uint32_t(qRound(ecran->logicalDotsPerInch() * ecran->devicePixelRatio()));
}

void ZendaroShowView(ZendaroViewController *controller, int32_t x, int32_t y, const char *title)
{
    if (!controller || !controller->vue)
        return;
    const qreal ratio = controller->vue->devicePixelRatioF();
    controller->vue->move(int(x / ratio), int(y / ratio));
    controller->vue->setWindowTitle(QString::fromUtf8(title ? title : ""));
    controller->vue->show();
    // Showing words texts and shows scroll bars, and each layout that changes asks its parent's again on a later
    // turn: all are settled here, before the window's first expose is painted, so that no half laid-out frame
    // reaches the screen. Only layout requests are delivered; each pass takes those the previous one posted.
    for (int passe = 0; passe < 8; ++passe)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

int32_t ZendaroRunLoop(ZendaroEngine *)
{
    return QApplication::instance() ? QApplication::exec() : 1;
}
}
