#include "ui/theme/Style.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QTemporaryDir>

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
        const bool ecrit = Icones::pixmap(u"expand_more", 20, theme.texteSecondaire, 1.0).save(chemin)
            && Icones::pixmap(u"expand_more", 20, theme.texteSecondaire, 2.0)
                   .save(QDir(dossier.path()).filePath(nom + QStringLiteral("@2x.png")));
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
