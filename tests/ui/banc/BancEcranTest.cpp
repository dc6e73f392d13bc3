/*
 * Tests the bench that the screen tests build on: finding widgets by object name, typing and
 * clicking, a fake clock with its timers, and a local server. The first test shows a tiny widget
 * defined here, the second works on the clock alone, and the third opens a real screen and watches
 * its requests. In the clock and server tests time moves by explicit advances, so the order of an
 * advance and the check after it is part of what is tested.
 */
#include "BancEcran.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ui/ecrans/acces/EcranConnexion.h"

namespace
{

using namespace std::chrono_literals;

// A small screen made like the real ones: it takes the registry first.
class EcranEssai final : public QWidget
{
public:
    explicit EcranEssai(Fournisseurs &, QWidget *parent = nullptr)
        : QWidget(parent)
        , champ(new QLineEdit(this))
        , bouton(new QPushButton(QStringLiteral("Valider"), this))
        , cache(new QPushButton(QStringLiteral("Caché"), this))
    {
        // The object names are the keys that trouver, taper and cliquer look up in the tests
        // below; a renamed widget is no longer found.
        setObjectName(QStringLiteral("essai"));
        champ->setObjectName(QStringLiteral("nom"));
        bouton->setObjectName(QStringLiteral("valider"));
        cache->setObjectName(QStringLiteral("cache"));
        // Qt keeps an explicitly hidden child hidden when its parent is shown, so this button is
        // still invisible when the test tries to click it.
        cache->hide();
        auto *colonne = new QVBoxLayout(this);
        colonne->addWidget(champ);
        colonne->addWidget(bouton);
        colonne->addWidget(cache);
    }
    QLineEdit *const champ;
    QPushButton *const bouton;
    QPushButton *const cache;
};

using Banc = TestEcran;

TEST_F(Banc, TrouveTapeEtCliqueParNomEtEchoueEnNommantCeQuiManque)
{
    auto *ecran = montrer<EcranEssai>();
    EXPECT_EQ(trouver(QStringLiteral("essai")), ecran);
    // A spy counts from its construction on, so it has to exist before the click.
    QSignalSpy clics(ecran->bouton, &QPushButton::clicked);
    taper(QStringLiteral("nom"), QStringLiteral("Awa"));
    cliquer(QStringLiteral("valider"));
    EXPECT_EQ(ecran->champ->text(), QStringLiteral("Awa"));
    EXPECT_EQ(clics.count(), 1);

    const struct {
        const char *nom;
        bool memeType; // the name exists, with another type
    } absents[] = { { "inconnu", false }, { "valider", true } };
    for (const auto &a : absents) {
        // The same lookup fails in two ways: chercher returns null, while trouver throws. A widget
        // of the right name but the wrong type counts as missing for both.
        EXPECT_EQ(chercher<QLabel>(QString::fromLatin1(a.nom)), nullptr) << a.nom;
        try {
            (void)trouver<QLabel>(QString::fromLatin1(a.nom));
            // Reached only when trouver returns; without it, a lookup that wrongly succeeds would
            // pass.
            ADD_FAILURE() << a.nom << " found";
        } catch (const std::runtime_error &e) {
            EXPECT_NE(std::string(e.what()).find(a.nom), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("QLabel"), std::string::npos) << e.what();
        }
    }
    // A click on what a user could not click fails instead of passing silently.
    EXPECT_THROW(cliquer(QStringLiteral("cache")), std::runtime_error);
}

TEST_F(Banc, LHorlogeFacticeDeclencheLesMinuteursDansLOrdreDeLeursEcheances)
{
    QObject proprietaire;
    QStringList ordre;
    Minuteur *periodique = fournisseurs().horlogeProvider().minuteur(&proprietaire);
    Minuteur *unique = fournisseurs().horlogeProvider().minuteur(&proprietaire);
    // Each entry holds the clock's reading at the moment of firing, so "p400" shows that the clock
    // stood at the deadline and not at the end of the advance.
    QObject::connect(
        periodique, &Minuteur::ecoule, &proprietaire, [&] { ordre << QStringLiteral("p%1").arg(horloge().ms()); });
    QObject::connect(
        unique, &Minuteur::ecoule, &proprietaire, [&] { ordre << QStringLiteral("u%1").arg(horloge().ms()); });
    const QDateTime debut = horloge().maintenant();
    const auto debutMonotone = horloge().monotone();
    periodique->demarrer(400ms, true);
    unique->demarrer(1000ms, false);
    EXPECT_EQ(horloge().minuteursActifs(), 2);

    // One advance can cross several deadlines: 999 ms passes 400 and 800 but stops 1 ms short of
    // the single timer's 1000.
    horloge().avancer(999ms);
    EXPECT_EQ(ordre, QStringList({ QStringLiteral("p400"), QStringLiteral("p800") }));
    horloge().avancer(1ms);
    // From 1000 to 2000 the periodic timer is due at 1200, 1600 and 2000; a deadline equal to the
    // end of the advance still fires.
    horloge().avancer(1s);
    EXPECT_EQ(ordre,
        QStringList({ QStringLiteral("p400"),
            QStringLiteral("p800"),
            QStringLiteral("u1000"),
            QStringLiteral("p1200"),
            QStringLiteral("p1600"),
            QStringLiteral("p2000") }));
    EXPECT_FALSE(unique->actif());
    EXPECT_EQ(horloge().minuteursActifs(), 1);
    // Wall and monotonic time moved together; the session reads the same clock.
    EXPECT_EQ(debut.msecsTo(horloge().maintenant()), 2000);
    EXPECT_EQ(horloge().monotone() - debutMonotone, 2000ms);

    // Started again, a timer counts from now; stopped, it never fires.
    periodique->demarrer(300ms, false);
    horloge().avancer(299ms);
    periodique->arreter();
    // This crosses the 300 ms deadline, but the timer was stopped at 299, so the list keeps its
    // six entries.
    horloge().avancer(1s);
    EXPECT_EQ(ordre.size(), 6);
}

TEST_F(Banc, UnEcranReelSurLeServeurLocal)
{
    avecServeurLocal();
    // The server and the starting phase are set before montrer, so the screen is built with both
    // in place.
    surcharges().phaseDepart = Phase::connexion;
    montrer<EcranConnexion>();
    ASSERT_TRUE(attendreQue([this] { return chercher(QStringLiteral("seConnecter")) != nullptr; }));
    // The look of a typed code is asked for only once the bench's clock has passed the delay.
    taper(QStringLiteral("code"), QString::fromLatin1(Demo::code));
    EXPECT_TRUE(serveur().requetes("GET", "apparence").empty());
    horloge().avancer(EcranConnexion::delaiApparence);
    // The request leaves through the event loop, so it is waited for rather than read at once.
    EXPECT_TRUE(attendreQue([this] { return serveur().requetes("GET", "apparence").size() == 1; }));
}

}
