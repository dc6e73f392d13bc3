/*
 * Checks that named controls of the user list, its form, the company page and the profile page fit
 * the width of a 400 by 860 window, in two languages. Each test sets the language before it builds
 * its screen, then waits for a control that shows the content is ready. Layout, measurement and
 * capture follow in that order, since positions read before the resize has settled would be stale.
 * The captures are a by-product: the width checks run whether or not they are written.
 */
#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

#include "BancEcran.h"
#include "ui/ecrans/entreprise/EcranMonEntreprise.h"
#include "ui/ecrans/profil/EcranProfil.h"
#include "ui/ecrans/utilisateurs/EcranUtilisateurs.h"
#include "ui/ecrans/utilisateurs/FormulaireUtilisateur.h"

namespace
{

using D = ServeurLocal::Demo;

// Each screen in a narrow window, in French and Swahili: the controls that act stay inside the window's width
// (long Swahili labels included). With ZENDARO_CAPTURES set to a folder, the window is written there as PNG files.
class CapturesAdmin : public TestEcran, public ::testing::WithParamInterface<const char *>
{
protected:
    CapturesAdmin()
    {
        avecServeurLocal();
        sessionOuverte({ { "nom", D::nom } });
    }

    void poser()
    {
        racine().resize(400, 860);
        // One delivered layout request can post another for a parent or child layout, so a single
        // pass could leave nested widgets at their former size.
        for (int passe = 0; passe < 4; ++passe)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    void verifierDansLaFenetre(const QStringList &noms)
    {
        for (const QString &nom : noms) {
            QWidget *w = trouver(nom);
            // The position is taken relative to the window, as a control may sit several parents
            // deep. QRect::right() is left + width - 1: at left 16, a width of 384 ends at 399 and
            // passes, while 385 ends at 400 and fails.
            const QRect zone(w->mapTo(&racine(), QPoint(0, 0)), w->size());
            // Long pages scroll: only the width must hold them.
            EXPECT_TRUE(zone.left() >= 0 && zone.right() < racine().width()) << nom.toStdString();
        }
    }
    void capturer(const char *ecran)
    {
        const QString dossier = qEnvironmentVariable("ZENDARO_CAPTURES");
        if (dossier.isEmpty())
            return;
        QDir().mkpath(dossier);
        // The name joins screen and language, as in "profil_sw.png", so the two runs of a test
        // don't overwrite each other. A failed write fails the test.
        EXPECT_TRUE(racine().grab().save(
            dossier + QStringLiteral("/%1_%2.png").arg(QLatin1String(ecran), QLatin1String(GetParam()))));
    }
};

TEST_P(CapturesAdmin, UtilisateursEtFormulaire)
{
    portee().definirLangue(QString::fromLatin1(GetParam()));
    montrer<EcranUtilisateurs>();
    ASSERT_TRUE(attendreQue([&] {
        auto *carte = chercher(QStringLiteral("utilisateur_") + QString::fromLatin1(D::caissierId));
        return carte && carte->isVisible();
    }));
    poser();
    verifierDansLaFenetre({ QStringLiteral("ajouterUtilisateur"),
        QStringLiteral("retirer_") + QString::fromLatin1(D::caissierId),
        QStringLiteral("actualiser") });
    capturer("utilisateurs");
    cliquer(QStringLiteral("ajouterUtilisateur"));
    ASSERT_TRUE(attendreQue([&] { return chercher(QStringLiteral("enregistrerUtilisateur")) && chercher(QStringLiteral("enregistrerUtilisateur"))->isVisible(); }));
    poser();
    verifierDansLaFenetre({ QStringLiteral("enregistrerUtilisateur"), QStringLiteral("roleUtilisateur") });
    capturer("formulaire_utilisateur");
}

TEST_P(CapturesAdmin, MonEntreprise)
{
    portee().definirLangue(QString::fromLatin1(GetParam()));
    auto *ecran = montrer<EcranMonEntreprise>();
    ASSERT_TRUE(attendreQue([&] { return ecran->charge() && chercher(QStringLiteral("couleur0")) && chercher(QStringLiteral("couleur0"))->isVisible(); }));
    poser();
    verifierDansLaFenetre({ QStringLiteral("couleur0"), QStringLiteral("choisirLogo") });
    capturer("mon_entreprise");
}

TEST_P(CapturesAdmin, Profil)
{
    portee().definirLangue(QString::fromLatin1(GetParam()));
    // The agencies are stored before the screen is shown; the wait below relies on the second
    // entry, "a2", having its row.
    attendre(base().ecrireMeta(QStringLiteral("agences"),
        QStringLiteral(R"([{"id":"a1","nom":"Agence Centre"},{"id":"a2","nom":"Agence Marché"}])")));
    montrer<EcranProfil>();
    ASSERT_TRUE(attendreQue([&] { return chercher(QStringLiteral("agence_a2")) && chercher(QStringLiteral("agence_a2"))->isVisible(); }));
    poser();
    verifierDansLaFenetre({ QStringLiteral("langue_sw"), QStringLiteral("theme_systeme") });
    capturer("profil");
}

INSTANTIATE_TEST_SUITE_P(Langues, CapturesAdmin, ::testing::Values("fr", "sw"));

}
