/*
 * Shows an article's photo, loaded asynchronously, or a placeholder while there is none. The
 * constructor builds the address and starts charger, which stores the result, repaints and emits
 * etatChange; without a valid address the state is a failure from the start, with no signal. From
 * m_etat, paintEvent chooses between the photo, a plain background and that background with an
 * icon.
 */
#include "ui/widgets/PhotoArticle.h"

#include <QPainter>
#include <QPainterPath>
#include <exception>

#include "config.h"
#include "plateforme/gui/ChargeurImages.h"
#include "ui/theme/Icones.h"

PhotoArticle::PhotoArticle(ChargeurImages &chargeur, QString code, QString chemin, int rayon, QWidget *parent)
    : QWidget(parent)
    , m_chargeur(&chargeur)
    , m_code(std::move(code))
    , m_chemin(std::move(chemin))
    , m_rayon(rayon)
{
    setObjectName(QStringLiteral("photoArticle"));
    try {
        m_adresse = QUrl(Config::urlPhoto(m_code, m_chemin));
    } catch (const std::exception &) {
        // A code that is not a host label: no request at all.
    }
    if (m_adresse.isValid())
        charger();
    else
        m_etat = Etat::Echec;
}

PhotoArticle::~PhotoArticle() = default;

const QString &PhotoArticle::code() const
{
    return m_code;
}

int PhotoArticle::rayon() const
{
    return m_rayon;
}

QUrl PhotoArticle::adresse() const
{
    return m_adresse;
}

PhotoArticle::Etat PhotoArticle::etat() const
{
    return m_etat;
}

QCoro::Task<> PhotoArticle::charger()
{
    // The widget can be destroyed while the load is suspended. The guarded pointer and the local
    // copies let the coroutine resume without reading members first.
    QPointer<PhotoArticle> moi(this);
    QPointer<ChargeurImages> chargeur = m_chargeur;
    const QUrl adresse = m_adresse;
    QImage image;
    try {
        if (chargeur)
            image = co_await chargeur->charger(adresse);
    } catch (...) {
        // Missing on the server or unreachable: the placeholder shows, without error text.
    }
    // No member may be touched after the co_await before this test.
    if (!moi)
        co_return;
    m_image = image;
    // An exception or a loader already gone leaves the image null, and so ends as a failure.
    m_etat = image.isNull() ? Etat::Echec : Etat::Chargee;
    update();
    Q_EMIT etatChange();
}

void PhotoArticle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath forme;
    forme.addRoundedRect(QRectF(rect()), m_rayon, m_rayon);
    p.setClipPath(forme);
    if (m_etat == Etat::Chargee) {
        // Fills the place, cropping what overflows, as a cover.
        const QSize taille = m_image.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        // Centres the scaled image: a 400 by 200 photo in a place of 100 by 100 becomes 200 by 100
        // at x = -50, losing 50 pixels on each side.
        const QRect cible(QPoint((width() - taille.width()) / 2, (height() - taille.height()) / 2), taille);
        p.drawImage(cible, m_image);
        return;
    }
    // The theme's highest surface container (the palette's alternate base).
    p.fillRect(rect(), palette().color(QPalette::AlternateBase));
    if (m_etat == Etat::Echec) {
        // A third of the shorter side, kept between 12 and 48: 90 by 120 gives 30, and 300 by 300
        // gives 48.
        const int cote = qBound(12, qMin(width(), height()) / 3, 48);
        const QPixmap icone =
            Icones::pixmap(u"image_not_supported", cote, palette().color(QPalette::Mid), devicePixelRatioF());
        p.drawPixmap((width() - cote) / 2, (height() - cote) / 2, icone);
    }
}
