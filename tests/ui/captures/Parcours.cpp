/*
 * Builds the application for one case and drives it the way a user would. The constructor prepares
 * the session and database for the requested start, installs the screen factory, shows the window
 * and, for the home screen, waits for its first synchronisation. The helpers build on one another:
 * a name is resolved to a visible widget, which is awaited, scrolled into view and clicked, and a
 * wait that times out becomes an exception. The seeded server outlives the case, so the
 * constructor clears its request log and the destructor lets go of an answer held back.
 */
#include "Parcours.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include "Graine.h"
#include "ui/ecrans/acces/FabriqueAcces.h"
#include "ui/ecrans/accueil/BarreNavigation.h"
#include "ui/ecrans/accueil/FabriqueAccueil.h"

using namespace Qt::StringLiterals;
using D = ServeurLocal::Demo;

namespace
{

// The switch lists the enumerators without a default, so a compiler can warn when a new start has
// no phase; the return after it serves a value outside the enum.
Phase phaseDe(Depart depart)
{
    switch (depart) {
    case Depart::connexion:
        return Phase::connexion;
    case Depart::creationPin:
        return Phase::creationPin;
    case Depart::verrouille:
        return Phase::verrouille;
    case Depart::synchroInitiale:
        return Phase::synchroInitiale;
    case Depart::accueil:
        return Phase::pret;
    }
    return Phase::connexion;
}

// Everything a change of layout moves or a late answer fills: visible widgets, where they are, what labels say.
QString empreinte(QWidget *fenetre)
{
    // The string is meant for comparison alone: stabiliser() takes two equal ones as a layout that
    // did not move.
    QString e;
    for (QWidget *w : fenetre->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(fenetre))
            continue;
        // Window coordinates, not the parent's: when a container moves, the entries of its
        // children change too.
        const QRect g(w->mapTo(fenetre, QPoint(0, 0)), w->size());
        e += QString::fromLatin1(w->metaObject()->className()) + w->objectName()
            + u"%1,%2,%3,%4;"_s.arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
        // Text counts besides geometry, as a late answer may fill a label without resizing it.
        if (auto *label = qobject_cast<QLabel *>(w))
            e += label->text();
        else if (auto *bouton = qobject_cast<QAbstractButton *>(w))
            e += bouton->text();
    }
    return e;
}

}

Parcours::Parcours(const QString &langue, int largeur, Depart depart)
    : m_langue(langue)
    , m_largeur(largeur)
{
    Graine &graine = Graine::instance();
    // Done before anything of this case runs: a scene that waits for a request would otherwise be
    // satisfied at once by one from an earlier case.
    graine.serveur().effacerRequetes();
    m_banc = std::make_unique<BancEcran>();
    BancEcran &b = *m_banc;
    if (depart == Depart::connexion) {
        // A device that has only its user's language from an earlier session.
        b.coffre().poser(u"utilisateur"_s, u"{\"langue\":\"%1\"}"_s.arg(langue));
        ::attendre(b.session().charger());
    } else {
        // The copy needs a database that is not open yet, hence its place before the session is
        // opened.
        graine.copierBase(b.cheminBase());
        // A copy of the shared login answer, so that this case's language does not leak into later
        // ones.
        nlohmann::ordered_json reponse = graine.connexion();
        reponse["utilisateur"]["langue"] = langue.toStdString();
        ::attendre(b.session().ouvrir(QString::fromLatin1(D::code), reponse));
        if (depart == Depart::verrouille)
            ::attendre(b.session().definirPin(u"2468"_s));
        // With the pull unanswered the first synchronisation cannot finish, so its screen stays up
        // until the destructor releases the answer.
        if (depart == Depart::synchroInitiale)
            m_retenue = graine.serveur().retenir("GET", "sync/pull");
    }
    b.surcharges().phaseDepart = phaseDe(depart);
    Fournisseurs &f = b.fournisseurs();
    OrvaneStockApp::definirFabriqueEcran(fabriqueAcces(fabriqueAccueil(nullptr)));
    OrvaneStockApp &app = b.application();
    // A width of 1280 gives a window of 1280 by 768, a width of 360 one of 360 by 800; exactly
    // 1000 still gets the height of 800.
    app.resize(largeur, largeur > 1000 ? 768 : 800);
    app.show();
    if (!QTest::qWaitForWindowExposed(&app))
        throw std::runtime_error("the window was not shown");
    if (depart == Depart::accueil) {
        // The home screen's own synchronisation after its first frame.
        attendre(
            [&] {
                // Both conditions are needed: before the first attempt no synchronisation is
                // running either, so idleness alone would pass too early.
                auto *a = qobject_cast<EcranAccueil *>(b.navigateur().premierePage());
                return a && a->derniereTentative().has_value() && !f.synchroEnCours();
            },
            "the home screen's first synchronisation");
    }
}

Parcours::~Parcours()
{
    if (m_retenue)
        m_retenue->liberer();
    m_banc->fermerFenetre();
    // The factory is static and would outlast this case; it is cleared once the window is closed
    // and before the bench goes.
    OrvaneStockApp::definirFabriqueEcran(nullptr);
    m_banc.reset();
}

BancEcran &Parcours::banc()
{
    return *m_banc;
}

OrvaneStockApp &Parcours::fenetre()
{
    return m_banc->application();
}

Navigateur &Parcours::navigateur()
{
    return m_banc->navigateur();
}

const QString &Parcours::langue() const
{
    return m_langue;
}

int Parcours::largeur() const
{
    return m_largeur;
}

ServeurLocal &Parcours::serveur()
{
    return Graine::instance().serveur();
}

EcranAccueil &Parcours::accueil()
{
    auto *a = qobject_cast<EcranAccueil *>(navigateur().premierePage());
    if (!a)
        throw std::runtime_error("the home screen is not shown");
    return *a;
}

void Parcours::onglet(EcranAccueil::Onglet onglet)
{
    EcranAccueil &a = accueil();
    const auto &onglets = a.onglets();
    const auto trouve = std::find(onglets.begin(), onglets.end(), onglet);
    if (trouve == onglets.end())
        throw std::runtime_error("the home screen has no such tab");
    // The position in the home screen's own list of tabs is also the button's index and the value
    // onglet() reports: the third tab listed has index 2 in all three.
    const int index = static_cast<int>(trouve - onglets.begin());
    BarreNavigation *barre = a.railAffiche() ? a.rail() : a.barre();
    cliquer(barre->bouton(index));
    attendre([&] { return a.onglet() == index && a.page() && a.page()->isVisible(); }, "the tab's page");
}

void Parcours::plus(const char *entree)
{
    onglet(EcranAccueil::Onglet::plus);
    // Read before the tap, so that the pushed page shows as a greater depth.
    const int profondeur = navigateur().profondeur();
    cliquer(QString::fromLatin1(entree));
    attendre([&] { return navigateur().profondeur() > profondeur; }, std::string("the page of ") + entree);
}

void Parcours::cliquer(const QString &nom)
{
    cliquer(trouver(nom));
}

void Parcours::cliquer(QWidget *w)
{
    attendre([w] { return w->isVisible() && w->isEnabled(); }, "\"" + w->objectName().toStdString() + "\" enabled");
    // A tap lands where the widget shows: scrolled out of sight, it would reach what lies there instead.
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        // The loop goes on to the outermost parent because scroll areas can be nested, and each
        // one may hide the widget.
        if (auto *zone = qobject_cast<QScrollArea *>(p))
            zone->ensureWidgetVisible(w, 0, 0);
    }
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

void Parcours::taper(const QString &nom, const QString &texte)
{
    m_banc->taper(nom, texte);
}

void Parcours::cliquerLigne(const QString &vue, const QString &texte)
{
    auto *liste = trouver<QAbstractItemView>(vue);
    QModelIndex trouve;
    attendre(
        [&] {
            const QAbstractItemModel *modele = liste->model();
            for (int rang = 0; modele && rang < modele->rowCount(); ++rang) {
                const QModelIndex index = modele->index(rang, 0);
                // Roles 0 to 756 are tried, since Qt::UserRole is 256, which reaches a model's own
                // roles without knowing them. The match is a substring, so a short text may stop
                // at an earlier row than intended.
                for (int role = 0; role <= Qt::UserRole + 500; ++role) {
                    if (index.data(role).toString().contains(texte)) {
                        trouve = index;
                        return true;
                    }
                }
            }
            return false;
        },
        "a row of \"" + vue.toStdString() + "\" with \"" + texte.toStdString() + "\"");
    // visualRect() is relative to the viewport, so the row is scrolled into view before its centre
    // is computed.
    liste->scrollTo(trouve);
    cliquerDans(liste, liste->visualRect(trouve).center());
}

void Parcours::cliquerDans(QAbstractItemView *vue, QPoint point)
{
    // Item views receive the mouse on their viewport, and `point` is in its coordinates.
    QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, point);
}

void Parcours::attendreSuperposition(int avant)
{
    attendre([&] { return navigateur().superpositionsOuvertes() > avant; }, "a sheet or dialog");
}

void Parcours::attendre(const std::function<bool()> &condition, const std::string &quoi, int millisecondes)
{
    if (!attendreQue(condition, millisecondes))
        throw std::runtime_error("waited in vain for " + quoi);
}

void Parcours::stabiliser()
{
    QString avant;
    int pareilles = 0;
    attendre(
        [&] {
            // Delivers the layout requests still queued, so that the fingerprint shows their
            // effect and not the state before it.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            const QString maintenant = empreinte(&fenetre());
            // The first poll compares with an empty string and gives 0, two equal ones then give 1
            // and 2; a change in between starts the count again.
            pareilles = maintenant == avant ? pareilles + 1 : 0;
            avant = maintenant;
            return pareilles >= 2;
        },
        "a layout that holds still");
}
