#include "ui/widgets/ContenuLigne.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Dessin.h"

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

namespace
{
QFont policeTitre(const QFont &police)
{
    QFont titre = police;
    titre.setWeight(QFont::DemiBold);
    return titre;
}
QFont policeBadge(const QFont &police)
{
    QFont gras = police;
    gras.setBold(true);
    return gras;
}
QFont policeFin(const QFont &police)
{
    QFont f = police;
    f.setWeight(QFont::DemiBold);
    return f;
}
}

DispositionLigne disposer(
    const QRect &zone, const QFont &police, const ContenuLigne &contenu, const QPaintDevice *appareil)
{
    DispositionLigne d;
    const int x = zone.left() + retraitTexte(contenu);
    const int milieu = zone.center().y();
    int droite = zone.right() - Espace::l;
    if (contenu.chevron && contenu.badge.isEmpty())
        droite -= chevron + Espace::s;
    const QFontMetrics mt(policeTitre(police), appareil);
    const QFontMetrics ms(police, appareil);
    const int hauteurTexte = mt.height() + (contenu.sousTitre.isEmpty() ? 0 : ms.height() + 2);
    const int yTitre = milieu - hauteurTexte / 2;
    const int ySousTitre = yTitre + mt.height() + 2;
    const int plein = qMax(0, droite - x);
    int largeurTitre = plein;
    int largeurSousTitre = plein;

    if (!contenu.badge.isEmpty()) {
        const QFont gras = policeBadge(police);
        const int largeur = Dessin::largeurPilule(gras, contenu.badge);
        const int h = QFontMetrics(gras, appareil).height() + 6;
        const int libre = qMax(0, droite - largeur - Espace::s - x);
        const auto tient = [](const QFontMetrics &m, const QString &texte, int place) {
            return m.horizontalAdvance(texte) <= place;
        };
        const bool titreTient = tient(mt, contenu.titre, libre);
        const bool sousTitreTient = tient(ms, contenu.sousTitre, libre);
        qreal centreBadge = milieu;
        if (contenu.sousTitre.isEmpty() || (titreTient && sousTitreTient)) {
            largeurTitre = largeurSousTitre = libre;
        } else if (titreTient && tient(ms, contenu.sousTitre, plein)) {
            largeurTitre = libre;
            centreBadge = yTitre + mt.height() / 2.0;
        } else {
            largeurSousTitre = libre;
            centreBadge = ySousTitre + ms.height() / 2.0;
        }
        d.badge = QRectF(droite - largeur, centreBadge - h / 2.0, largeur, h);
    } else if (!contenu.fin.isEmpty()) {
        const QFont f = policeFin(police);
        const QFontMetrics m(f, appareil);
        // The trailing figure (a balance, a total) matters more than the end of a long name.
        // Rounded up: the eliding below measures in fractions and would cut a text that just fits.
        const int largeur =
            qMin(int(std::ceil(QFontMetricsF(f, appareil).horizontalAdvance(contenu.fin))), (droite - x) * 3 / 5);
        d.fin = QRect(droite - largeur, zone.top(), largeur, zone.height());
        d.finAffichee = m.elidedText(contenu.fin, Qt::ElideRight, largeur);
        largeurTitre = largeurSousTitre = qMax(0, droite - largeur - Espace::s - x);
    }

    d.titre = QRect(x, yTitre, largeurTitre, mt.height());
    d.titreAffiche = mt.elidedText(contenu.titre, Qt::ElideRight, largeurTitre);
    if (!contenu.sousTitre.isEmpty()) {
        d.sousTitre = QRect(x, ySousTitre, largeurSousTitre, ms.height());
        d.sousTitreAffiche = ms.elidedText(contenu.sousTitre, Qt::ElideRight, largeurSousTitre);
    }
    return d;
}

void peindre(QPainter &p,
    const QRect &zone,
    const QFont &police,
    const ContenuLigne &contenu,
    bool survol,
    bool focus,
    bool actif)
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
    const int milieu = zone.center().y();
    const QRectF place(zone.left() + Espace::l, milieu - carre / 2.0 + 0.5, carre, carre);
    if (!contenu.icone.isEmpty() && contenu.iconeRonde)
        Dessin::rondIcone(p, place, contenu.icone, accent);
    else if (!contenu.icone.isEmpty())
        Dessin::carreIcone(p, place, contenu.icone, accent);
    else if (!contenu.initiales.isEmpty())
        Dessin::initiales(p, place, contenu.initiales, police, accent);

    // Measured on the painter's device, whose resolution may not be the screen's.
    const DispositionLigne d = disposer(zone, police, contenu, p.device());
    if (contenu.chevron && contenu.badge.isEmpty()) {
        const int droite = zone.right() - Espace::l;
        p.drawPixmap(droite - chevron,
            milieu - chevron / 2,
            Icones::pixmap(u"chevron_right", chevron, t.texteSecondaire, p.device()->devicePixelRatioF()));
    }
    if (!d.badge.isEmpty()) {
        const QColor c = contenu.couleurBadge.isValid() ? contenu.couleurBadge : t.attention.couleur;
        QColor fond = c;
        fond.setAlphaF(0.12f);
        Dessin::pilule(p, d.badge, contenu.badge, policeBadge(police), c, fond);
    } else if (!d.fin.isEmpty()) {
        p.setFont(policeFin(police));
        p.setPen(contenu.couleurFin.isValid() ? contenu.couleurFin : t.texte);
        p.drawText(d.fin, Qt::AlignVCenter | Qt::AlignRight, d.finAffichee);
    }

    p.setFont(policeTitre(police));
    p.setPen(t.texte);
    p.drawText(d.titre, Qt::AlignVCenter | Qt::AlignLeft, d.titreAffiche);
    if (!contenu.sousTitre.isEmpty()) {
        p.setFont(police);
        p.setPen(t.texteSecondaire);
        p.drawText(d.sousTitre, Qt::AlignVCenter | Qt::AlignLeft, d.sousTitreAffiche);
    }
    p.restore();
}

}
