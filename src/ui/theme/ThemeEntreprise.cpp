/*
 * Derives a whole light or dark look from the company colours: named colours first, then the
 * palette and the style sheet made from them. The order of assignments in themeEntreprise matters,
 * because later values read fields set earlier: the neutral tones need the primary colour, and the
 * palette and style sheet need both. Of the helpers, ton and melange compute colours, while hex
 * and rgba write them as style sheet text. The finished theme is returned by value, and applying
 * it is left to the caller.
 */
#include "ui/theme/ThemeEntreprise.h"

#include "ui/theme/Couleurs.h"

namespace
{

// A tone of the seed's hue: keeps the family of the company colour in the neutral surfaces.
QColor ton(const QColor &graine, double saturation, double lumiere)
{
    // A grey seed, black and white included, has no hue and hslHueF gives -1. Hue 0 stands in, so
    // the tones of such a company lean slightly to red.
    const float teinte = graine.hslHueF() < 0 ? 0.0f : graine.hslHueF();
    return QColor::fromHslF(teinte, float(saturation), float(lumiere));
}

QString hex(const QColor &c)
{
    // The alpha channel is dropped here, so a translucent colour has to be written with rgba
    // instead.
    return c.name(QColor::HexRgb);
}

// `dessus` laid over `dessous` with `opacite`.
QColor melange(const QColor &dessous, const QColor &dessus, double opacite)
{
    // Adding 0.5 before the cut to int rounds to the nearest level, given an opacity from 0 to 1.
    // From 255 towards 37 at 0.15: 255 - 32.7 + 0.5 = 222.8, hence 222. The mix ignores both
    // alphas and comes out opaque.
    const auto canal = [&](int a, int b) {
        return int(a + (b - a) * opacite + 0.5);
    };
    return QColor(canal(dessous.red(), dessus.red()),
        canal(dessous.green(), dessus.green()),
        canal(dessous.blue(), dessus.blue()));
}

QString rgba(const QColor &c, double opacite)
{
    // The colour's own alpha is not read: opacite replaces it rather than multiplying it, unlike
    // css in Style.cpp.
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(opacite);
}

}

// The first company colour drives the tones, the palette and the style sheet; the second one only
// fills secondaire, and further ones are just kept in couleurs. sombre picks one value of each
// light and dark pair.
ThemeEntreprise themeEntreprise(const QStringList &couleurs, bool sombre)
{
    // The calls to first() below need at least one entry, which the default colours provide when
    // the company has chosen none.
    const QStringList liste = couleursOuDefaut(couleurs);
    ThemeEntreprise t;
    t.couleurs = liste;
    t.sombre = sombre;
    t.primaire = couleurHex(liste.first());
    t.secondaire = couleurHex(liste.size() > 1 ? liste.at(1) : liste.first());
    // The list passed holds the primary alone, so the text colour is chosen for that colour and
    // not for the whole company gradient.
    t.surPrimaire = texteSurDegrade({ liste.first() });
    t.fond = sombre ? QColor(0x11, 0x12, 0x14) : QColor(0xF4, 0xF5, 0xF7);
    t.surface = sombre ? QColor(0x1C, 0x1D, 0x20) : QColor(Qt::white);
    t.surfaceConteneurPlusHaute = sombre ? ton(t.primaire, 0.08, 0.22) : ton(t.primaire, 0.16, 0.89);
    // The lightness flips with the theme, 0.90 on dark and 0.11 on light, while the low saturation
    // leaves only a hint of the company hue.
    t.texte = sombre ? ton(t.primaire, 0.06, 0.90) : ton(t.primaire, 0.08, 0.11);
    t.texteSecondaire = sombre ? ton(t.primaire, 0.06, 0.72) : ton(t.primaire, 0.06, 0.32);
    t.contour = sombre ? ton(t.primaire, 0.06, 0.40) : ton(t.primaire, 0.06, 0.62);
    // Reads t.fond, so the page background has to be set before this line.
    t.primaireLisible = couleurLisible(t.primaire, t.fond);
    t.bordure = sombre ? ton(t.primaire, 0.08, 0.22) : ton(t.primaire, 0.30, 0.91);
    t.remplissageChamp = sombre ? ton(t.primaire, 0.08, 0.13) : ton(t.primaire, 0.40, 0.98);
    // State colours are fixed hues (green, red, amber, orange) so that they mean the same under every company.
    const auto etat =
        [&](QColor couleur, QColor surCouleur, QColor clair, QColor fonce, QColor texteClair, QColor texteFonce) {
            // The solid colour and the text on it are the same in both themes; only the faint tint
            // and its text switch.
            return CouleursEtat{ couleur, surCouleur, sombre ? fonce : clair, sombre ? texteFonce : texteClair };
        };
    t.succes = etat(QColor(0x16, 0xA3, 0x4A),
        QColor(Qt::white),
        QColor(0xDC, 0xFC, 0xE7),
        QColor(0x14, 0x35, 0x1F),
        QColor(0x15, 0x80, 0x3D),
        QColor(0x86, 0xEF, 0xAC));
    t.danger = etat(QColor(0xDC, 0x26, 0x26),
        QColor(Qt::white),
        QColor(0xFE, 0xE2, 0xE2),
        QColor(0x3B, 0x15, 0x15),
        QColor(0xB9, 0x1C, 0x1C),
        QColor(0xF8, 0x71, 0x71));
    // Amber is a light colour, so its solid form takes near-black text where green, red and orange
    // take white.
    t.avertissement = etat(QColor(0xF5, 0x9E, 0x0B),
        QColor(0x1F, 0x13, 0x00),
        QColor(0xFE, 0xF3, 0xC7),
        QColor(0x3A, 0x2A, 0x0A),
        QColor(0x92, 0x40, 0x0E),
        QColor(0xFC, 0xD3, 0x4D));
    t.attention = etat(QColor(0xEA, 0x58, 0x0C),
        QColor(Qt::white),
        QColor(0xFF, 0xED, 0xD5),
        QColor(0x3B, 0x1F, 0x0C),
        QColor(0xC2, 0x41, 0x0C),
        QColor(0xFD, 0xBA, 0x74));
    // Reuses the solid pair of succes, which must therefore be filled first. Only the light
    // theme's text differs from succes.
    t.rendu = etat(t.succes.couleur,
        t.succes.surCouleur,
        QColor(0xDC, 0xFC, 0xE7),
        QColor(0x14, 0x35, 0x1F),
        QColor(0x14, 0x53, 0x2D),
        QColor(0x86, 0xEF, 0xAC));
    // Built from danger in the same way, so it has to come after it; the light tint and light text
    // are its own, the dark values are those of danger.
    t.resteDu = etat(t.danger.couleur,
        t.danger.surCouleur,
        QColor(0xFF, 0xE4, 0xE1),
        QColor(0x3B, 0x15, 0x15),
        QColor(0x7F, 0x1D, 0x1D),
        QColor(0xF8, 0x71, 0x71));
    // Works on a copy so that t.primaire stays opaque. Unlike the other states' tints, this one is
    // translucent and lets the surface behind it show; written with hex it would become the solid
    // primary.
    QColor teinte = t.primaire;
    teinte.setAlphaF(sombre ? 0.22f : 0.12f);
    t.info = CouleursEtat{ t.primaire, t.surPrimaire, teinte, t.primaireLisible };
    // Matches the danger state: its tint text on dark, its solid colour on light.
    t.erreur = sombre ? QColor(0xF8, 0x71, 0x71) : QColor(0xDC, 0x26, 0x26);
    t.accent = QColor(0xFE, 0x7D, 0x02);
    t.indicateurNavigation = t.primaire;
    // The style sheet below writes this tint separately, as rgba(t.primaire, 0.15), so a change
    // here has to be repeated there.
    t.indicateurNavigation.setAlphaF(0.15f);

    QPalette &p = t.palette;
    // Both groups get equal colours, so a window keeps its look when it loses focus.
    for (auto groupe : { QPalette::Active, QPalette::Inactive }) {
        p.setColor(groupe, QPalette::Window, t.fond);
        p.setColor(groupe, QPalette::WindowText, t.texte);
        p.setColor(groupe, QPalette::Base, t.surface);
        p.setColor(groupe, QPalette::AlternateBase, t.surfaceConteneurPlusHaute);
        p.setColor(groupe, QPalette::Text, t.texte);
        p.setColor(groupe, QPalette::PlaceholderText, t.texteSecondaire);
        p.setColor(groupe, QPalette::Button, t.surface);
        p.setColor(groupe, QPalette::ButtonText, t.texte);
        p.setColor(groupe, QPalette::Highlight, t.primaire);
        p.setColor(groupe, QPalette::HighlightedText, t.surPrimaire);
        p.setColor(groupe, QPalette::ToolTipBase, t.surface);
        p.setColor(groupe, QPalette::ToolTipText, t.texte);
        p.setColor(groupe, QPalette::Link, couleurLisible(t.primaire, t.fond));
        p.setColor(groupe, QPalette::Mid, t.contour);
        // lighter(110) multiplies the HSV value by 1.1 and leaves a white surface white;
        // darker(120) divides the value by 1.2.
        p.setColor(groupe, QPalette::Light, t.surface.lighter(110));
        p.setColor(groupe, QPalette::Dark, t.contour.darker(120));
        p.setColor(groupe, QPalette::BrightText, sombre ? QColor(Qt::black) : QColor(Qt::white));
    }
    QColor inactif = t.texte;
    // The same 38 percent as the disabled text rules of the style sheet, so widgets painted from
    // the palette match the styled ones.
    inactif.setAlphaF(0.38f);
    p.setColor(QPalette::Disabled, QPalette::Window, t.fond);
    p.setColor(QPalette::Disabled, QPalette::Base, t.surface);
    p.setColor(QPalette::Disabled, QPalette::Button, t.surface);
    p.setColor(QPalette::Disabled, QPalette::WindowText, inactif);
    p.setColor(QPalette::Disabled, QPalette::Text, inactif);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, inactif);
    // A disabled selection loses the company colour and falls back to the neutral outline tone.
    p.setColor(QPalette::Disabled, QPalette::Highlight, t.contour);
    p.setColor(QPalette::Disabled, QPalette::HighlightedText, t.surface);

    // Cards, buttons, fields and the bottom bar, by their class or role property.
    t.feuilleStyle =
        QStringLiteral("QFrame[role=\"carte\"] { background: %1; border: none; border-radius: 16px; margin: 0px; }\n"
                       "QPushButton { min-width: 48px; min-height: 52px; border-radius: 16px; padding: 0 16px;"
                       " background: %2; color: %3; border: none; }\n"
                       "QPushButton:disabled { background: %4; color: %5; }\n"
                       "QPushButton[role=\"contour\"] { background: transparent; color: %6; border: 1px solid %7; }\n"
                       "QPushButton[role=\"texte\"] { background: transparent; color: %6; min-height: 40px; }\n"
                       "QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox, QDateEdit {"
                       " background: %1; border: none; border-radius: 12px; padding: 12px; min-height: 24px; }\n"
                       "QTabBar[role=\"navigation\"], QWidget[role=\"navigation\"] { background: %1; }\n"
                       "QWidget[role=\"navigation\"] QToolButton:checked { background: %8; border-radius: 16px; }\n")
            .arg(hex(t.surface),
                hex(t.primaire),
                hex(t.surPrimaire),
                rgba(t.texte, 0.12),
                rgba(t.texte, 0.38),
                hex(couleurLisible(t.primaire, t.fond)),
                hex(t.contour),
                rgba(t.primaire, 0.15));
    // Drop-downs: a frame on the four sides and a flat arrow area (a box styled without it drew the arrow in a
    // bevelled button, a dark corner), and an open list that draws every row, the current one on a tint with the
    // text colour (the list took the box's background as its highlight, under light text). The arrow itself is an
    // image, added when the theme is applied (appliquerTheme).
    t.feuilleStyle +=
        QStringLiteral("QComboBox { background: %1; color: %2; border: 1px solid %3; border-radius: 12px;"
                       " padding: 11px 12px; min-height: 24px; }\n"
                       "QComboBox:focus, QComboBox:on { border-color: %4; }\n"
                       "QComboBox:disabled { color: %5; border-color: %6; }\n"
                       "QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right;"
                       " width: 24px; border: none; background: transparent; }\n"
                       "QComboBox::item:selected { background: %7; color: %2; }\n"
                       "QComboBox QAbstractItemView { background: %1; color: %2; border: 1px solid %6;"
                       " selection-background-color: %7; selection-color: %2; outline: 0px; padding: 4px; }\n"
                       // An editor inside the kit's field frame (CadreChamp) is bare: the frame draws the box.
                       "QComboBox[role=\"editeur\"], QAbstractSpinBox[role=\"editeur\"], QLineEdit[role=\"editeur\"],"
                       " QPlainTextEdit[role=\"editeur\"], QTextEdit[role=\"editeur\"] { background: transparent;"
                       " border: none; padding: 0px; min-height: 0px; }\n"
                       "QComboBox[role=\"editeur\"]::drop-down, QAbstractSpinBox[role=\"editeur\"]::drop-down {"
                       " subcontrol-origin: padding; subcontrol-position: center right; width: 24px; border: none;"
                       " background: transparent; }\n")
            .arg(hex(t.surface),
                hex(t.texte),
                hex(t.contour),
                hex(t.primaireLisible),
                rgba(t.texte, 0.38),
                hex(t.bordure),
                // Opaque: the open list's rows are drawn over the popup's own background.
                hex(melange(t.surface, t.primaire, sombre ? 0.30 : 0.15)));
    // Both style sheet parts must be in place by now: appliquerTheme adds only the arrow rule to
    // them.
    return t;
}
