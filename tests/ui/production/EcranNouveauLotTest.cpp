/*
 * Checks how a batch is planned: the new-batch screen first, then the material picker it opens.
 * The first fixture seeds products that exercise the edge cases and reaches the screen through the
 * production list, so the tests can also check what the navigation stack holds afterwards. Its
 * helpers drive the real widgets by object name and wait for the screen's own state to change
 * before returning. Tests then compare three views of the same input: the screen's getters, the
 * displayed text, and the stored batch with its queued operations. A derived fixture removes the
 * day's rate, and a separate one opens the picker alone with its own stock balances.
 */
#include "ui/ecrans/production/EcranNouveauLot.h"

#include <QComboBox>

#include "BancProduction.h"
#include "ui/ecrans/production/ChoixConditionnement.h"
#include "ui/ecrans/production/ChoixMatieres.h"
#include "ui/ecrans/production/DialogueCharge.h"
#include "ui/ecrans/production/EcranFicheLot.h"
#include "ui/ecrans/production/EcranProduction.h"
#include "ui/ecrans/production/ListeCharges.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/ChampTexte.h"
#include "ui/widgets/LibelleChamp.h"

namespace
{

using Json = nlohmann::ordered_json;

class EcranNouveauLot_ : public BancProduction
{
protected:
    void SetUp() override
    {
        // The virtual call is made from SetUp, when the object is fully built, so a derived
        // fixture's answer is used. From a constructor it would be the base version.
        preparer(avecTaux());
        boulangerie();
        // A product whose packagings sort as text: 1, 12, 6.
        article(u"jus"_qs, u"Jus"_qs, u"produit_fini"_qs, u"bouteille"_qs);
        conditionnement(u"jus-carton"_qs, u"jus"_qs, u"Carton"_qs, u"12"_qs);
        conditionnement(u"jus-piece"_qs, u"jus"_qs, u"Bouteille"_qs, u"1"_qs, true);
        conditionnement(u"jus-sac"_qs, u"jus"_qs, u"Sac"_qs, u"6"_qs);
        // Three more edge cases: a finished product without packaging, an inactive one, and a
        // service.
        article(u"vide"_qs, u"Sans emballage"_qs, u"produit_fini"_qs, u"pièce"_qs);
        article(u"ancien"_qs, u"Ancien"_qs, u"produit_fini"_qs, u"pièce"_qs, false);
        article(u"gaz"_qs, u"Livraison"_qs, u"service"_qs, u"course"_qs);
    }
    virtual bool avecTaux() const
    {
        return true;
    }
    // Opened from the production list, as the application does.
    EcranNouveauLot *ouvrir()
    {
        montrer<EcranProduction>();
        attendreAgence();
        cliquer(u"nouveauLot"_qs);
        EXPECT_TRUE(attendreQue([&] { return qobject_cast<EcranNouveauLot *>(navigateur().pageCourante()); }));
        auto *ecran = qobject_cast<EcranNouveauLot *>(navigateur().pageCourante());
        // The list and the new batch.
        EXPECT_EQ(navigateur().profondeur(), 2);
        // The products arrive after the page itself, so a test that clicked one straight away
        // could find nothing.
        EXPECT_TRUE(attendreQue(
            [&] { return chercher(u"produitLot_pain"_qs) && chercher(u"produitLot_pain"_qs)->isVisible(); }));
        return ecran;
    }
    // Returns once the screen reports this very id, which also works when another product was
    // chosen before.
    void choisir(EcranNouveauLot *ecran, const QString &produit)
    {
        cliquer(QStringLiteral("produitLot_") + produit);
        ASSERT_TRUE(attendreQue([&] { return ecran->produit() && ecran->produit()->id == produit; }));
    }
    // Clicks the rows in the order of `ids`, which the screen then keeps. The final wait counts
    // all the materials on the screen, so it suits a screen that starts with none.
    void matieres(EcranNouveauLot *ecran, const QStringList &ids)
    {
        cliquer(u"ajouterMatieres"_qs);
        ASSERT_TRUE(attendreQue([&] {
            auto *choix = chercher<ChoixMatieres>(u"choixMatieres"_qs);
            return choix && choix->charge();
        }));
        for (const QString &id : ids)
            cliquer(QStringLiteral("choix_") + id);
        cliquer(u"validerChoix"_qs);
        ASSERT_TRUE(attendreQue([&] { return ecran->matieres().size() >= ids.size(); }));
    }
    // Adds a cost through the dialog; `garde` says whether the screen keeps it.
    void charge(EcranNouveauLot *ecran, const QString &libelle, const QString &montant, bool garde)
    {
        const std::size_t avant = ecran->charges()->charges().size();
        cliquer(u"ajouterCharge"_qs);
        ASSERT_TRUE(attendreQue([&] { return chercher<DialogueCharge>(u"dialogueCharge"_qs); }));
        taper(u"libelleCharge"_qs, libelle);
        taper(u"montantCharge"_qs, montant);
        cliquer(u"confirmer"_qs);
        ASSERT_TRUE(attendreQue([&] { return navigateur().superpositionsOuvertes() == 0; }));
        if (garde) {
            ASSERT_TRUE(attendreQue([&] { return ecran->charges()->charges().size() == avant + 1; }));
        }
        // A refused cost gives no signal to wait for. The event loop is left to run so that a late
        // addition would show, then the count is compared with the one taken before the dialog
        // opened.
        laisserTourner();
        EXPECT_EQ(ecran->charges()->charges().size(), avant + (garde ? 1 : 0));
    }
    // The amount as the user reads it, formatted with its currency, unlike the bare number from
    // coutPrevu().
    QString coutAffiche()
    {
        return texte(u"panneauCout"_qs, u"coutPrevu"_qs);
    }
};

TEST_F(EcranNouveauLot_, ProposeLesProduitsFinisActifsEtLeursConditionnementsDansLOrdreDuTexte)
{
    auto *ecran = ouvrir();
    EXPECT_FALSE(ecran->produit());
    EXPECT_FALSE(trouver(u"saisieProduit"_qs)->isVisible());
    EXPECT_TRUE(trouver(u"aucuneMatiere"_qs)->isVisible());
    EXPECT_EQ(coutAffiche(), u"0 FC"_qs);
    EXPECT_TRUE(chercher(u"produitLot_jus"_qs));
    EXPECT_FALSE(chercher(u"produitLot_ancien"_qs));
    EXPECT_FALSE(chercher(u"produitLot_farine"_qs));
    EXPECT_FALSE(chercher(u"produitLot_gaz"_qs));

    choisir(ecran, u"jus"_qs);
    // The order follows the quantities read as text. Sorted as numbers, the Sac (6) would come
    // before the Carton (12). The default packaging is the one preselected.
    QComboBox *liste = ecran->conditionnement()->liste();
    ASSERT_EQ(liste->count(), 3);
    EXPECT_EQ(liste->itemText(0), u"Bouteille"_qs);
    EXPECT_EQ(liste->itemText(1), u"Carton"_qs);
    EXPECT_EQ(liste->itemText(2), u"Sac"_qs);
    EXPECT_EQ(liste->currentText(), u"Bouteille"_qs);
    EXPECT_EQ(ecran->conditionnement()->choisi(), u"jus-piece"_qs);
    liste->setCurrentIndex(1);
    EXPECT_EQ(ecran->conditionnement()->choisi(), u"jus-carton"_qs);

    // Another product keeps the typed target and takes that product's default packaging.
    taper(u"quantiteVisee"_qs, u"40"_qs);
    choisir(ecran, u"pain"_qs);
    EXPECT_EQ(champ(u"quantiteVisee"_qs)->text(), u"40"_qs);
    EXPECT_EQ(ecran->conditionnement()->choisi(), u"pain-piece"_qs);
    // A product without packaging empties the list left by the previous one, and the choice
    // becomes null rather than a stale id.
    choisir(ecran, u"vide"_qs);
    EXPECT_EQ(liste->count(), 0);
    EXPECT_FALSE(ecran->conditionnement()->choisi());
}

TEST_F(EcranNouveauLot_, LeCoutPrevuSuitLaSaisieEtLeLotCreeRemplaceLEcranParSaFiche)
{
    auto *ecran = ouvrir();
    choisir(ecran, u"pain"_qs);
    // Index 1 is the crate, not the default piece: the stored batch must carry pain-caisse further
    // down.
    ecran->conditionnement()->liste()->setCurrentIndex(1);
    taper(u"quantiteVisee"_qs, u"2,5"_qs);
    matieres(ecran, { u"sucre"_qs, u"farine"_qs });
    EXPECT_EQ(ecran->matieres(), (QStringList{ u"sucre"_qs, u"farine"_qs }));
    EXPECT_FALSE(trouver(u"aucuneMatiere"_qs)->isVisible());
    EXPECT_EQ(trouver<ChampTexte>(u"champ_quantiteMatiere_farine"_qs)->libelle()->texte(), u"Quantité (kg)"_qs);

    // 2.5 kg at 1 500 FC gives 3 750 FC. The quantity takes a decimal comma and the price accepts
    // a space between thousands.
    taper(u"quantiteMatiere_farine"_qs, u"2,5"_qs);
    taper(u"prixMatiere_farine"_qs, u"1 500"_qs);
    EXPECT_EQ(ecran->coutPrevu(), 3750);
    // A price alone adds nothing; the sugar stays on screen but out of the batch.
    taper(u"prixMatiere_sucre"_qs, u"900"_qs);
    EXPECT_EQ(ecran->coutPrevu(), 3750);
    // Brings the planned cost from 3 750 to 4 750 FC.
    charge(ecran, u"Braise"_qs, u"1 000"_qs, true);
    // Refused without a word: no label.
    charge(ecran, u"  "_qs, u"500"_qs, false);
    EXPECT_EQ(ecran->charges()->charges().size(), 1u);
    EXPECT_EQ(ecran->coutPrevu(), 4750);
    EXPECT_EQ(coutAffiche(), u"4 750 FC"_qs);

    // The picker no longer offers what is planned.
    cliquer(u"ajouterMatieres"_qs);
    ASSERT_TRUE(attendreQue([&] {
        auto *choix = chercher<ChoixMatieres>(u"choixMatieres"_qs);
        return choix && choix->charge();
    }));
    EXPECT_FALSE(chercher<ChoixMatieres>(u"choixMatieres"_qs)->affiches().contains(u"farine"_qs));
    // Closes the picker without validating, so the plan is unchanged when the batch is created.
    navigateur().fermerSuperpositions();

    cliquer(u"creerPrevision"_qs);
    ASSERT_TRUE(attendreQue([&] { return qobject_cast<EcranFicheLot *>(navigateur().pageCourante()); }));
    auto *fiche = qobject_cast<EcranFicheLot *>(navigateur().pageCourante());
    // In place of the new-batch screen: back leads to the list.
    EXPECT_EQ(navigateur().profondeur(), 2);
    const std::optional<Lot> cree = lot(fiche->lotId());
    ASSERT_TRUE(cree);
    EXPECT_EQ(cree->statut, u"prevision"_qs);
    EXPECT_EQ(cree->agenceId, u"A1"_qs);
    EXPECT_EQ(cree->conditionnementId, u"pain-caisse"_qs);
    // Typed as "2,5" but stored with a point, whatever the form used on screen.
    EXPECT_EQ(cree->quantiteVisee, u"2.5"_qs);
    EXPECT_EQ(cree->coutPrevu, 4750);
    const Json details = Json::parse(cree->details.toStdString());
    EXPECT_EQ(details["unite"], "Caisse");
    // Materials and costs share one array: the flour is told by its article_id, the charcoal by
    // its libelle. The sugar has a price but no quantity, so it makes no third line.
    ASSERT_EQ(details["lignes_prevues"].size(), 2u);
    EXPECT_EQ(details["lignes_prevues"][0]["article_id"], "farine");
    EXPECT_EQ(details["lignes_prevues"][0]["conditionnement_id"], "farine-kg");
    EXPECT_EQ(details["lignes_prevues"][0]["quantite"], "2.5");
    EXPECT_EQ(details["lignes_prevues"][0]["prix_unitaire"], 1500);
    EXPECT_EQ(details["lignes_prevues"][1]["libelle"], "Braise");
    EXPECT_EQ(operations(), QStringList{ u"lot.creer"_qs });
}

TEST_F(EcranNouveauLot_, SansProduitNiQuantiteLisibleRienNEstEcrit)
{
    auto *ecran = ouvrir();
    const QString message = u"Choisissez le produit fini et la quantité visée."_qs;
    cliquer(u"creerPrevision"_qs);
    EXPECT_EQ(ecran->erreur(), message);
    choisir(ecran, u"pain"_qs);
    // All five inputs are refused with the same sentence as a missing product. That includes " 5":
    // a leading space is enough to make the quantity unreadable.
    for (const QString &saisie : { u""_qs, u"0"_qs, u"-3"_qs, u" 5"_qs, u"cinq"_qs }) {
        champ(u"quantiteVisee"_qs)->clear();
        taper(u"quantiteVisee"_qs, saisie);
        cliquer(u"creerPrevision"_qs);
        EXPECT_EQ(ecran->erreur(), message) << saisie.toStdString();
        EXPECT_FALSE(ecran->occupe());
    }
    // Not one of the six refused clicks queued an operation.
    EXPECT_TRUE(operations().isEmpty());
}

// The same setup without the day's rate: overriding this one answer changes what SetUp passes to
// preparer().
class EcranNouveauLotSansTaux_ : public EcranNouveauLot_
{
protected:
    bool avecTaux() const override
    {
        return false;
    }
};

TEST_F(EcranNouveauLotSansTaux_, SansTauxDuJourLaCreationEstRefuseeEtLEcranReste)
{
    auto *ecran = ouvrir();
    choisir(ecran, u"pain"_qs);
    taper(u"quantiteVisee"_qs, u"10"_qs);
    cliquer(u"creerPrevision"_qs);
    // This refusal has to be waited for, unlike the missing product or quantity, whose message can
    // be read right after the click.
    ASSERT_TRUE(attendreQue([&] { return ecran->erreur().has_value(); }));
    EXPECT_EQ(ecran->erreur(), u"Aucun taux du jour : synchronisez d'abord."_qs);
    EXPECT_FALSE(ecran->occupe());
    EXPECT_EQ(navigateur().pageCourante(), ecran);
    EXPECT_TRUE(operations().isEmpty());
    // Reads the table itself: a refused creation must leave no batch row behind, not merely no
    // operation.
    EXPECT_TRUE(brut(u"SELECT id FROM lots"_qs).empty());
}

}

namespace
{

class ChoixMatieres_ : public BancProduction
{
protected:
    void SetUp() override
    {
        preparer();
        boulangerie();
        article(u"levure"_qs, u"Levure"_qs, u"marchandise"_qs, u"g"_qs);
        article(u"vieux"_qs, u"Vieux sel"_qs, u"matiere"_qs, u"kg"_qs, false);
        article(u"livraison"_qs, u"Livraison"_qs, u"service"_qs, u"course"_qs);
        // Balances chosen for display: a trailing zero to drop, a negative stock, and a balance at
        // A2 that must not be added to that of A1. The bread gets none and must read as 0.
        solde(u"levure"_qs, u"12.500"_qs);
        solde(u"sucre"_qs, u"-3"_qs);
        solde(u"sucre"_qs, u"99"_qs, u"A2"_qs);
        attendreAgence();
    }
    // `exclus` holds the ids the caller does not want offered. The picker is returned once its
    // articles are loaded, so affiches() can be read at once.
    ChoixMatieres *ouvrir(QSet<QString> exclus)
    {
        auto *choix = new ChoixMatieres(fournisseurs(), std::move(exclus));
        navigateur();
        racine().show();
        auto ouverte = navigateur().ouvrirFeuille(choix);
        EXPECT_TRUE(attendreQue([&] { return choix->charge(); }));
        return choix;
    }
};

TEST_F(ChoixMatieres_, GardeLOrdreDeSelectionAuTraversDesRecherches)
{
    auto *choix = ouvrir({ u"farine"_qs });
    // Services, inactive articles and what the caller lists are never offered.
    EXPECT_EQ(choix->affiches(), (QStringList{ u"levure"_qs, u"pain"_qs, u"sucre"_qs }));
    EXPECT_EQ(texte(u"choix_levure"_qs, u"stock"_qs), u"Stock : 12,5 g"_qs);
    EXPECT_EQ(texte(u"choix_sucre"_qs, u"stock"_qs), u"Stock : -3 kg"_qs);
    EXPECT_EQ(texte(u"choix_pain"_qs, u"stock"_qs), u"Stock : 0 pièce"_qs);
    auto *valider = trouver<Bouton>(u"validerChoix"_qs);
    EXPECT_EQ(valider->text(), u"Ajouter (0)"_qs);
    EXPECT_FALSE(valider->isEnabled());

    cliquer(u"choix_sucre"_qs);
    // The search ignores case and the spaces around the text: "  LEV " finds Levure.
    taper(u"rechercheMatiere"_qs, u"  LEV "_qs);
    EXPECT_EQ(choix->affiches(), QStringList{ u"levure"_qs });
    cliquer(u"choix_levure"_qs);
    champ(u"rechercheMatiere"_qs)->clear();
    taper(u"rechercheMatiere"_qs, u"pain"_qs);
    // The sugar is hidden by the search but stays chosen and counted.
    EXPECT_EQ(choix->selection(), (QStringList{ u"sucre"_qs, u"levure"_qs }));
    EXPECT_EQ(valider->text(), u"Ajouter (2)"_qs);
    champ(u"rechercheMatiere"_qs)->clear();
    // The first click removes the sugar and the second adds it again, at the end. The selection
    // goes from sugar, yeast to yeast, then yeast, sugar.
    cliquer(u"choix_sucre"_qs);
    cliquer(u"choix_sucre"_qs);
    EXPECT_EQ(choix->selection(), (QStringList{ u"levure"_qs, u"sucre"_qs }));
    taper(u"rechercheMatiere"_qs, u"zzz"_qs);
    EXPECT_TRUE(choix->affiches().isEmpty());
    // The button depends on the selection, not on the rows in view: two articles stay chosen
    // although the search matches none.
    EXPECT_TRUE(valider->isEnabled());
}

}
