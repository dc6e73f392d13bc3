/*
 * Turns a company's colour strings into QColor values and keeps a single bold title at the top of
 * a section card. Neither function holds state of its own: the title label is found again through
 * its object name.
 */
#include "ui/widgets/Affichage.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <exception>

#include "domaine/Format.h"
#include "ui/theme/Couleurs.h"
#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Carte.h"
#include "ui/widgets/Dessin.h"

QList<QColor> couleursSeries(const QStringList &couleursEntreprise)
{
    QList<QColor> couleurs;
    for (const QString &texte : couleursOuDefaut(couleursEntreprise))
        couleurs.append(couleurHex(texte));
    return couleurs;
}

void titrerSection(Carte *carte, const QString &titre)
{
    // Direct children only, so that the title of a card nested in this one is not taken for its
    // own.
    auto *label = carte->findChild<QLabel *>(QStringLiteral("titreSection"), Qt::FindDirectChildrenOnly);
    if (!label) {
        label = new QLabel(carte);
        label->setObjectName(QStringLiteral("titreSection"));
        label->setFont(police(label->font(), Typo::Titre, QFont::Bold));
        // A long title goes on two lines rather than widening the card past a phone's width.
        label->setWordWrap(true);
        carte->colonne()->insertWidget(0, label);
    }
    label->setText(titre);
}
