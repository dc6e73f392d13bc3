/*
 * Checks the receipt PDF by reading it back with the poppler command-line tools instead of
 * inspecting its bytes. A receipt, either loaded from the test database or built by hand, goes
 * through ticketPdf, and lire turns the bytes into page count, size, title, text lines, positioned
 * pieces and fonts. The expected words come from the receipt's own plain text, cleaned by propre
 * and given the same space folding as the extracted text, so the two sides can be compared word
 * for word. Sizes and positions are in PDF points.
 */
#include "ui/ticket/TicketPdf.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "EnvironnementTicket.h"
#include "domaine/Erreurs.h"
#include "ui/ticket/TicketDeVente.h"

namespace
{

// 80 mm in points: 80 / 25.4 * 72 = 226.77.
constexpr double largeurPoints = 226.7716535433071;
// 5 mm in points: 5 / 25.4 * 72 = 14.17, which leaves about 198.4 points between the two margins.
constexpr double margePoints = 14.173228346456694;

// One text element of the pdftohtml output. gauche and largeur are in points, and gras is set as
// soon as part of the element is bold.
struct TextePdf {
    QString texte;
    bool gras = false;
    double gauche = 0;
    double largeur = 0;
};

// What poppler reads back from one receipt PDF.
struct LecturePdf {
    int pages = 0;
    double largeur = 0;
    double hauteur = 0;
    QString titre;
    QStringList lignes; // pdftotext, blank lines dropped, runs of spaces as one
    QList<TextePdf> textes; // pdftohtml, in reading order
    QString polices; // pdffonts
};

// Applied to both sides of a comparison, since extracted spacing depends on where the glyphs sit:
// " a   b " becomes "a b", and a line of spaces becomes empty, which the callers drop.
QString _espacesSimples(const QString &ligne)
{
    static const QRegularExpression espaces(QStringLiteral("\\s+"));
    return QString(ligne).replace(espaces, QStringLiteral(" ")).trimmed();
}

LecturePdf lire(const QByteArray &pdf)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("ticket.pdf"));
    QFile fichier(chemin);
    // ADD_FAILURE records the error without leaving the function, so the reading goes on with
    // whatever was written.
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(pdf) != pdf.size())
        ADD_FAILURE() << "écriture du PDF";
    // Closing flushes the buffered bytes; the tools open the file by its path and could otherwise
    // read a truncated PDF.
    fichier.close();

    LecturePdf lecture;
    const QString info = QString::fromUtf8(executer(QStringLiteral("pdfinfo"), { chemin }));
    const auto pages =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption).match(info);
    // Without a match captured(1) is empty and toInt gives 0, so a missing Pages line shows up as
    // a count of 0 in the test.
    lecture.pages = pages.captured(1).toInt();
    const auto taille = QRegularExpression(
        QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"), QRegularExpression::MultilineOption)
                            .match(info);
    lecture.largeur = taille.captured(1).toDouble();
    lecture.hauteur = taille.captured(2).toDouble();
    lecture.titre = QRegularExpression(QStringLiteral("^Title:\\s+(.*)$"), QRegularExpression::MultilineOption)
                        .match(info)
                        .captured(1);

    const QString texte = QString::fromUtf8(executer(QStringLiteral("pdftotext"), { chemin, QStringLiteral("-") }));
    for (const QString &ligne : texte.split(u'\n')) {
        // The font draws "fi" as one ligature glyph; NFKC reads it back as two letters.
        const QString lue = ligne.normalized(QString::NormalizationForm_KC).remove(u'\f');
        if (const QString simple = _espacesSimples(lue); !simple.isEmpty())
            lecture.lignes << simple;
    }

    // A zoom of 1 makes one output unit equal one point, so left and width can be held against
    // margePoints and largeurPoints.
    QXmlStreamReader xml(executer(QStringLiteral("pdftohtml"),
        { QStringLiteral("-xml"),
            QStringLiteral("-i"),
            QStringLiteral("-stdout"),
            QStringLiteral("-zoom"),
            QStringLiteral("1"),
            chemin }));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"text")
            continue;
        TextePdf t;
        t.gauche = xml.attributes().value(QStringLiteral("left")).toDouble();
        t.largeur = xml.attributes().value(QStringLiteral("width")).toDouble();
        // Reads up to the closing text tag. A nested b tag ends under another name, so it does not
        // stop the loop and its characters join the rest; atEnd stops it on truncated XML.
        while (!(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == u"text") && !xml.atEnd()) {
            if (xml.isStartElement() && xml.name() == u"b")
                t.gras = true;
            if (xml.isCharacters())
                t.texte += xml.text();
        }
        t.texte = _espacesSimples(t.texte);
        lecture.textes << t;
    }
    // atEnd is also true after a parse error, so without this check broken output would look like
    // a short document.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();

    // To look at them: ZENDARO_TICKETS_PDF=<folder> keeps each PDF there under its title.
    if (const QString garder = qEnvironmentVariable("ZENDARO_TICKETS_PDF"); !garder.isEmpty())
        QFile::copy(chemin, QDir(garder).filePath(QString(lecture.titre).replace(u'/', u'_') + u".pdf"));

    lecture.polices = QString::fromUtf8(executer(QStringLiteral("pdffonts"), { chemin }));
    return lecture;
}

// The receipt's lines as printed: cleaned, blank ones dropped, spaces as pdftotext gives them.
QStringList lignesAttendues(const QString &texte)
{
    QStringList lignes;
    for (const QString &ligne : texte.split(u'\n')) {
        // propre comes first, so that a line left blank by the cleaning is dropped too, as blank
        // lines are in lire.
        if (const QString simple = _espacesSimples(propre(ligne)); !simple.isEmpty())
            lignes << simple;
    }
    return lignes;
}

// gras lists the bold pieces in reading order. nom ends up in the test name, where gtest accepts
// only letters, digits and underscores.
struct CasPdf {
    const char *venteId;
    const char *nom;
    QStringList gras;
};

class TicketPdfVente : public EnvironnementTicket, public ::testing::WithParamInterface<CasPdf>
{
};

TEST_P(TicketPdfVente, TientSurUnePageDeQuatreVingtsMillimetres)
{
    const auto [ticket, telephone] =
        attendre(ticketDeVente(base, session->entreprise(), QString::fromLatin1(GetParam().venteId)));
    const LecturePdf pdf = lire(ticketPdf(ticket));

    EXPECT_EQ(pdf.pages, 1);
    // One point of tolerance, about 0.35 mm, covers rounding in the size that pdfinfo prints.
    EXPECT_NEAR(pdf.largeur, largeurPoints, 1.0);
    EXPECT_EQ(pdf.titre, QStringLiteral("Ticket ") + ticket.numero);
    // A line wider than the roll wraps, so the words are compared in order.
    EXPECT_EQ(pdf.lignes.join(u' '), lignesAttendues(ticket.texte()).join(u' '));
}

TEST_P(TicketPdfVente, NeMetEnGrasQueLEnTeteEtLesLignesQuiCommencentParTotal)
{
    const auto [ticket, telephone] =
        attendre(ticketDeVente(base, session->entreprise(), QString::fromLatin1(GetParam().venteId)));
    const LecturePdf pdf = lire(ticketPdf(ticket));

    QStringList gras;
    for (const TextePdf &t : pdf.textes) {
        if (t.gras)
            gras << t.texte;
    }
    // Joined before comparing, so it does not matter whether a bold line comes back as one element
    // or several.
    EXPECT_EQ(gras.join(u' '), GetParam().gras.join(u' '));
    // Only the two faces of the bundled font, both embedded (pdffonts: name ... emb sub uni id gen).
    QStringList polices;
    // mid(2) skips the column titles and the dashes under them.
    for (const QString &ligne : pdf.polices.split(u'\n').mid(2)) {
        const QStringList colonnes = ligne.split(u' ', Qt::SkipEmptyParts);
        if (colonnes.size() < 6)
            continue;
        polices << colonnes.first();
        // Counted from the end because the type column may hold a space: "DejaVuSans CID TrueType
        // Identity-H yes yes yes 9 0" has 9 columns, and index 9 - 5 = 4 is emb.
        EXPECT_EQ(colonnes[colonnes.size() - 5], QStringLiteral("yes")) << ligne.toStdString();
    }
    // Sorted so that the order in which pdffonts meets the fonts does not matter. A face listed
    // twice would still fail.
    polices.sort();
    EXPECT_EQ(polices, QStringList({ QStringLiteral("DejaVuSans"), QStringLiteral("DejaVuSans-Bold") }));
}

INSTANTIATE_TEST_SUITE_P(Ventes,
    TicketPdfVente,
    ::testing::Values(
        CasPdf{ "v1", "comptant", { QStringLiteral("Boutique Amani"), QStringLiteral("TOTAL 57 500 FC") } },
        CasPdf{ "v2", "credit", { QStringLiteral("Boutique Amani"), QStringLiteral("TOTAL 55,00 $") } },
        // The article named TOTAL is bold too; the cancellation mark is not.
        CasPdf{ "v3",
            "annulee",
            { QStringLiteral("Boutique Amani"),
                QStringLiteral("TOTAL huile moteur Bidon x1 12 000 TSh"),
                QStringLiteral("TOTAL 12 000 TSh") } }),
    [](const auto &info) { return std::string(info.param.nom); });

// Line i carries quantity i + 1 and amount 1000 * (i + 1), so a lost or swapped line changes the
// text. total stays 1000 whatever the number of lines.
TicketTexte _ticketDe(int nombreLignes, const QString &article = QStringLiteral("Riz"))
{
    TicketTexte t;
    t.entreprise = QStringLiteral("Boutique Amani");
    t.agence = QStringLiteral("Centre");
    t.numero = QStringLiteral("BTQ-000042");
    t.date = QStringLiteral("01/03/2025 10:30");
    t.devise = QStringLiteral("CDF");
    for (int i = 0; i < nombreLignes; ++i)
        t.lignes.append({ article, QStringLiteral("Sac"), QString::number(i + 1), 1000 * (i + 1) });
    t.total = 1000;
    return t;
}

TEST(TicketPdf, UnLongTicketResteUneSeulePageAussiLongueQueSonContenu)
{
    const LecturePdf court = lire(ticketPdf(_ticketDe(1)));
    const LecturePdf long_ = lire(ticketPdf(_ticketDe(120)));

    EXPECT_EQ(long_.pages, 1);
    EXPECT_NEAR(long_.largeur, largeurPoints, 1.0);
    // 119 more lines of 9 points, each at least as tall as its size.
    EXPECT_GT(long_.hauteur - court.hauteur, 119 * 9.0);
    // The height alone would not reveal a missing line, so the whole text is compared as well.
    EXPECT_EQ(long_.lignes.join(u' '), lignesAttendues(_ticketDe(120).texte()).join(u' '));
}

TEST(TicketPdf, UneLigneTropLargePasseALaLigneDansLesMarges)
{
    const QString nom = QStringLiteral("Farine de manioc extra fine de la coopérative du Kivu en sac renforcé");
    const LecturePdf simple = lire(ticketPdf(_ticketDe(1)));
    const LecturePdf pdf = lire(ticketPdf(_ticketDe(1, nom)));

    EXPECT_EQ(pdf.pages, 1);
    // A wrapped line adds at least its 9-point size to the page height.
    EXPECT_GT(pdf.hauteur, simple.hauteur + 9.0);
    for (const TextePdf &t : pdf.textes) {
        // With one point of slack on each side, text has to stay between 13.17 and 213.60.
        EXPECT_GE(t.gauche, margePoints - 1.0) << t.texte.toStdString();
        EXPECT_LE(t.gauche + t.largeur, largeurPoints - margePoints + 1.0) << t.texte.toStdString();
    }
    EXPECT_EQ(pdf.lignes.join(u' '), lignesAttendues(_ticketDe(1, nom).texte()).join(u' '));
    EXPECT_GT(pdf.lignes.size(), simple.lignes.size());
}

TEST(TicketPdf, UnMontantDansUneDeviseInconnueEstEcritTelQuel)
{
    TicketTexte t = _ticketDe(1);
    t.devise = QStringLiteral("EUR");
    t.paiements.append({ 250, QStringLiteral("XAF") });
    // Makes sure the plain text really refuses this currency; otherwise the rest would only
    // exercise the normal path.
    ASSERT_THROW((void)t.texte(), ErreurArgument);

    QByteArray octets;
    // octets is declared outside because the macro runs its statement in a block of its own.
    ASSERT_NO_THROW(octets = ticketPdf(t));
    const LecturePdf pdf = lire(octets);
    // contains matches a whole line: the amount is the stored integer, without digit grouping or
    // decimals, followed by the currency code.
    EXPECT_TRUE(pdf.lignes.contains(QStringLiteral("TOTAL 1000 EUR"))) << pdf.lignes.join(u'|').toStdString();
    EXPECT_TRUE(pdf.lignes.contains(QStringLiteral("Payé 250 XAF"))) << pdf.lignes.join(u'|').toStdString();
}

// propre swaps or removes characters but leaves spacing alone: the two spaces after the ellipsis
// survive, and folding them is left to _espacesSimples.
TEST(TicketPdf, LesCaracteresDeMiseEnFormeDuTexteNeSontPasImprimes)
{
    EXPECT_EQ(propre(QStringLiteral("*Boutique*")), QStringLiteral("Boutique"));
    EXPECT_EQ(propre(QStringLiteral("Centre — Ticket 42")), QStringLiteral("Centre - Ticket 42"));
    EXPECT_EQ(propre(QStringLiteral("Riz…  Sac x2")), QStringLiteral("Riz...  Sac x2"));
    EXPECT_EQ(propre(QStringLiteral("*VENTE ANNULÉE*")), QStringLiteral("VENTE ANNULÉE"));
}

}
