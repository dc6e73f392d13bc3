/*
 * Draws the round logo preview in two ways. A stored logo is shown by a PhotoArticle child laid
 * over the widget, while the white disc, a picked image and the icon are painted by paintEvent().
 * definir() decides which applies and creates or deletes the child accordingly.
 */
#include "ui/ecrans/entreprise/ApercuLogo.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/theme/Icones.h"
#include "ui/widgets/PhotoArticle.h"

ApercuLogo::ApercuLogo(ChargeurImages &chargeur, QWidget *parent)
    : QWidget(parent)
    , m_chargeur(chargeur)
{
    setObjectName(QStringLiteral("apercuLogo"));
    setFixedSize(diametre, diametre);
}

ApercuLogo::~ApercuLogo() = default;

void ApercuLogo::definir(const QString &code, const std::optional<QString> &chemin, const QImage &choisie)
{
    m_choisie = choisie;
    // A picked image clears the path, which removes the child; left in place, it would cover the
    // image painted beneath it.
    const std::optional<QString> stocke = choisie.isNull() ? chemin : std::nullopt;
    // Callers may repeat the same values, for instance at each typed letter of the company name;
    // the photo is rebuilt only when its source changes.
    if (stocke != m_chemin || code != m_code) {
        delete m_photo;
        m_code = code;
        m_chemin = stocke;
        if (m_chemin) {
            m_photo = new PhotoArticle(m_chargeur, m_code, *m_chemin, 0, this);
            m_photo->setGeometry(rect());
            m_photo->setMask(QRegion(rect(), QRegion::Ellipse));
            m_photo->show();
        }
    }
    update();
}

bool ApercuLogo::montreIcone() const
{
    return m_choisie.isNull() && !m_chemin;
}

bool ApercuLogo::montreImageChoisie() const
{
    return !m_choisie.isNull();
}

PhotoArticle *ApercuLogo::photo() const
{
    return m_photo;
}

void ApercuLogo::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath disque;
    disque.addEllipse(QRectF(rect()));
    p.fillPath(disque, Qt::white);
    if (!m_choisie.isNull()) {
        // Covers the disc: the shorter side fills it, the longer one is cut.
        const QSize taille = m_choisie.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        // A 200 by 100 image scales to 128 by 64 and is drawn from x = -32, losing 32 pixels on
        // each side.
        const QRect cible(QPoint((width() - taille.width()) / 2, (height() - taille.height()) / 2), taille);
        p.setClipPath(disque);
        p.drawImage(cible, m_choisie);
        return;
    }
    if (!m_chemin) {
        constexpr int icone = 30;
        const QPixmap image = Icones::pixmap(u"storefront", icone, QColor(0, 0, 0, 138));
        p.drawPixmap((width() - icone) / 2, (height() - icone) / 2, image);
    }
}
