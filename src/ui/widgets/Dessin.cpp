#include "ui/widgets/Dessin.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWidget>

#include "ui/widgets/Icones.h"

namespace Dessin
{

void roue(QPainter &p, const QRectF &zone, const QColor &couleur, int angle, qreal epaisseur)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(couleur, epaisseur, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(zone, -angle * 16, 270 * 16);
    p.restore();
}

int largeurPilule(const QFont &police, const QString &texte)
{
    return QFontMetrics(police).horizontalAdvance(texte) + 20;
}

void pilule(QPainter &p, const QRectF &zone, const QString &texte, const QFont &police, const QColor &couleurTexte,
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

void carreIcone(QPainter &p, const QRectF &zone, QStringView icone, const QColor &couleur)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QColor fond = couleur;
    fond.setAlphaF(0.15f);
    p.setPen(Qt::NoPen);
    p.setBrush(fond);
    const qreal cote = qMin(zone.width(), zone.height());
    p.drawRoundedRect(zone, cote * 0.3, cote * 0.3);
    const int taille = qRound(cote / 2);
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QPixmap image = Icones::pixmap(icone, taille, couleur, ratio);
    p.drawPixmap(QPointF(zone.center().x() - taille / 2.0, zone.center().y() - taille / 2.0), image);
    p.restore();
}

void rondIcone(QPainter &p, const QRectF &zone, QStringView icone, const QColor &couleur)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QColor fond = couleur;
    fond.setAlphaF(0.12f);
    p.setPen(Qt::NoPen);
    p.setBrush(fond);
    const qreal cote = qMin(zone.width(), zone.height());
    const QRectF disque(zone.center().x() - cote / 2, zone.center().y() - cote / 2, cote, cote);
    p.drawEllipse(disque);
    const int taille = qRound(cote * 11 / 20);
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QPixmap image = Icones::pixmap(icone, taille, couleur, ratio);
    p.drawPixmap(QPointF(disque.center().x() - taille / 2.0, disque.center().y() - taille / 2.0), image);
    p.restore();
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

}

Rotation::Rotation(QWidget *cible)
    : QObject(cible)
    , m_cible(cible)
    , m_minuteur(new QTimer(this))
{
    m_minuteur->setInterval(16);
    connect(m_minuteur, &QTimer::timeout, this, [this] {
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
