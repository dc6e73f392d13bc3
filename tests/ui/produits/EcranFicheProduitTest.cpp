/*
 * Drives the product sheet against the demo company and reads back what a user would see in its
 * named labels, buttons and cards. A test first fills the local base through the first
 * synchronisation, then builds the sheet from an article loaded as the list loads it. The sheet
 * fills and reacts through the event loop, so checks wait for a condition before comparing texts.
 * Later tests change the connection or the rights under an open sheet, follow the page stack
 * through edit and save, and measure the layout at phone and desktop sizes.
 */
#include "ui/ecrans/produits/EcranFicheProduit.h"

#include <QLabel>
#include <QScrollArea>

#include "BancProduits.h"
#include "Geometrie.h"
#include "donnees/requetes/RequetesProduits.h"
#include "ui/ecrans/mouvements/EcranMouvements.h"
#include "ui/ecrans/produits/EcranFormulaireProduit.h"
#include "ui/widgets/Bouton.h"

namespace
{

class FicheProduit_ : public BancProduits
{
protected:
    // Needs preparer() first: both the categories and the article come out of the local base, and
    // article() throws when that agency's list lacks the id.
    EcranFicheProduit *ouvrir(const char *agenceId, const char *articleId)
    {
        std::vector<Category> categories = attendre(RequetesProduits(base()).categories());
        return montrer<EcranFicheProduit>(article(agenceId, articleId), std::move(categories));
    }
    QString texte(const char *nom)
    {
        return trouver<QLabel>(QString::fromLatin1(nom))->text();
    }
};

// One row of the content test: which article is opened at which agency, and the exact texts the
// sheet must then show.
struct CasFiche {
    const char *nom;
    const char *agence;
    const char *article;
    QString categorie;
    QString nature;
    QString quantite;
    // Empty means the status label must be hidden, not merely blank.
    std::optional<QString> statut;
    QString prix;
    QString unite;
};

class ContenuFiche : public FicheProduit_, public ::testing::WithParamInterface<CasFiche>
{
};

TEST_P(ContenuFiche, MontreLeStockDeLAgenceEtLePrixDeLUniteDeBase)
{
    const CasFiche &cas = GetParam();
    preparer();
    ouvrir(cas.agence, cas.article);
    // The quantity doubles as the signal that the sheet has loaded. It ends up non-empty even for
    // a service, which shows a dash, so this wait ends for each row.
    ASSERT_TRUE(attendreQue([&] { return !texte("quantiteStock").isEmpty(); }));
    EXPECT_EQ(texte("categorieProduit"), cas.categorie);
    EXPECT_EQ(texte("natureProduit"), cas.nature);
    EXPECT_EQ(texte("titreStock"), QStringLiteral("Stock de l'agence"));
    EXPECT_EQ(texte("quantiteStock"), cas.quantite);
    // Visibility is compared both ways: a status shown on a service fails as surely as one missing
    // on goods. The text is read only where a status is expected.
    EXPECT_EQ(trouver(QStringLiteral("statutStock"))->isVisible(), cas.statut.has_value());
    if (cas.statut) {
        EXPECT_EQ(texte("statutStock"), *cas.statut);
    }
    EXPECT_EQ(texte("prixProduit"), cas.prix);
    EXPECT_EQ(texte("unitePrix"), cas.unite);
}

// The rows cover the ways a figure can be missing. Bread has no balance row at the second agency
// and reads as "0 pièce" and "Rupture", while a service reads as a dash with no status. Flour has
// no price in the main currency and reads as "0 FC". Soda at 120, above the threshold of 24 that
// its edit form sends, is sufficient. The `nom` of a row becomes the test's name, so it must be
// unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Fiche,
    ContenuFiche,
    ::testing::Values(CasFiche{ "marchandiseEnStock",
                          ServeurLocal::Demo::agence1,
                          ServeurLocal::Demo::articleSoda,
                          QStringLiteral("Catégorie : <b>Boissons</b>"),
                          QStringLiteral("Nature : Marchandises"),
                          QStringLiteral("120 bouteille"),
                          QStringLiteral("Quantité suffisante"),
                          QStringLiteral("1 500 FC"),
                          QStringLiteral("/ Bouteille") },
        CasFiche{ "quantiteDecimaleAuSeuilFaible",
            ServeurLocal::Demo::agence2,
            ServeurLocal::Demo::articleRiz,
            QStringLiteral("Catégorie : <b>Épicerie</b>"),
            QStringLiteral("Nature : Marchandises"),
            QStringLiteral("5 kg"),
            QStringLiteral("Stock faible"),
            QStringLiteral("2 500 FC"),
            QStringLiteral("/ Kilo") },
        CasFiche{ "sansLigneDeSoldeEnRupture",
            ServeurLocal::Demo::agence2,
            ServeurLocal::Demo::articlePain,
            QStringLiteral("Catégorie : <b>Épicerie</b>"),
            QStringLiteral("Nature : Produits finis"),
            QStringLiteral("0 pièce"),
            QStringLiteral("Rupture"),
            QStringLiteral("1 000 FC"),
            QStringLiteral("/ Pièce") },
        CasFiche{ "serviceSansStockNiStatut",
            ServeurLocal::Demo::agence1,
            ServeurLocal::Demo::articleLivraison,
            QStringLiteral("Catégorie : <b>Sans catégorie</b>"),
            QStringLiteral("Nature : Services"),
            QStringLiteral("—"),
            std::nullopt,
            QStringLiteral("3 000 FC"),
            QStringLiteral("/ Course") },
        CasFiche{ "sansPrixEnDevisePrincipale",
            ServeurLocal::Demo::agence1,
            ServeurLocal::Demo::articleFarine,
            QStringLiteral("Catégorie : <b>Sans catégorie</b>"),
            QStringLiteral("Nature : Matières"),
            QStringLiteral("200 kg"),
            QStringLiteral("Quantité suffisante"),
            QStringLiteral("0 FC"),
            QStringLiteral("/ Kilo") }),
    [](const auto &info) { return std::string(info.param.nom); });

TEST_F(FicheProduit_, UneCategorieAbsenteDeLaListeSeLitSansCategorie)
{
    preparer();
    // The soda does have a category, as the first row above shows; only the list handed to the
    // sheet is empty. The name is looked up in that list, and an id not found there falls back to
    // the same wording as no category.
    montrer<EcranFicheProduit>(article(D::agence1, D::articleSoda), std::vector<Category>{});
    ASSERT_TRUE(attendreQue([&] { return !texte("categorieProduit").isEmpty(); }));
    EXPECT_EQ(texte("categorieProduit"), QStringLiteral("Catégorie : <b>Sans catégorie</b>"));
}

// Runs through three states on one open sheet, so it also proves that the button follows changes
// without the page being reopened.
TEST_F(FicheProduit_, LeBoutonDeModificationSuitLeDroitEtLaConnexion)
{
    preparer();
    ouvrir(D::agence1, D::articleSoda);
    auto *modifier = trouver<Bouton>(QStringLiteral("modifierProduit"));
    ASSERT_TRUE(attendreQue([&] { return modifier->isVisible(); }));
    EXPECT_TRUE(modifier->isEnabled());
    EXPECT_EQ(modifier->text(), QStringLiteral("Modifier"));
    // Being offline disables the button and changes its text but leaves it in place, so the user
    // learns why it cannot be used.
    connectivite().signaler(false);
    ASSERT_TRUE(attendreQue([&] { return !modifier->isEnabled(); }));
    EXPECT_EQ(modifier->text(), QStringLiteral("Disponible en ligne"));
    EXPECT_TRUE(modifier->isVisible());
    // This list replaces the rights held so far. The connection is still down here, and the button
    // was visible in that state, so its disappearance comes from the rights alone.
    droits({ QStringLiteral("vendre") });
    ASSERT_TRUE(attendreQue([&] { return !modifier->isVisible(); }));
    EXPECT_TRUE(trouver(QStringLiteral("historique"))->isVisible());
}

// The movements page must receive the id of the article on the sheet, otherwise it would open on
// another product's history.
TEST_F(FicheProduit_, HistoriqueOuvreLesMouvementsDeLArticle)
{
    preparer();
    ouvrir(D::agence1, D::articleSoda);
    cliquer(QStringLiteral("historique"));
    ASSERT_TRUE(attendreQue([&] { return chercher(QStringLiteral("EcranMouvements")) != nullptr; }));
    EXPECT_EQ(trouver<EcranMouvements>(QStringLiteral("EcranMouvements"))->articleId(), q(D::articleSoda));
}

TEST_F(FicheProduit_, UneModificationEnregistreeFermeLaFicheUneAnnulationNon)
{
    preparer();
    // A blank page at the bottom of the stack gives the sheet something to close onto. Depth then
    // reads as 1 for this page, 2 for the sheet and 3 for the form.
    auto *premiere = new QWidget;
    navigateur().definirPremierePage(premiere);
    racine().show();
    std::vector<Category> categories = attendre(RequetesProduits(base()).categories());
    navigateur().pousser(new EcranFicheProduit(fournisseurs(), article(D::agence1, D::articleSoda), categories));
    ASSERT_TRUE(attendreQue([&] { return navigateur().profondeur() == 2; }));

    cliquerQuandPret(QStringLiteral("modifierProduit"));
    ASSERT_TRUE(attendreQue([&] { return navigateur().profondeur() == 3; }));
    cliquerQuandPret(QStringLiteral("annuler"));
    ASSERT_TRUE(attendreQue([&] { return navigateur().profondeur() == 2; }));
    // Depth 2 is reached as soon as the form is gone. Letting the loop run on gives a sheet that
    // wrongly closes after a cancel the time to do so.
    laisserTourner();
    EXPECT_EQ(navigateur().profondeur(), 2);

    cliquerQuandPret(QStringLiteral("modifierProduit"));
    ASSERT_TRUE(attendreQue([&] { return navigateur().profondeur() == 3; }));
    cliquerQuandPret(QStringLiteral("enregistrerProduit"));
    // The form closes, then the sheet closes itself.
    EXPECT_TRUE(attendreQue([&] { return navigateur().profondeur() == 1; }));
    // Exactly one request over both passes: the cancelled one sent nothing, and the save was not
    // doubled.
    EXPECT_EQ(serveur().requetes("POST", std::string("articles/") + D::articleSoda).size(), 1u);
}

class FicheEtroite : public FicheProduit_, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(FicheEtroite, LesDeuxCartesTiennentDansLaLargeur)
{
    // The language is set before the sheet is built, so that its labels are measured with the
    // words of that language.
    portee().definirLangue(QString::fromLatin1(GetParam()));
    preparer();
    auto *fiche = ouvrir(D::agence2, D::articleRiz);
    racine().resize(400, 760);
    // Resizing only posts layout work. Without these two calls the positions read below could
    // still be those of the former size.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    for (const char *nom : { "carteStock", "cartePrix", "modifierProduit" }) {
        QWidget *w = trouver(QString::fromLatin1(nom));
        // The widget's corner is mapped into the sheet's coordinates, since its own geometry is
        // relative to its direct parent.
        EXPECT_TRUE(fiche->rect().contains(QRect(w->mapTo(fiche, QPoint(0, 0)), w->size()))) << nom;
    }
}

INSTANTIATE_TEST_SUITE_P(Langues, FicheEtroite, ::testing::Values("fr", "sw"));

// A window size and language for the layout test; language and width together name the case.
struct CasLargeurFiche {
    const char *langue;
    int largeur;
    int hauteur;
};

class LargeurFiche : public FicheProduit_, public ::testing::WithParamInterface<CasLargeurFiche>
{
};

// The photo keeps its width-to-height ratio of 1.4 at the width it is given: full width on a phone, capped on a
// desktop, where name, stock and price then show without scrolling. Nothing reaches past the window.
TEST_P(LargeurFiche, LaPhotoGardeSonRapportEtLesChiffresRestentEnVue)
{
    const CasLargeurFiche &cas = GetParam();
    portee().definirLangue(QString::fromLatin1(cas.langue));
    preparer();
    ouvrir(D::agence2, D::articleRiz);
    racine().resize(cas.largeur, cas.hauteur);
    // Measuring before the texts arrive would give the height of empty labels.
    ASSERT_TRUE(attendreQue([&] { return !texte("quantiteStock").isEmpty(); }));
    Geometrie::disposer();
    Geometrie::enregistrerSiDemande(
        racine(), QStringLiteral("fiche_produit_%1_%2").arg(QLatin1String(cas.langue)).arg(cas.largeur));

    EXPECT_EQ(Geometrie::debordements(racine()), QStringList());
    QWidget *photo = trouver(QStringLiteral("photoProduit"));
    // The pixel of tolerance absorbs rounding to whole pixels: a photo 350 wide may be 249 to 251
    // high.
    EXPECT_NEAR(photo->height(), photo->width() / 1.4, 1.0) << photo->width() << " x " << photo->height();
    QWidget *vue = trouver<QScrollArea>(QStringLiteral("defilementPage"))->viewport();
    // Only the 1366-wide rows come in here. Positions are taken in the scroll area's viewport, so
    // a card that needs scrolling ends below its height and fails.
    if (cas.largeur > 1000) {
        for (const char *nom : { "nomProduit", "carteStock", "cartePrix" }) {
            QWidget *w = trouver(QString::fromLatin1(nom));
            const QRect zone(w->mapTo(vue, QPoint(0, 0)), w->size());
            EXPECT_TRUE(vue->rect().contains(zone)) << nom << " ends at " << zone.bottom() << " in " << vue->height();
        }
    }
}

// Names read like "fr_380". The height is left out, so two rows may not share both language and
// width.
INSTANTIATE_TEST_SUITE_P(Largeurs,
    LargeurFiche,
    ::testing::Values(CasLargeurFiche{ "fr", 380, 800 },
        CasLargeurFiche{ "en", 380, 800 },
        CasLargeurFiche{ "sw", 380, 800 },
        CasLargeurFiche{ "fr", 1366, 768 },
        CasLargeurFiche{ "en", 1366, 768 },
        CasLargeurFiche{ "sw", 1366, 768 }),
    [](const auto &info) { return std::string(info.param.langue) + "_" + std::to_string(info.param.largeur); });
}
