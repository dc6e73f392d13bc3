// Writes the program's icon: a green rounded square with a white Z, at 16 to 256 pixels, 32-bit colour.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace
{

// Appends the low byte first, because icon files are little-endian. The value must fit in 16 bits,
// as the second cast drops anything higher.
void mot16(std::vector<std::uint8_t> &sortie, unsigned valeur)
{
    sortie.push_back(std::uint8_t(valeur & 0xFF));
    sortie.push_back(std::uint8_t(valeur >> 8));
}

void mot32(std::vector<std::uint8_t> &sortie, std::uint32_t valeur)
{
    mot16(sortie, valeur & 0xFFFF);
    mot16(sortie, valeur >> 16);
}

// Projects the point on the line a-b and clamps t to 0..1, so past either end the distance is to
// that end. The two ends must differ, or the division is by zero.
double distanceSegment(double x, double y, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

// 0 outside, 1 background, 2 letter.
int zone(double u, double v)
{
    const double rayon = 0.2;
    // Clamping to the inner square 0.2..0.8 gives the nearest corner centre, or the point itself
    // inside. For (0.05, 0.05) the centre is (0.2, 0.2) and the distance 0.212, so the point is
    // outside.
    const double cx = std::clamp(u, rayon, 1 - rayon), cy = std::clamp(v, rayon, 1 - rayon);
    if (std::hypot(u - cx, v - cy) > rayon)
        return 0;
    const bool barre = u >= 0.26 && u <= 0.74 && ((v >= 0.24 && v <= 0.34) || (v >= 0.66 && v <= 0.76));
    // 0.055 is half the thickness of the diagonal, whose ends lie inside the two bars so that the
    // strokes join.
    if (barre || distanceSegment(u, v, 0.70, 0.31, 0.30, 0.69) < 0.055)
        return 2;
    return 1;
}

// One image: header, bottom-up BGRA pixels (4x4 samples each), then the (unused) AND mask.
std::vector<std::uint8_t> image(int taille)
{
    std::vector<std::uint8_t> sortie;
    mot32(sortie, 40);
    mot32(sortie, std::uint32_t(taille));
    // The height is doubled because an icon's bitmap header counts the colour rows and the mask
    // rows together.
    mot32(sortie, std::uint32_t(taille * 2));
    mot16(sortie, 1);
    mot16(sortie, 32);
    for (int i = 0; i < 6; ++i)
        mot32(sortie, 0);
    for (int y = taille - 1; y >= 0; --y) {
        for (int x = 0; x < taille; ++x) {
            double fond = 0, lettre = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const int z = zone((x + (sx + 0.5) / 4) / taille, (y + (sy + 0.5) / 4) / taille);
                    fond += z == 1;
                    lettre += z == 2;
                }
            const double couverture = (fond + lettre) / 16;
            // The colour is averaged over the covered samples only, so edges do not darken. With 4
            // background, 4 letter and 8 outside samples, blanc is 0.5 and alpha is 128.
            const double blanc = couverture > 0 ? lettre / (fond + lettre) : 0;
            auto canal = [&](int couleur) {
                return std::uint8_t(std::lround(couleur * (1 - blanc) + 255 * blanc));
            };
            sortie.push_back(canal(0x5C));
            sortie.push_back(canal(0x6F));
            sortie.push_back(canal(0x1F));
            sortie.push_back(std::uint8_t(std::lround(255 * couverture)));
        }
    }
    // One bit per pixel, each row padded to 4 bytes: size 48 gives (79 / 32) * 4 = 8 bytes.
    const int ligneMasque = ((taille + 31) / 32) * 4;
    sortie.insert(sortie.end(), std::size_t(ligneMasque * taille), 0);
    return sortie;
}

}

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s sortie.ico\n", argv[0]);
        return 2;
    }
    const int tailles[] = { 16, 24, 32, 48, 64, 128, 256 };
    std::vector<std::vector<std::uint8_t>> images;
    for (int taille : tailles)
        images.push_back(image(taille));

    std::vector<std::uint8_t> fichier;
    mot16(fichier, 0);
    mot16(fichier, 1);
    mot16(fichier, unsigned(images.size()));
    // The first image follows the 6-byte header and the 16-byte entries: 6 + 16 * 7 = 118.
    std::uint32_t position = 6 + 16 * std::uint32_t(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        // A side of 256 does not fit in one byte, and the format writes it as 0.
        fichier.push_back(std::uint8_t(tailles[i] == 256 ? 0 : tailles[i]));
        fichier.push_back(std::uint8_t(tailles[i] == 256 ? 0 : tailles[i]));
        fichier.push_back(0);
        fichier.push_back(0);
        mot16(fichier, 1);
        mot16(fichier, 32);
        mot32(fichier, std::uint32_t(images[i].size()));
        mot32(fichier, position);
        position += std::uint32_t(images[i].size());
    }
    for (const auto &donnees : images)
        fichier.insert(fichier.end(), donnees.begin(), donnees.end());

    FILE *sortie = std::fopen(argv[1], "wb");
    if (!sortie || std::fwrite(fichier.data(), 1, fichier.size(), sortie) != fichier.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        if (sortie)
            std::fclose(sortie);
        return 1;
    }
    // Buffered bytes may reach the disk only at the close, so its failure also counts as a failed
    // write.
    return std::fclose(sortie) == 0 ? 0 : 1;
}
