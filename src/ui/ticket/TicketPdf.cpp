/*
 * Renders the receipt's text as a PDF page whose height follows its content. ticketPdf lays out
 * the text line by line, adding up the heights, sets the page size from that sum, and only then
 * opens the painter. Two units meet here: layout positions are in dots of the writer's resolution,
 * page size and margins in points.
 */
#include "ui/ticket/TicketPdf.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <QTextLayout>
#include <memory>
#include <vector>

#include "domaine/TicketTexte.h"
#include "ui/MontantAffiche.h"

namespace
{

constexpr qreal pointsParMm = 72.0 / 25.4;
constexpr qreal largeurMm = 80.0;
constexpr qreal margeMm = 5.0;
constexpr int resolution = 1200;

// Registered once; the same face everywhere, whatever the machine has installed.
QString _famille()
{
    static const QString famille = [] {
        const int regulier = QFontDatabase::addApplicationFont(QStringLiteral(":/polices/DejaVuSans.ttf"));
        QFontDatabase::addApplicationFont(QStringLiteral(":/polices/DejaVuSans-Bold.ttf"));
        const QStringList familles = QFontDatabase::applicationFontFamilies(regulier);
        if (familles.isEmpty()) {
            qWarning("Ticket : police DejaVu Sans absente des ressources");
            // The fixed name still lets Qt pick a substitute font, so a receipt is produced all
            // the same.
            return QStringLiteral("DejaVu Sans");
        }
        return familles.constFirst();
    }();
    return famille;
}

}

QString propre(QString ligne)
{
    // "*A* — b…" comes out as "A - b...".
    return ligne.replace(u'—', u'-').replace(QStringLiteral("…"), QStringLiteral("...")).remove(u'*');
}

QByteArray ticketPdf(const TicketTexte &ticket)
{
    const QStringList lignes = ticket.texte(&montantAffiche).split(u'\n');

    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&tampon);
    pdf.setTitle(QStringLiteral("Ticket ") + ticket.numero);
    pdf.setResolution(resolution);

    // Laid out first, on the writer's metrics, so that the page can be as long as its content.
    const qreal parPoint = resolution / 72.0;
    // 80 mm less two margins of 5 leaves 70 mm, about 3307 dots at 1200 per inch.
    const qreal largeur = (largeurMm - 2 * margeMm) * pointsParMm * parPoint;
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    std::vector<std::unique_ptr<QTextLayout>> paragraphes;
    qreal hauteur = 0;
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        QFont police(_famille());
        police.setPointSizeF(i == 0 ? 12 : 9);
        police.setBold(i == 0 || lignes[i].startsWith(QStringLiteral("TOTAL")));
        // Passing the writer makes the fonts measure at its resolution: 9 points are 150 dots.
        auto paragraphe = std::make_unique<QTextLayout>(propre(lignes[i]), police, &pdf);
        paragraphe->setTextOption(option);
        paragraphe->beginLayout();
        // Even an empty text yields one valid line, so blank lines of the receipt keep their
        // height.
        for (QTextLine ligne = paragraphe->createLine(); ligne.isValid(); ligne = paragraphe->createLine()) {
            ligne.setLeadingIncluded(true);
            ligne.setLineWidth(largeur);
            ligne.setPosition(QPointF(0, hauteur));
            hauteur += ligne.height();
        }
        paragraphe->endLayout();
        paragraphes.push_back(std::move(paragraphe));
    }

    const qreal marge = margeMm * pointsParMm;
    // A content height of 5000 dots gives 300 points, plus two margins of about 14.2.
    const QSizeF page(largeurMm * pointsParMm, hauteur / parPoint + 2 * marge);
    pdf.setPageLayout(QPageLayout(QPageSize(page, QPageSize::Point, QString(), QPageSize::ExactMatch),
        QPageLayout::Portrait,
        QMarginsF(marge, marge, marge, marge),
        QPageLayout::Point));

    // Opening the painter starts the first page, so the layout has to be set before.
    QPainter peintre(&pdf);
    // The origin suits every paragraph because hauteur ran on across them and each line already
    // holds its position on the page.
    for (const auto &paragraphe : paragraphes)
        paragraphe->draw(&peintre, QPointF(0, 0));
    // Ending the painter writes the closing part of the PDF, so the buffer is complete only
    // afterwards.
    peintre.end();
    return tampon.data();
}
