/*
 * Checks that libelleNature turns a nature code into the right label in French, English and
 * Swahili, with each language taken once from lookupL and used for every code.
 */
#include "l10n/TextesCommuns.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace
{

TEST(LibelleNature, ChaqueCodeDansLesTroisLangues)
{
    struct Cas {
        const char *code, *fr, *en, *sw;
    };
    // The last two rows fix the fallback: an empty code and Service with a capital both get the
    // label of matiere, so case matters and an unknown code raises no error.
    const Cas cas[] = {
        { "produit_fini", "Produits finis", "Finished goods", "Bidhaa zilizokamilika" },
        { "marchandise", "Marchandises", "Goods", "Bidhaa" },
        { "service", "Services", "Services", "Huduma" },
        { "matiere", "Matières", "Materials", "Malighafi" },
        { "", "Matières", "Materials", "Malighafi" },
        { "Service", "Matières", "Materials", "Malighafi" },
    };
    const auto fr = lookupL(QLocale(QStringLiteral("fr")));
    const auto en = lookupL(QLocale(QStringLiteral("en")));
    const auto sw = lookupL(QLocale(QStringLiteral("sw")));
    for (const Cas &c : cas) {
        const QString code = QString::fromLatin1(c.code);
        EXPECT_EQ(libelleNature(*fr, code), QString::fromUtf8(c.fr)) << c.code;
        EXPECT_EQ(libelleNature(*en, code), QString::fromUtf8(c.en)) << c.code;
        EXPECT_EQ(libelleNature(*sw, code), QString::fromUtf8(c.sw)) << c.code;
    }
}

}
