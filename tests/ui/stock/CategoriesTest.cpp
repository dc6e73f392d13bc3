/*
 * Drives the categories screen through its widgets and checks both what it shows and what the
 * local server received. The fixture synchronises once and then clears the request log, so the
 * requests a test counts come from its own actions. A typical test opens the screen, clicks a
 * button found by object name, fills or confirms a dialog, and waits for the list or the toast to
 * change. A write reaches the list through the synchronisation that follows it, which is why the
 * tests wait on the cards and do not look at them at once. The last suite repeats the opening at a
 * phone's width and compares rectangles.
 */
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "BancEcran.h"
#include "donnees/sync/MoteurSync.h"
#include "ui/Toast.h"
#include "ui/ecrans/categories/EcranCategories.h"

namespace
{

// These identifiers end the object names of the row buttons ("renommer_" + id, "supprimer_" + id)
// and the paths of the PUT and DELETE requests, so one constant serves both the click and the
// check.
const QString boissons = QString::fromLatin1(ServeurLocal::Demo::categorieBoissons);
const QString epicerie = QString::fromLatin1(ServeurLocal::Demo::categorieEpicerie);

// The screen over the demo company's categories, pulled by a first synchronisation from the local server.
class Categories_ : public TestEcran
{
protected:
    void SetUp() override
    {
        // The order matters: the session and the synchronisation need the server, and the log is
        // cleared last. Without that clearing, the first pull would break the tests that expect no
        // "sync/pull" request at all.
        avecServeurLocal();
        sessionOuverte();
        attendre(fournisseurs().moteurProvider().synchroniser());
        serveur().effacerRequetes();
    }

    EcranCategories *ouvrir()
    {
        auto *ecran = montrer<EcranCategories>();
        // Waiting for the two demo cards means that later clicks find their row buttons. EXPECT is
        // used because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(attendreQue([&] { return noms().size() == 2; }));
        return ecran;
    }
    // The names of the cards, in the order shown.
    QStringList noms()
    {
        QStringList liste;
        for (QLabel *nom : trouver(QStringLiteral("listeCategories"))->findChildren<QLabel *>(QStringLiteral("nom"))) {
            // Visibility is judged relative to the window's root widget, so a card hidden inside
            // the list is left out of the names.
            if (nom->isVisibleTo(&racine()))
                liste.append(nom->text());
        }
        return liste;
    }
    // Types the name in the open naming dialog and saves it.
    void saisirNom(const QString &nom)
    {
        // The dialog may appear some time after the click. A failed ASSERT leaves only this
        // method, and the calling test goes on.
        ASSERT_TRUE(attendreQue([&] { return chercher<QLineEdit>(QStringLiteral("nomCategorie")) != nullptr; }));
        QLineEdit *champ = this->champ(QStringLiteral("nomCategorie"));
        // When renaming, the field already holds the current name; without clearing it, "Sodas"
        // would be typed in addition to "Boissons".
        champ->clear();
        taper(champ, nom);
        cliquer(QStringLiteral("confirmer"));
    }
    // The toast appears once the server's answer or the failure has been handled, so its text is
    // polled until it matches exactly. The result is false when the wait runs out.
    bool messageMontre(const QString &texte)
    {
        return attendreQue([&] { return navigateur().toast()->texte() == texte; });
    }
};

TEST_F(Categories_, ListeLesCategoriesParNomAvecLeursActionsEnLigne)
{
    ouvrir();
    EXPECT_EQ(noms(), (QStringList{ QStringLiteral("Boissons"), QStringLiteral("Épicerie") }));
    EXPECT_TRUE(trouver(QStringLiteral("ajouterCategorie"))->isVisible());
    EXPECT_FALSE(trouver(QStringLiteral("internetNecessaire"))->isVisible());
    EXPECT_FALSE(trouver(QStringLiteral("aucuneCategorie"))->isVisible());
    EXPECT_EQ(trouver<QToolButton>(QStringLiteral("renommer_") + boissons)->toolTip(), QStringLiteral("Modifier"));
    EXPECT_EQ(trouver<QToolButton>(QStringLiteral("supprimer_") + epicerie)->toolTip(), QStringLiteral("Supprimer"));
}

// The synchronisation after a write is the application's own: when it closes the session, the login screen comes back.
TEST_F(Categories_, UneSynchroQuiFermeLaSessionRameneALaConnexion)
{
    ouvrir();
    // This has to come before the creation, because the pull that closes the session is the one
    // that follows the write. The single POST checked at the end shows that the write itself was
    // sent, and not repeated.
    revoquerAuProchainPull();
    cliquer(QStringLiteral("ajouterCategorie"));
    saisirNom(QStringLiteral("Parfums"));
    EXPECT_TRUE(revenuALaConnexion());
    EXPECT_EQ(serveur().requetes("POST", "categories").size(), 1u);
}

TEST_F(Categories_, CreeUnNomRogneSurLeServeurPuisLeRecoitParLaSynchronisation)
{
    ouvrir();
    cliquer(QStringLiteral("ajouterCategorie"));
    saisirNom(QStringLiteral("  Parfums  "));
    // The card with the trimmed name is proof that the synchronisation has run, so the requests
    // can be read from here on without a further wait.
    ASSERT_TRUE(attendreQue([&] { return noms().contains(QStringLiteral("Parfums")); }));
    const auto requetes = serveur().requetes("POST", "categories");
    ASSERT_EQ(requetes.size(), 1u);
    EXPECT_EQ(requetes[0].json(), (nlohmann::ordered_json{ { "nom", "Parfums" } }));
    // The pull may be made with either verb; this fails only when neither a POST nor a GET was
    // received.
    EXPECT_FALSE(serveur().requetes("POST", "sync/pull").empty() && serveur().requetes("GET", "sync/pull").empty());
}

// A name is shown as it was typed: markup and entities in it are text, never HTML.
TEST_F(Categories_, UnNomAvecDesBalisesSAfficheTelQuel)
{
    ouvrir();
    const QString nom = QStringLiteral("Savon <b>Lux</b> &lt;bio&gt;");
    cliquer(QStringLiteral("ajouterCategorie"));
    saisirNom(nom);
    // Cards are rebuilt as the list changes: each look finds them again.
    const auto enTexteBrut = [&] {
        bool vu = false;
        for (QLabel *l : trouver(QStringLiteral("listeCategories"))->findChildren<QLabel *>(QStringLiteral("nom"))) {
            if (!l->isVisible() || l->text() != nom)
                continue;
            // QLabel::text() gives back the source string whatever the format, so equal text alone
            // would not show that the tags were interpreted. A matching label in another format
            // makes this look fail, and the wait then tries again until it runs out.
            if (l->textFormat() != Qt::PlainText)
                return false;
            vu = true;
        }
        return vu;
    };
    EXPECT_TRUE(attendreQue(enTexteBrut));
}

TEST_F(Categories_, RenommeApresAvoirProposeLeNomActuel)
{
    ouvrir();
    cliquer(QStringLiteral("renommer_") + boissons);
    // The prefilled text is read before saisirNom clears the field, so the dialog has to be waited
    // for here as well.
    ASSERT_TRUE(attendreQue([&] { return chercher<QLineEdit>(QStringLiteral("nomCategorie")) != nullptr; }));
    EXPECT_EQ(champ(QStringLiteral("nomCategorie"))->text(), QStringLiteral("Boissons"));
    saisirNom(QStringLiteral("Sodas"));
    ASSERT_TRUE(attendreQue([&] { return noms().contains(QStringLiteral("Sodas")); }));
    const auto requetes = serveur().requetes("PUT", "categories/" + boissons.toStdString());
    ASSERT_EQ(requetes.size(), 1u);
    EXPECT_EQ(requetes[0].json(), (nlohmann::ordered_json{ { "nom", "Sodas" } }));
    EXPECT_FALSE(noms().contains(QStringLiteral("Boissons")));
}

TEST_F(Categories_, SupprimeApresConfirmationEtLaCategorieQuitteLaListe)
{
    ouvrir();
    cliquer(QStringLiteral("supprimer_") + epicerie);
    ASSERT_TRUE(attendreQue([&] { return chercher(QStringLiteral("confirmer")) != nullptr; }));
    cliquer(QStringLiteral("confirmer"));
    // The whole list is compared, so the test also fails if the deletion removes the other
    // category or leaves the list empty.
    ASSERT_TRUE(attendreQue([&] { return noms() == QStringList{ QStringLiteral("Boissons") }; }));
    EXPECT_EQ(serveur().requetes("DELETE", "categories/" + epicerie.toStdString()).size(), 1u);
}

TEST_F(Categories_, UnDialogueAnnuleOuUnNomVideNAppellePasLeServeur)
{
    ouvrir();
    cliquer(QStringLiteral("ajouterCategorie"));
    // Three spaces are a blank name once trimmed. Confirming them must send nothing, which the
    // empty POST log below checks.
    saisirNom(QStringLiteral("   "));
    cliquer(QStringLiteral("supprimer_") + epicerie);
    ASSERT_TRUE(attendreQue([&] { return chercher(QStringLiteral("annuler")) != nullptr; }));
    cliquer(QStringLiteral("annuler"));
    // Zero open overlays covers the naming dialog as well as the cancelled confirmation: neither
    // may stay on screen.
    ASSERT_TRUE(attendreQue([&] { return navigateur().superpositionsOuvertes() == 0; }));
    // An absence can't be waited for, so the event loop runs for a while to let an unwanted
    // request reach the server before the log is read.
    laisserTourner();
    EXPECT_TRUE(serveur().requetes("POST", "categories").empty());
    EXPECT_TRUE(serveur().requetes("DELETE", "categories/" + epicerie.toStdString()).empty());
    EXPECT_EQ(noms().size(), 2);
}

TEST_F(Categories_, UnRefusDuServeurMontreSonMessageSansSynchroniser)
{
    ouvrir();
    cliquer(QStringLiteral("ajouterCategorie"));
    // "Épicerie" is already one of the demo categories, so the server itself refuses the duplicate
    // and supplies the sentence shown in the toast.
    saisirNom(QStringLiteral("Épicerie"));
    EXPECT_TRUE(messageMontre(QStringLiteral("Cette catégorie existe déjà.")));
    EXPECT_TRUE(serveur().requetes("POST", "sync/pull").empty());
    EXPECT_TRUE(serveur().requetes("GET", "sync/pull").empty());
}

TEST_F(Categories_, SansReponseDuServeurMontreLaPhraseDeConnexion)
{
    // Only the creation request is cut. The fixture's synchronisation is already over, so the list
    // still opens with its two cards.
    serveur().scripter("POST", "categories", ServeurLocal::Reponse::coupure(2));
    ouvrir();
    cliquer(QStringLiteral("ajouterCategorie"));
    saisirNom(QStringLiteral("Parfums"));
    EXPECT_TRUE(messageMontre(QStringLiteral("Pas de connexion au serveur. Vérifiez internet.")));
}

TEST_F(Categories_, HorsLigneLaListeResteEnLectureSeuleAvecLeTexteInternet)
{
    ouvrir();
    connectivite().signaler(false);
    ASSERT_TRUE(attendreQue([&] { return trouver(QStringLiteral("internetNecessaire"))->isVisible(); }));
    EXPECT_EQ(trouver<QLabel>(QStringLiteral("internetNecessaire"))->text(),
        QStringLiteral("Internet est nécessaire pour cet écran."));
    // Offline, the add button still exists and is merely hidden, while the row buttons are gone
    // from the widget tree. Hence isVisible() here and a null lookup on the next line.
    EXPECT_FALSE(trouver(QStringLiteral("ajouterCategorie"))->isVisible());
    EXPECT_EQ(chercher(QStringLiteral("renommer_") + boissons), nullptr);
    EXPECT_EQ(noms().size(), 2);
    connectivite().signaler(true);
    // The row buttons come back after the connection signal has been handled, so their return is
    // waited for before the other two widgets are checked.
    ASSERT_TRUE(attendreQue([&] { return chercher(QStringLiteral("renommer_") + boissons) != nullptr; }));
    EXPECT_TRUE(trouver(QStringLiteral("ajouterCategorie"))->isVisible());
    EXPECT_FALSE(trouver(QStringLiteral("internetNecessaire"))->isVisible());
}

}

namespace
{

// At a phone width in French and Swahili: the cards and the floating button lie inside the screen and the button
// leaves the last card visible.
class CategoriesEtroites : public Categories_, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(CategoriesEtroites, LesCartesEtLeBoutonTiennentDansLaLargeur)
{
    portee().definirLangue(QString::fromLatin1(GetParam()));
    auto *ecran = ouvrir();
    racine().resize(380, 640);
    // Resizing leaves layout requests in the event queue. They are delivered here, otherwise the
    // rectangles below could still be those of the previous size.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QWidget *bouton = trouver(QStringLiteral("ajouterCategorie"));
    // Both kinds of rectangle are expressed in the screen's coordinates, which allows them to be
    // tested for containment and for overlap with each other.
    const QRect zoneBouton(bouton->mapTo(ecran, QPoint(0, 0)), bouton->size());
    EXPECT_TRUE(ecran->rect().contains(zoneBouton));
    for (const QString &id : { boissons, epicerie }) {
        QWidget *supprimer = trouver(QStringLiteral("supprimer_") + id);
        const QRect zone(supprimer->mapTo(ecran, QPoint(0, 0)), supprimer->size());
        EXPECT_TRUE(ecran->rect().contains(zone)) << id.toStdString();
        // The delete button stands for its card: if the floating button covered it, that category
        // could not be deleted by a tap.
        EXPECT_FALSE(zone.intersects(zoneBouton)) << id.toStdString();
    }
}

// Without a name generator GoogleTest numbers the cases, so a failure ending in /0 is French and
// one ending in /1 is Swahili.
INSTANTIATE_TEST_SUITE_P(Langues, CategoriesEtroites, ::testing::Values("fr", "sw"));

}
