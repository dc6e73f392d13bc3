#include "Constats.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QScrollBar>
#include <QSet>
#include <algorithm>

#include "ui/Superposition.h"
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
