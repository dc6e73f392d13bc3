/*
 * Converts UTF-16 to UTF-8 in two passes. The first validates the surrogates and counts the bytes;
 * the second writes into a string reserved at that size. The second pass reads pairs without
 * checking them, so it must run after the first has accepted the text.
 */
#include "Utf8.h"

#include <optional>

namespace hote
{

namespace
{

bool estSurrogateHaut(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool estSurrogateBas(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Bytes needed, or nothing when the text holds an unpaired surrogate.
std::optional<std::size_t> longueurUtf8(std::u16string_view texte)
{
    std::size_t longueur = 0;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        const char16_t c = texte[i];
        if (estSurrogateHaut(c)) {
            // A high surrogate at the very end has no partner; the bounds test comes first so that
            // texte[i + 1] is not read past the end.
            if (i + 1 >= texte.size() || !estSurrogateBas(texte[i + 1]))
                return std::nullopt;
            longueur += 4;
            ++i;
        } else if (estSurrogateBas(c)) {
            return std::nullopt;
        } else if (c < 0x80) {
            longueur += 1;
        } else if (c < 0x800) {
            longueur += 2;
        } else {
            longueur += 3;
        }
    }
    return longueur;
}

}

std::string WideToUtf8(const char16_t *texte)
{
    // A string_view cannot be built from a null pointer, so null is answered here.
    if (!texte)
        return {};
    return WideToUtf8(std::u16string_view(texte));
}

std::string WideToUtf8(std::u16string_view texte)
{
    const auto longueur = longueurUtf8(texte);
    if (!longueur || *longueur == 0)
        return {};
    std::string resultat;
    resultat.reserve(*longueur);
    for (std::size_t i = 0; i < texte.size(); ++i) {
        char32_t point = texte[i];
        if (estSurrogateHaut(texte[i])) {
            // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            // The low half is known to exist from the first pass.
            point = 0x10000 + ((point - 0xD800) << 10) + (char32_t(texte[i + 1]) - 0xDC00);
            ++i;
        }
        if (point < 0x80) {
            resultat.push_back(char(point));
        } else if (point < 0x800) {
            // The lead byte holds the top bits and each following byte six more: U+00E9 becomes C3
            // A9.
            resultat.push_back(char(0xC0 | (point >> 6)));
            resultat.push_back(char(0x80 | (point & 0x3F)));
        } else if (point < 0x10000) {
            resultat.push_back(char(0xE0 | (point >> 12)));
            resultat.push_back(char(0x80 | ((point >> 6) & 0x3F)));
            resultat.push_back(char(0x80 | (point & 0x3F)));
        } else {
            resultat.push_back(char(0xF0 | (point >> 18)));
            resultat.push_back(char(0x80 | ((point >> 12) & 0x3F)));
            resultat.push_back(char(0x80 | ((point >> 6) & 0x3F)));
            resultat.push_back(char(0x80 | (point & 0x3F)));
        }
    }
    return resultat;
}

}
