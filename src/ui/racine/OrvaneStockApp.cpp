#include "ui/racine/OrvaneStockApp.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <chrono>
#include <exception>

#include "donnees/base/Base.h"
#include "donnees/session/Session.h"
#include "l10n/L.h"
#include "l10n/PorteeL.h"
#include "plateforme/coeur/Horloge.h"
#include "ui/Navigateur.h"
#include "ui/etat/ControleurApp.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/racine/EcranStockageIllisible.h"
#include "ui/theme/Couleurs.h"
#include "ui/theme/Style.h"
#include "ui/widgets/BarreTerminer.h"
#include "ui/widgets/Traduisible.h"

namespace
{

OrvaneStockApp::FabriqueEcran &fabrique()
{
    static OrvaneStockApp::FabriqueEcran f = ecranProvisoire;
    return f;
}

// No exception may leave a slot: log its kind and text (never a secret: our errors carry none) and go on.
template <typename F> void sansException(const char *action, F &&corps)
{
    try {
        corps();
    } catch (const std::exception &e) {
        qWarning("%s : %s", action, e.what());
    } catch (...) {
        qWarning("%s : erreur inconnue", action);
    }
}

bool paletteSombre(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

}

OrvaneStockApp::OrvaneStockApp(Fournisseurs &fournisseurs, QWidget *parent)
    : QWidget(parent)
    , m_fournisseurs(fournisseurs)
    , m_porteeL(new PorteeL(this))
    , m_navigateur(new Navigateur(nullptr, &fournisseurs.horlogeProvider()))
    , m_minuterieVerrou(fournisseurs.horlogeProvider().minuteur(this))
    , m_systemeSombre(paletteSombre(QGuiApplication::palette()))
{
    setObjectName(QStringLiteral("racine"));
    setWindowTitle(QStringLiteral("Zendaro"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(new BarreTerminer(m_navigateur));

    ControleurApp &controleur = m_fournisseurs.phaseProvider();
    connect(&controleur, &ControleurApp::phaseChangee, this, [this](Phase phase) {
        sansException("Changement de phase", [&] { montrerPhase(phase); });
    });
    // A store found unusable replaces whatever shows, as a phase change does; the login screen keeps what is typed.
    if (Base *base = m_fournisseurs.baseSiFournie())
        connect(base, &Base::stockageInutilisable, this, [this] {
            sansException("Données illisibles", [&] {
                const Phase phase = m_fournisseurs.phaseProvider().phase();
                if (phase != Phase::connexion)
                    montrerPhase(phase);
            });
        });
    connect(&m_fournisseurs.rafraichirProvider(), &SignalChangement::change, this, [this] {
        sansException("Rafraîchissement", [&] { appliquerApparence(); });
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState etat) {
        if (etat == Qt::ApplicationActive)
            verifierVerrou();
    });
    m_minuterieVerrou->setObjectName(QStringLiteral("minuterieVerrou"));
    connect(m_minuterieVerrou, &Minuteur::ecoule, this, &OrvaneStockApp::verifierVerrou);
    m_minuterieVerrou->demarrer(std::chrono::milliseconds(intervalleVerrou), true);
    // Observes every press of the application (pages, sheets, dialogs) and lets it through.
    qApp->installEventFilter(this);

    montrerPhase(controleur.phase());
}

OrvaneStockApp::~OrvaneStockApp()
{
    qApp->removeEventFilter(this);
}

void OrvaneStockApp::definirFabriqueEcran(FabriqueEcran f)
{
    fabrique() = f ? std::move(f) : FabriqueEcran(ecranProvisoire);
}

Navigateur *OrvaneStockApp::navigateur() const
{
    return m_navigateur;
}

PorteeL *OrvaneStockApp::porteeL() const
{
    return m_porteeL;
}

const ThemeEntreprise &OrvaneStockApp::theme() const
{
    return m_theme;
}

bool OrvaneStockApp::themeSombre() const
{
    return m_theme.sombre;
}

void OrvaneStockApp::verifierVerrou()
{
    sansException("Contrôle du verrou", [&] { m_fournisseurs.phaseProvider().verifierVerrou(); });
}

bool OrvaneStockApp::eventFilter(QObject *objet, QEvent *evenement)
{
    const auto type = evenement->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::TouchBegin || type == QEvent::TabletPress)
        && objet->isWidgetType()) {
        sansException("Activité", [&] { m_fournisseurs.sessionProvider().noterActivite(); });
    }
    return false;
}

void OrvaneStockApp::appliquerApparence()
{
    Session &session = m_fournisseurs.sessionProvider();
    const QStringList couleurs = couleursEntreprise(session.entreprise());
    bool sombre = m_systemeSombre;
    const auto &utilisateur = session.utilisateur();
    if (auto theme = utilisateur.find("theme"); theme != utilisateur.end() && theme->is_string()) {
        if (*theme == "clair")
            sombre = false;
        else if (*theme == "sombre")
            sombre = true;
    }
    m_theme = themeEntreprise(couleurs, sombre);
    appliquerTheme(m_theme);
    setAutoFillBackground(true);
    const QString langue = langueAffichee(utilisateur);
    QLocale::setDefault(QLocale(langue));
    m_porteeL->definirLangue(langue);
}

void OrvaneStockApp::montrerPhase(Phase phase)
{
    // Open dialogs, sheets and pushed pages close; the new phase's screen is the first page.
    m_navigateur->retirerJusquAuPremier();
    // A phase change follows a new session or user map (a login replaces the language chosen on the login page,
    // a first synchronisation brings the company's colours): the new screen shows with them.
    appliquerApparence();
    // Every phase but the login's shows the store's figures or writes to it: none may claim anything from a store
    // that cannot be read. The login screen stays, and says so when a login reaches the store.
    const Base *base = m_fournisseurs.baseSiFournie();
    if (phase != Phase::connexion && base && base->erreurStockage()) {
        m_navigateur->definirPremierePage(new EcranStockageIllisible(base->erreurStockage()));
        return;
    }
    QWidget *ecran = fabrique()(phase, m_fournisseurs);
    if (!ecran)
        ecran = ecranProvisoire(phase, m_fournisseurs);
    m_navigateur->definirPremierePage(ecran);
}

namespace
{

class EcranProvisoire final : public Traduisible<QWidget>
{
public:
    explicit EcranProvisoire(Phase phase)
        : m_phase(phase)
        , m_libelle(new QLabel(this))
    {
        setObjectName(nomPhase(phase));
        m_libelle->setObjectName(QStringLiteral("libelle"));
        m_libelle->setAlignment(Qt::AlignCenter);
        QFont police = m_libelle->font();
        police.setPointSizeF(police.pointSizeF() * 1.6);
        m_libelle->setFont(police);
        auto *disposition = new QVBoxLayout(this);
        disposition->addStretch();
        disposition->addWidget(m_libelle);
        if (phase == Phase::synchroInitiale) {
            auto *progression = new QProgressBar(this);
            progression->setRange(0, 0);
            progression->setMaximumWidth(320);
            progression->setTextVisible(false);
            disposition->addWidget(progression, 0, Qt::AlignHCenter);
        }
        disposition->addStretch();
    }

protected:
    void showEvent(QShowEvent *evenement) override
    {
        rafraichir();
        QWidget::showEvent(evenement);
    }

private:
    void retranslate(const L &l) override
    {
        m_libelle->setText(m_phase == Phase::synchroInitiale ? l.premiereSynchronisation() : nomPhase(m_phase));
    }

    const Phase m_phase;
    QLabel *const m_libelle;
};

}

QWidget *ecranProvisoire(Phase phase, Fournisseurs &)
{
    return new EcranProvisoire(phase);
}
