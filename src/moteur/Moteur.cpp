// Qt implementation of the engine interface: the engine owns the QApplication and the root widget.
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "moteur/zendaro_moteur.h"

QWidget *zendaroCreerVueRacine(const QStringList &arguments);

struct ZendaroEngine {
    std::vector<std::string> arguments;
    std::vector<char *> argv;
    int argc = 0;
    std::unique_ptr<QApplication> application;
};

namespace
{

class SurTrame final : public QObject
{
public:
    SurTrame(QWidget *vue, ZendaroFrameCallback rappel, void *donnee)
        : QObject(vue)
        , m_rappel(rappel)
        , m_donnee(donnee)
    {
        vue->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override
    {
        if (evenement->type() == QEvent::Paint) {
            auto rappel = m_rappel;
            auto donnee = m_donnee;
            objet->removeEventFilter(this);
            deleteLater();
            if (rappel)
                rappel(donnee);
        }
        return false;
    }

private:
    ZendaroFrameCallback m_rappel;
    void *m_donnee;
};

}

struct ZendaroViewController {
    std::unique_ptr<ZendaroEngine> engine;
    std::unique_ptr<QWidget> vue;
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
    if (!QApplication::instance())
        engine->application = std::make_unique<QApplication>(engine->argc, engine->argv.data());
    return engine.release();
}

ZendaroViewController *ZendaroCreateViewController(int32_t width, int32_t height, ZendaroEngine *engine)
{
    std::unique_ptr<ZendaroEngine> possede(engine);
    if (!possede)
        return nullptr;
    QStringList arguments;
    for (std::size_t i = 1; i < possede->arguments.size(); ++i)
        arguments << QString::fromStdString(possede->arguments[i]);
    auto *racine = zendaroCreerVueRacine(arguments);
    if (!racine)
        return nullptr;
    racine->resize(width, height);
    auto *controleur = new ZendaroViewController;
    controleur->vue.reset(racine);
    controleur->engine = std::move(possede);
    return controleur;
}

void ZendaroDestroyViewController(ZendaroViewController *controller)
{
    if (!controller)
        return;
    controller->vue.reset();
    delete controller;
}

ZendaroEngine *ZendaroEngineOfController(ZendaroViewController *controller)
{
    return controller ? controller->engine.get() : nullptr;
}

uintptr_t ZendaroChildWindowOfView(ZendaroViewController *controller)
{
    return controller && controller->vue ? uintptr_t(controller->vue->winId()) : 0;
}

void ZendaroOnNextFrame(ZendaroViewController *controller, ZendaroFrameCallback callback, void *userData)
{
    if (controller && controller->vue)
        new SurTrame(controller->vue.get(), callback, userData);
}

void ZendaroRequestFrame(ZendaroViewController *controller)
{
    if (controller && controller->vue)
        controller->vue->update();
}

int32_t ZendaroOfferWindowMessage(ZendaroViewController *, uintptr_t, uint32_t, uintptr_t, intptr_t, intptr_t *)
{
    return 0;
}

void ZendaroReloadEngineFonts(ZendaroEngine *) { }

void ZendaroResyncEngineOutput(void) { }

ZendaroRegistrar *ZendaroRegistrarOfPlugin(ZendaroEngine *, const char *)
{
    return nullptr;
}

uint32_t ZendaroMonitorDpi(uintptr_t)
{
    return 96;
}

void ZendaroShowView(ZendaroViewController *controller, int32_t x, int32_t y, const char *title)
{
    if (!controller || !controller->vue)
        return;
    controller->vue->move(x, y);
    controller->vue->setWindowTitle(QString::fromUtf8(title ? title : ""));
    controller->vue->show();
}

int32_t ZendaroRunLoop(ZendaroEngine *)
{
    return QApplication::instance() ? QApplication::exec() : 1;
}
}
