#pragma once

#include <QCoroTask>
#include <QWidget>
#include <memory>

class Fournisseurs;
class OrvaneStockApp;

// The entry point: prepares the UI, loads the session, the server domain and the start phase, opens the local
// database, and returns the registry of shared state the root view runs in. Throws when the protected storage
// cannot be read. UI thread; the QApplication exists.
QCoro::Task<std::unique_ptr<Fournisseurs>> principal();

// What the engine shows: empty until the entry point has finished, then the root view. When start-up fails the
// error is logged and the event loop ends with 1, instead of a window that never shows.
class Application final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Application)

public:
    explicit Application(QWidget *parent = nullptr);
    ~Application() override;

    void demarrer();
    [[nodiscard]] bool prete() const;
    [[nodiscard]] OrvaneStockApp *racine() const;

Q_SIGNALS:
    void racinePrete();

private:
    QCoro::Task<> executer();

    std::unique_ptr<Fournisseurs> m_fournisseurs;
    OrvaneStockApp *m_racine = nullptr;
};
