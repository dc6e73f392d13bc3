/*
 * Checks the conversion of UTF-16 text to UTF-8, alone and applied to the command line. A table of
 * cases feeds both forms of WideToUtf8, the string and the null-terminated pointer, which must
 * agree. The command-line tests put arguments in FauxSysteme and expect CommandLineArgumentsUtf8
 * to leave out the first and convert the rest.
 */
#include "Utf8.h"

#include <ostream>

#include <gtest/gtest.h>

#include "Demarrage.h"
#include "FauxSysteme.h"

namespace
{

struct CasUtf8 {
    const char *nom;
    std::u16string entree;
    std::string attendu;
};

// GoogleTest finds this overload by the argument's type and shows the case's name instead of the
// raw bytes of the struct.
void PrintTo(const CasUtf8 &cas, std::ostream *sortie)
{
    *sortie << cas.nom;
}

class ConversionUtf8 : public ::testing::TestWithParam<CasUtf8>
{
};

TEST_P(ConversionUtf8, DonneLeTexteOuVidePourUnTexteInvalide)
{
    EXPECT_EQ(hote::WideToUtf8(GetParam().entree), GetParam().attendu);
    EXPECT_EQ(hote::WideToUtf8(GetParam().entree.c_str()), GetParam().attendu);
}

// The valid cases sit on the length limits: U+007F takes one byte, U+0080 and U+07FF two, U+0800
// and U+FFFF three. The emoji is the pair D83D DE00: 0x10000 + 0xF400 + 0x200 = 0x1F600, four
// bytes. One unpaired surrogate empties the whole result, so "abc" before it is lost too.
INSTANTIATE_TEST_SUITE_P(Cas,
    ConversionUtf8,
    ::testing::Values(CasUtf8{ "vide", u"", "" },
        CasUtf8{ "simple", u"--mode=demo", "--mode=demo" },
        CasUtf8{ "accentue", u"caf\u00e9 r\u00e9gl\u00e9", "caf\xc3\xa9 r\xc3\xa9gl\xc3\xa9" },
        CasUtf8{ "troisOctets", u"\u20ac\u0800\uffff", "\xe2\x82\xac\xe0\xa0\x80\xef\xbf\xbf" },
        CasUtf8{ "limitesUnEtDeuxOctets", u"\u007f\u0080\u07ff", "\x7f\xc2\x80\xdf\xbf" },
        CasUtf8{ "emoji", u"\U0001F600", "\xf0\x9f\x98\x80" },
        CasUtf8{ "dernierPointDeCode", u"x\U0010FFFF", "x\xf4\x8f\xbf\xbf" },
        CasUtf8{ "surrogateHautSeul", std::u16string(1, char16_t(0xD83D)), "" },
        CasUtf8{ "surrogateHautEnFin", u"abc" + std::u16string(1, char16_t(0xD83D)), "" },
        CasUtf8{ "surrogateBasSeul", u"a" + std::u16string(1, char16_t(0xDE00)) + u"b", "" },
        CasUtf8{ "pairesInversees", std::u16string{ char16_t(0xDE00), char16_t(0xD83D) }, "" },
        CasUtf8{ "hautSuiviDUnNonBas", std::u16string{ char16_t(0xD83D), u'a' }, "" }),
    [](const auto &info) { return std::string(info.param.nom); });

TEST(ConversionUtf8Nul, AucunTexteDonneLeTexteVide)
{
    EXPECT_EQ(hote::WideToUtf8(static_cast<const char16_t *>(nullptr)), "");
}

TEST(ArgumentsLigneDeCommande, ConvertisApresLeCheminDuProgrammeDansLOrdre)
{
    FauxSysteme systeme;
    // Six entries give five arguments: the lone surrogate converts to an empty text but keeps its
    // place, next to the argument that was empty from the start.
    systeme.arguments = std::vector<std::u16string>{ u"C:\\Zendaro\\Zendaro.exe",
        u"premier",
        u"\u00e9t\u00e9",
        std::u16string{ char16_t(0xDC00) },
        u"",
        u"\U0001F600" };
    EXPECT_EQ(hote::CommandLineArgumentsUtf8(systeme),
        (std::vector<std::string>{ "premier", "\xc3\xa9t\xc3\xa9", "", "", "\xf0\x9f\x98\x80" }));
}

TEST(ArgumentsLigneDeCommande, DecoupageEchoueOuProgrammeSeulDonnentAucunArgument)
{
    FauxSysteme systeme;
    // No value stands for a failed split, which is distinct from the empty list tried last.
    systeme.arguments.reset();
    EXPECT_TRUE(hote::CommandLineArgumentsUtf8(systeme).empty());
    systeme.arguments = std::vector<std::u16string>{ u"Zendaro.exe" };
    EXPECT_TRUE(hote::CommandLineArgumentsUtf8(systeme).empty());
    systeme.arguments = std::vector<std::u16string>{};
    EXPECT_TRUE(hote::CommandLineArgumentsUtf8(systeme).empty());
}

}
