#include "ui/widgets/BoutonDegrade.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/theme/Couleurs.h"
#include "ui/theme/Degrade.h"

BoutonDegrade::BoutonDegrade(
    QStringList couleurs, const QString &libelle, std::function<void()> action, QWidget *parent)
    : QAbstractButton(parent)
    , m_couleurs(std::move(couleurs))
{
    setText(libelle);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont police = font();
    police.setPointSizeF(police.pointSizeF() * 1.25);
    police.setWeight(QFont::DemiBold);
    setFont(police);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
    definirAction(std::move(action));
}

BoutonDegrade::~BoutonDegrade() = default;

void BoutonDegrade::definirAction(std::function<void()> action)
{
    m_action = std::move(action);
    setEnabled(bool(m_action));
}

qreal BoutonDegrade::opacite() const
{
    return isEnabled() ? 1.0 : 0.5;
}

QSize BoutonDegrade::sizeHint() const
{
    return { fontMetrics().horizontalAdvance(text()) + 48, 56 };
}

void BoutonDegrade::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacite());
    QPainterPath forme;
    forme.addRoundedRect(QRectF(rect()), 16, 16);
    p.fillPath(forme, Degrade::depuis(m_couleurs));
    if (isDown())
        p.fillPath(forme, QColor(255, 255, 255, 50));
    else if (underMouse() && isEnabled())
        p.fillPath(forme, QColor(255, 255, 255, 22));
    p.setPen(texteSurDegrade(m_couleurs));
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}
