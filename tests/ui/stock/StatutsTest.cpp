/*
 * Checks how stock and batch statuses are worked out and shown, and how a batch's stored details
 * are read. Most tests call plain functions on hand-built values: a row of inputs goes in, and the
 * returned status, label, colour or JSON object is compared. The status pill is also compared as
 * rendered pixels, and the thumbnail tests need the window, navigator and session that TestEcran
 * supplies. The tests share no changing state, so they can run in any order.
 */
#include <QTest>

#include <gtest/gtest.h>

#include "BancEcran.h"
#include "donnees/base/tables/ArticlesTable.h"
#include "donnees/base/tables/LotsTable.h"
#include "l10n/L.h"
#include "ui/ecrans/production/PastilleStatut.h"
#include "ui/ecrans/production/StatutLot.h"
#include "ui/widgets/LibelleStatut.h"
#include "ui/widgets/PhotoArticle.h"
#include "ui/widgets/Vignette.h"

namespace
{

// One row of the stock-status table: the article's nature and threshold, its balance at the agency.
struct CasStatut {
    // Becomes the suffix of the generated test name, so it must be unique in the table and hold
    // just letters, digits or underscores.
    const char *nom;
    QString nature;
    // No value means the article has no threshold; a text that is not a number leads to the same
    // result.
    std::optional<QString> seuil;
    // No value means there is no balance for the article, which for goods counts as out of stock
    // rather than unknown.
    std::optional<QString> quantite;
    // No value means the article gets no status, as the two service rows expect.
    std::optional<StatutStock> attendu;
};

class StatutStock_ : public ::testing::TestWithParam<CasStatut>
{
};

TEST_P(StatutStock_, ClasseLArticleSelonSonSoldeEtSonSeuil)
{
    // The other article fields keep their defaults, so the result can depend on nothing but
    // nature, threshold and balance.
    const CasStatut &cas = GetParam();
    Article article{};
    article.nature = cas.nature;
    article.seuilAlerte = cas.seuil;
    EXPECT_EQ(statutStock(article, cas.quantite), cas.attendu);
}

const QString marchandise = QStringLiteral("marchandise");

// The rows fix the order of the decisions. A service has no status, even at 0 under a threshold of
// 5. Next, a balance that is missing, unreadable, zero or negative is rupture before the threshold
// counts: -1 is above a threshold of -10 and is still rupture. Then a balance at or below the
// threshold is faible (4.99 and 5 against 5), and 5.01 is suffisant. Thresholds compare by value,
// so 5.00 equals 5, and one that does not read, such as "cinq", leaves a positive balance
// suffisant.
INSTANTIATE_TEST_SUITE_P(Statuts,
    StatutStock_,
    ::testing::Values(
        CasStatut{
            "serviceSansStatut", QStringLiteral("service"), QStringLiteral("5"), QStringLiteral("0"), std::nullopt },
        CasStatut{ "serviceSansSolde", QStringLiteral("service"), std::nullopt, std::nullopt, std::nullopt },
        CasStatut{ "sansSoldeRupture", marchandise, QStringLiteral("5"), std::nullopt, StatutStock::rupture },
        CasStatut{ "soldeIlisibleRupture", marchandise, std::nullopt, QStringLiteral("abc"), StatutStock::rupture },
        CasStatut{ "zeroRupture", marchandise, QStringLiteral("5"), QStringLiteral("0"), StatutStock::rupture },
        CasStatut{ "negatifRupture", marchandise, QStringLiteral("-10"), QStringLiteral("-1"), StatutStock::rupture },
        CasStatut{ "sousLeSeuilFaible", marchandise, QStringLiteral("5"), QStringLiteral("4.99"), StatutStock::faible },
        CasStatut{
            "cinqSurSeuilCinqFaible", marchandise, QStringLiteral("5"), QStringLiteral("5"), StatutStock::faible },
        CasStatut{
            "auSeuilDecimalFaible", marchandise, QStringLiteral("5.00"), QStringLiteral("5"), StatutStock::faible },
        CasStatut{
            "auDessusSuffisant", marchandise, QStringLiteral("5"), QStringLiteral("5.01"), StatutStock::suffisant },
        CasStatut{ "sansSeuilSuffisant", marchandise, std::nullopt, QStringLiteral("0.5"), StatutStock::suffisant },
        CasStatut{ "seuilVideSuffisant", marchandise, QString(), QStringLiteral("1"), StatutStock::suffisant },
        CasStatut{ "seuilIlisibleSuffisant",
            marchandise,
            QStringLiteral("cinq"),
            QStringLiteral("1"),
            StatutStock::suffisant }),
    [](const auto &info) { return std::string(info.param.nom); });

// Labels and colours in the three languages.
TEST(LibelleStatut, DonneLeLibelleDansLaLangueEtLaCouleurDuStatut)
{
    // Colours are written as 0xAARRGGBB with full alpha, the layout QColor::rgba() returns, so a
    // translucent colour would fail too.
    struct Cas {
        StatutStock statut;
        QString fr, en, sw;
        QRgb couleur;
    };
    const Cas cas[] = {
        { StatutStock::suffisant, u"Quantité suffisante"_qs, u"In stock"_qs, u"Ipo ya kutosha"_qs, 0xFF16A34A },
        { StatutStock::faible, u"Stock faible"_qs, u"Low stock"_qs, u"Hifadhi ndogo"_qs, 0xFFEA580C },
        { StatutStock::rupture, u"Rupture"_qs, u"Out of stock"_qs, u"Imeisha"_qs, 0xFFDC2626 },
    };
    // The language objects are built directly, so the labels are checked without a window or a
    // chosen language.
    const LFr fr;
    const LEn en;
    const LSw sw;
    for (const Cas &c : cas) {
        // Names the status in the failure message, since the loop would otherwise not show which
        // row failed.
        SCOPED_TRACE(texteStatut(c.statut).toStdString());
        EXPECT_EQ(libelleStatut(fr, c.statut).libelle, c.fr);
        EXPECT_EQ(libelleStatut(en, c.statut).libelle, c.en);
        EXPECT_EQ(libelleStatut(sw, c.statut).libelle, c.sw);
        EXPECT_EQ(libelleStatut(fr, c.statut).couleur.rgba(), c.couleur);
    }
}

// The first four rows are the known codes. The later ones differ from a known code by a capital or
// a space and must still fall back to the cancelled label and its grey, so the lookup neither
// trims nor folds case.
TEST(StatutLot, NommeLesTroisStatutsConnusEtTousLesAutresAnnule)
{
    struct Cas {
        const char *statut;
        QString fr, en, sw;
        QRgb couleur;
    };
    const Cas cas[] = {
        { "prevision", u"Prévision"_qs, u"Planned"_qs, u"Mpango"_qs, 0xFF2563EB },
        { "en_cours", u"En cours"_qs, u"In progress"_qs, u"Inaendelea"_qs, 0xFFEA580C },
        { "cloture", u"Clôturé"_qs, u"Closed"_qs, u"Imefungwa"_qs, 0xFF16A34A },
        { "annule", u"Annulé"_qs, u"Cancelled"_qs, u"Imeghairiwa"_qs, 0xFF6B7280 },
        // Exact and case-sensitive: anything else is the grey "Annulé".
        { "Prevision", u"Annulé"_qs, u"Cancelled"_qs, u"Imeghairiwa"_qs, 0xFF6B7280 },
        { "en cours", u"Annulé"_qs, u"Cancelled"_qs, u"Imeghairiwa"_qs, 0xFF6B7280 },
        { "", u"Annulé"_qs, u"Cancelled"_qs, u"Imeghairiwa"_qs, 0xFF6B7280 },
    };
    const LFr fr;
    const LEn en;
    const LSw sw;
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.statut);
        const QString statut = QString::fromLatin1(c.statut);
        EXPECT_EQ(Production::statutLot(fr, statut).libelle, c.fr);
        EXPECT_EQ(Production::statutLot(en, statut).libelle, c.en);
        EXPECT_EQ(Production::statutLot(sw, statut).libelle, c.sw);
        EXPECT_EQ(Production::statutLot(fr, statut).couleur.rgba(), c.couleur);
    }
}

// Label, colour and size hint are compared first because they give a readable failure. The
// rendered images then catch any difference that those getters do not report.
TEST(PastilleStatut, UnStatutInconnuMontreLaMemePastilleQuAnnule)
{
    const LFr fr;
    PastilleStatut annule(Production::statutLot(fr, QStringLiteral("annule")));
    PastilleStatut inconnu(Production::statutLot(fr, QStringLiteral("suspendu")));
    EXPECT_EQ(inconnu.libelle(), annule.libelle());
    EXPECT_EQ(inconnu.couleur(), annule.couleur());
    EXPECT_EQ(inconnu.sizeHint(), annule.sizeHint());
    EXPECT_EQ(annule.grab().toImage(), inconnu.grab().toImage());
}

// Builds a batch with just an id and the given details text; detailsDe is expected to need nothing
// more.
Lot lotAvecDetails(const QString &details)
{
    Lot lot{};
    lot.id = QStringLiteral("l1");
    lot.details = details;
    return lot;
}

// Changes the parsed object in two ways, replacing a value and emptying a nested list. The stored
// text must stay identical character for character, and a second parse must still give "Panier",
// which shows that no parsed object is shared between calls.
TEST(DetailsDe, DonneUneCopieModifiableSansToucherAuTexteStocke)
{
    const Lot lot = lotAvecDetails(QStringLiteral(R"({"unite":"Panier","consommations":[{"article":"Farine"}]})"));
    auto details = Production::detailsDe(lot);
    EXPECT_EQ(Details::texte(details, "unite"), QStringLiteral("Panier"));
    details["unite"] = "Sac";
    details["consommations"].clear();
    EXPECT_EQ(lot.details, QStringLiteral(R"({"unite":"Panier","consommations":[{"article":"Farine"}]})"));
    EXPECT_EQ(Details::texte(Production::detailsDe(lot), "unite"), QStringLiteral("Panier"));
}

// A row written by an older version or damaged in transit still opens: its details read as empty.
TEST(DetailsDe, DesDetailsQuiNeSontPasUnObjetDonnentUnObjetVide)
{
    // Mixes text that does not parse, including an object cut off after its key, with valid JSON
    // whose root is an array, null, a number or a string. Neither kind may throw.
    for (const char *texte : { "", "pas du json", "[1,2]", "null", "42", "\"texte\"", "{\"unite\":" }) {
        SCOPED_TRACE(texte);
        const auto details = Production::detailsDe(lotAvecDetails(QString::fromLatin1(texte)));
        // Both checks are needed: a null or an empty array also answers true to empty(), but
        // reading it by key would not behave like an object.
        EXPECT_TRUE(details.is_object());
        EXPECT_TRUE(details.empty());
    }
}

TEST(DetailsDe, UneCleDuMauvaisTypeSeLitCommeVide)
{
    // Each key but "charges" and "produit" holds the wrong type for the reader used on it: a
    // number for a text, an object or a text for a list, a list for an object. The readers must
    // return an empty value instead of throwing.
    const auto details = Production::detailsDe(lotAvecDetails(
        QStringLiteral(R"({"unite":12,"consommations":{"a":1},"charges":[{"libelle":"Gaz"},"x",3,null],"totaux":[1],)"
                       R"("achats":"aucun","produit":{"unite_base":"kg"}})")));
    EXPECT_EQ(Details::texte(details, "unite"), QString());
    EXPECT_TRUE(Details::liste(details, "consommations").empty());
    EXPECT_TRUE(Details::liste(details, "achats").empty());
    EXPECT_TRUE(Details::liste(details, "absente").empty());
    // Four entries go in, an object, a text, a number and null, and just the object comes out.
    // Callers can therefore read fields from every entry without testing its type. The size is
    // asserted before charges[0] is read.
    const auto charges = Details::liste(details, "charges");
    ASSERT_EQ(charges.size(), 1u);
    EXPECT_EQ(Details::texte(charges[0], "libelle"), QStringLiteral("Gaz"));
    EXPECT_TRUE(Details::objet(details, "totaux").empty());
    EXPECT_EQ(Details::texte(Details::objet(details, "produit"), "unite_base"), QStringLiteral("kg"));
    // The inner braces matter: a list of pairs that start with a text becomes a JSON object. An
    // integer must be stored as one, so "1500" is not converted and 1.5 is not rounded.
    EXPECT_EQ(Details::entier(nlohmann::ordered_json{ { "prevu", 1500 } }, "prevu"), 1500);
    EXPECT_EQ(Details::entier(nlohmann::ordered_json{ { "prevu", "1500" } }, "prevu"), std::nullopt);
    EXPECT_EQ(Details::entier(nlohmann::ordered_json{ { "prevu", 1.5 } }, "prevu"), std::nullopt);
}

class Vignette_ : public TestEcran
{
};

TEST_F(Vignette_, SansPhotoUnCarreTeinteAvecUneIcone)
{
    auto *vignette = new Vignette(fournisseurs(), std::nullopt, 56);
    navigateur().definirPremierePage(vignette);
    racine().show();
    EXPECT_EQ(vignette->image(), nullptr);
    EXPECT_EQ(vignette->size(), QSize(56, 56));
    // Drawn as over a card: grab() would first paint the window's background under the corners.
    QImage image(vignette->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it is cleared first; otherwise an alpha of 0 in the
    // corner would prove nothing.
    image.fill(Qt::transparent);
    vignette->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // The corner lies outside the rounding; the edge holds the tint, the middle the icon's strokes.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    // Column 28 is the middle of the 56-pixel square, so a point 4 pixels down is clear of the
    // rounded corners and gives the plain tint.
    const QRgb teinte = image.pixel(28, 4);
    EXPECT_GT(qAlpha(teinte), 0);
    int traits = 0;
    // Scans the central half in both directions, from 56/4 = 14 up to 42, which is 784 pixels.
    // More than 40 of them must differ from the tint, so a blank square fails while the icon's
    // exact shape stays free.
    for (int y = 14; y < 42; ++y) {
        for (int x = 14; x < 42; ++x)
            traits += image.pixel(x, y) != teinte ? 1 : 0;
    }
    EXPECT_GT(traits, 40);
}

TEST_F(Vignette_, AvecPhotoLaMontreALAdresseDeLEntrepriseArrondie)
{
    // The session is opened before the thumbnail is built, because the image is expected to carry
    // the company's code and address.
    sessionOuverte();
    auto *vignette = new Vignette(fournisseurs(), QStringLiteral("articles/soda.png"), 48);
    navigateur().definirPremierePage(vignette);
    ASSERT_NE(vignette->image(), nullptr);
    EXPECT_EQ(vignette->image()->code(), QStringLiteral("demo"));
    EXPECT_EQ(vignette->image()->rayon(), Vignette::rayon);
    // Just the end of the address is compared, so the test does not depend on the server's host or
    // port.
    EXPECT_TRUE(vignette->image()->adresse().toString().endsWith(QStringLiteral("/storage/articles/soda.png")));
}

}
