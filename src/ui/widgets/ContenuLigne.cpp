#include "ui/widgets/ContenuLigne.h"

#include <QFontMetrics>
#include <cmath>
#include <QPainter>

#include "ui/theme/Style.h"
#include "ui/widgets/Dessin.h"
#include "ui/widgets/Icones.h"

namespace PeintureLigne
{

namespace
{
constexpr int carre = 40;
constexpr int chevron = 20;
}

int hauteur(const QFont &police, const ContenuLigne &contenu)
{
    const QFontMetrics m(police);
    const int texte = m.height() * (contenu.sousTitre.isEmpty() ? 1 : 2) + 4 + 2 * Espace::m;
    return qMax(Hauteur::ligne, texte);
}

int retraitTexte(const ContenuLigne &contenu)
{
    const bool carreAGauche = !contenu.icone.isEmpty() || !contenu.initiales.isEmpty();
    return Espace::l + (carreAGauche ? carre + Espace::m : 0);
}

void peindre(QPainter &p, const QRect &zone, const QFont &police, const ContenuLigne &contenu, bool survol,
    bool focus, bool actif)
{
    const ThemeEntreprise &t = themeCourant();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (survol || focus) {
        QColor voile = t.texte;
        voile.setAlpha(focus ? 20 : 10);
        p.fillRect(zone, voile);
    }
    if (!actif)
        p.setOpacity(0.5);
    const QColor accent = contenu.couleur.isValid() ? contenu.couleur : t.primaire;
    const int x = zone.left() + retraitTexte(contenu);
    const int milieu = zone.center().y();
    const QRectF place(zone.left() + Espace::l, milieu - carre / 2.0 + 0.5, carre, carre);
    if (!contenu.icone.isEmpty() && contenu.iconeRonde)
        Dessin::rondIcone(p, place, contenu.icone, accent);
    else if (!contenu.icone.isEmpty())
        Dessin::carreIcone(p, place, contenu.icone, accent);
    else if (!contenu.initiales.isEmpty())
        Dessin::initiales(p, place, contenu.initiales, police, accent);

    int droite = zone.right() - Espace::l;
    if (contenu.chevron && contenu.badge.isEmpty()) {
        p.drawPixmap(droite - chevron, milieu - chevron / 2,
            Icones::pixmap(u"chevron_right", chevron, t.texteSecondaire, p.device()->devicePixelRatioF()));
        droite -= chevron + Espace::s;
    }
    const QFont petite = police;
    if (!contenu.badge.isEmpty()) {
        QFont gras = police;
        gras.setBold(true);
        const QColor c = contenu.couleurBadge.isValid() ? contenu.couleurBadge : t.attention.couleur;
        QColor fond = c;
        fond.setAlphaF(0.12f);
        const int largeur = Dessin::largeurPilule(gras, contenu.badge);
        const int h = QFontMetrics(gras).height() + 6;
        Dessin::pilule(p, QRectF(droite - largeur, milieu - h / 2.0, largeur, h), contenu.badge, gras, c, fond);
        droite -= largeur + Espace::s;
    } else if (!contenu.fin.isEmpty()) {
        QFont f = police;
        f.setWeight(QFont::DemiBold);
        // Measured on the painter's device, whose resolution may not be the screen's.
        const QFontMetrics m(f, p.device());
        // The trailing figure (a balance, a total) matters more than the end of a long name.
        // Rounded up: the eliding below measures in fractions and would cut a text that just fits.
        const int largeur = qMin(int(std::ceil(QFontMetricsF(f, p.device()).horizontalAdvance(contenu.fin))),
            (droite - x) * 3 / 5);
        p.setFont(f);
        p.setPen(contenu.couleurFin.isValid() ? contenu.couleurFin : t.texte);
        p.drawText(QRect(droite - largeur, zone.top(), largeur, zone.height()), Qt::AlignVCenter | Qt::AlignRight,
            m.elidedText(contenu.fin, Qt::ElideRight, largeur));
        droite -= largeur + Espace::s;
    }

    const int largeurTexte = qMax(0, droite - x);
    QFont titre = police;
    titre.setWeight(QFont::DemiBold);
    const QFontMetrics mt(titre, p.device());
    const QFontMetrics ms(petite, p.device());
    const int hauteurTexte = mt.height() + (contenu.sousTitre.isEmpty() ? 0 : ms.height() + 2);
    int y = milieu - hauteurTexte / 2;
    p.setFont(titre);
    p.setPen(t.texte);
    p.drawText(QRect(x, y, largeurTexte, mt.height()), Qt::AlignVCenter | Qt::AlignLeft,
        mt.elidedText(contenu.titre, Qt::ElideRight, largeurTexte));
    if (!contenu.sousTitre.isEmpty()) {
        y += mt.height() + 2;
        p.setFont(petite);
        p.setPen(t.texteSecondaire);
        p.drawText(QRect(x, y, largeurTexte, ms.height()), Qt::AlignVCenter | Qt::AlignLeft,
            ms.elidedText(contenu.sousTitre, Qt::ElideRight, largeurTexte));
    }
    p.restore();
}

}
