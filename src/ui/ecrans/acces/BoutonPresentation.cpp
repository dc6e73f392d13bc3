/*
 * Paints a gradient button with a label and icon, or a turning arc while loading. Colours, action
 * and loading state are stored by the setters, which ask for a repaint; painting derives
 * everything else from them. The button stays disabled until it receives an action.
 */
#include "ui/ecrans/acces/BoutonPresentation.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include "ui/ecrans/acces/CouleursPresentation.h"
#include "ui/theme/Couleurs.h"

namespace
{

// Linear blend: t = 0 gives a, t = 1 gives b. Alpha is not carried over, so the result is opaque.
QColor melange(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
        a.greenF() + (b.greenF() - a.greenF()) * t,
        a.blueF() + (b.blueF() - a.blueF()) * t);
}

}

BoutonPresentation::BoutonPresentation(QStringList couleurs, IconesAcces::Nom icone, bool iconeDevant, QWidget *parent)
    : QAbstractButton(parent)
    , m_couleurs(std::move(couleurs))
    , m_icone(icone)
    , m_iconeDevant(iconeDevant)
    , m_rotation(new QTimer(this))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont police = font();
    police.setPointSizeF(police.pointSizeF() * 1.15);
    police.setBold(true);
    setFont(police);
    // At 8 degrees every 16 ms, a full turn takes 45 ticks, about 0.72 s.
    m_rotation->setInterval(16);
    connect(m_rotation, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 8) % 360;
        update();
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
    setEnabled(false);
}

BoutonPresentation::~BoutonPresentation() = default;

void BoutonPresentation::definirCouleurs(QStringList couleurs)
{
    m_couleurs = std::move(couleurs);
    update();
}

void BoutonPresentation::definirAction(std::function<void()> action)
{
    m_action = std::move(action);
    // An empty function disables the button again, which also fades it through opacite().
    setEnabled(bool(m_action));
    update();
}

void BoutonPresentation::definirChargement(bool chargement)
{
    // Only the drawing changes; whether the button is enabled still depends on the action alone.
    m_chargement = chargement;
    if (chargement)
        m_rotation->start();
    else
        m_rotation->stop();
    update();
}

const QStringList &BoutonPresentation::couleurs() const
{
    return m_couleurs;
}

bool BoutonPresentation::chargement() const
{
    return m_chargement;
}

qreal BoutonPresentation::opacite() const
{
    return isEnabled() ? 1.0 : 0.65;
}

QSize BoutonPresentation::sizeHint() const
{
    // The 80 covers the 62 that painting reserves around the text (32 for margins, 20 for the
    // icon, 10 for the gap) and leaves 18 spare.
    return { fontMetrics().horizontalAdvance(text()) + 80, 56 };
}

QSize BoutonPresentation::minimumSizeHint() const
{
    return { 120, 56 };
}

void BoutonPresentation::paintEvent(QPaintEvent *)
{
    const CouleursPanneau panneau = couleursPanneau(m_couleurs);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacite());
    QPainterPath forme;
    forme.addRoundedRect(QRectF(rect()), 16, 16);
    QLinearGradient degrade(rect().topLeft(), rect().bottomRight());
    degrade.setColorAt(0, panneau.premiere);
    degrade.setColorAt(1, panneau.seconde);
    p.fillPath(forme, degrade);
    if (isDown())
        p.fillPath(forme, QColor(255, 255, 255, 50));
    else if (underMouse() && isEnabled())
        p.fillPath(forme, QColor(255, 255, 255, 22));

    if (m_chargement) {
        const QRectF cercle(width() / 2.0 - 11, height() / 2.0 - 11, 22, 22);
        p.setPen(QPen(panneau.texte, 2.5, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arcs in sixteenths of a degree, and a negative start angle makes the rotation
        // clockwise. The 270-degree span leaves a quarter open.
        p.drawArc(cercle, -m_angle * 16, 270 * 16);
        return;
    }

    const int tailleIcone = 20;
    const int espace = 10;
    QFont police = font();
    // A button 200 wide leaves 138 for the text.
    const int disponible = width() - 32 - tailleIcone - espace;
    // The label may shrink to stay on one line.
    while (QFontMetrics(police).horizontalAdvance(text()) > disponible && police.pointSizeF() > 7)
        police.setPointSizeF(police.pointSizeF() - 0.5);
    p.setFont(police);
    // Text still too wide once shrinking stops near 7 points is cut with an ellipsis.
    const QString libelle = QFontMetrics(police).elidedText(text(), Qt::ElideRight, disponible);
    const int largeurTexte = QFontMetrics(police).horizontalAdvance(libelle);
    const int total = largeurTexte + espace + tailleIcone;
    // Text, gap and icon are centred as one block: 100 of text in a 200 wide button totals 130 and
    // starts at 35.
    const int x0 = (width() - total) / 2;
    const int xIcone = m_iconeDevant ? x0 : x0 + largeurTexte + espace;
    const int xTexte = m_iconeDevant ? x0 + tailleIcone + espace : x0;
    const QColor couleurIcone = melange(panneau.texte, CouleursPresentation::orange(), 0.45);
    p.drawPixmap(xIcone, (height() - tailleIcone) / 2, IconesAcces::dessiner(m_icone, couleurIcone, tailleIcone));
    p.setPen(panneau.texte);
    p.drawText(QRect(xTexte, 0, largeurTexte + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, libelle);
}
