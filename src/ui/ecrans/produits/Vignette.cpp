/*
 * Shows a small square thumbnail of an article. With a photo, a child image covers the square and
 * paintEvent draws nothing; without one, the widget paints a tinted rounded ground and an icon
 * itself. The image is built for one company code, so the refresh counter has it rebuilt when that
 * code has changed.
 */
#include "ui/ecrans/produits/Vignette.h"

#include <QPainter>
#include <QPainterPath>

#include "donnees/session/Session.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Icones.h"
#include "ui/widgets/PhotoArticle.h"

Vignette::Vignette(Fournisseurs &fournisseurs, std::optional<QString> photo, int taille, QWidget *parent)
    : QWidget(parent)
    , m_fournisseurs(fournisseurs)
    , m_photo(std::move(photo))
    , m_taille(taille)
{
    setObjectName(QStringLiteral("vignette"));
    setFixedSize(taille, taille);
    // Without a photo the refresh connection below is not made either, so placerPhoto may
    // dereference m_photo.
    if (!m_photo)
        return;
    placerPhoto();
    // The session is changed in place; a change of company is announced through this counter.
    connect(&fournisseurs.rafraichirProvider(), &SignalChangement::change, this, [this] {
        const QString code = m_fournisseurs.sessionProvider().code().value_or(QString());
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
    // The old image goes first, so that two do not lie over one another.
    delete m_image;
    m_image = new PhotoArticle(m_fournisseurs.chargeurImages(),
        m_fournisseurs.sessionProvider().code().value_or(QString()),
        *m_photo,
        rayon,
        this);
    m_image->setGeometry(rect());
    m_image->show();
}

void Vignette::paintEvent(QPaintEvent *)
{
    if (m_photo)
        return;
    QPainter p(this);
    // Half the side, at least 1: a side of 48 gives 24, a side of 1 gives 1 instead of 0.
    peindreSansPhoto(p, QRectF(rect()), rayon, 0.10, qMax(1, m_taille / 2));
}

void Vignette::peindreSansPhoto(QPainter &p, const QRectF &zone, qreal rayon, qreal opacite, int icone)
{
    const QColor primaire = themeCourant().primaire;
    // The painter is the caller's, so its state is given back at the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forme;
    forme.addRoundedRect(zone, rayon, rayon);
    QColor fond = primaire;
    fond.setAlphaF(float(opacite));
    p.fillPath(forme, fond);
    const QPointF centre = zone.center();
    Icones::icone(u"inventory", icone, primaire)
        .paint(&p, QRect(int(centre.x() - icone / 2.0), int(centre.y() - icone / 2.0), icone, icone));
    p.restore();
}
