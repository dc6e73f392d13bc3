#pragma once

#include <QCoroTask>
#include <QWidget>
#include <chrono>
#include <memory>

class CoffreSecurise;
class EcranCoffreIndisponible;
class Fournisseurs;
class OrvaneStockApp;

// The entry point: prepares the UI, loads the session from `coffre` (the platform's secret store when null), the
// server domain and the start phase, opens the local database, and returns the registry of shared state the root
// view runs in. Throws ErreurCoffre when the protected storage cannot be read. UI thread; the QApplication exists.
QCoro::Task<std::unique_ptr<Fournisseurs>> principal(std::unique_ptr<CoffreSecurise> coffre = {});

// What the engine shows: empty until the entry point has finished, then the root view. When the secret store does
// not answer within `delaiCoffre`, or fails, the window shows why it is needed and how to enable it (the start goes
// on if the store answers later); closing the window then ends the event loop with 1. Any other start-up failure
// is logged and ends the event loop with 1, instead of a window that never shows (on Windows, which has no terminal
// for the log, once the window that says it is closed).
class Application final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Application)

public:
    static constexpr std::chrono::milliseconds delaiCoffreParDefaut{ 5000 };

    explicit Application(QWidget *parent = nullptr);
    // With another vault (tests) and another delay.
    Application(
        std::unique_ptr<CoffreSecurise> coffre, std::chrono::milliseconds delaiCoffre, QWidget *parent = nullptr);
    ~Application() override;

    void demarrer();
    // Something to draw: the root view, or the page about the secret store.
    [[nodiscard]] bool prete() const;
    [[nodiscard]] OrvaneStockApp *racine() const;
    [[nodiscard]] EcranCoffreIndisponible *pageCoffre() const;

Q_SIGNALS:
    // The root view or the page about the secret store has just appeared.
    void racinePrete();

protected:
    void closeEvent(QCloseEvent *evenement) override;

private:
    QCoro::Task<> executer();
    void montrerCoffre(bool echec);

    std::unique_ptr<CoffreSecurise> m_coffre;
    std::chrono::milliseconds m_delaiCoffre;
    std::unique_ptr<Fournisseurs> m_fournisseurs;
    OrvaneStockApp *m_racine = nullptr;
    EcranCoffreIndisponible *m_pageCoffre = nullptr;
};
