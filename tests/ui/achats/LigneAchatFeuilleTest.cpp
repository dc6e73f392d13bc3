/*
 * Drives the purchase-line sheet as a user would: find an article, pick a packaging, type quantity
 * and price, tap a currency, validate. The fixture opens the sheet over an empty page, waits for
 * its first search to answer and receives what the sheet returns in `m_resultat`. The tests reach
 * widgets by object name and compare the texts shown or the line returned. Tables of cases cover
 * the reference search, the quantity steps, the reading of typed numbers and the widths the sheet
 * must fit.
 */
#include <QLineEdit>

#include <gtest/gtest.h>

#include "BancAchat.h"
#include "Geometrie.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/ChampTexte.h"
#include "ui/widgets/Puce.h"

namespace
{

class LigneAchatFeuille : public BancAchat
{
protected:
    // The first search answers after the sheet is opened, so the helper waits for its three
    // articles before a test acts. The wait uses EXPECT because gtest's ASSERT macros cannot stand
    // in a function that returns a value.
    FeuilleLigneAchat *ouvrir(QStringList devises = { u"CDF"_qs, u"USD"_qs })
    {
        preparer();
        montrer<PageVide>();
        m_feuille = new FeuilleLigneAchat(fournisseurs(), u"A1"_qs, std::move(devises));
        recevoir(navigateur().ouvrirFeuille(m_feuille.data()), &m_resultat);
        EXPECT_TRUE(attendreQue([&] { return m_feuille->resultats().size() == 3; }));
        return m_feuille;
    }
    // The article must be set as soon as the click returns: nothing is awaited after it.
    void choisir(const char *id)
    {
        cliquerQuandPret(u"resultatAchat_"_qs + QString::fromLatin1(id));
        ASSERT_TRUE(m_feuille->article().has_value());
    }
    // Empties the field first because the quantity opens at "1": typing "3" is meant to give 3,
    // not 13 or 31.
    void remplacer(const QString &champ, const QString &texte)
    {
        trouver<QLineEdit>(champ)->clear();
        taper(champ, texte);
    }
    QPointer<FeuilleLigneAchat> m_feuille;
    // Two levels: the outer one is empty until the sheet closes, the inner one is empty when it
    // closes without a line.
    std::optional<std::optional<LigneSaisie>> m_resultat;
};

TEST_F(LigneAchatFeuille, SOuvreSurLesArticlesParNomSansChoix)
{
    auto *f = ouvrir();
    QStringList noms;
    for (const ArticleCaisse &a : f->resultats())
        noms.append(a.article.nom);
    EXPECT_EQ(noms, (QStringList{ u"Livraison"_qs, u"Riz"_qs, u"Savon"_qs }));
    EXPECT_FALSE(trouver(u"produitChoisiAchat"_qs)->isVisible());
    EXPECT_FALSE(trouver<Bouton>(u"validerLigneAchat"_qs)->isEnabled());
    EXPECT_EQ(trouver<QLineEdit>(u"quantiteAchat"_qs)->text(), u"1"_qs);
    // A service shows no stock; an article shows its stock at the agency.
    EXPECT_FALSE(trouver(u"resultatAchat_livraison"_qs)->findChildren<QLabel *>().last()->isVisible());
    // `last()` relies on the stock label being the last QLabel of its tile; a label added after it
    // would be read instead.
    EXPECT_EQ(trouver(u"resultatAchat_riz"_qs)->findChildren<QLabel *>().last()->text(), u"Stock : 10"_qs);
}

struct CasReference {
    const char *nom;
    const char *texte;
    const char *choisi; // null: nothing chosen
};

class ReferenceAchat : public LigneAchatFeuille, public ::testing::WithParamInterface<CasReference>
{
};

// A reference that belongs to one article chooses it with no tap, spaces around it ignored; "SAV",
// shared by two, only narrows the results.
TEST_P(ReferenceAchat, ChoisitSeulementUneReferenceUnique)
{
    auto *f = ouvrir();
    taper(u"rechercheArticle"_qs, QString::fromUtf8(GetParam().texte));
    if (GetParam().choisi) {
        ASSERT_TRUE(attendreQue([&] { return f->article().has_value(); }));
        EXPECT_EQ(f->article()->article.id, QString::fromLatin1(GetParam().choisi));
        EXPECT_TRUE(trouver<Puce>(u"condAchat_riz-kg"_qs)->isChecked());
        // The button is already on with no price typed: an empty price is refused at the tap, as
        // the "PrixVide" case of `ValiderAchat` shows.
        EXPECT_TRUE(trouver<Bouton>(u"validerLigneAchat"_qs)->isEnabled());
    } else {
        // The search of the whole text has answered when the results no longer hold every article.
        ASSERT_TRUE(attendreQue([&] { return f->resultats().size() < 3; }));
        EXPECT_FALSE(f->article().has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(Cas,
    ReferenceAchat,
    ::testing::Values(CasReference{ "Unique", "RIZ-1", "riz" },
        CasReference{ "EntoureeDEspaces", " RIZ-1 ", "riz" },
        CasReference{ "PartageeParDeux", "SAV", nullptr }),
    [](const ::testing::TestParamInfo<CasReference> &info) { return std::string(info.param.nom); });

// Two searches typed back to back: only the newer one's answer counts, so the older one's reference cannot choose
// an article after the user moved on.
TEST_F(LigneAchatFeuille, UneRechercheDepasseeNeChoisitRien)
{
    auto *f = ouvrir();
    // Had this answer counted, the results would be narrowed and the rice chosen. Both searches
    // are awaited, so the checks run after the older one has ended too.
    auto ancienne = f->chercher(u"RIZ-1"_qs);
    auto nouvelle = f->chercher(QString());
    attendre(std::move(nouvelle));
    attendre(std::move(ancienne));
    EXPECT_EQ(f->resultats().size(), 3U);
    EXPECT_FALSE(f->article().has_value());
}

struct CasPas {
    const char *depart;
    // Only the sign counts: above zero taps plus, otherwise minus, once.
    int pas;
    const char *attendu;
};

class PasAchat : public LigneAchatFeuille, public ::testing::WithParamInterface<CasPas>
{
};

TEST_P(PasAchat, NeDescendJamaisAZero)
{
    auto *f = ouvrir();
    choisir("riz");
    remplacer(u"quantiteAchat"_qs, QString::fromUtf8(GetParam().depart));
    cliquerQuandPret(GetParam().pas > 0 ? u"plusAchat"_qs : u"moinsAchat"_qs);
    EXPECT_EQ(trouver<QLineEdit>(u"quantiteAchat"_qs)->text(), QString::fromUtf8(GetParam().attendu));
    (void)f;
}

// A step that would reach zero or less leaves the field alone: 1 - 1 and 0.5 - 1 keep "1" and
// "0.5", while 3 - 1 gives "2". Unreadable text steps up from zero, so "abc" becomes "1". A comma
// is read but a point is written, so "2,5" becomes "3.5".
INSTANTIATE_TEST_SUITE_P(Cas,
    PasAchat,
    ::testing::Values(CasPas{ "1", -1, "1" },
        CasPas{ "0.5", -1, "0.5" },
        CasPas{ "3", -1, "2" },
        CasPas{ "abc", 1, "1" },
        CasPas{ "2,5", 1, "3.5" }));

struct CasValider {
    const char *nom;
    const char *quantite;
    const char *prix;
    const char *devise; // chip tapped, or null for the main currency
    // False means the tap must leave the sheet open; the two fields below are then not compared.
    bool ligne;
    const char *quantiteLue;
    std::int64_t prixLu;
};

class ValiderAchat : public LigneAchatFeuille, public ::testing::WithParamInterface<CasValider>
{
};

TEST_P(ValiderAchat, RendLaLigneSeulementQuandToutSeLit)
{
    const CasValider &cas = GetParam();
    ouvrir();
    choisir("riz");
    if (cas.devise)
        cliquerQuandPret(u"deviseAchat_"_qs + QString::fromLatin1(cas.devise));
    remplacer(u"quantiteAchat"_qs, QString::fromUtf8(cas.quantite));
    taper(u"prixAchat"_qs, QString::fromUtf8(cas.prix));
    cliquer(u"validerLigneAchat"_qs);
    if (!cas.ligne) {
        // Turns the event loop first, so that a result arriving late would be caught by the
        // checks.
        laisserTourner();
        EXPECT_FALSE(m_resultat.has_value());
        EXPECT_EQ(navigateur().superpositionsOuvertes(), 1);
        return;
    }
    ASSERT_TRUE(attendreQue([&] { return m_resultat.has_value(); }));
    ASSERT_TRUE(m_resultat->has_value());
    const LigneSaisie &l = **m_resultat;
    EXPECT_EQ(l.libelle, u"Riz — kg"_qs);
    EXPECT_EQ(l.ligne.articleId, u"riz"_qs);
    // No packaging was tapped: the kilogram is preselected with the article.
    EXPECT_EQ(l.ligne.conditionnementId, std::optional(u"riz-kg"_qs));
    EXPECT_EQ(l.ligne.quantite, *Decimal::lire(QString::fromLatin1(cas.quantiteLue)));
    EXPECT_EQ(l.ligne.prixUnitaire, cas.prixLu);
    EXPECT_EQ(l.ligne.devise, QString::fromLatin1(cas.devise ? cas.devise : "CDF"));
}

// Prices come out in the currency's smallest unit: "1,5" gives 150 cents in USD, but rounds to 2
// in CDF, which has no decimals here. A price of zero passes, a quantity of zero does not.
INSTANTIATE_TEST_SUITE_P(Cas,
    ValiderAchat,
    ::testing::Values(CasValider{ "VirguleEtEspaces", "2,5", "1 500", nullptr, true, "2.5", 1500 },
        CasValider{ "PrixArrondiSansDecimales", "1", "1,5", nullptr, true, "1", 2 },
        CasValider{ "PrixNulAccepte", "1", "0", nullptr, true, "1", 0 },
        CasValider{ "PrixEnDollars", "1", "1,5", "USD", true, "1", 150 },
        CasValider{ "PrixVide", "1", "", nullptr, false, "", 0 },
        CasValider{ "QuantiteNulle", "0", "10", nullptr, false, "", 0 },
        CasValider{ "QuantiteNegative", "-1", "10", nullptr, false, "", 0 },
        CasValider{ "QuantiteIllisible", "beaucoup", "10", nullptr, false, "", 0 }),
    [](const ::testing::TestParamInfo<CasValider> &info) { return std::string(info.param.nom); });

// The price is per packaging, the count in base units: 3 cartons at 12000 make 36 000 FC, and at
// 12 pieces a carton the label counts 3 × 12 = 36.
TEST_F(LigneAchatFeuille, LeSousTotalCompteEnUnitesDeBase)
{
    ouvrir();
    choisir("savon");
    EXPECT_TRUE(trouver(u"titreConditionnementsAchat"_qs)->isVisible());
    EXPECT_EQ(texte(u"sousTotalAchatLibelle"_qs), u"Sous-total"_qs);
    EXPECT_EQ(texte(u"sousTotalAchat"_qs), u"—"_qs);
    cliquerQuandPret(u"condAchat_savon-carton"_qs);
    remplacer(u"quantiteAchat"_qs, u"3"_qs);
    taper(u"prixAchat"_qs, u"12000"_qs);
    EXPECT_EQ(texte(u"sousTotalAchatLibelle"_qs), u"Sous-total · 36 pièce"_qs);
    EXPECT_EQ(texte(u"sousTotalAchat"_qs), u"36 000 FC"_qs);
    // Another packaging keeps the quantity and the price.
    cliquerQuandPret(u"condAchat_savon-piece"_qs);
    EXPECT_EQ(texte(u"sousTotalAchatLibelle"_qs), u"Sous-total"_qs);
    EXPECT_EQ(trouver<QLineEdit>(u"quantiteAchat"_qs)->text(), u"3"_qs);
}

TEST_F(LigneAchatFeuille, UnServiceAUnSeulConditionnementNeMontreNiStockNiChoix)
{
    ouvrir({ u"CDF"_qs });
    choisir("livraison");
    EXPECT_FALSE(trouver(u"stockChoisiAchat"_qs)->isVisible());
    EXPECT_FALSE(trouver(u"titreConditionnementsAchat"_qs)->isVisible());
    EXPECT_FALSE(trouver(u"conditionnementsAchat"_qs)->isVisible());
    // One currency: no currency chips, the price is in the main currency.
    EXPECT_FALSE(trouver(u"devisesAchat"_qs)->isVisible());
}

// The tile in the results shows "Stock : 10" alone; the unit appears once the article is chosen.
TEST_F(LigneAchatFeuille, LeStockDeLArticleChoisiPorteSonUnite)
{
    ouvrir();
    choisir("riz");
    EXPECT_EQ(texte(u"stockChoisiAchat"_qs), u"Stock : 10 kg"_qs);
    EXPECT_EQ(texte(u"nomChoisiAchat"_qs), u"Riz"_qs);
    EXPECT_TRUE(trouver(u"devisesAchat"_qs)->isVisible());
}

struct CasLargeurLigne {
    const char *langue;
    int largeur;
};

class LargeurLigneAchat : public LigneAchatFeuille, public ::testing::WithParamInterface<CasLargeurLigne>
{
};

// The chosen article's row (quantity with its steps, price) and the currency chips stay inside the sheet at a
// phone's width as on a desktop, in every language.
TEST_P(LargeurLigneAchat, LArticleChoisiTientDansLaFeuille)
{
    // Language and width are set before the sheet opens, so it is built for them from the start.
    portee().definirLangue(QString::fromLatin1(GetParam().langue));
    racine().resize(GetParam().largeur, 800);
    ouvrir();
    choisir("riz");
    ASSERT_TRUE(attendreQue([&] { return trouver(u"produitChoisiAchat"_qs)->isVisible(); }));
    Geometrie::disposer();
    Geometrie::enregistrerSiDemande(racine(),
        u"ligne_achat_"_qs + QString::fromLatin1(GetParam().langue) + u'_' + QString::number(GetParam().largeur));

    // The search results are a band of tiles that scrolls sideways by design.
    EXPECT_EQ(Geometrie::debordements(racine(), { u"resultatsAchat"_qs }), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Largeurs,
    LargeurLigneAchat,
    ::testing::Values(CasLargeurLigne{ "fr", 380 },
        CasLargeurLigne{ "en", 380 },
        CasLargeurLigne{ "sw", 380 },
        CasLargeurLigne{ "fr", 1366 },
        CasLargeurLigne{ "sw", 1366 }),
    [](const auto &info) { return std::string(info.param.langue) + "_" + std::to_string(info.param.largeur); });
}
