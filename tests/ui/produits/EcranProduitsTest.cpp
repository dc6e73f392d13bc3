/*
 * Checks the product list screen against a prepared session: its cards, filters, search,
 * permissions, navigation and layout. Most tests first prepare the session, then show the screen
 * and wait for the expected number of articles before reading anything, because loading is
 * asynchronous. The helpers then read the list's model by article id, or the names left after
 * filtering. Two tests put their own source under the screen, to count its reads or to choose the
 * order in which answers arrive. Others synchronise a new price and use it as a marker: a card
 * changes only if the list has been read again.
 */
#include "ui/ecrans/produits/EcranProduits.h"

#include <QComboBox>
#include <QFuture>
#include <QLabel>
#include <QListView>
#include <QPromise>
#include <QScrollBar>
#include <map>
#include <memory>

#include <QCoro/QCoroFuture>

#include "BancProduits.h"
#include "ui/ecrans/produits/EcranFicheProduit.h"
#include "ui/ecrans/produits/EcranFormulaireProduit.h"
#include "ui/widgets/DelegueProduit.h"
#include "ui/widgets/Puce.h"

namespace
{

class Produits_ : public BancProduits
{
protected:
    // Shows a new screen at each call and makes it the one the helpers use. The wait is on the
    // loaded articles, not on those left by the filters. It uses EXPECT because ASSERT cannot be
    // used in a function that returns a value, so after a failed wait the caller carries on.
    EcranProduits *ouvrir(int attendus)
    {
        ecran = montrer<EcranProduits>();
        EXPECT_TRUE(attendreQue([&] { return int(ecran->articles().size()) == attendus; })) << ecran->articles().size();
        return ecran;
    }
    // The names of the cards, in the order shown.
    QStringList noms() const
    {
        QStringList liste;
        for (const ArticleCaisse &a : ecran->articlesMontres())
            liste.append(a.article.nom);
        return liste;
    }
    // What a card shows under a role, found by the article's id.
    QVariant carte(const char *id, int role) const
    {
        auto *modele = ecran->liste()->model();
        for (int i = 0; i < modele->rowCount(); ++i) {
            const QModelIndex index = modele->index(i, 0);
            if (index.data(DelegueProduit::RoleId).toString() == q(id))
                return index.data(role);
        }
        // A marker instead of an empty value: the badge of a service is expected to be empty, and
        // that check would also pass if the card were missing.
        return QStringLiteral("<absent>");
    }
    void cliquerCarte(const char *id)
    {
        auto *modele = ecran->liste()->model();
        for (int i = 0; i < modele->rowCount(); ++i) {
            const QModelIndex index = modele->index(i, 0);
            if (index.data(DelegueProduit::RoleId).toString() == q(id)) {
                // visualRect is in viewport coordinates, so a card scrolled out of view would have
                // its centre outside the area that receives the click.
                ecran->liste()->scrollTo(index);
                QTest::mouseClick(
                    ecran->liste()->viewport(), Qt::LeftButton, {}, ecran->liste()->visualRect(index).center());
                return;
            }
        }
        // FAIL leaves only this helper; the calling test continues and meets the failure at its
        // next wait.
        FAIL() << "no card " << id;
    }

    // Null until ouvrir or the test itself sets it; the helpers above use it without checking.
    EcranProduits *ecran = nullptr;
};

TEST_F(Produits_, ListeLesArticlesActifsParNomAvecPrixEtBadges)
{
    preparer();
    ouvrir(6);
    EXPECT_EQ(noms(),
        (QStringList{
            q("Farine de blé"), q("Levure"), q("Livraison"), q("Pain complet"), q("Riz parfumé"), q("Soda 33 cl") }));
    EXPECT_EQ(trouver<QLabel>(QStringLiteral("titreProduits"))->text(), QStringLiteral("Produits"));
    EXPECT_EQ(champ(QStringLiteral("rechercheProduits"))->placeholderText(), QStringLiteral("Rechercher ou scanner"));
    EXPECT_EQ(carte(D::articleSoda, DelegueProduit::RolePrix).toString(), q("1 500 FC"));
    EXPECT_EQ(carte(D::articleSoda, DelegueProduit::RoleReference).toString(), q("SOD-33"));
    EXPECT_EQ(carte(D::articleSoda, DelegueProduit::RoleBadge).toString(), q("Quantité suffisante"));
    // A service has no status, so no badge.
    EXPECT_EQ(carte(D::articleLivraison, DelegueProduit::RoleBadge).toString(), QString());
    // No price and no price currency: zero in the company's main currency, CDF when the company names none.
    EXPECT_EQ(carte(D::articleFarine, DelegueProduit::RolePrix).toString(), q("0 FC"));
    auto *categorie = trouver<QComboBox>(QStringLiteral("filtreCategorie"));
    EXPECT_TRUE(categorie->isVisible());
    // Stops the test here on a wrong count, before entries are read by position.
    ASSERT_EQ(categorie->count(), 3);
    EXPECT_EQ(categorie->itemText(0), q("Toutes les catégories"));
    EXPECT_EQ(categorie->itemText(2), q("Épicerie"));
    EXPECT_TRUE(trouver(QStringLiteral("ajouterProduit"))->isVisible());
    EXPECT_FALSE(trouver(QStringLiteral("synchronisation"))->isVisible());
}

TEST_F(Produits_, LesPrixSansDeviseSuiventLaDevisePrincipaleDeLEntreprise)
{
    const struct {
        Json devise;
        const char *attendu;
    } cas[] = { { "USD", "0,00 $" }, { nullptr, "0 FC" } };
    preparer();
    for (const auto &c : cas) {
        // The company changes before the screen is opened, so each case reads the currency on a
        // new screen. The null case removes the one set by the case before it.
        attendre(session().mettreAJourEntreprise(Json{ { "devise_principale", c.devise } }));
        ouvrir(6);
        EXPECT_EQ(carte(D::articleFarine, DelegueProduit::RolePrix).toString(), q(c.attendu)) << c.devise.dump();
        // A packaging's own currency wins.
        EXPECT_EQ(carte(D::articleSoda, DelegueProduit::RolePrix).toString(), q("1 500 FC"));
    }
}

TEST_F(Produits_, LesFiltresDeCategorieEtDeStatutSeCombinentSansRelecture)
{
    preparer();
    agence(D::agence2);
    int lectures = 0;
    Base *magasin = &base();
    ecran = montrer<EcranProduits>();
    // The screen's read has to pass through this source: if it went elsewhere, the counter would
    // stay at 0 and the last check, which wants exactly 1, would fail.
    ecran->definirSource([&lectures, magasin](QString agenceId, QString recherche) {
        ++lectures;
        return magasin->articlesCaisse(std::move(agenceId), std::move(recherche));
    });
    ASSERT_TRUE(attendreQue([&] { return ecran->articles().size() == 6; }));
    // At the second agency: soda 48 (threshold 24), rice 5 (threshold 10), no balance row for the others.
    EXPECT_EQ(carte(D::articlePain, DelegueProduit::RoleBadge).toString(), q("Rupture"));
    EXPECT_EQ(carte(D::articleRiz, DelegueProduit::RoleBadge).toString(), q("Stock faible"));
    auto *categorie = trouver<QComboBox>(QStringLiteral("filtreCategorie"));
    // The rows build on each other, on one screen. Row 1 leaves three articles out of stock; row 2
    // taps nothing, so that status still holds and category 2 reduces them to "Pain complet". Row
    // 3 taps another chip, which replaces the status instead of adding to it. Changing the order
    // changes the expected names.
    const struct {
        const char *puce; // the chip tapped, or none
        int categorie; // the entry chosen
        QStringList attendus;
    } cas[] = {
        { "filtreStatut_rupture", 0, { q("Farine de blé"), q("Levure"), q("Pain complet") } },
        { nullptr, 2, { q("Pain complet") } },
        { "filtreStatut_faible", 2, { q("Riz parfumé") } },
        { "filtreStatut_suffisant", 1, { q("Soda 33 cl") } },
        // A second tap on the chosen chip clears the status filter.
        { "filtreStatut_suffisant", 1, { q("Soda 33 cl") } },
        { nullptr,
            0,
            { q("Farine de blé"), q("Levure"), q("Livraison"), q("Pain complet"), q("Riz parfumé"), q("Soda 33 cl") } },
    };
    for (const auto &c : cas) {
        if (c.puce)
            cliquer(QString::fromLatin1(c.puce));
        categorie->setCurrentIndex(c.categorie);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the test emits it by hand.
        Q_EMIT categorie->activated(c.categorie);
        EXPECT_EQ(noms(), c.attendus) << (c.puce ? c.puce : "-") << " " << c.categorie;
    }
    EXPECT_FALSE(trouver<Puce>(QStringLiteral("filtreStatut_suffisant"))->isChecked());
    // Every filter change above worked on the articles already loaded.
    EXPECT_EQ(lectures, 1);
}

TEST_F(Produits_, LaRechercheRelitParNomOuReferenceExacte)
{
    preparer();
    ouvrir(6);
    // "  PAIN " finds "Pain complet", so outer spaces and case do not count for names. "sod-3" is
    // neither part of a name nor a whole reference, so it empties the list.
    const struct {
        const char *texte;
        QStringList attendus;
    } cas[] = {
        { "riz", { q("Riz parfumé") } },
        { "  PAIN ", { q("Pain complet") } },
        // The reference must be equal; its case counts.
        { "SOD-33", { q("Soda 33 cl") } },
        { "sod-3", {} },
        { "",
            { q("Farine de blé"), q("Levure"), q("Livraison"), q("Pain complet"), q("Riz parfumé"), q("Soda 33 cl") } },
    };
    for (const auto &c : cas) {
        // Typing adds to what the field holds, as the "s" then "o" of the next test shows, so the
        // previous text must go first.
        champ(QStringLiteral("rechercheProduits"))->clear();
        taper(QStringLiteral("rechercheProduits"), q(c.texte));
        // Both conditions are needed: the names alone could match while a read is still running,
        // and a count of zero says nothing about what is shown.
        EXPECT_TRUE(attendreQue([&] { return ecran->chargementsEnCours() == 0 && noms() == c.attendus; }))
            << c.texte << ": " << noms().join(u',').toStdString();
    }
}

// Turns a future into the task type a source returns. The future is taken by value, so the
// coroutine's own frame keeps it while suspended; a coroutine lambda would instead depend on
// captures that may be gone by then.
QCoro::Task<std::vector<ArticleCaisse>> reponse(QFuture<std::vector<ArticleCaisse>> futur)
{
    co_return co_await futur;
}

TEST_F(Produits_, UneReponseDeRechercheArriveeApresUnePlusRecenteEstIgnoree)
{
    preparer();
    const ArticleCaisse soda = article(D::agence1, D::articleSoda);
    const ArticleCaisse riz = article(D::agence1, D::articleRiz);
    // One promise per searched text, so the test decides when each read is answered. Asking again
    // for the same text replaces its promise, and Qt cancels one destroyed unfinished.
    std::map<QString, std::shared_ptr<QPromise<std::vector<ArticleCaisse>>>> reponses;
    ecran = montrer<EcranProduits>();
    ecran->definirSource([&reponses](QString, QString recherche) {
        auto &promesse = reponses[recherche];
        promesse = std::make_shared<QPromise<std::vector<ArticleCaisse>>>();
        promesse->start();
        return reponse(promesse->future());
    });
    // The read must have reached the source first: operator[] on a missing key would insert a null
    // pointer, used on the next line.
    ASSERT_TRUE(attendreQue([&] { return reponses.count(QString()) == 1; }));
    reponses[QString()]->addResult(std::vector<ArticleCaisse>{ soda, riz });
    reponses[QString()]->finish();
    ASSERT_TRUE(attendreQue([&] { return ecran->articles().size() == 2; }));

    taper(QStringLiteral("rechercheProduits"), QStringLiteral("s"));
    taper(QStringLiteral("rechercheProduits"), QStringLiteral("o"));
    // Three reads so far: the opening one, "s" and "so". Each keystroke starts its own, without
    // waiting for the previous answer.
    ASSERT_EQ(reponses.size(), 3u);
    reponses[QStringLiteral("so")]->addResult(std::vector<ArticleCaisse>{ soda });
    reponses[QStringLiteral("so")]->finish();
    ASSERT_TRUE(attendreQue([&] { return noms() == QStringList{ q("Soda 33 cl") }; }));
    // The first keystroke's answer comes last, and older.
    reponses[QStringLiteral("s")]->addResult(std::vector<ArticleCaisse>{ soda, riz });
    reponses[QStringLiteral("s")]->finish();
    // Waits until the late answer has been taken in; otherwise the next check could pass simply
    // because it had not arrived yet.
    ASSERT_TRUE(attendreQue([&] { return ecran->chargementsEnCours() == 0; }));
    EXPECT_EQ(noms(), QStringList{ q("Soda 33 cl") });
}

TEST_F(Produits_, SansAgenceCouranteSeulLeMotSynchronisation)
{
    // A session that never synchronised: no agency is known.
    avecServeurLocal();
    sessionOuverte();
    // Shown directly, without ouvrir, as there are no articles to wait for; the fixture's screen
    // pointer stays null here, so noms and carte cannot be used.
    montrer<EcranProduits>();
    ASSERT_TRUE(attendreQue([&] { return trouver(QStringLiteral("synchronisation"))->isVisible(); }));
    EXPECT_EQ(trouver<QLabel>(QStringLiteral("synchronisation"))->text(), QStringLiteral("Synchronisation"));
    EXPECT_FALSE(trouver(QStringLiteral("listeProduits"))->isVisible());
    EXPECT_FALSE(trouver(QStringLiteral("ajouterProduit"))->isVisible());
}

TEST_F(Produits_, SansDroitDeGererLesProduitsPasDAjout)
{
    preparer();
    ouvrir(6);
    // The rights change while the screen is open, so the button has to follow the change and not
    // just the rights held at opening.
    droits({ QStringLiteral("vendre") });
    EXPECT_TRUE(attendreQue([&] { return !trouver(QStringLiteral("ajouterProduit"))->isVisible(); }));
}

TEST_F(Produits_, LeRetourDeLaFicheRelitLaListe)
{
    preparer();
    ouvrir(6);
    cliquerCarte(D::articleSoda);
    ASSERT_TRUE(attendreQue([&] { return chercher(QStringLiteral("ficheProduit")) != nullptr; }));
    // Also proves that the click landed on the intended card.
    EXPECT_EQ(trouver<EcranFicheProduit>(QStringLiteral("ficheProduit"))->article().article.id, q(D::articleSoda));
    // A synchronisation changes the price; the list does not follow it by itself.
    serveur().changerPrix(D::sodaBouteille, 1700, "CDF");
    attendre(fournisseurs().moteurProvider().synchroniser());
    EXPECT_EQ(carte(D::articleSoda, DelegueProduit::RolePrix).toString(), q("1 500 FC"));
    navigateur().retour();
    EXPECT_TRUE(
        attendreQue([&] { return carte(D::articleSoda, DelegueProduit::RolePrix).toString() == q("1 700 FC"); }));
}

TEST_F(Produits_, LeFormulaireDeCreationNeRelitQuApresUnEnregistrement)
{
    preparer();
    ouvrir(6);
    // The marker for both halves of the test: the card goes from 1 500 to 1 700 only once the list
    // is read again.
    serveur().changerPrix(D::sodaBouteille, 1700, "CDF");
    attendre(fournisseurs().moteurProvider().synchroniser());
    cliquerQuandPret(QStringLiteral("ajouterProduit"));
    cliquerQuandPret(QStringLiteral("annuler"));
    ASSERT_TRUE(attendreQue([&] { return navigateur().profondeur() == 1; }));
    // Gives an unwanted read time to finish, since the next line checks that nothing changed.
    laisserTourner();
    EXPECT_EQ(carte(D::articleSoda, DelegueProduit::RolePrix).toString(), q("1 500 FC"));

    cliquerQuandPret(QStringLiteral("ajouterProduit"));
    ASSERT_TRUE(attendreQue([&] { return chercher(QStringLiteral("EcranFormulaireProduit")) != nullptr; }));
    // The button may exist before it is laid out, and an empty size leaves no area to click.
    ASSERT_TRUE(attendreQue([&] { return !trouver(QStringLiteral("enregistrerProduit"))->size().isEmpty(); }));
    taper(QStringLiteral("champ_nom"), QStringLiteral("Jus de mangue"));
    taper(QStringLiteral("champ_unite"), QStringLiteral("bouteille"));
    cliquer(QStringLiteral("enregistrerProduit"));
    ASSERT_TRUE(attendreQue([&] { return noms().contains(QStringLiteral("Jus de mangue")); }));
    // The new price comes with the same read that brought the new product.
    EXPECT_EQ(carte(D::articleSoda, DelegueProduit::RolePrix).toString(), q("1 700 FC"));
    EXPECT_TRUE(messageMontre(QStringLiteral("Produit enregistré.")));
}

// The floating "+" covers no card, at the list's top or its end: the list ends above it.
TEST_F(Produits_, LeBoutonFlottantNeCouvreAucuneCarte)
{
    preparer();
    agence(D::agence2);
    ouvrir(6);
    racine().resize(1366, 768);
    QWidget *bouton = nullptr;
    ASSERT_TRUE(attendreQue([&] {
        bouton = ecran->findChild<QWidget *>(QStringLiteral("ajouterProduit"));
        return bouton && bouton->isVisible();
    }));
    // Applies pending layouts, so that the positions measured below are final for the new size.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QListView *liste = ecran->liste();
    for (const bool fin : { false, true }) {
        liste->verticalScrollBar()->setValue(fin ? liste->verticalScrollBar()->maximum() : 0);
        // Goes through global coordinates to place the button in the viewport's system, the one
        // visualRect uses.
        const QRect zoneBouton(liste->viewport()->mapFromGlobal(bouton->mapToGlobal(QPoint(0, 0))), bouton->size());
        for (int i = 0; i < liste->model()->rowCount(); ++i) {
            // Clipped to the visible part: a card lying beyond the viewport could overlap the
            // button on paper without being covered on screen.
            const QRect carte = liste->visualRect(liste->model()->index(i, 0)) & liste->viewport()->rect();
            EXPECT_FALSE(carte.intersects(zoneBouton)) << "card " << i << (fin ? " at the end" : " at the top");
        }
    }
}

// At a phone width in French and Swahili: the cards and the floating button lie inside the screen.
class ProduitsEtroits : public Produits_, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(ProduitsEtroits, LesCartesEtLeBoutonTiennentDansLaLargeur)
{
    // Set before the session and the screen are created, so the texts are built in the tested
    // language from the start.
    portee().definirLangue(QString::fromLatin1(GetParam()));
    preparer();
    agence(D::agence2);
    ouvrir(6);
    racine().resize(400, 760);
    // Lets the resize and its layouts take effect before anything is measured.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QWidget *bouton = trouver(QStringLiteral("ajouterProduit"));
    EXPECT_TRUE(ecran->rect().contains(QRect(bouton->mapTo(ecran, QPoint(0, 0)), bouton->size())));
    EXPECT_LE(
        ecran->liste()->visualRect(ecran->liste()->model()->index(0, 0)).right(), ecran->liste()->viewport()->width());
}

// Each value goes to definirLangue through GetParam; adding a language code here runs the same
// width checks for it.
INSTANTIATE_TEST_SUITE_P(Langues, ProduitsEtroits, ::testing::Values("fr", "sw"));

}
