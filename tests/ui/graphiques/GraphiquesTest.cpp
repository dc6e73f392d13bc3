/*
 * Checks the bar chart, the ring chart and the self-fitting label on two levels. Tables of cases
 * go through the geometry and rounding functions, whose results are compared with rectangles,
 * degrees and percentages worked out by hand, including zero, negative and near-overflow amounts.
 * The widgets are then given data, resized and either asked for their geometry and text or
 * rendered into an image whose pixels are sampled. Data and size must both be set before a widget
 * is read, because the results depend on both.
 */
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "ui/widgets/graphiques/GraphiqueAnneau.h"
#include "ui/widgets/graphiques/GraphiqueBarres.h"
#include "ui/widgets/graphiques/TexteAjuste.h"

namespace
{

// Largest amount a qint64 holds. Adding to it or multiplying it by 100 overflows, so it marks the
// cases where the code must saturate or compute in a wider type.
constexpr qint64 maxi = std::numeric_limits<qint64>::max();

// Opaque and distinct, so that one pixel or one entry's colour is enough to tell which part it
// belongs to.
const QColor bleu(0x25, 0x63, 0xEB);
const QColor ambre(0xF5, 0x9E, 0x0B);
const QColor sarcelle(0x0D, 0x94, 0x88);
const QColor magenta(0xC0, 0x26, 0xD3);
const QColor gris(0x9C, 0xA3, 0xAF);

// Gives "0" to "n-1". The number of labels sets the number of groups, even when a series has fewer
// values.
QStringList libelles(int n)
{
    QStringList liste;
    for (int i = 0; i < n; ++i)
        liste.append(QString::number(i));
    return liste;
}

OptionsBarres septJours()
{
    OptionsBarres options;
    // The axis ends 15 % above the highest value: a highest value of 400 gives a top of 460.
    options.facteurSommet = 1.15;
    options.largeurTige = 18;
    options.rayon = 6;
    options.coinsBasArrondis = true;
    options.hauteur = 150;
    return options;
}

OptionsBarres parMois(qreal largeur)
{
    OptionsBarres options;
    // No headroom: the highest rod touches the top of the plot.
    options.facteurSommet = 1.0;
    options.largeurTige = largeur;
    options.rayon = 4;
    options.coinsBasArrondis = false;
    options.hauteur = 170;
    return options;
}

// A 700 × 150 zone whose bottom 20 pixels hold the labels: rods stand on y = 130 and are at most 130 high.
const QRectF zone(0, 0, 700, 150);
// The tige helper below has the resulting plot height, 150 - 20 = 130, written into it, so
// changing this band or the zone's height means changing that helper too.
constexpr qreal bandeLibelles = 20;

struct CasBarres {
    const char *nom;
    DonneesBarres donnees;
    OptionsBarres options;
    QRectF zone;
    double sommet;
    // Outer list by group, inner list by series. An empty rectangle stands for a series that draws
    // nothing in that group, which differs from an empty inner list, meaning that there is no
    // series.
    QList<QList<QRectF>> tiges;
};

// GoogleTest finds this through the argument's namespace and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const CasBarres &cas, std::ostream *os)
{
    *os << cas.nom;
}

class Barres : public ::testing::TestWithParam<CasBarres>
{
};

TEST_P(Barres, PlaceLesTigesSousLeSommetDeLAxe)
{
    const CasBarres &cas = GetParam();
    const GeometrieBarres g = rectanglesBarres(cas.donnees, cas.options, cas.zone, bandeLibelles);
    // The tolerance is relative because tops range from 1 to about 1.06e19, where a fixed 1e-6
    // would be far below what a double can tell apart.
    EXPECT_NEAR(g.sommet, cas.sommet, 1e-6 * cas.sommet);
    ASSERT_EQ(g.tiges.size(), cas.tiges.size());
    ASSERT_EQ(g.libelles.size(), cas.donnees.libelles.size());
    for (qsizetype groupe = 0; groupe < g.tiges.size(); ++groupe) {
        // One entry per series in every group, with or without a value, so that the index of a rod
        // is also the index of its series.
        ASSERT_EQ(g.tiges.at(groupe).size(), cas.tiges.at(groupe).size()) << "group " << groupe;
        for (qsizetype s = 0; s < g.tiges.at(groupe).size(); ++s) {
            const QRectF obtenue = g.tiges.at(groupe).at(s);
            const QRectF attendue = cas.tiges.at(groupe).at(s);
            EXPECT_EQ(obtenue.isEmpty(), attendue.isEmpty()) << "group " << groupe << " rod " << s;
            // Where an empty rod would stand is left open; only its emptiness counts.
            if (attendue.isEmpty())
                continue;
            // Expected centres come from equal slices: 700 wide over 7 groups puts group 1 at 150
            // and group 3 at 350. Within a group, two rods of 14 with a gap of 3 have centres 17
            // apart, hence the 8.5 to either side.
            EXPECT_NEAR(obtenue.x(), attendue.x(), 0.01) << "group " << groupe << " rod " << s;
            EXPECT_NEAR(obtenue.y(), attendue.y(), 0.01) << "group " << groupe << " rod " << s;
            EXPECT_NEAR(obtenue.width(), attendue.width(), 0.01) << "group " << groupe << " rod " << s;
            EXPECT_NEAR(obtenue.height(), attendue.height(), 0.01) << "group " << groupe << " rod " << s;
            // Rods may touch the label band and the top of the zone but not cross them, even for
            // the largest amounts.
            EXPECT_LE(obtenue.bottom(), cas.zone.bottom() - bandeLibelles + 1e-9);
            EXPECT_GE(obtenue.top(), cas.zone.top() - 1e-9);
        }
    }
    // Groups share the width evenly and the labels sit under their rods.
    for (qsizetype groupe = 0; groupe < g.libelles.size(); ++groupe) {
        const QRectF libelle = g.libelles.at(groupe);
        EXPECT_NEAR(libelle.top(), cas.zone.bottom() - bandeLibelles, 1e-9);
        EXPECT_NEAR(libelle.width(), cas.zone.width() / qreal(g.libelles.size()), 1e-9);
        // Holds for crowded groups as well, which is what forces their rods to narrow.
        for (const QRectF &tige : g.tiges.at(groupe))
            if (!tige.isEmpty()) {
                EXPECT_GE(tige.left(), libelle.left() - 1e-9);
                EXPECT_LE(tige.right(), libelle.right() + 1e-9);
            }
    }
}

// Rod of value v under a top t in the 130-pixel plot, centred on x.
QRectF tige(qreal centre, qreal largeur, double v, double t)
{
    // For v = 1000 under t = 1150 the height is 130 * 1000 / 1150, about 113.04, so the rod starts
    // at y = 16.96 and ends on the base line at 130.
    const qreal h = 130.0 * v / t;
    return { centre - largeur / 2, 130 - h, largeur, h };
}

// In "groupesTropLarges" each group has 40 / 2 = 20 pixels, while four rods of 6 and three gaps of
// 3 need 33. Rods and gaps shrink by the same 20 / 33, and the centres, 9 apart at full size, land
// at 4.5 and 13.5 times that factor from the middle. In "montantsExtremes" the top exceeds the
// qint64 range, so it is expected as a double, and the rods are given as ratios. In
// "negatifEtManquant" the series has two values for three labels: the third group gets an empty
// rod.
INSTANTIATE_TEST_SUITE_P(Cas,
    Barres,
    ::testing::Values(
        // Every bucket at 0: a top of 1, seven empty bars, no division by zero.
        CasBarres{ "toutAZero",
            { libelles(7), { { { bleu }, { 0, 0, 0, 0, 0, 0, 0 } } } },
            septJours(),
            zone,
            1.0,
            { { {} }, { {} }, { {} }, { {} }, { {} }, { {} }, { {} } } },
        CasBarres{ "aucuneSerie", { libelles(3), {} }, septJours(), zone, 1.0, { {}, {}, {} } },
        CasBarres{ "aucunGroupe", { {}, { { { bleu }, { 5 } } } }, septJours(), zone, 1.0, {} },
        // One rod: the top is 15 % above it.
        CasBarres{ "uneTige",
            { libelles(1), { { { bleu }, { 1000 } } } },
            septJours(),
            zone,
            1150.0,
            { { tige(350, 18, 1000, 1150) } } },
        CasBarres{ "septJours",
            { libelles(7), { { { bleu, ambre }, { 0, 200, 0, 400, 100, 0, 50 } } } },
            septJours(),
            zone,
            460.0,
            { { {} },
                { tige(150, 18, 200, 460) },
                { {} },
                { tige(350, 18, 400, 460) },
                { tige(450, 18, 100, 460) },
                { {} },
                { tige(650, 18, 50, 460) } } },
        // Months chart: the highest rod reaches the top; rods of a year side by side, 3 apart, oldest first.
        CasBarres{ "groupesParAnnee",
            { libelles(2), { { { ambre }, { 300, 600 } }, { { bleu }, { 150 } } } },
            parMois(14),
            QRectF(0, 0, 200, 150),
            600.0,
            { { tige(50 - 8.5, 14, 300, 600), tige(50 + 8.5, 14, 150, 600) }, { tige(150 - 8.5, 14, 600, 600), {} } } },
        // Twelve months of four years at a phone width: rods narrow so that groups do not overlap.
        CasBarres{ "groupesTropLarges",
            { libelles(2),
                { { { bleu }, { 1, 1 } },
                    { { ambre }, { 1, 1 } },
                    { { sarcelle }, { 1, 1 } },
                    { { magenta }, { 1, 1 } } } },
            parMois(6),
            QRectF(0, 0, 40, 150),
            1.0,
            { { tige(10 - 13.5 * 20 / 33., 6 * 20 / 33., 1, 1),
                  tige(10 - 4.5 * 20 / 33., 6 * 20 / 33., 1, 1),
                  tige(10 + 4.5 * 20 / 33., 6 * 20 / 33., 1, 1),
                  tige(10 + 13.5 * 20 / 33., 6 * 20 / 33., 1, 1) },
                { tige(30 - 13.5 * 20 / 33., 6 * 20 / 33., 1, 1),
                    tige(30 - 4.5 * 20 / 33., 6 * 20 / 33., 1, 1),
                    tige(30 + 4.5 * 20 / 33., 6 * 20 / 33., 1, 1),
                    tige(30 + 13.5 * 20 / 33., 6 * 20 / 33., 1, 1) } } },
        // A negative total (refunds) draws no rod below the base line and does not lower the top.
        CasBarres{ "negatifEtManquant",
            { libelles(3), { { { bleu }, { -500, 100 } } } },
            parMois(14),
            QRectF(0, 0, 300, 150),
            100.0,
            { { {} }, { tige(150, 14, 100, 100) }, { {} } } },
        CasBarres{ "montantsExtremes",
            { libelles(2), { { { bleu }, { maxi, maxi / 2 } } } },
            septJours(),
            QRectF(0, 0, 200, 150),
            double(maxi) * 1.15,
            { { tige(50, 18, 1, 1.15) }, { tige(150, 18, 0.5, 1.15) } } }),
    [](const auto &info) { return std::string(info.param.nom); });

TEST(GraphiqueBarres, GardeSaHauteurEtCalculeSaGeometrieSurSonCadre)
{
    GraphiqueBarres graphique(septJours());
    graphique.setDonnees({ libelles(7), { { { bleu }, { 0, 0, 0, 0, 0, 0, 70 } } } });
    // Asks for more height than the options allow; the chart must keep its 150 and lay itself out
    // on that, not on 400.
    graphique.resize(700, 400);
    EXPECT_EQ(graphique.height(), 150);
    const GeometrieBarres g = graphique.geometrie();
    ASSERT_EQ(g.tiges.size(), 7);
    // The only value above zero is 70, so the top is 80.5.
    EXPECT_NEAR(g.sommet, 70 * 1.15, 1e-9);
    // The seventh slice of 100 pixels runs from 600 to 700, which puts its centre at 650.
    const QRectF derniere = g.tiges.at(6).at(0);
    EXPECT_NEAR(derniere.center().x(), 650, 1e-9);
    EXPECT_NEAR(derniere.bottom(), g.libelles.at(6).top(), 1e-9);
    EXPECT_GT(g.libelles.at(6).height(), 10) << "room for one line of small type";
}

// Swahili's abbreviated day names are the whole names, five of them starting "Juma": on a phone's width they
// shrink together so that each shows whole, rather than all being cut to the same "Juma…". At a floor size,
// labels that still do not fit are cut.
TEST(GraphiqueBarres, LesLibellesRetrecissentPourTenirEntiers)
{
    const QLocale swahili(QLocale::Swahili, QLocale::Tanzania);
    QStringList jours;
    // 4 March 2024 is a Monday, so the seven dates cover a whole week.
    for (int i = 0; i < 7; ++i)
        jours.append(swahili.toString(QDate(2024, 3, 4).addDays(i), QStringLiteral("ddd")));
    GraphiqueBarres graphique(septJours());
    graphique.setDonnees({ jours, { { { bleu }, { 1, 2, 3, 4, 5, 6, 7 } } } });
    // At 300 a label has about 43 pixels, at 700 it has 100. The narrow width has to be met by a
    // smaller font, without changing any text.
    for (const int largeur : { 300, 700 }) {
        graphique.resize(largeur, 150);
        EXPECT_EQ(graphique.libellesDessines(), jours) << largeur;
    }
    // Leaves about 17 pixels a label, too few even at the smallest size; U+2026 is the ellipsis
    // that marks the cut.
    graphique.resize(120, 150);
    EXPECT_TRUE(graphique.libellesDessines().constFirst().endsWith(QChar(0x2026)));
}

// Image pixels match widget coordinates one to one, so the tests can sample at positions taken
// from the geometry.
QImage peindre(QWidget &w)
{
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // Empty flags replace the defaults, which would also draw the window background and the
    // children. Pixels that the widget does not paint itself stay white, and the tests read them
    // as gaps.
    w.render(&image, {}, {}, QWidget::RenderFlags());
    return image;
}

TEST(GraphiqueBarres, ArronditLesCoinsQueLesOptionsDemandent)
{
    for (const bool coinsBas : { true, false }) {
        OptionsBarres options = parMois(14);
        // A larger radius than the month chart's 4, so that the corner pixel lies well outside the
        // curve.
        options.rayon = 6;
        options.coinsBasArrondis = coinsBas;
        GraphiqueBarres graphique(options);
        graphique.setAutoFillBackground(false);
        graphique.setDonnees({ { QString() }, { { { bleu }, { 10 } } } });
        graphique.resize(100, 170);
        const QImage image = peindre(graphique);
        const QRectF r = graphique.geometrie().tiges.at(0).at(0);
        // Rounding up gives the first pixel column wholly inside the rod's rectangle: one rod of
        // 14 in a width of 100 spans 43 to 57, so column 43.
        const int gauche = int(std::ceil(r.left()));
        // Proves that the rod was drawn; without this a blank image would pass for round corners.
        EXPECT_EQ(image.pixelColor(r.center().toPoint()), bleu);
        // Red is high on white and low on this blue, whatever the antialiasing leaves at the edge.
        EXPECT_GT(image.pixelColor(gauche, int(std::ceil(r.top()))).red(), 200) << "top corner is round";
        // Works both ways. A round corner leaves the pixel near white, with red close to 255; a
        // square one fills it with this blue, whose red is 0x25, or 37. The row is the last one
        // inside the rod.
        EXPECT_EQ(image.pixelColor(gauche, int(std::floor(r.bottom())) - 1).red() > 200, coinsBas) << "bottom corner";
    }
}

struct CasPourcent {
    qint64 valeur;
    qint64 total;
    qint64 attendu;
};

class Pourcent : public ::testing::TestWithParam<CasPourcent>
{
};

// Halves go away from zero on both sides: 12.5 gives 13 and -12.5 gives -13.
TEST_P(Pourcent, ArrondiALaDemieLoinDeZero)
{
    EXPECT_EQ(partEnPourcent(GetParam().valeur, GetParam().total), GetParam().attendu)
        << GetParam().valeur << " / " << GetParam().total;
}

// Beyond rounding, the table fixes the sign rules (two negatives give a positive share), a total
// of 0 giving 0 instead of a division, and the limits: 100 times the largest amount does not fit a
// qint64, so maxi over 1 stays at maxi and the minimum over 1 stays at the minimum.
INSTANTIATE_TEST_SUITE_P(Cas,
    Pourcent,
    ::testing::Values(CasPourcent{ 1, 8, 13 }, // 12.5
        CasPourcent{ 3, 8, 38 }, // 37.5
        CasPourcent{ 1, 200, 1 }, // 0.5
        CasPourcent{ 1, 201, 0 }, // 0.4975
        CasPourcent{ 2, 3, 67 },
        CasPourcent{ 1, 3, 33 },
        CasPourcent{ -1, 200, -1 }, // -0.5
        CasPourcent{ -1, 8, -13 },
        CasPourcent{ 1, -8, -13 },
        CasPourcent{ -150, -100, 150 },
        CasPourcent{ 0, 5, 0 },
        CasPourcent{ 5, 0, 0 },
        CasPourcent{ maxi, maxi, 100 },
        CasPourcent{ maxi / 2, maxi, 50 },
        CasPourcent{ maxi, 1, maxi },
        CasPourcent{ std::numeric_limits<qint64>::min(), 1, std::numeric_limits<qint64>::min() }));

struct CasPrincipales {
    const char *nom;
    QList<std::pair<QString, qint64>> entrees;
    // In display order: falling values, with the colour taken from the rank and not from the
    // entry.
    QList<PartAnneau> attendues;
};

void PrintTo(const CasPrincipales &cas, std::ostream *os)
{
    *os << cas.nom;
}

class Principales : public ::testing::TestWithParam<CasPrincipales>
{
};

TEST_P(Principales, QuatrePremieresPuisAutres)
{
    // The last argument is a model for the remainder row. Its label and grey are kept, while its 0
    // gives way to the sum of what is left over.
    const QList<PartAnneau> parts = partsPrincipales(
        GetParam().entrees, 4, { bleu, ambre, sarcelle, magenta }, { QStringLiteral("Autres"), 0, gris });
    // Must stop the test on a mismatch, since the loop indexes both lists by the same position.
    ASSERT_EQ(parts.size(), GetParam().attendues.size());
    for (qsizetype i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts.at(i).libelle, GetParam().attendues.at(i).libelle) << i;
        EXPECT_EQ(parts.at(i).valeur, GetParam().attendues.at(i).valeur) << i;
        EXPECT_EQ(parts.at(i).couleur, GetParam().attendues.at(i).couleur) << i;
    }
}

// Decodes as UTF-8, which the accented text passed to it further down needs.
QString n(const char *texte)
{
    return QString::fromUtf8(texte);
}

// In "cinqEtPlus" 50, 40, 30 and 20 take the four colours and the rest becomes 7 + 5 = 12. With
// four positive entries or fewer no remainder row appears. Equal values keep their order of
// arrival, so x comes before y. In "resteSature" two amounts of maxi are left over, and their sum
// stops at maxi instead of wrapping to a negative number.
INSTANTIATE_TEST_SUITE_P(Cas,
    Principales,
    ::testing::Values(CasPrincipales{ "aucune", {}, {} },
        CasPrincipales{ "rienAuDessusDeZero", { { n("a"), 0 }, { n("b"), -40 } }, {} },
        CasPrincipales{ "exactementQuatre",
            { { n("a"), 10 }, { n("b"), 40 }, { n("c"), 30 }, { n("d"), 20 } },
            { { n("b"), 40, bleu }, { n("c"), 30, ambre }, { n("d"), 20, sarcelle }, { n("a"), 10, magenta } } },
        CasPrincipales{ "cinqEtPlus",
            { { n("a"), 5 }, { n("b"), 50 }, { n("c"), 7 }, { n("d"), 40 }, { n("e"), 30 }, { n("f"), 20 } },
            { { n("b"), 50, bleu },
                { n("d"), 40, ambre },
                { n("e"), 30, sarcelle },
                { n("f"), 20, magenta },
                { n("Autres"), 12, gris } } },
        // Lines summing to 0 or below are left out before the four are taken, and of the rest too.
        CasPrincipales{ "negatifsEcartes",
            { { n("a"), -5 },
                { n("b"), 9 },
                { n("c"), 0 },
                { n("d"), 8 },
                { n("e"), 7 },
                { n("f"), 6 },
                { n("g"), -1 } },
            { { n("b"), 9, bleu }, { n("d"), 8, ambre }, { n("e"), 7, sarcelle }, { n("f"), 6, magenta } } },
        CasPrincipales{ "egalitesDansLOrdreDArrivee",
            { { n("x"), 5 }, { n("y"), 5 }, { n("z"), 6 } },
            { { n("z"), 6, bleu }, { n("x"), 5, ambre }, { n("y"), 5, sarcelle } } },
        CasPrincipales{ "resteSature",
            { { n("a"), maxi },
                { n("b"), maxi },
                { n("c"), maxi },
                { n("d"), maxi },
                { n("e"), maxi },
                { n("f"), maxi } },
            { { n("a"), maxi, bleu },
                { n("b"), maxi, ambre },
                { n("c"), maxi, sarcelle },
                { n("d"), maxi, magenta },
                { n("Autres"), maxi, gris } } }),
    [](const auto &info) { return std::string(info.param.nom); });

struct CasAnneau {
    const char *nom;
    QList<qint64> valeurs;
    qint64 total;
    // One share for each part when the total is not zero, whereas only parts above zero get a
    // section; the two lists can therefore differ in length, and a section names its part by
    // index.
    QList<qint64> pourcents;
    // (part, start, extent) in degrees clockwise from twelve o'clock
    QList<SegmentAnneau> segments;
};

void PrintTo(const CasAnneau &cas, std::ostream *os)
{
    *os << cas.nom;
}

class Anneau : public ::testing::TestWithParam<CasAnneau>
{
};

TEST_P(Anneau, SectionsEtPartsDuTotal)
{
    QList<PartAnneau> parts;
    // Label and colour play no role in these checks, so they are the same for all parts.
    for (const qint64 v : GetParam().valeurs)
        parts.append({ QString(), v, bleu });
    const GeometrieAnneau g = segmentsAnneau(parts);
    EXPECT_EQ(g.total, GetParam().total);
    EXPECT_EQ(g.pourcents, GetParam().pourcents);
    ASSERT_EQ(g.segments.size(), GetParam().segments.size());
    // End of the previous section. Starting from 0 also forces the first section to begin at
    // twelve o'clock.
    double fin = 0;
    for (qsizetype i = 0; i < g.segments.size(); ++i) {
        EXPECT_EQ(g.segments.at(i).part, GetParam().segments.at(i).part) << i;
        EXPECT_NEAR(g.segments.at(i).debut, GetParam().segments.at(i).debut, 1e-9) << i;
        EXPECT_NEAR(g.segments.at(i).etendue, GetParam().segments.at(i).etendue, 1e-9) << i;
        EXPECT_NEAR(g.segments.at(i).debut, fin, 1e-9) << "sections follow each other";
        fin = g.segments.at(i).debut + g.segments.at(i).etendue;
    }
    // Without sections there is nothing to close: fin is still 0.
    if (!g.segments.isEmpty()) {
        EXPECT_DOUBLE_EQ(fin, 360.0) << "the ring closes";
    }
}

// Shares and angles have different bases. For 300, -100 and 0 the total is 200, so the shares are
// 150, -50 and 0, but the angles count positive values only and 300 takes the full 360. Two
// amounts of maxi saturate the total, giving 100 % each, yet they split the ring into 180 and 180.
// A total of 0 yields neither shares nor sections, even with a positive value present. Shares are
// rounded one by one and need not add up to 100: 13 + 38 + 50 is 101.
INSTANTIATE_TEST_SUITE_P(Cas,
    Anneau,
    ::testing::Values(CasAnneau{ "aucunePart", {}, 0, {}, {} },
        CasAnneau{ "totalNul", { 0, 0 }, 0, {}, {} },
        CasAnneau{ "totalNulAvecNegatif", { 100, -100 }, 0, {}, {} },
        CasAnneau{ "unePart", { 42 }, 42, { 100 }, { { 0, 0, 360 } } },
        CasAnneau{ "troisParts", { 1, 1, 2 }, 4, { 25, 25, 50 }, { { 0, 0, 90 }, { 1, 90, 90 }, { 2, 180, 180 } } },
        CasAnneau{ "huitiemes", { 1, 3, 4 }, 8, { 13, 38, 50 }, { { 0, 0, 45 }, { 1, 45, 135 }, { 2, 180, 180 } } },
        // A category with a negative total keeps its row and its share, but no section.
        CasAnneau{ "categorieNegative", { 300, -100, 0 }, 200, { 150, -50, 0 }, { { 0, 0, 360 } } },
        CasAnneau{ "toutNegatif", { -300, -100 }, -400, { 75, 25 }, {} },
        CasAnneau{ "extremes", { maxi, maxi }, maxi, { 100, 100 }, { { 0, 0, 180 }, { 1, 180, 180 } } }),
    [](const auto &info) { return std::string(info.param.nom); });

// One flag sets two options in opposite directions: round markers go without the share column, and
// the other way round.
OptionsAnneau optionsAnneau(qreal boite, qreal epaisseur, qreal trou, bool legendeCategories)
{
    OptionsAnneau options;
    options.boite = boite;
    options.epaisseur = epaisseur;
    options.rayonTrou = trou;
    options.ecart = 2;
    options.marqueurRond = legendeCategories;
    options.partEnColonne = !legendeCategories;
    return options;
}

OptionsAnneau anneauAccueil()
{
    return optionsAnneau(130, 22, 40, false);
}

OptionsAnneau anneauCategories()
{
    return optionsAnneau(140, 30, 38, true);
}

TEST(GraphiqueAnneau, DessineLesSectionsAvecUnEcartEtUnTrou)
{
    GraphiqueAnneau graphique(anneauAccueil());
    graphique.setDonnees({ { { n("a"), 1, bleu }, { n("b"), 1, ambre } }, {}, {}, {} });
    graphique.resize(400, graphique.sizeHint().height());
    // The height comes from the ring's box of 130, which places the centre sampled below at 130 /
    // 2 = 65.
    EXPECT_EQ(graphique.sizeHint().height(), 130);
    const QImage image = peindre(graphique);
    const QPoint centre(65, 65);
    // Two halves: right half first from twelve o'clock, clockwise.
    EXPECT_EQ(image.pixelColor(centre + QPoint(51, 0)), bleu);
    // The offset of 51 is the middle of the band: a hole of radius 40 plus half of the thickness
    // of 22.
    EXPECT_EQ(image.pixelColor(centre + QPoint(-51, 0)), ambre);
    EXPECT_EQ(image.pixelColor(centre), QColor(Qt::white)) << "hole";
    // The two halves meet here and at six o'clock, where the gap of 2 must leave the background
    // visible.
    EXPECT_EQ(image.pixelColor(centre + QPoint(0, -51)), QColor(Qt::white)) << "gap at twelve o'clock";
    EXPECT_EQ(image.pixelColor(centre + QPoint(0, 51)), QColor(Qt::white)) << "gap at six o'clock";
    // 65 + 70 = 135, past the box's edge at 130.
    EXPECT_EQ(image.pixelColor(centre + QPoint(70, 0)), QColor(Qt::white)) << "outside the ring";
}

TEST(GraphiqueAnneau, TotalNulMontreSeulementLeTexteVide)
{
    GraphiqueAnneau graphique(anneauCategories());
    graphique.setDonnees({ { { n("a"), 0, bleu } }, n("0 $"), n("au total"), n("Aucune vente ce jour-là.") });
    // With nothing to draw, the chart asks for less height than its 140 box, so that the page
    // closes up around the message.
    EXPECT_LT(graphique.sizeHint().height(), 140) << "no empty ring box";
    graphique.resize(400, graphique.sizeHint().height());
    const QImage image = peindre(graphique);
    // Searches the whole image, because the part's colour must be absent from the legend as well
    // as from the ring.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_NE(image.pixelColor(x, y), bleu);
}

// A long amount in a narrow place: the font shrinks to fit, never below its floor, and never grows; past the floor
// the text is cut with an ellipsis.
struct CasAjuste {
    const char *nom;
    const char *texte;
    qreal largeur; // in widths of "0" at the starting size
    bool reduite;
    // The floor is 0.6 of the starting size, here 24 * 0.6 = 14.4 points.
    bool auPlancher;
    bool coupe;
};
class Ajuste : public ::testing::TestWithParam<CasAjuste>
{
};

TEST_P(Ajuste, ReduitJusquAuPlancherPuisCoupe)
{
    const CasAjuste &cas = GetParam();
    QFont depart;
    depart.setPointSizeF(24);
    // Widths are counted in digits of the starting font, so the cases hold whatever font the
    // machine provides.
    const qreal chiffre = QFontMetricsF(depart).horizontalAdvance(u'0');
    LibelleAjuste libelle;
    libelle.setFont(depart);
    libelle.setText(QString::fromUtf8(cas.texte));
    libelle.resize(qRound(cas.largeur * chiffre), 40);
    const QFont dessinee = libelle.policeDessinee();
    EXPECT_LE(dessinee.pointSizeF(), 24.0);
    // Comparing with the flag tests both directions: a text that fits must keep its 24 points, and
    // a long one must lose some.
    EXPECT_EQ(dessinee.pointSizeF() < 24.0, cas.reduite);
    EXPECT_GE(dessinee.pointSizeF(), 24.0 * 0.6 - 0.01);
    EXPECT_EQ(qAbs(dessinee.pointSizeF() - 24.0 * 0.6) < 0.01, cas.auPlancher);
    EXPECT_EQ(libelle.coupe(), cas.coupe);
    // A text reported as whole must really fit at the size it is drawn in; a cut one is wider by
    // nature.
    if (!cas.coupe) {
        EXPECT_LE(QFontMetricsF(dessinee).horizontalAdvance(libelle.text()), libelle.width());
    }
    EXPECT_EQ(libelle.text(), QString::fromUtf8(cas.texte)) << "the whole text stays readable by the program";
    // A width of 0 lets a layout squeeze the label, which is what makes the shrinking take effect.
    EXPECT_EQ(libelle.minimumSizeHint().width(), 0) << "a long amount never widens its page";
}

// The last text has 18 digits. At the floor they alone take about 18 * 0.6 = 10.8 starting digit
// widths, more than the 6 available, so it is reduced, at the floor and cut all at once. The
// middle one has 12 digits plus separators for 14 widths: too wide at 24 points, but it fits
// before the floor is reached.
INSTANTIATE_TEST_SUITE_P(Cas,
    Ajuste,
    ::testing::Values(CasAjuste{ "tientDeja", "12 500 FC", 20, false, false, false },
        CasAjuste{ "reduit", "1 234 567 890,00 FC", 14, true, false, false },
        CasAjuste{ "auPlancherPuisCoupe", "1 234 567 890 123 456,00 FC", 6, true, true, true }),
    [](const auto &info) { return std::string(info.param.nom); });

}
