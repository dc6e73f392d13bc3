#include "Constats.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSet>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTextEdit>
#include <algorithm>
#include <cmath>

#include "ui/Superposition.h"
#include "ui/widgets/CadreChamp.h"
#include "ui/widgets/CadreFeuille.h"
#include "ui/widgets/LigneListe.h"

using namespace Qt::StringLiterals;

namespace
{

// What a finding may be off by: antialiased edges and rounding of fractional text widths.
constexpr qreal tolerance = 2.0;

QRect dansFenetre(const QWidget *w, const QWidget *fenetre)
{
    return QRect(w->mapTo(fenetre, QPoint(0, 0)), w->size());
}

QStringList nomsDe(const QWidget *w, const QWidget *fenetre)
{
    QStringList noms;
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        if (!p->objectName().isEmpty())
            noms.append(p->objectName());
        for (const QMetaObject *m = p->metaObject(); m && m != &QWidget::staticMetaObject; m = m->superClass())
            noms.append(QString::fromLatin1(m->className()));
        if (p == fenetre)
            break;
    }
    return noms;
}

// The three nearest named ancestors and the widget's class: "FeuillePanier/lignesPanier/retirerLigne_x (QToolButton)".
QString cibleDe(const QWidget *w, const QWidget *fenetre)
{
    QStringList chemin;
    for (const QWidget *p = w; p && p != fenetre && chemin.size() < 3; p = p->parentWidget()) {
        const QString nom = p->objectName();
        if (!nom.isEmpty() && !nom.startsWith(u"qt_"_s))
            chemin.prepend(nom);
    }
    return chemin.join(u'/') + u" ("_s + QString::fromLatin1(w->metaObject()->className()) + u')';
}

const Permis *permisPour(const QList<Permis> &permis, Faute genre, const QStringList &noms)
{
    for (const Permis &p : permis) {
        if (p.genre == genre && noms.contains(QString::fromLatin1(p.nom))
            && !(p.sauf && noms.contains(QString::fromLatin1(p.sauf))))
            return &p;
    }
    return nullptr;
}

bool estViewport(const QWidget *w)
{
    const auto *zone = w ? qobject_cast<const QAbstractScrollArea *>(w->parentWidget()) : nullptr;
    return zone && zone->viewport() == w;
}

// Inside an area that scrolls sideways: its content lies past its edges, which the area's own finding (or its
// permission, for a strip made to scroll) already says.
bool dansUnDefilementLateral(const QWidget *w, const QWidget *fenetre)
{
    for (const QWidget *p = w->parentWidget(); p && p != fenetre; p = p->parentWidget()) {
        if (estViewport(p)
            && static_cast<const QAbstractScrollArea *>(p->parentWidget())->horizontalScrollBar()->maximum() > 0)
            return true;
    }
    return false;
}

// The texts a widget was given, against which a drawn text with an ellipsis is compared: a text that carries its own
// ellipsis ("Chargement…") is not cut. For a list, the item's data under the text.
QStringList sources(QWidget *w, const QPointF &point, const QWidget *fenetre)
{
    QStringList textes;
    for (const char *propriete : { "text", "placeholderText", "currentText", "title" }) {
        const QVariant v = w->property(propriete);
        if (v.isValid())
            textes.append(v.toString());
    }
    if (const auto *ligne = qobject_cast<const LigneListe *>(w)) {
        const ContenuLigne &c = ligne->contenu();
        textes << c.titre << c.sousTitre << c.fin << c.badge;
    }
    if (auto *vue = qobject_cast<QAbstractItemView *>(w->parentWidget()); vue && vue->viewport() == w) {
        const QModelIndex index = vue->indexAt(w->mapFrom(fenetre, point.toPoint()));
        for (int role = 0; index.isValid() && role <= Qt::UserRole + 40; ++role) {
            const QVariant v = index.data(role);
            if (v.typeId() == QMetaType::QStringList)
                textes.append(v.toStringList());
            else if (v.canConvert<QString>())
                textes.append(v.toString());
        }
    }
    return textes;
}

bool dessine(const QLabel *label, const QList<TexteDessine> &textes)
{
    return std::any_of(textes.begin(), textes.end(), [label](const TexteDessine &t) { return t.widget == label; });
}

QString citer(const QString &texte)
{
    return u"« "_s + texte + u" »"_s;
}

// What a user types into or picks from. A spin box's or an editable drop-down's line edit is part of its owner.
bool estChamp(const QWidget *w)
{
    if (qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w))
        return true;
    if (qobject_cast<const QLineEdit *>(w))
        return !qobject_cast<const QComboBox *>(w->parentWidget())
            && !qobject_cast<const QAbstractSpinBox *>(w->parentWidget());
    if (const auto *texte = qobject_cast<const QPlainTextEdit *>(w))
        return !texte->isReadOnly();
    if (const auto *texte = qobject_cast<const QTextEdit *>(w))
        return !texte->isReadOnly();
    return false;
}

// The field that drew `w`'s texts: itself, its owner (a spin box's line edit) or the editor of a viewport.
const QWidget *champQuiDessine(const QWidget *w)
{
    for (int niveau = 0; w && niveau < 2; ++niveau, w = w->parentWidget()) {
        if (estChamp(w))
            return w;
    }
    return nullptr;
}

// The box that frames a field: the kit's field frame around its editor, or the field itself.
const QWidget *boiteDe(const QWidget *champ)
{
    for (const QWidget *p = champ; p->parentWidget(); p = p->parentWidget()) {
        if (qobject_cast<const CadreChamp *>(p->parentWidget()))
            return p;
    }
    return champ;
}

// The part of `w` that its ancestors let show, in the window.
QRect partVisible(const QWidget *w, const QWidget *fenetre)
{
    QRect r = dansFenetre(w, fenetre);
    for (const QWidget *p = w->parentWidget(); p && p != fenetre; p = p->parentWidget())
        r &= dansFenetre(p, fenetre);
    return r & fenetre->rect();
}

// Where a field lets its text show, in the window: a drop-down's text area stops before its arrow, a line edit's
// inside its padding; a text edit's viewport is the widget that draws.
QRectF zoneDuTexte(const QWidget *champ, const QWidget *dessine, const QWidget *fenetre)
{
    QRect zone = dessine->rect();
    if (const auto *liste = qobject_cast<const QComboBox *>(champ); liste && dessine == champ) {
        QStyleOptionComboBox option;
        option.initFrom(liste);
        option.editable = liste->isEditable();
        option.frame = liste->hasFrame();
        option.subControls = QStyle::SC_All;
        zone = liste->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, liste);
    } else if (const auto *ligne = qobject_cast<const QLineEdit *>(dessine)) {
        QStyleOptionFrame option;
        option.initFrom(ligne);
        option.rect = ligne->contentsRect();
        option.lineWidth =
            ligne->hasFrame() ? ligne->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, ligne) : 0;
        zone = ligne->style()
                   ->subElementRect(QStyle::SE_LineEditContents, &option, ligne)
                   .marginsRemoved(ligne->textMargins());
    }
    return QRectF(zone.translated(dessine->mapTo(fenetre, QPoint(0, 0))));
}

// How far two colours stand apart: the ratio of their relative luminances, as for the contrast of text.
double contraste(QRgb a, QRgb b)
{
    const auto luminance = [](QRgb c) {
        const auto canal = [](int v) {
            const double x = v / 255.0;
            return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * canal(qRed(c)) + 0.7152 * canal(qGreen(c)) + 0.0722 * canal(qBlue(c));
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Below this a frame is lost on its background: the kit's thin field border on the page's grey stands at 1.13.
constexpr double contrasteCadre = 1.08;

// Why each side of the box that frames `champ` does not show, or nothing: its outer pixels (the border, or the fill
// of a box without one) must stand out from the pixels just outside it, and lie under no other widget. A side that
// the field's ancestors cut off (a form scrolled) is not looked at.
QStringList bordsInvisibles(const QWidget *champ, const QWidget *fenetre, const QImage &image)
{
    const QWidget *boite = boiteDe(champ);
    const QRect r = dansFenetre(boite, fenetre);
    const QRect visible = partVisible(boite, fenetre);
    const auto dedans = [&](const QWidget *w) {
        return w && (w == boite || boite->isAncestorOf(w));
    };
    // Under a sheet's backdrop or another overlay: that overlay is what shows.
    if (r.width() < 8 || r.height() < 8 || !visible.contains(r.center()) || !dedans(fenetre->childAt(r.center())))
        return {};
    struct Cote {
        const char *nom;
        QPoint bord;
        QPoint versDedans;
    };
    const Cote cotes[] = {
        { "haut", QPoint(r.center().x(), r.top()), QPoint(0, 1) },
        { "bas", QPoint(r.center().x(), r.bottom()), QPoint(0, -1) },
        { "gauche", QPoint(r.left(), r.center().y()), QPoint(1, 0) },
        { "droite", QPoint(r.right(), r.center().y()), QPoint(-1, 0) },
    };
    constexpr int ecartDehors = 3;
    QStringList manquent;
    for (const Cote &c : cotes) {
        const QPoint dehors = c.bord - c.versDedans * ecartDehors;
        if (!visible.contains(c.bord) || !image.rect().contains(dehors))
            continue;
        if (const QWidget *dessus = fenetre->childAt(c.bord); !dedans(dessus)) {
            manquent.append(
                QString::fromLatin1(c.nom) + u" sous "_s + QString::fromLatin1(dessus->metaObject()->className()));
            continue;
        }
        double meilleur = 1.0;
        for (int i = 0; i < 3; ++i)
            meilleur = std::max(meilleur, contraste(image.pixel(c.bord + c.versDedans * i), image.pixel(dehors)));
        if (meilleur < contrasteCadre)
            manquent.append(QString::fromLatin1(c.nom) + u" (contraste %1)"_s.arg(meilleur, 0, 'f', 2));
    }
    return manquent;
}

}

const char *nomFaute(Faute genre)
{
    switch (genre) {
    case Faute::deborde:
        return "deborde";
    case Faute::defileDeCote:
        return "defileDeCote";
    case Faute::sansTitre:
        return "sansTitre";
    case Faute::elide:
        return "elide";
    case Faute::rogne:
        return "rogne";
    case Faute::muet:
        return "muet";
    case Faute::sansCadre:
        return "sansCadre";
    case Faute::defileEtroit:
        return "defileEtroit";
    }
    return "?";
}

QString Constat::texte() const
{
    return QString::fromLatin1(nomFaute(genre)) + u": "_s + cible + u" — "_s + detail;
}

QList<Constat> constater(
    QWidget *fenetre, const QList<TexteDessine> &textes, const QList<Elision> &elisions, const QList<Permis> &permis)
{
    QList<Constat> constats;
    QSet<QString> vus;
    const auto ajouter = [&](Faute genre, const QWidget *w, const QString &detail) {
        Constat c{ genre, cibleDe(w, fenetre), detail, nomsDe(w, fenetre) };
        if (permisPour(permis, genre, c.noms))
            return;
        if (!vus.contains(c.texte())) {
            vus.insert(c.texte());
            constats.append(std::move(c));
        }
    };
    const QRect fen = fenetre->rect();
    if (textes.isEmpty())
        ajouter(Faute::muet, fenetre, u"la fenêtre n'écrit rien"_s);

    // Widgets past the window's edges, or past their parent's (cut off by it). Only the outermost of a branch.
    for (QWidget *w : fenetre->findChildren<QWidget *>()) {
        if (w->isWindow() || !w->isVisibleTo(fenetre) || w->width() <= 0 || w->height() <= 0
            || dansUnDefilementLateral(w, fenetre))
            continue;
        const QRect g = dansFenetre(w, fenetre);
        const QWidget *parent = w->parentWidget();
        if (g.right() > fen.right() || g.left() < fen.left()) {
            const QRect gp = dansFenetre(parent, fenetre);
            if (parent == fenetre || (gp.right() <= fen.right() && gp.left() >= fen.left()))
                ajouter(Faute::deborde,
                    w,
                    u"de %1 à %2 dans une fenêtre de %3 px"_s.arg(g.left()).arg(g.right() + 1).arg(fen.width()));
        } else if (parent != fenetre && (w->geometry().right() >= parent->width() || w->geometry().left() < 0)) {
            ajouter(Faute::deborde,
                w,
                u"de %1 à %2 dans son parent de %3 px"_s.arg(w->geometry().left())
                    .arg(w->geometry().right() + 1)
                    .arg(parent->width()));
        } else if (parent != fenetre && !estViewport(parent)
            && (w->geometry().bottom() >= parent->height() || w->geometry().top() < 0)) {
            // Cut at the top or bottom by its parent: a layout squeezed below its children's heights.
            ajouter(Faute::deborde,
                w,
                u"de %1 à %2 en hauteur dans son parent de %3 px"_s.arg(w->geometry().top())
                    .arg(w->geometry().bottom() + 1)
                    .arg(parent->height()));
        }
    }

    for (QAbstractScrollArea *zone : fenetre->findChildren<QAbstractScrollArea *>()) {
        if (zone->isVisibleTo(fenetre) && zone->horizontalScrollBar()->maximum() > 0)
            ajouter(
                Faute::defileDeCote, zone, u"%1 px de trop en largeur"_s.arg(zone->horizontalScrollBar()->maximum()));
    }

    // Fields: a frame that shows, and a form that takes the room its window has before it scrolls.
    const QList<QWidget *> champs = [&] {
        QList<QWidget *> liste;
        for (QWidget *w : fenetre->findChildren<QWidget *>()) {
            if (estChamp(w) && w->isVisibleTo(fenetre))
                liste.append(w);
        }
        return liste;
    }();
    if (!champs.isEmpty()) {
        const QImage image = fenetre->grab().toImage();
        for (const QWidget *champ : champs) {
            const QStringList manquent = bordsInvisibles(champ, fenetre, image);
            if (!manquent.isEmpty())
                ajouter(Faute::sansCadre, champ, u"bords : "_s + manquent.join(u", "_s));
        }
    }
    for (QAbstractScrollArea *zone : fenetre->findChildren<QAbstractScrollArea *>()) {
        if (!zone->isVisibleTo(fenetre) || estChamp(zone) || zone->verticalScrollBar()->maximum() <= 0
            || std::none_of(champs.begin(), champs.end(), [zone](const QWidget *c) { return zone->isAncestorOf(c); }))
            continue;
        // A sheet or dialog already as tall as the window lets it has no room left to give.
        const QWidget *panneau = zone;
        while (panneau->parentWidget() && panneau->parentWidget() != fenetre
            && !qobject_cast<const Superposition *>(panneau->parentWidget()))
            panneau = panneau->parentWidget();
        const bool auMaximum = qobject_cast<const Superposition *>(panneau->parentWidget())
            && panneau->height() >= fenetre->height() * 85 / 100;
        const int hauteur = zone->viewport()->height();
        if (hauteur < fenetre->height() / 2 && !auMaximum)
            ajouter(Faute::defileEtroit,
                zone,
                u"défile dans %1 px (%2 px de plus) dans une fenêtre de %3 px"_s.arg(hauteur)
                    .arg(zone->verticalScrollBar()->maximum())
                    .arg(fenetre->height()));
    }

    // A dialog's or sheet's title shows whenever it has one; a question asked without a title shows its message.
    for (Superposition *s : fenetre->findChildren<Superposition *>()) {
        if (!s->isVisibleTo(fenetre) || !s->contenu())
            continue;
        QWidget *contenu = s->contenu();
        auto *cadre = qobject_cast<CadreFeuille *>(contenu);
        if (!cadre)
            cadre = contenu->findChild<CadreFeuille *>();
        QLabel *titre = cadre ? cadre->titre() : contenu->findChild<QLabel *>(u"titre"_s);
        if (!titre) {
            ajouter(Faute::sansTitre, contenu, u"aucun titre"_s);
            continue;
        }
        if (!titre->text().trimmed().isEmpty()) {
            if (!titre->isVisibleTo(fenetre) || !dessine(titre, textes))
                ajouter(Faute::sansTitre, contenu, u"titre caché : "_s + citer(titre->text()));
            continue;
        }
        const auto *message = contenu->findChild<QLabel *>(u"message"_s);
        if (!message || message->text().trimmed().isEmpty() || !message->isVisibleTo(fenetre)
            || !dessine(message, textes))
            ajouter(Faute::sansTitre, contenu, u"ni titre ni message"_s);
    }

    for (const TexteDessine &t : textes) {
        if (!t.widget || t.texte.trimmed().isEmpty())
            continue;
        if (t.texte.contains(u'…')) {
            const auto elision = std::find_if(elisions.begin(), elisions.end(), [&](const Elision &e) {
                return e.coupe == t.texte || (t.texte.size() > 1 && e.coupe.contains(t.texte));
            });
            if (elision != elisions.end())
                ajouter(Faute::elide, t.widget, citer(elision->coupe) + u" pour "_s + citer(elision->original));
            else if (!sources(t.widget, t.zone.center(), fenetre).join(u'\n').contains(t.texte))
                ajouter(Faute::elide, t.widget, citer(t.texte));
        }
        if (const QWidget *champ = champQuiDessine(t.widget)) {
            // A field shows its whole text or cuts it with an ellipsis; a text edit's lines scroll under its edges.
            const QRectF zone = zoneDuTexte(champ, t.widget, fenetre);
            const bool lignes = qobject_cast<const QAbstractScrollArea *>(champ) != nullptr;
            const qreal dehors = std::max({ zone.left() - t.zone.left(),
                t.zone.right() - zone.right(),
                lignes ? 0.0 : zone.top() - t.zone.top(),
                lignes ? 0.0 : t.zone.bottom() - zone.bottom() });
            if (dehors > tolerance)
                ajouter(Faute::rogne, champ, citer(t.texte) + u" coupé par son champ de %1 px"_s.arg(qRound(dehors)));
            continue;
        }
        const QRectF zone = dansFenetre(t.widget, fenetre);
        const qreal dehors = std::max(zone.left() - t.zone.left(), t.zone.right() - zone.right());
        if (dehors > tolerance)
            ajouter(Faute::rogne, t.widget, citer(t.texte) + u" dépasse de %1 px"_s.arg(qRound(dehors)));
        else if (!estViewport(t.widget) && t.zone.height() > 0) {
            // Rows of a list scroll under its edge; elsewhere a line must show most of its height.
            const qreal visible =
                std::max(0.0, std::min(zone.bottom(), t.zone.bottom()) - std::max(zone.top(), t.zone.top()));
            if (visible < 0.6 * t.zone.height())
                ajouter(Faute::rogne,
                    t.widget,
                    citer(t.texte)
                        + u" : %1 px visibles sur %2 en hauteur"_s.arg(qRound(visible)).arg(qRound(t.zone.height())));
        }
    }
    return constats;
}
