/*
 * Paints a button filled with a gradient of the given colours, in two looks: the plain one, and
 * the panel one made by panneau(), with its own gradient, font and icon tint. The action is a
 * stored callback run on each click while not busy, and a button without one is disabled.
 * paintEvent() chooses the text colour together with the fill, adds a white veil when pressed,
 * focused or hovered, then draws the spinner or the centred icon and label.
 */
#include "ui/widgets/BoutonDegrade.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include "ui/theme/Couleurs.h"
#include "ui/theme/Degrade.h"
#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Dessin.h"

namespace
{

constexpr int tailleIconeDegrade = 20;

QColor melange(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
        a.greenF() + (b.greenF() - a.greenF()) * t,
        a.blueF() + (b.blueF() - a.blueF()) * t);
}

}

BoutonDegrade::BoutonDegrade(
    QStringList couleurs, const QString &libelle, std::function<void()> action, QWidget *parent)
    : BoutonOccupable(parent)
    , m_couleurs(std::move(couleurs))
{
    setText(libelle);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFont(police(font(), Typo::Titre, QFont::DemiBold));
    // Connected once and reading m_action at click time, so definirAction() can swap the callback
    // without a new connection.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action && !occupe())
            m_action();
    });
    // Goes through the setter, so that an empty action also disables the button.
    definirAction(std::move(action));
}

BoutonDegrade::~BoutonDegrade() = default;

BoutonDegrade *BoutonDegrade::panneau(QStringList couleurs, const QString &icone, bool iconeDevant, QWidget *parent)
{
    // Made without an action, the panel stays disabled until definirAction() gives it one.
    auto *bouton = new BoutonDegrade(std::move(couleurs), QString(), {}, parent);
    bouton->definirPanneau(true);
    bouton->definirIcone(icone, iconeDevant);
    return bouton;
}

void BoutonDegrade::definirAction(std::function<void()> action)
{
    m_action = std::move(action);
    setEnabled(bool(m_action));
    update();
}

void BoutonDegrade::definirCouleurs(QStringList couleurs)
{
    m_couleurs = std::move(couleurs);
    update();
}

void BoutonDegrade::definirIcone(const QString &icone, bool devant)
{
    m_icone = icone;
    m_iconeDevant = devant;
    updateGeometry();
    update();
}

void BoutonDegrade::definirPanneau(bool panneau)
{
    m_panneau = panneau;
    // Starts from the application's font, not the current one, so each switch of look begins from
    // the same base.
    const QFont base = QApplication::font(this);
    setFont(panneau ? police(base, Typo::Libelle, QFont::Bold) : police(base, Typo::Titre, QFont::DemiBold));
    update();
}

const QStringList &BoutonDegrade::couleurs() const
{
    return m_couleurs;
}

qreal BoutonDegrade::opacite() const
{
    if (isEnabled())
        return 1.0;
    return m_panneau ? 0.65 : 0.5;
}

QSize BoutonDegrade::sizeHint() const
{
    const int icone = m_icone.isEmpty() ? 0 : tailleIconeDegrade + 10;
    // The 48 leaves 24 pixels a side where paintEvent() keeps 16, so at this width the label needs
    // no shrinking.
    return { fontMetrics().horizontalAdvance(text()) + icone + 48, 56 };
}

QSize BoutonDegrade::minimumSizeHint() const
{
    return { 120, 56 };
}

void BoutonDegrade::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Covers all that is painted below, so a disabled button fades as a whole and keeps its
    // colours.
    p.setOpacity(opacite());
    QPainterPath forme;
    forme.addRoundedRect(QRectF(rect()), Rayon::bouton, Rayon::bouton);
    QColor texte;
    if (m_panneau) {
        const CouleursPanneau panneau = couleursPanneau(m_couleurs);
        QLinearGradient degrade(rect().topLeft(), rect().bottomRight());
        degrade.setColorAt(0, panneau.premiere);
        degrade.setColorAt(1, panneau.seconde);
        p.fillPath(forme, degrade);
        texte = panneau.texte;
    } else {
        p.fillPath(forme, Degrade::depuis(m_couleurs));
        texte = texteSurDegrade(m_couleurs);
    }
    if (isDown())
        p.fillPath(forme, QColor(255, 255, 255, 50));
    else if (hasFocus())
        p.fillPath(forme, QColor(255, 255, 255, 34));
    else if (underMouse() && isEnabled())
        p.fillPath(forme, QColor(255, 255, 255, 22));

    if (occupe()) {
        Dessin::roue(p, QRectF(width() / 2.0 - 11, height() / 2.0 - 11, 22, 22), texte, angleRoue());
        return;
    }
    const int avecIcone = m_icone.isEmpty() ? 0 : tailleIconeDegrade + 10;
    QFont f = font();
    const int disponible = width() - 32 - avecIcone;
    // The label may shrink to stay on one line.
    while (QFontMetrics(f).horizontalAdvance(text()) > disponible && f.pointSizeF() > 7)
        f.setPointSizeF(f.pointSizeF() - 0.5);
    p.setFont(f);
    // The last resort once the font is down to 7 points: a 14-point label can lose up to 14
    // half-point steps before its end is cut.
    const QString libelle = QFontMetrics(f).elidedText(text(), Qt::ElideRight, disponible);
    const int largeurTexte = QFontMetrics(f).horizontalAdvance(libelle);
    // Width 200, text 80 and icon part 30 give x0 = 45. With the icon in front, it sits at 45 and
    // the text at 75; otherwise the text sits at 45 and the icon at 135.
    const int x0 = (width() - largeurTexte - avecIcone) / 2;
    const int xTexte = m_iconeDevant ? x0 + avecIcone : x0;
    if (!m_icone.isEmpty()) {
        const int xIcone = m_iconeDevant ? x0 : x0 + largeurTexte + 10;
        const QColor couleurIcone = m_panneau ? melange(texte, themeCourant().accent, 0.45) : texte;
        p.drawPixmap(xIcone,
            (height() - tailleIconeDegrade) / 2,
            Icones::pixmap(m_icone, tailleIconeDegrade, couleurIcone, devicePixelRatioF()));
    }
    p.setPen(texte);
    // The text is clipped to this rectangle, so two spare pixels keep the last letter whole when
    // its ink passes the measured width.
    p.drawText(QRect(xTexte, 0, largeurTexte + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, libelle);
}
