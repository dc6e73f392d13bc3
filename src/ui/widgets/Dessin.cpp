/*
 * Paints the small shapes that widgets and list delegates share, and drives the spinner's
 * animation. The painting functions work on the caller's painter and restore its state, apart from
 * carteListe; the two image functions paint the same icon badges into a new pixmap instead.
 * Rotation only counts the angle and asks its widget to repaint: the widget's own painting reads
 * angle() and passes it to roue.
 */
#include "ui/widgets/Dessin.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTimer>
#include <QWidget>

#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"

namespace Dessin
{

// Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so the
// minus sign makes a growing angle turn clockwise. An angle of 8 starts the arc at -128 and spans
// 4320.
void roue(QPainter &p, const QRectF &zone, const QColor &couleur, int angle, qreal epaisseur)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(couleur, epaisseur, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(zone, -angle * 16, 270 * 16);
    p.restore();
}

// The 20 is 10 pixels of padding on each side, since pilule centres the text. Measure with the
// font that will be passed to pilule, or the padding no longer holds.
int largeurPilule(const QFont &police, const QString &texte)
{
    return QFontMetrics(police).horizontalAdvance(texte) + 20;
}

void pilule(QPainter &p,
    const QRectF &zone,
    const QString &texte,
    const QFont &police,
    const QColor &couleurTexte,
    const QColor &fond)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fond);
    p.drawRoundedRect(zone, zone.height() / 2, zone.height() / 2);
    p.setFont(police);
    p.setPen(couleurTexte);
    p.drawText(zone, Qt::AlignCenter, texte);
    p.restore();
}

// Does not save the painter: the pen stays changed on return, and the antialiasing and brush in
// force are the caller's. A brush left set would fill over the card when the border is drawn.
void carteListe(QPainter &p, const QRect &zone, bool survol, bool focus)
{
    const ThemeEntreprise &t = themeCourant();
    QPainterPath chemin;
    // The half-pixel inset puts the centre of the 1-pixel border on pixel centres, so the line
    // stays sharp and inside the zone.
    chemin.addRoundedRect(QRectF(zone).adjusted(0.5, 0.5, -0.5, -0.5), Rayon::carte, Rayon::carte);
    p.fillPath(chemin, survol ? t.remplissageChamp : t.surface);
    p.setPen(QPen(focus ? t.primaireLisible : t.bordure, 1));
    p.drawPath(chemin);
}

namespace
{
// An icon in `couleur` on a band of the same colour at `opacite`: a square whose corners are rounded by `arrondi`
// times its side (0.5 makes a disc), the icon `part` of the side across.
void iconeSurFond(
    QPainter &p, const QRectF &zone, QStringView icone, const QColor &couleur, float opacite, qreal arrondi, qreal part)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QColor fond = couleur;
    // Replaces any alpha that the colour already had; the icon keeps the original colour.
    fond.setAlphaF(opacite);
    p.setPen(Qt::NoPen);
    p.setBrush(fond);
    // In a zone that is not square, the shape takes the shorter side and is centred. For 40 by 60
    // at part 0.5, the square is 40 and the icon 20.
    const qreal cote = qMin(zone.width(), zone.height());
    const QRectF forme(zone.center().x() - cote / 2, zone.center().y() - cote / 2, cote, cote);
    p.drawRoundedRect(forme, cote * arrondi, cote * arrondi);
    const int taille = qRound(cote * part);
    // The icon is requested at the device's pixel ratio so that it stays sharp on a dense screen,
    // while its position remains in logical pixels.
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QPixmap image = Icones::pixmap(icone, taille, couleur, ratio);
    p.drawPixmap(QPointF(forme.center().x() - taille / 2.0, forme.center().y() - taille / 2.0), image);
    p.restore();
}
}

void carreIcone(QPainter &p, const QRectF &zone, QStringView icone, const QColor &couleur)
{
    iconeSurFond(p, zone, icone, couleur, 0.15f, 0.3, 0.5);
}

void rondIcone(QPainter &p, const QRectF &zone, QStringView icone, const QColor &couleur)
{
    iconeSurFond(p, zone, icone, couleur, 0.12f, 0.5, 11.0 / 20.0);
}

QPixmap imageRondIcone(QStringView icone, const QColor &couleur, int taille, qreal ratio)
{
    // The pixmap is allocated in device pixels, then given its ratio so that painting uses logical
    // ones: a taille of 40 at ratio 2 gives 80 by 80. It must be filled first, because a new
    // pixmap has undefined content.
    QPixmap image(QSize(taille, taille) * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    rondIcone(p, QRectF(0, 0, taille, taille), icone, couleur);
    return image;
}

QPixmap imageCarreIcone(QStringView icone, const QColor &couleur, int taille, qreal ratio)
{
    QPixmap image(QSize(taille, taille) * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    carreIcone(p, QRectF(0, 0, taille, taille), icone, couleur);
    return image;
}

void initiales(QPainter &p, const QRectF &zone, const QString &texte, const QFont &police, const QColor &couleur)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(couleur);
    p.drawEllipse(zone);
    QFont f = police;
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(zone, Qt::AlignCenter, texte);
    p.restore();
}

// Qt's text layout finds the breaks, and each piece is then copied out of the text without the
// spaces around it. A short text gives fewer lines than asked.
QStringList lignesCoupees(const QString &texte, const QFont &police, int largeur, int lignes)
{
    QStringList resultat;
    QTextLayout mise(texte, police);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    mise.setTextOption(option);
    mise.beginLayout();
    const QFontMetrics mesures(police);
    for (int i = 0; i < lignes; ++i) {
        QTextLine ligne = mise.createLine();
        if (!ligne.isValid())
            break;
        // The width must be set before the length is read, as it decides where the line ends.
        ligne.setLineWidth(largeur);
        const bool derniere = i + 1 == lignes;
        // The last allowed line takes all the remaining text, not just what fits; otherwise
        // elidedText would see nothing to cut and show no ellipsis.
        const QString morceau = texte.mid(ligne.textStart(), derniere ? -1 : ligne.textLength()).trimmed();
        resultat.append(derniere ? mesures.elidedText(morceau, Qt::ElideRight, largeur) : morceau);
    }
    mise.endLayout();
    if (resultat.isEmpty())
        resultat.append(QString());
    return resultat;
}

}

// The target is also the parent, so this object and its timer go away with the widget they
// repaint. It must not be null.
Rotation::Rotation(QWidget *cible)
    : QObject(cible)
    , m_cible(cible)
    , m_minuteur(new QTimer(this))
{
    m_minuteur->setInterval(16);
    connect(m_minuteur, &QTimer::timeout, this, [this] {
        // 8 degrees every 16 ms makes a full turn in 45 steps, about 0.7 seconds.
        m_angle = (m_angle + 8) % 360;
        m_cible->update();
    });
}

Rotation::~Rotation() = default;

void Rotation::definirActive(bool active)
{
    if (active)
        m_minuteur->start();
    else
        m_minuteur->stop();
    // Repaints on stopping too, so that the last spinner frame does not stay on screen. The angle
    // is kept, and a later start resumes from it.
    m_cible->update();
}

bool Rotation::active() const
{
    return m_minuteur->isActive();
}

int Rotation::angle() const
{
    return m_angle;
}
