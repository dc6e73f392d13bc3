#include <QComboBox>
#include <QListView>

#include <gtest/gtest.h>

#include "BancAchat.h"
#include "Geometrie.h"
#include "ui/tiers/ChoixTiers.h"
#include "ui/tiers/ModeleTiers.h"
#include "ui/widgets/BarreTitre.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/ChampTexte.h"
#include "ui/widgets/Puce.h"

using nlohmann::ordered_json;

namespace
{

class NouvelAchat : public BancAchat
{
protected:
    EcranNouvelAchat *ouvrir(std::optional<ordered_json> copie = std::nullopt)
    {
        auto *ecran = montrer<EcranNouvelAchat>(std::move(copie));
        return ecran;
    }
    bool enregistrable()
    {
        return trouver<Bouton>(u"enregistrerAchat"_qs)->isEnabled();
    }
    // The server's copy of a purchase: one line of 3 sacks of rice at 40 000 CDF.
    static ordered_json copie(
        ordered_json lignes = ordered_json::parse(
            R"([{"article_id":"riz","conditionnement_id":"riz-sac","quantite":"3","prix_unitaire":40000,"devise":"CDF"}])"))
    {
        return ordered_json{ { "id", "achat-9" },
            { "numero", "ACH-000009" },
            { "fournisseur_id", "f1" },
            { "lot_id", "lot1" },
            { "lignes", std::move(lignes) } };
    }
};

struct CasPorte {
    const char *nom;
    bool taux;
    bool agence;
    bool edition;
};

class PorteNouvelAchat : public NouvelAchat, public ::testing::WithParamInterface<CasPorte>
{
};

// Without a rate of the day or a current agency, new purchase or edit alike, only the sentence shows; the form
// comes as soon as both are there.
TEST_P(PorteNouvelAchat, MontreSeulementQuUnTauxManque)
{
    const CasPorte &cas = GetParam();
    preparer(cas.taux ? std::optional(QString::fromLatin1(tauxParDefaut)) : std::nullopt, cas.agence);
    auto *ecran = ouvrir(cas.edition ? std::optional(copie()) : std::nullopt);
    // The sentence shows while the rate and the agency are read too: those reads are what is waited for.
    attendreBase();
    ASSERT_TRUE(
        attendreQue([&] { return chercher(u"aucunTauxAchat"_qs) && chercher(u"aucunTauxAchat"_qs)->isVisible(); }));
    EXPECT_EQ(texte(u"aucunTauxAchat"_qs), u"Aucun taux du jour : synchronisez d'abord."_qs);
    EXPECT_FALSE(trouver(u"formulaireAchat"_qs)->isVisible());
    EXPECT_FALSE(trouver(u"enregistrerAchat"_qs)->isVisible());
    EXPECT_TRUE(ecran->barre()->titre().isEmpty());

    if (!cas.taux)
        meta(u"taux"_qs, QString::fromLatin1(tauxParDefaut));
    if (!cas.agence) {
        meta(u"agences"_qs, agences);
        meta(u"agence_courante"_qs, u"A1"_qs);
    }
    EXPECT_TRUE(attendreQue([&] { return trouver(u"formulaireAchat"_qs)->isVisible(); }));
    EXPECT_FALSE(trouver(u"aucunTauxAchat"_qs)->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Cas,
    PorteNouvelAchat,
    ::testing::Values(CasPorte{ "SansTaux", false, true, false },
        CasPorte{ "SansAgence", true, false, false },
        CasPorte{ "EditionSansTaux", false, true, true }),
    [](const ::testing::TestParamInfo<CasPorte> &info) { return std::string(info.param.nom); });

TEST_F(NouvelAchat, EtatParDefaut)
{
    preparer();
    auto *ecran = ouvrir();
    attendrePret(ecran);
    EXPECT_EQ(ecran->barre()->titre(), u"Nouvel achat"_qs);
    EXPECT_EQ(texte(u"nomFournisseurAchat"_qs), u"Sans fournisseur"_qs);
    EXPECT_EQ(ecran->reglement(), u"comptant"_qs);
    EXPECT_TRUE(trouver<Puce>(u"reglementAchat_comptant"_qs)->isChecked());
    EXPECT_FALSE(trouver(u"montantPaye"_qs)->isVisible());
    EXPECT_EQ(texte(u"totalAchat"_qs), u"0 FC"_qs);
    EXPECT_FALSE(enregistrable());
    // The open batch of the agency is offered after "no batch".
    ASSERT_TRUE(attendreQue([&] { return trouver<QComboBox>(u"lotAchat"_qs)->isVisible(); }));
    auto *lot = trouver<QComboBox>(u"lotAchat"_qs);
    ASSERT_EQ(lot->count(), 2);
    EXPECT_EQ(lot->itemText(0), u"Aucun lot"_qs);
    EXPECT_EQ(lot->itemText(1), u"LOT-000007 · 40"_qs);
}

TEST_F(NouvelAchat, EnregistrerSuitLesLignes)
{
    preparer();
    auto *ecran = ouvrir();
    attendrePret(ecran);
    ecran->ajouterLigne(ligne("riz", std::nullopt, "2", 2500, "CDF"));
    ecran->ajouterLigne(ligne("savon", std::nullopt, "1", 150, "USD"));
    EXPECT_TRUE(enregistrable());
    // 5000 CDF + 1.50 USD at 2800.
    EXPECT_EQ(texte(u"totalAchat"_qs), u"9 200 FC"_qs);
    EXPECT_EQ(trouver(u"ligneAchat_1"_qs)->findChild<QLabel *>(u"detail"_qs)->text(), u"1 × 1,50 $"_qs);
    cliquerQuandPret(u"retirerLigneAchat_0"_qs);
    ASSERT_EQ(ecran->lignes().size(), 1);
    EXPECT_EQ(ecran->lignes().at(0).ligne.articleId, u"savon"_qs);
    EXPECT_TRUE(enregistrable());
    ASSERT_TRUE(attendreQue(
        [&] { return chercher(u"retirerLigneAchat_0"_qs) && chercher(u"retirerLigneAchat_0"_qs)->isVisible(); }));
    cliquerQuandPret(u"retirerLigneAchat_0"_qs);
    EXPECT_TRUE(ecran->lignes().isEmpty());
    EXPECT_FALSE(enregistrable());
}

// The goods enter the agency's stock in base units, whatever packaging they were bought in; the batch chosen is
// named in the queued operation.
TEST_F(NouvelAchat, LeStockMonteParLesFacteursEtLeLotEstDansLOperation)
{
    preparer();
    auto *ecran = ouvrir();
    attendrePret(ecran);
    ecran->ajouterLigne(ligne("riz", u"riz-sac"_qs, "2", 40000, "CDF"));
    ecran->ajouterLigne(ligne("savon", u"savon-carton"_qs, "1.5", 900, "USD"));
    ecran->ajouterLigne(ligne("riz", u"riz-kg"_qs, "3", 1800, "CDF"));
    ASSERT_TRUE(attendreQue([&] { return trouver<QComboBox>(u"lotAchat"_qs)->count() == 2; }));
    auto *lot = trouver<QComboBox>(u"lotAchat"_qs);
    lot->setCurrentIndex(1);
    Q_EMIT lot->activated(1);
    EXPECT_EQ(ecran->lotId(), std::optional(u"lot1"_qs));
    cliquer(u"enregistrerAchat"_qs);
    ASSERT_TRUE(attendreQue([&] { return achats() == 1; }));
    EXPECT_EQ(stock(u"riz"_qs), u"63"_qs); // 10 + 2 × 25 + 3
    EXPECT_EQ(stock(u"savon"_qs), u"18"_qs); // 1.5 × 12
    const ordered_json payload = dernierAchat();
    EXPECT_EQ(payload["lot_id"], "lot1");
    EXPECT_EQ(payload["agence_id"], "A1");
    EXPECT_EQ(payload["lignes"][1]["conditionnement_id"], "savon-carton");
    EXPECT_EQ(payload["lignes"][1]["quantite"], "1.5");
}

// A line in a currency the rate cannot convert is the form's error, not a crash, and blocks the save until removed.
TEST_F(NouvelAchat, UneLigneQueLeTauxNeConvertitPasBloqueLEnregistrement)
{
    preparer();
    auto *ecran = ouvrir();
    attendrePret(ecran);
    ecran->ajouterLigne(ligne("riz", std::nullopt, "1", 100, "CDF"));
    ecran->ajouterLigne(ligne("savon", std::nullopt, "1", 100, "EUR"));
    EXPECT_EQ(texte(u"totalAchat"_qs), u"—"_qs);
    ASSERT_TRUE(ecran->erreur().has_value());
    EXPECT_EQ(texte(u"erreurAchat"_qs), *ecran->erreur());
    EXPECT_FALSE(enregistrable());
    attendre(ecran->enregistrer());
    EXPECT_EQ(achats(), 0);
    cliquerQuandPret(u"retirerLigneAchat_1"_qs);
    EXPECT_FALSE(ecran->erreur().has_value());
    EXPECT_TRUE(enregistrable());
}

// An edit starts from the copy: its lines (an article this device lacks reads "—"), its supplier even when this
// device does not hold it, its batch, and no settlement until the user picks one.
TEST_F(NouvelAchat, LEditionGardeFournisseurEtLotEtAttendUnReglement)
{
    preparer();
    ordered_json c = copie(ordered_json::parse(R"([
        {"article_id":"riz","conditionnement_id":"riz-sac","quantite":"3","prix_unitaire":40000,"devise":"CDF"},
        {"article_id":"inconnu","conditionnement_id":null,"quantite":2.5,"prix_unitaire":300,"devise":"USD"}])"));
    c["fournisseur_id"] = "f-ailleurs";
    auto *ecran = ouvrir(c);
    attendrePret(ecran);
    EXPECT_EQ(ecran->barre()->titre(), u"Modifier l'achat"_qs);
    ASSERT_EQ(ecran->lignes().size(), 2);
    EXPECT_EQ(ecran->lignes().at(0).libelle, u"Riz"_qs);
    EXPECT_EQ(ecran->lignes().at(1).libelle, u"—"_qs);
    EXPECT_EQ(ecran->lignes().at(1).ligne.quantite, *Decimal::lire(u"2.5"));
    EXPECT_EQ(ecran->fournisseurId(), std::optional(u"f-ailleurs"_qs));
    EXPECT_EQ(texte(u"nomFournisseurAchat"_qs), u"Fournisseur absent de cet appareil"_qs);
    EXPECT_EQ(ecran->lotId(), std::optional(u"lot1"_qs));
    EXPECT_EQ(trouver<QComboBox>(u"lotAchat"_qs)->currentData().toString(), u"lot1"_qs);
    // No settlement is assumed: the copy does not say how it was paid.
    EXPECT_TRUE(ecran->reglement().isEmpty());
    for (const char *r : { "comptant", "avance", "credit" })
        EXPECT_FALSE(trouver<Puce>(u"reglementAchat_"_qs + QString::fromLatin1(r))->isChecked()) << r;
    EXPECT_TRUE(trouver(u"aideReglementAchat"_qs)->isVisible());
    EXPECT_FALSE(enregistrable());
    cliquerQuandPret(u"reglementAchat_credit"_qs);
    EXPECT_TRUE(enregistrable());
    // The kept supplier counts as a supplier for a credit.
    EXPECT_FALSE(ecran->erreur().has_value());

    // Choosing "no supplier" drops the kept one.
    ecran->definirFournisseur(std::nullopt);
    EXPECT_FALSE(ecran->fournisseurId().has_value());
    EXPECT_EQ(texte(u"nomFournisseurAchat"_qs), u"Sans fournisseur"_qs);
}

// The supplier tile opens the party chooser over the suppliers: a row chooses it, "new" creates one offline and
// chooses it, "no supplier" clears it.
TEST_F(NouvelAchat, LeFournisseurSeChoisitSeCreeEtSeRetire)
{
    preparer();
    auto *ecran = ouvrir();
    attendrePret(ecran);
    const auto choisirLigne = [&](const QString &cle) {
        ASSERT_TRUE(attendreQue([&] { return chercher(u"listeTiers"_qs) && chercher(u"listeTiers"_qs)->isVisible(); }));
        auto *feuille = trouver<FeuilleTiers>(u"feuilleTiers"_qs);
        const QModelIndex i = feuille->modele()->indexDe(cle);
        ASSERT_TRUE(i.isValid()) << cle.toStdString();
        feuille->liste()->scrollTo(i);
        QTest::mouseClick(feuille->liste()->viewport(), Qt::LeftButton, {}, feuille->liste()->visualRect(i).center());
    };

    cliquer(u"fournisseurAchat"_qs);
    choisirLigne(u"tiers_f1"_qs);
    ASSERT_TRUE(attendreQue([&] { return ecran->fournisseurId() == std::optional(u"f1"_qs); }));
    EXPECT_EQ(texte(u"nomFournisseurAchat"_qs), u"Grossiste Kasa"_qs);

    ASSERT_TRUE(attendreQue([&] { return navigateur().superpositionsOuvertes() == 0; }));
    cliquer(u"fournisseurAchat"_qs);
    ASSERT_TRUE(attendreQue([&] { return chercher(u"tiersNouveau"_qs) && chercher(u"tiersNouveau"_qs)->isVisible(); }));
    cliquer(u"tiersNouveau"_qs);
    ASSERT_TRUE(
        attendreQue([&] { return chercher(u"nomFournisseur"_qs) && chercher(u"nomFournisseur"_qs)->isVisible(); }));
    taper(u"nomFournisseur"_qs, u"Dépôt Lubumba"_qs);
    cliquer(u"enregistrerTiers"_qs);
    ASSERT_TRUE(attendreQue([&] { return texte(u"nomFournisseurAchat"_qs) == u"Dépôt Lubumba"_qs; }));
    EXPECT_NE(ecran->fournisseurId(), std::optional(u"f1"_qs));
    EXPECT_EQ(brut(u"SELECT count(*) FROM operations WHERE type = 'fournisseur.creer'"_qs).at(0).at(0), u"1"_qs);

    ASSERT_TRUE(attendreQue([&] { return navigateur().superpositionsOuvertes() == 0; }));
    cliquer(u"fournisseurAchat"_qs);
    choisirLigne(u"tiersAucun"_qs);
    ASSERT_TRUE(attendreQue([&] { return !ecran->fournisseurId().has_value(); }));
    EXPECT_EQ(texte(u"nomFournisseurAchat"_qs), u"Sans fournisseur"_qs);
}

// At a phone's width, in the language with the longest words, a supplier's long name wraps in its tile: the page
// never grows wider than its window, so the total and the settlement stay in view.
TEST_F(NouvelAchat, UnLongNomDeFournisseurNElargitPasLaPage)
{
    preparer();
    portee().definirLangue(u"sw"_qs);
    racine().resize(380, 800);
    auto *ecran = ouvrir();
    attendrePret(ecran);
    ecran->definirFournisseur(
        Fournisseur{ u"f1"_qs, u"Établissements Tshibangu et Fils, dépôt central de Kisangani"_qs, std::nullopt });
    ASSERT_TRUE(attendreQue([&] { return texte(u"nomFournisseurAchat"_qs).startsWith(u"Établissements"_qs); }));
    Geometrie::disposer();
    EXPECT_EQ(Geometrie::debordements(racine()), QStringList());
}

struct CasCopie {
    const char *nom;
    const char *lignes;
};

class CopieIllisible : public NouvelAchat, public ::testing::WithParamInterface<CasCopie>
{
};

// A copy whose lines do not read is shown as the form's error and can never be saved: saving it would drop lines.
TEST_P(CopieIllisible, BloqueLEnregistrement)
{
    preparer();
    auto *ecran = ouvrir(copie(ordered_json::parse(GetParam().lignes)));
    attendrePret(ecran);
    ASSERT_TRUE(ecran->erreur().has_value());
    EXPECT_TRUE(ecran->erreur()->startsWith(u"Cet achat ne peut pas être repris ici : "_qs))
        << ecran->erreur()->toStdString();
    EXPECT_TRUE(trouver(u"erreurAchat"_qs)->isVisible());
    cliquerQuandPret(u"reglementAchat_comptant"_qs);
    EXPECT_FALSE(enregistrable());
    attendre(ecran->enregistrer());
    EXPECT_FALSE(ecran->occupe());
}

INSTANTIATE_TEST_SUITE_P(Cas,
    CopieIllisible,
    ::testing::Values(
        CasCopie{ "QuantiteTexte", R"([{"article_id":"riz","quantite":"deux","prix_unitaire":1,"devise":"CDF"}])" },
        CasCopie{ "QuantiteAbsente", R"([{"article_id":"riz","prix_unitaire":1,"devise":"CDF"}])" },
        CasCopie{ "PrixTexte", R"([{"article_id":"riz","quantite":"1","prix_unitaire":"cher","devise":"CDF"}])" },
        CasCopie{ "LignesPasUneListe", R"({"article_id":"riz"})" }),
    [](const ::testing::TestParamInfo<CasCopie> &info) { return std::string(info.param.nom); });

}
