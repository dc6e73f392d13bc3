#pragma once

#include <QAbstractItemView>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "BancEcran.h"
#include "ui/ecrans/accueil/EcranAccueil.h"

// Where a case starts: the login screen of a device that knows nothing yet, a session that still needs its PIN, a
// locked session, or the home screen after a login and a first synchronisation.
enum class Depart { connexion, creationPin, verrouille, synchroInitiale, accueil };

// The whole application as a user runs it, over a copy of the seeded demo company, in one language and at one
// window width. A scene drives it to its screen with the helpers here; each wait is on a condition, and a wait
// that times out throws with what was awaited.
class Parcours final
{
public:
    Parcours(const QString &langue, int largeur, Depart depart);
    ~Parcours();
    Parcours(const Parcours &) = delete;
    Parcours &operator=(const Parcours &) = delete;

    [[nodiscard]] BancEcran &banc();
    [[nodiscard]] OrvaneStockApp &fenetre();
    [[nodiscard]] Navigateur &navigateur();
    [[nodiscard]] const QString &langue() const;
    [[nodiscard]] int largeur() const;
    // The local company server every case shares (its requests are those of this case only).
    [[nodiscard]] ServeurLocal &serveur();

    // The home screen (Depart::accueil).
    [[nodiscard]] EcranAccueil &accueil();
    // Selects the tab of that kind, as a tap in the rail or the bar does.
    void onglet(EcranAccueil::Onglet onglet);
    // Opens an entry of the "Plus" tab by a tap and waits for the page it pushes.
    void plus(const char *entree);

    // A visible widget of that name and type, in the top page or an open sheet or dialog; null when none.
    template <class W = QWidget> W *chercher(const QString &nom)
    {
        for (W *w : fenetre().findChildren<W *>(nom)) {
            if (w->isVisible())
                return w;
        }
        return nullptr;
    }
    template <class W = QWidget> W *trouver(const QString &nom)
    {
        W *w = nullptr;
        attendre([&] { return (w = chercher<W>(nom)) != nullptr; }, "a visible \"" + nom.toStdString() + "\"");
        return w;
    }
    void cliquer(const QString &nom);
    void cliquer(QWidget *w);
    void taper(const QString &nom, const QString &texte);
    // Taps the first row of the list `vue` whose data (any role) holds `texte`, once the list shows it.
    void cliquerLigne(const QString &vue, const QString &texte);
    // Taps at `point` of the list's viewport.
    void cliquerDans(QAbstractItemView *vue, QPoint point);
    // Waits for an overlay more than `avant`.
    void attendreSuperposition(int avant);
    // Waits for `condition`; throws naming `quoi` when it did not come.
    void attendre(const std::function<bool()> &condition, const std::string &quoi, int millisecondes = 10000);
    // Waits until the window's layout holds still: no pending layout, the same widgets at the same places twice.
    void stabiliser();

private:
    QString m_langue;
    int m_largeur;
    std::unique_ptr<BancEcran> m_banc;
    std::shared_ptr<ServeurLocal::Retenue> m_retenue;
};
