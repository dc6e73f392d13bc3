/*
 * Shows an article's thumbnail as a square of fixed size. With a photo path, a PhotoArticle child
 * covers the square and does the drawing, and it is rebuilt when the session's company code
 * changes. Without one, paintEvent() draws a tinted square with an icon through
 * peindreSansPhoto(), which takes its painter and area as arguments and shares its result through
 * QPixmapCache.
 */
#include "ui/widgets/Vignette.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QtMath>

#include "donnees/session/Session.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/widgets/PhotoArticle.h"

Vignette::Vignette(Fournisseurs &fournisseurs, std::optional<QString> photo, int taille, QWidget *parent)
    : QWidget(parent)
    , m_fournisseurs(fournisseurs)
    , m_photo(std::move(photo))
    , m_taille(taille)
{
    setObjectName(QStringLiteral("vignette"));
    setFixedSize(taille, taille);
    if (!m_photo)
        return;
    placerPhoto();
    // The session is changed in place; a change of company is announced through this counter.
    connect(&fournisseurs.rafraichirProvider(), &SignalChangement::change, this, [this] {
        const QString code = m_fournisseurs.sessionProvider().code().value_or(QString());
        // The counter can announce a change that leaves the company as it was; the picture in
        // place is then kept rather than loaded again.
        if (!m_image || m_image->code() != code)
            placerPhoto();
    });
}

Vignette::~Vignette() = default;

const std::optional<QString> &Vignette::photo() const
{
    return m_photo;
}

int Vignette::taille() const
{
    return m_taille;
}

PhotoArticle *Vignette::image() const
{
    return m_image;
}

void Vignette::placerPhoto()
{
    // A PhotoArticle's code is fixed at construction, so another company needs a new widget in
    // place of the old one.
    delete m_image;
    m_image = new PhotoArticle(m_fournisseurs.chargeurImages(),
        m_fournisseurs.sessionProvider().code().value_or(QString()),
        *m_photo,
        rayon,
        this);
    m_image->setGeometry(rect());
    // A child added to a parent already on screen stays hidden until shown, which is the case
    // after a change of company.
    m_image->show();
}

void Vignette::paintEvent(QPaintEvent *)
{
    if (m_photo)
        return;
    QPainter p(this);
    peindreSansPhoto(p, QRectF(rect()), rayon, 0.10, qMax(1, m_taille / 2));
}

void Vignette::peindreSansPhoto(QPainter &p, const QRectF &zone, qreal rayon, qreal opacite, int icone)
{
    const QColor primaire = themeCourant().primaire;
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QSize taille(qCeil(zone.width()), qCeil(zone.height()));
    if (taille.isEmpty())
        return;
    // Every card of a list draws the same square: it is drawn once per size and colour, then copied.
    const QString cle = QStringLiteral("sansPhoto:%1:%2:%3:%4:%5:%6:%7")
                            .arg(taille.width())
                            .arg(taille.height())
                            .arg(rayon)
                            .arg(opacite)
                            .arg(icone)
                            .arg(primaire.rgba())
                            .arg(ratio);
    QPixmap image;
    if (!QPixmapCache::find(cle, &image)) {
        // Allocated in device pixels but painted in logical ones: a side of 48 at ratio 2 makes a
        // 96-pixel pixmap.
        image = QPixmap(taille * ratio);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter q(&image);
        q.setRenderHint(QPainter::Antialiasing);
        const QRectF dedans(QPointF(0, 0), zone.size());
        QPainterPath forme;
        forme.addRoundedRect(dedans, rayon, rayon);
        QColor fond = primaire;
        fond.setAlphaF(float(opacite));
        q.fillPath(forme, fond);
        const QPointF centre = dedans.center();
        // Centres the icon: in a 48-pixel square, an icon of 24 starts at 24 - 12 = 12.
        Icones::icone(u"inventory", icone, primaire)
            .paint(&q, QRect(int(centre.x() - icone / 2.0), int(centre.y() - icone / 2.0), icone, icone));
        // The painter must let go of the pixmap before it is copied into the cache; its own scope
        // ends only after the insertion.
        q.end();
        QPixmapCache::insert(cle, image);
    }
    p.drawPixmap(zone.topLeft(), image);
}
