/*
 * Paints a flat rounded button by hand and derives its size from its text, icon and style.
 * paintEvent() picks a fill, an ink and an outline from the style and the danger flag, overrides
 * them when disabled, then draws the shape, a veil for the current state and, last, the spinner or
 * the icon and label. The theme is read at each paint, so no colour is stored.
 */
#include "ui/widgets/Bouton.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Dessin.h"

namespace
{
constexpr int tailleIconeBouton = 20;
}

Bouton::Bouton(Style style, const QString &libelle, QWidget *parent)
    : BoutonOccupable(parent)
    , m_style(style)
{
    setText(libelle);
    setFont(police(font(), Typo::Libelle, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

Bouton::~Bouton() = default;

void Bouton::definirIcone(const QString &icone)
{
    m_icone = icone;
    // The size hint depends on whether there is an icon, so the layout has to ask for it again.
    updateGeometry();
    update();
}

void Bouton::definirDanger(bool danger)
{
    m_danger = danger;
    update();
}

Bouton::Style Bouton::style() const
{
    return m_style;
}

QString Bouton::icone() const
{
    return m_icone;
}

QSize Bouton::sizeHint() const
{
    const int icone = m_icone.isEmpty() ? 0 : tailleIconeBouton + Espace::s;
    const int hauteur = m_style == Style::Texte ? Hauteur::boutonTexte : Hauteur::bouton;
    return { fontMetrics().horizontalAdvance(text()) + icone + 2 * Espace::xl, hauteur };
}

QSize Bouton::minimumSizeHint() const
{
    const int hauteur = m_style == Style::Texte ? Hauteur::boutonTexte : Hauteur::bouton;
    // Independent of the text, so a layout may squeeze the button below its label, which
    // paintEvent() then cuts with an ellipsis.
    return { 48, hauteur };
}

void Bouton::changeEvent(QEvent *evenement)
{
    if (evenement->type() == QEvent::PaletteChange || evenement->type() == QEvent::EnabledChange)
        update();
    BoutonOccupable::changeEvent(evenement);
}

void Bouton::paintEvent(QPaintEvent *)
{
    const ThemeEntreprise &t = themeCourant();
    const QColor accent = m_danger ? t.danger.couleur : t.primaire;
    QColor fond = Qt::transparent;
    QColor encre = m_danger ? t.danger.texte : t.primaireLisible;
    QColor trait = Qt::transparent;
    switch (m_style) {
    case Style::Plein:
        fond = accent;
        encre = m_danger ? t.danger.surCouleur : t.surPrimaire;
        break;
    case Style::Contour:
        trait = m_danger ? t.danger.couleur : t.contour;
        break;
    case Style::Texte:
        break;
    }
    // Disabled wins over the danger colour: the theme's text colour at 97 of 255 (about 38 %) for
    // the ink and 31 (about 12 %) for the fill or outline.
    if (!isEnabled()) {
        fond = m_style == Style::Plein ? QColor(t.texte.red(), t.texte.green(), t.texte.blue(), 31) : fond;
        encre = QColor(t.texte.red(), t.texte.green(), t.texte.blue(), 97);
        if (m_style == Style::Contour)
            trait = QColor(t.texte.red(), t.texte.green(), t.texte.blue(), 31);
    }

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, so that the 1-pixel outline, centred on the path, stays whole inside the
    // widget.
    const QRectF cadre = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath forme;
    forme.addRoundedRect(cadre, Rayon::bouton, Rayon::bouton);
    p.fillPath(forme, fond);
    if (trait.alpha() > 0)
        p.strokePath(forme, QPen(trait, 1));
    // Only one veil applies, pressed before focus before hover. Tinted with the ink, it shows on a
    // filled button as well as on a transparent one.
    QColor voile = encre;
    if (isDown())
        voile.setAlpha(40);
    else if (hasFocus())
        voile.setAlpha(24);
    else if (underMouse() && isEnabled())
        voile.setAlpha(16);
    else
        voile.setAlpha(0);
    if (voile.alpha() > 0)
        p.fillPath(forme, voile);

    if (occupe()) {
        const QRectF cercle(width() / 2.0 - 11, height() / 2.0 - 11, 22, 22);
        Dessin::roue(p, cercle, encre, angleRoue());
        return;
    }
    const QFontMetrics metrique(font());
    const int avecIcone = m_icone.isEmpty() ? 0 : tailleIconeBouton + Espace::s;
    const int disponible = width() - 2 * Espace::l - avecIcone;
    const QString libelle = metrique.elidedText(text(), Qt::ElideRight, disponible);
    const int largeur = metrique.horizontalAdvance(libelle) + avecIcone;
    // Icon, gap and label are centred as one block: in a width of 200, if icon and gap take 28 and
    // the label 80, the icon starts at 46 and the label at 74.
    int x = (width() - largeur) / 2;
    if (!m_icone.isEmpty()) {
        p.drawPixmap(x,
            (height() - tailleIconeBouton) / 2,
            Icones::pixmap(m_icone, tailleIconeBouton, encre, devicePixelRatioF()));
        x += avecIcone;
    }
    p.setPen(encre);
    p.setFont(font());
    p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, libelle);
}
