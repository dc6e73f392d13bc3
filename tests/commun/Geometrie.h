#pragma once

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QStringList>
#include <QTextDocument>
#include <QWidget>

#include "ui/widgets/graphiques/TexteAjuste.h"

// Checks of what a shown window draws, for screens laid out at a given width: nothing reaches past the window's
// right edge or is cut by its parent on a side, no scroll area scrolls sideways, a label shows its whole text.
namespace Geometrie
{

// Delivers what is pending (layout requests, the queued show of a widget just added to a shown layout): the
// geometry read next is the one drawn.
inline void disposer()
{
    for (int tour = 0; tour < 8; ++tour)
        QCoreApplication::sendPostedEvents();
}

// "QLabel#nom in QWidget#parent", to say which widget is at fault.
inline QString nommer(const QWidget *w)
{
    const auto un = [](const QWidget *x) -> QString {
        return QString::fromLatin1(x->metaObject()->className())
            + (x->objectName().isEmpty() ? QString() : u'#' + x->objectName());
    };
    QString texte = un(w);
    for (const QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_"))) {
            texte += QLatin1String(" in ") + un(p);
            break;
        }
    }
    if (const auto *label = qobject_cast<const QLabel *>(w); label && !label->text().isEmpty())
        texte += QLatin1String(" \"") + label->text().left(40) + u'"';
    return texte;
}

// Whether the label's text shows whole in its contents rectangle: one line fits its width, wrapped text fits its
// height, and a label that shrinks or elides its text by itself (LibelleAjuste) does not elide it.
inline bool texteEntier(const QLabel &label)
{
    if (const auto *ajuste = qobject_cast<const LibelleAjuste *>(&label))
        return !ajuste->coupe();
    const QRect zone = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
    if (label.text().isEmpty())
        return true;
    if (label.wordWrap())
        return label.heightForWidth(label.width()) <= label.height();
    const bool riche =
        label.textFormat() == Qt::RichText || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
    qreal largeur = 0;
    if (riche) {
        QTextDocument document;
        document.setDefaultFont(label.font());
        document.setDocumentMargin(0);
        document.setHtml(label.text());
        largeur = document.idealWidth();
    } else {
        for (const QString &ligne : label.text().split(u'\n'))
            largeur = std::max<qreal>(largeur, label.fontMetrics().horizontalAdvance(ligne));
    }
    return largeur <= zone.width() - std::max(0, label.indent());
}

// What a shown window draws badly in its width, one sentence per fault (empty when none):
// - a visible widget that reaches past its parent's left or right edge (so past the window's, or cut by a card);
// - a visible scroll area that scrolls sideways, unless its object name is in `defilementsPermis`;
// - a visible scroll area without a vertical scroll bar whose content is taller than its view.
// Scroll area contents are judged by the second rule only.
inline QStringList debordements(const QWidget &fenetre, const QStringList &defilementsPermis = {})
{
    QStringList fautes;
    const QList<QWidget *> enfants = fenetre.findChildren<QWidget *>();
    for (const QWidget *w : enfants) {
        if (!w->isVisible() || w->isWindow())
            continue;
        const QWidget *parent = w->parentWidget();
        if (const auto *zone = qobject_cast<const QAbstractScrollArea *>(w)) {
            if (zone->horizontalScrollBar()->maximum() > 0 && !defilementsPermis.contains(zone->objectName()))
                fautes.append(nommer(w) + QLatin1String(" scrolls sideways by ")
                    + QString::number(zone->horizontalScrollBar()->maximum()) + QLatin1String(" px"));
            // Without its vertical scroll bar, a content taller than the view is cut at the bottom for good (a
            // horizontal scroll bar drawn over a strip of fixed height, say).
            if (zone->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && zone->verticalScrollBar()->maximum() > 0)
                fautes.append(nommer(w) + QLatin1String(" cuts ")
                    + QString::number(zone->verticalScrollBar()->maximum())
                    + QLatin1String(" px off its content's bottom"));
        }
        const auto *zoneParent = parent && parent->parentWidget()
            ? qobject_cast<const QAbstractScrollArea *>(parent->parentWidget())
            : nullptr;
        if (zoneParent && zoneParent->viewport() == parent)
            continue;
        const QRect g = w->geometry();
        if (g.left() < 0 || g.right() > parent->width() - 1)
            fautes.append(nommer(w) + QLatin1String(" spans x ") + QString::number(g.left()) + u'-'
                + QString::number(g.right() + 1) + QLatin1String(" in a parent ") + QString::number(parent->width())
                + QLatin1String(" wide"));
    }
    return fautes;
}

// The window as drawn, written as <ZENDARO_CAPTURES>/<nom>.png when that variable names a folder.
inline void enregistrerSiDemande(QWidget &fenetre, const QString &nom)
{
    const QString dossier = qEnvironmentVariable("ZENDARO_CAPTURES");
    if (dossier.isEmpty())
        return;
    QDir().mkpath(dossier);
    fenetre.grab().toImage().save(dossier + u'/' + nom + QLatin1String(".png"));
}

} // namespace Geometrie
