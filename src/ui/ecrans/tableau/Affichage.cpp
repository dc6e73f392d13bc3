/*
 * Turns a company's colour strings into QColor values, paints an icon on a tinted disc and gives a
 * section card its bold title. Nothing is kept between calls: the title label is found again by
 * its object name.
 */
#include "ui/ecrans/tableau/Affichage.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <exception>

#include "domaine/Format.h"
#include "ui/theme/Couleurs.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Carte.h"
#include "ui/widgets/Icones.h"


QList<QColor> couleursSeries(const QStringList &couleursEntreprise)
{
    QList<QColor> couleurs;
    for (const QString &texte : couleursOuDefaut(couleursEntreprise))
        couleurs.append(couleurHex(texte));
    return couleurs;
}

QPixmap rondIcone(const QString &icone, const QColor &couleur, int taille, qreal ratio)
{
    // The pixmap counts physical pixels and the painter logical ones: taille 40 at ratio 2
    // allocates 80 by 80 pixels, still drawn as 40 by 40.
    QPixmap image(QSize(taille, taille) * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fond = couleur;
    fond.setAlphaF(0.12F);
    p.setPen(Qt::NoPen);
    p.setBrush(fond);
    p.drawEllipse(QRectF(0, 0, taille, taille));
    // Integer division: taille 40 gives an icon of 22, placed 9 from each edge of the disc.
    const int cote = taille * 11 / 20;
    const QPixmap dessin = Icones::pixmap(icone, cote, couleur, ratio);
    p.drawPixmap(QPointF((taille - cote) / 2.0, (taille - cote) / 2.0), dessin);
    return image;
}

void titrerSection(Carte *carte, const QString &titre)
{
    // Direct children only, so a label of the same name deeper in the content is not taken for the
    // title.
    auto *label = carte->findChild<QLabel *>(QStringLiteral("titreSection"), Qt::FindDirectChildrenOnly);
    if (!label) {
        label = new QLabel(carte);
        label->setObjectName(QStringLiteral("titreSection"));
        label->setFont(police(label->font(), Typo::Titre, QFont::Bold));
        carte->colonne()->insertWidget(0, label);
    }
    label->setText(titre);
}
