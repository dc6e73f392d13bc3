#include "ui/theme/Style.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QtEndian>
#include <array>

#include "ui/theme/Icones.h"

namespace
{

ThemeEntreprise &courant()
{
    static ThemeEntreprise theme = themeEntreprise({}, false);
    return theme;
}

double facteur(Typo typo)
{
    switch (typo) {
    case Typo::Legende:
        return 0.85;
    case Typo::Corps:
        return 1.0;
    case Typo::Libelle:
        return 1.1;
    case Typo::Titre:
        return 1.25;
    case Typo::GrandTitre:
        return 1.7;
    case Typo::Montant:
        return 2.0;
    }
    return 1.0;
}

// A PNG of an image, written here rather than by QImage::save: Qt's image writer loads every image format plugin
// (and their libraries) to let one of them take PNG over, some 30 ms before the first window, for two small icons.
QByteArray png(const QImage &source)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    QByteArray sortie("\x89PNG\r\n\x1a\n", 8);
    const auto bloc = [&sortie](const char *type, const QByteArray &donnees) {
        const QByteArray corps = QByteArray(type, 4) + donnees;
        quint32 crc = 0xFFFFFFFFu;
        for (const char octet : corps)
            crc = table[(crc ^ quint8(octet)) & 0xFF] ^ (crc >> 8);
        std::array<char, 4> mot{};
        qToBigEndian(quint32(donnees.size()), mot.data());
        sortie.append(mot.data(), 4).append(corps);
        qToBigEndian(crc ^ 0xFFFFFFFFu, mot.data());
        sortie.append(mot.data(), 4);
    };
    const QImage image = source.convertToFormat(QImage::Format_RGBA8888);
    QByteArray entete(13, '\0');
    qToBigEndian(quint32(image.width()), entete.data());
    qToBigEndian(quint32(image.height()), entete.data() + 4);
    entete[8] = 8; // bits per channel
    entete[9] = 6; // RGBA
    bloc("IHDR", entete);
    QByteArray lignes;
    const qsizetype largeur = qsizetype(image.width()) * 4;
    lignes.reserve((largeur + 1) * image.height());
    for (int y = 0; y < image.height(); ++y)
        lignes.append('\0').append(reinterpret_cast<const char *>(image.constScanLine(y)), largeur);
    // qCompress puts the length before the zlib stream that PNG takes.
    bloc("IDAT", qCompress(lignes).mid(4));
    bloc("IEND", {});
    return sortie;
}

bool ecrirePng(const QPixmap &pixmap, const QString &chemin)
{
    QFile fichier(chemin);
    const QByteArray octets = png(pixmap.toImage());
    return fichier.open(QIODevice::WriteOnly) && fichier.write(octets) == octets.size() && fichier.flush();
}

// The arrow of the drop-downs (and of the date fields that open a calendar), in the theme's secondary text colour. A
// style sheet takes images only from files: the icon is written once per colour, at 1x and 2x, to a folder that lives
// as long as the program.
QString regleFlecheListe(const ThemeEntreprise &theme)
{
    static QTemporaryDir dossier;
    if (!dossier.isValid())
        return {};
    const QString nom = QStringLiteral("fleche_") + theme.texteSecondaire.name(QColor::HexRgb).mid(1);
    const QString chemin = QDir(dossier.path()).filePath(nom + QStringLiteral(".png"));
    if (!QFileInfo::exists(chemin)) {
        const bool ecrit = ecrirePng(Icones::pixmap(u"expand_more", 20, theme.texteSecondaire, 1.0), chemin)
            && ecrirePng(Icones::pixmap(u"expand_more", 20, theme.texteSecondaire, 2.0),
                QDir(dossier.path()).filePath(nom + QStringLiteral("@2x.png")));
        if (!ecrit) {
            qWarning("Thème : flèche des listes non écrite dans %s", qUtf8Printable(dossier.path()));
            return {};
        }
    }
    return QStringLiteral(
        "QComboBox::down-arrow, QDateEdit::down-arrow { image: url(\"%1\"); width: 20px; height: 20px; }\n")
        .arg(chemin);
}

}

QFont police(const QFont &base, Typo typo, QFont::Weight poids)
{
    QFont f = base;
    const double taille = base.pointSizeF() > 0 ? base.pointSizeF() : 10.0;
    f.setPointSizeF(taille * facteur(typo));
    f.setWeight(poids);
    return f;
}

const ThemeEntreprise &themeCourant()
{
    return courant();
}

void definirThemeCourant(const ThemeEntreprise &theme)
{
    courant() = theme;
}

void appliquerTheme(const ThemeEntreprise &theme)
{
    // The kit reads the theme when the palette change reaches it, so the theme is in place first.
    courant() = theme;
    qApp->setPalette(theme.palette);
    qApp->setStyleSheet(theme.feuilleStyle + regleFlecheListe(theme));
}

QString css(const QColor &couleur, double opacite)
{
    if (opacite >= 1.0 && couleur.alpha() == 255)
        return couleur.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(couleur.red())
        .arg(couleur.green())
        .arg(couleur.blue())
        .arg(QString::number(couleur.alphaF() * opacite, 'f', 3));
}
