/*
 * Applies the current theme to an error line and to a chooser's tile. Neither function keeps any
 * state, so a theme change shows after another call.
 */
#include "ui/widgets/OutilsEcran.h"

#include <QLabel>
#include <QPainter>

#include "ui/theme/Style.h"

namespace OutilsEcran
{

void montrerErreur(QLabel *ligne, const std::optional<QString> &message)
{
    ligne->setText(message.value_or(QString()));
    ligne->setStyleSheet(QStringLiteral("color: %1;").arg(css(themeCourant().erreur)));
    // Follows the presence of a message, not its length: an empty string still shows the line.
    ligne->setVisible(message.has_value());
}

void peindreTuile(QWidget *tuile, bool choisie, const QColor &accent, bool teinte)
{
    const ThemeEntreprise &theme = themeCourant();
    QPainter p(tuile);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal epaisseur = choisie ? 2.0 : 1.0;
    // A pen is centred on its path, so insetting by half its thickness, 1 when chosen and 0.5
    // otherwise, keeps the whole border inside the tile.
    const QRectF zone = QRectF(tuile->rect()).adjusted(epaisseur / 2, epaisseur / 2, -epaisseur / 2, -epaisseur / 2);
    QColor fond = accent;
    fond.setAlphaF(0.10f);
    p.setBrush(choisie && teinte ? QBrush(fond) : QBrush(theme.surface));
    p.setPen(QPen(choisie ? accent : theme.contour, epaisseur));
    p.drawRoundedRect(zone, Rayon::champ, Rayon::champ);
}

}
