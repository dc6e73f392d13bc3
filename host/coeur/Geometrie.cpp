/*
 * Scales 96-DPI lengths: at 144 DPI the factor is 1.5, so 15 becomes 22.
 */
#include "Geometrie.h"

namespace hote
{

double EchelleDpi(std::uint32_t dpi)
{
    return dpi / 96.0;
}

int MettreAEchelle(int valeur, double echelle)
{
    return static_cast<int>(valeur * echelle);
}

}
