#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "ui/etat/Phase.h"
#include "ui/theme/ThemeEntreprise.h"

class Fournisseurs;
class Minuteur;
class Navigateur;
class PorteeL;

// The root view: shows the screen of the current phase, applies the user's language and appearance and the company
// colours, records activity on every pointer press and locks after inactivity. UI thread; lives for the process.
class OrvaneStockApp final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrvaneStockApp)

public:
    // Makes the screen of a phase.
    using FabriqueEcran = std::function<QWidget *(Phase, Fournisseurs &)>;

    explicit OrvaneStockApp(Fournisseurs &fournisseurs, QWidget *parent = nullptr);
    ~OrvaneStockApp() override;

    static void definirFabriqueEcran(FabriqueEcran fabrique);

    [[nodiscard]] Navigateur *navigateur() const;
    [[nodiscard]] PorteeL *porteeL() const;
    [[nodiscard]] const ThemeEntreprise &theme() const;
    [[nodiscard]] bool themeSombre() const;

    // What the 30-second timer and a return to the foreground do.
    static constexpr int intervalleVerrou = 30000;
    void verifierVerrou();

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    void appliquerApparence();
    void montrerPhase(Phase phase);

    Fournisseurs &m_fournisseurs;
    PorteeL *const m_porteeL;
    Navigateur *const m_navigateur;
    Minuteur *const m_minuterieVerrou;
    ThemeEntreprise m_theme;
    bool m_systemeSombre = false;
};

// The screen of a phase the factory has none for (tests use it): its name, and a progress indicator for the first
// synchronisation.
QWidget *ecranProvisoire(Phase phase, Fournisseurs &fournisseurs);
