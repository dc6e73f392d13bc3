/*
 * Turns a list of colour codes into a linear gradient whose unit coordinates stretch with the
 * filled shape.
 */
#include "ui/theme/Degrade.h"

#include "ui/theme/Couleurs.h"

QLinearGradient Degrade::depuis(const QStringList &couleurs)
{
    const QStringList liste = couleursOuDefaut(couleurs);
    QLinearGradient degrade(0, 0, 1, 1);
    degrade.setCoordinateMode(QGradient::ObjectMode);
    // With one colour the division below would be 0 / 0, so that colour takes both ends.
    if (liste.size() == 1) {
        degrade.setColorAt(0, couleurHex(liste.at(0)));
        degrade.setColorAt(1, couleurHex(liste.at(0)));
        return degrade;
    }
    for (qsizetype i = 0; i < liste.size(); ++i)
        degrade.setColorAt(double(i) / double(liste.size() - 1), couleurHex(liste.at(i)));
    return degrade;
}
