/*
 * Paints two kinds of pill: Pastille, coloured by a tone, and Badge, coloured by a given colour.
 * Both are measured by taillePilule and painted by Dessin::pilule with the same font from
 * policePilule, so the text gets the room computed for it. Theme colours are looked up at each
 * paint, not stored.
 */
#include "ui/widgets/Pastille.h"

#include <QPainter>

#include "ui/theme/Style.h"
#include "ui/widgets/Dessin.h"

namespace
{

QFont policePilule(const QFont &base)
{
    return police(base, Typo::Legende, QFont::Bold);
}

QSize taillePilule(const QFont &base, const QString &texte)
{
    const QFont f = policePilule(base);
    // At least Hauteur::pastille high, and taller for a large font: a text height of 20 asks for
    // 26.
    return { Dessin::largeurPilule(f, texte), qMax(Hauteur::pastille, QFontMetrics(f).height() + 6) };
}

}

Pastille::Pastille(const QString &texte, Ton ton, QWidget *parent)
    : QWidget(parent)
    , m_texte(texte)
    , m_ton(ton)
{
    // Fixed both ways, so that a layout does not stretch the pill beyond its text.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The text is painted, not held by a label, so assistive technologies get it from here.
    setAccessibleName(texte);
}

Pastille::~Pastille() = default;

void Pastille::definir(const QString &texte, Ton ton)
{
    m_texte = texte;
    m_ton = ton;
    setAccessibleName(texte);
    // A new text can change the width, so the layout must ask for the size again.
    updateGeometry();
    update();
}

const QString &Pastille::texte() const
{
    return m_texte;
}

Pastille::Ton Pastille::ton() const
{
    return m_ton;
}

std::pair<QColor, QColor> Pastille::couleurs(Ton ton)
{
    const ThemeEntreprise &t = themeCourant();
    switch (ton) {
    case Ton::Neutre: {
        // The neutral band is the text colour at 8 %, which lets what lies behind show through.
        QColor fond = t.texte;
        fond.setAlphaF(0.08f);
        return { t.texteSecondaire, fond };
    }
    case Ton::Info:
        return { t.info.texte, t.info.fond };
    case Ton::Succes:
        return { t.succes.texte, t.succes.fond };
    case Ton::Attention:
        return { t.attention.texte, t.attention.fond };
    case Ton::Avertissement:
        return { t.avertissement.texte, t.avertissement.fond };
    case Ton::Danger:
        return { t.danger.texte, t.danger.fond };
    }
    // Reached only by a value outside the enumeration, as each case above returns.
    return { t.texte, t.surface };
}

QSize Pastille::sizeHint() const
{
    return taillePilule(font(), m_texte);
}

QSize Pastille::minimumSizeHint() const
{
    return sizeHint();
}

void Pastille::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const auto [texte, fond] = couleurs(m_ton);
    Dessin::pilule(p, QRectF(rect()), m_texte, policePilule(font()), texte, fond);
}

Badge::Badge(const QString &texte, const QColor &couleur, QWidget *parent)
    : QWidget(parent)
    , m_texte(texte)
    , m_couleur(couleur)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(texte);
}

Badge::~Badge() = default;

void Badge::definir(const QString &texte, const QColor &couleur)
{
    m_texte = texte;
    m_couleur = couleur;
    setAccessibleName(texte);
    updateGeometry();
    update();
}

const QString &Badge::texte() const
{
    return m_texte;
}

QColor Badge::couleur() const
{
    // Resolved at each call, so a badge without a colour of its own follows the theme.
    return m_couleur.isValid() ? m_couleur : themeCourant().attention.couleur;
}

QSize Badge::sizeHint() const
{
    return taillePilule(font(), m_texte);
}

QSize Badge::minimumSizeHint() const
{
    return sizeHint();
}

void Badge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor c = couleur();
    // The alpha is changed on a copy, because the text is painted with c as it is.
    QColor fond = c;
    fond.setAlphaF(0.12f);
    Dessin::pilule(p, QRectF(rect()), m_texte, policePilule(font()), c, fond);
}
