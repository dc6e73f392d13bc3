/*
 * Shows the screen that follows a sale and compares its visible texts, buttons and navigation with
 * expected values. The parameterised cases turn plain numbers into an in-memory sale, draw it and
 * read each label back. The receipt test adds the matching row to the database, because receipts
 * are built from the stored sale and not from the object the screen was given. Each test opens its
 * session before it builds the screen.
 */
#include "ui/ecrans/caisse/EcranVenteEnregistree.h"

#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "BancEcran.h"
#include "plateforme/gui/PartageFactice.h"
#include "ui/widgets/Bouton.h"

namespace
{

// Amounts are in the smallest unit of the currency: 1250 in USD is drawn as 12,50 $, while 12000
// in CDF is drawn as 12 000 FC. Fields ending in an underscore hold the expected texts.
struct CasVente {
    const char *nom;
    const char *devise;
    qint64 total, rendu, resteDu;
    QStringList ruptures;
    const char *total_;
    const char *rendu_; // empty: the line is hidden
    const char *resteDu_;
    const char *ruptures_;
};

class PageVente : public TestEcran, public ::testing::WithParamInterface<CasVente>
{
protected:
    static VenteLocale vente(const CasVente &cas)
    {
        VenteLocale v;
        v.vente.id = QStringLiteral("v1");
        v.vente.numero = QStringLiteral("V1-000007");
        v.vente.devise = QString::fromLatin1(cas.devise);
        v.vente.total = cas.total;
        v.vente.rendu = cas.rendu;
        v.vente.resteDu = cas.resteDu;
        return v;
    }
    // A hidden label reads as an empty string, so one comparison covers both the text and the
    // visibility. The label itself must exist, since the pointer is used unchecked.
    QString ligne(const char *nom)
    {
        auto *l = trouver<QLabel>(QString::fromLatin1(nom));
        return l->isVisible() ? l->text() : QString();
    }
};

TEST_P(PageVente, MontreCeQueLaVenteDit)
{
    const CasVente &cas = GetParam();
    // The main currency stays CDF even for the USD case, which shows that amounts follow the
    // currency of the sale and not that of the shop.
    sessionOuverte({ { "devise_principale", "CDF" } });
    montrer<EcranVenteEnregistree>(vente(cas), cas.ruptures);
    EXPECT_EQ(ligne("titreVente"), QStringLiteral("Vente enregistrée"));
    EXPECT_EQ(ligne("numeroVente"), QStringLiteral("V1-000007"));
    EXPECT_EQ(ligne("totalVente"), QString::fromUtf8(cas.total_));
    EXPECT_EQ(ligne("renduVente"), QString::fromUtf8(cas.rendu_));
    EXPECT_EQ(ligne("resteDuVente"), QString::fromUtf8(cas.resteDu_));
    EXPECT_EQ(ligne("stockInsuffisant"), QString::fromUtf8(cas.ruptures_));
}

INSTANTIATE_TEST_SUITE_P(Vente,
    PageVente,
    ::testing::Values(CasVente{ "comptantExact", "CDF", 12000, 0, 0, {}, "12 000 FC", "", "", "" },
        CasVente{ "avecMonnaie", "USD", 1250, 750, 0, {}, "12,50 $", "À rendre : 7,50 $", "", "" },
        CasVente{ "aCredit", "CDF", 61600, 0, 61600, {}, "61 600 FC", "", "Reste dû : 61 600 FC", "" },
        CasVente{ "deuxRuptures",
            "CDF",
            500,
            0,
            0,
            { QStringLiteral("Savon"), QStringLiteral("b-inconnu") },
            "500 FC",
            "",
            "",
            "Stock insuffisant : Savon, b-inconnu" },
        // A currency the formatter does not know is drawn as stored, never thrown from a redraw.
        CasVente{ "deviseInconnue", "XAF", 900, 100, 0, {}, "900 XAF", "À rendre : 100 XAF", "", "" }),
    [](const auto &info) { return std::string(info.param.nom); });

// English and Swahili put no space before a colon.
TEST_F(PageVente, LesTraductions)
{
    sessionOuverte({ { "devise_principale", "CDF" } });
    portee().definirLangue(QStringLiteral("sw"));
    // The expected texts stay empty because this test only uses the inputs of the case.
    CasVente cas{ "sw", "CDF", 1000, 200, 300, { QStringLiteral("Riz") }, "", "", "", "" };
    montrer<EcranVenteEnregistree>(vente(cas), cas.ruptures);
    EXPECT_EQ(ligne("titreVente"), QStringLiteral("Mauzo yamehifadhiwa"));
    EXPECT_EQ(ligne("renduVente"), QStringLiteral("Chenji: 200 FC"));
    EXPECT_EQ(ligne("resteDuVente"), QStringLiteral("Deni lililobaki: 300 FC"));
    EXPECT_EQ(ligne("stockInsuffisant"), QStringLiteral("Hisa haitoshi: Riz"));
    EXPECT_EQ(trouver<Bouton>(QStringLiteral("nouvelleVente"))->text(), QStringLiteral("Mauzo mapya"));
    // The language changes while the screen is already shown, so the labels must be rewritten in
    // place.
    portee().definirLangue(QStringLiteral("en"));
    EXPECT_EQ(ligne("renduVente"), QStringLiteral("Change: 200 FC"));
    EXPECT_EQ(ligne("resteDuVente"), QStringLiteral("Balance due: 300 FC"));
}

// Both receipts of the stored sale, as often as asked; a sale that cannot be read shows nothing and throws nowhere.
TEST_F(PageVente, LesDeuxTicketsDeLaVenteStockee)
{
    QTemporaryDir partages;
    auto partage = std::make_unique<PartageFactice>(partages.path());
    // The raw pointer is taken before ownership moves away, so the recorded calls can still be
    // read later.
    PartageFactice *factice = partage.get();
    surcharges().partage = std::move(partage);
    sessionOuverte({ { "nom", "Boutique Amani" }, { "devise_principale", "CDF" } });
    attendre(base().lireMeta(QStringLiteral("schema")));
    (void)brut(QStringLiteral(
        "INSERT INTO clients (id, nom, telephone, solde_du) VALUES ('c1', 'Amina', '+243 81-234', 0);"
        "INSERT INTO ventes (id, numero, agence_id, client_id, devise, total, paye, rendu, reste_du, statut, "
        "vendu_le, etat) VALUES ('v1', 'V1/000007', 'a1', 'c1', 'CDF', 12000, 12000, 0, 0, 'validee', 0, 'locale');"));
    CasVente cas{ "", "CDF", 12000, 0, 0, {}, "", "", "", "" };
    montrer<EcranVenteEnregistree>(vente(cas), QStringList());

    cliquer(QStringLiteral("whatsApp"));
    ASSERT_TRUE(attendreQue([&] { return ouvreur().ouvertes().size() == 1; }));
    const QString lien = ouvreur().ouvertes().at(0).toString(QUrl::FullyEncoded);
    // The phone is reduced to its digits: +243 81-234 becomes 24381234.
    EXPECT_TRUE(lien.contains(QStringLiteral("24381234?text="))) << lien.toStdString();
    EXPECT_TRUE(lien.contains(QStringLiteral("Boutique%20Amani"))) << lien.toStdString();

    cliquer(QStringLiteral("ticketPdf"));
    cliquer(QStringLiteral("ticketPdf"));
    ASSERT_TRUE(attendreQue([&] { return factice->appels().size() == 2; }));
    // The stored number V1/000007 gives the file name, with the slash replaced since it would
    // otherwise separate directories. The in-memory number has a dash instead.
    EXPECT_TRUE(factice->appels().at(0).chemin.endsWith(QStringLiteral("/V1_000007.pdf")))
        << factice->appels().at(0).chemin.toStdString();

    (void)brut(QStringLiteral("DELETE FROM ventes;"));
    cliquer(QStringLiteral("ticketPdf"));
    // A share that does not happen gives no signal to wait for, so the event loop runs for a while
    // before the count is checked again.
    laisserTourner();
    EXPECT_EQ(factice->appels().size(), 2);
}

TEST_F(PageVente, NouvelleVenteRevientALaCaisse)
{
    sessionOuverte({ { "devise_principale", "CDF" } });
    // Going back needs a page underneath: the stack goes from depth 2 to 1.
    navigateur().definirPremierePage(new QWidget);
    racine().show();
    CasVente cas{ "", "CDF", 1, 0, 0, {}, "", "", "", "" };
    navigateur().pousser(new EcranVenteEnregistree(fournisseurs(), vente(cas), QStringList()));
    ASSERT_EQ(navigateur().profondeur(), 2);
    cliquer(QStringLiteral("nouvelleVente"));
    EXPECT_TRUE(attendreQue([&] { return navigateur().profondeur() == 1; }));
}

} // namespace
