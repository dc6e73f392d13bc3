/*
 * Validates and parses company colours, then derives readable ones from luminance and contrast.
 * Lists pass through couleursOuDefaut before use, so the code after it can count on at least one
 * colour that couleurHex accepts. rapprocher does the adjusting for both couleurLisible and
 * couleursPanneau. No state is kept between calls.
 */
#include "ui/theme/Couleurs.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace
{

constexpr double seuilClair = 0.179;

double lineaire(double v)
{
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

}

QStringList couleursParDefaut()
{
    return { QStringLiteral("#2563EB"), QStringLiteral("#7C3AED") };
}

bool couleurValide(const QString &texte)
{
    // The size test comes first, so at(0) is never reached on an empty text.
    if (texte.size() != 7 || texte.at(0) != u'#')
        return false;
    // The bound of 128 keeps the argument within what isxdigit accepts, since a larger UTF-16
    // value could be outside its range.
    return std::all_of(
        texte.begin() + 1, texte.end(), [](QChar c) { return c.unicode() < 128 && std::isxdigit(c.unicode()); });
}

QStringList couleursEntreprise(const nlohmann::ordered_json &entreprise)
{
    if (!entreprise.is_object())
        return {};
    const auto theme = entreprise.find("theme");
    if (theme == entreprise.end() || !theme->is_object())
        return {};
    const auto couleurs = theme->find("couleurs");
    if (couleurs == theme->end() || !couleurs->is_array())
        return {};
    QStringList resultat;
    for (const auto &couleur : *couleurs) {
        // Anything the server or the stored look sends that is not "#RRGGBB" is ignored rather than failing the view.
        if (!couleur.is_string())
            continue;
        const QString texte = QString::fromStdString(couleur.get<std::string>());
        if (couleurValide(texte))
            resultat << texte;
    }
    return resultat;
}

QColor couleurHex(const QString &texte)
{
    if (!couleurValide(texte))
        throw std::invalid_argument("couleurHex: format de couleur invalide");
    // "#2563EB" loses its "#", parses to 0x2563EB and becomes 0xFF2563EB.
    return QColor::fromRgb(QStringView(texte).mid(1).toUInt(nullptr, 16) | 0xFF000000u);
}

double luminance(const QColor &couleur)
{
    return 0.2126 * lineaire(couleur.red() / 255.0) + 0.7152 * lineaire(couleur.green() / 255.0)
        + 0.0722 * lineaire(couleur.blue() / 255.0);
}

double contraste(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The larger luminance goes on top, so argument order does not matter. The 0.05 keeps the
    // divisor above zero: white against black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QStringList couleursOuDefaut(const QStringList &couleurs)
{
    QStringList valides;
    for (const QString &couleur : couleurs) {
        if (couleurValide(couleur))
            valides << couleur;
    }
    return valides.isEmpty() ? couleursParDefaut() : valides;
}

QColor texteSurDegrade(const QStringList &couleurs)
{
    const QStringList liste = couleursOuDefaut(couleurs);
    double somme = 0;
    for (const QString &couleur : liste)
        somme += luminance(couleurHex(couleur));
    // The list is never empty here, so the division is defined.
    const double moyenne = somme / double(liste.size());
    return moyenne > seuilClair ? QColor(Qt::black) : QColor(Qt::white);
}

QColor rapprocher(const QColor &couleur, const QColor &fond, const QColor &cible, double seuil)
{
    QColor courante = couleur;
    for (int i = 1; i <= 20; ++i) {
        // The first pass tests the original colour, which comes back unchanged if it already
        // contrasts enough. The colour mixed in pass 20 is the target itself and is returned
        // untested. A NaN ratio would fail every comparison, so it stops the loop explicitly.
        const double ratio = contraste(courante, fond);
        if (std::isnan(ratio) || ratio >= seuil)
            return courante;
        // Each step mixes from the original colour, never from the previous step.
        const double part = 0.05 * i;
        auto canal = [part](double c, double t) {
            return int(std::round(c * 255 * (1 - part) + t * 255 * part));
        };
        courante = QColor(canal(couleur.redF(), cible.redF()),
            canal(couleur.greenF(), cible.greenF()),
            canal(couleur.blueF(), cible.blueF()));
    }
    return courante;
}

QColor couleurLisible(const QColor &couleur, const QColor &fond)
{
    const QColor cible = luminance(fond) > seuilClair ? QColor(Qt::black) : QColor(Qt::white);
    return rapprocher(couleur, fond, cible, 4.5);
}

CouleursPanneau couleursPanneau(const QStringList &couleurs)
{
    const QStringList liste = couleursOuDefaut(couleurs);
    const QColor a = couleurHex(liste.at(0));
    const QColor b = couleurHex(liste.size() > 1 ? liste.at(1) : liste.at(0));
    const QColor blanc(Qt::white);
    const QColor noir(Qt::black);
    // The weaker of the two contrasts decides, as one text colour must read on both panels. For
    // the default colours white scores about 5.17 and black about 3.69, so the text is white and
    // both panels stay as they are.
    const double pireBlanc = std::min(contraste(a, blanc), contraste(b, blanc));
    const double pireNoir = std::min(contraste(a, noir), contraste(b, noir));
    const QColor texte = pireBlanc >= pireNoir ? blanc : noir;
    const QColor oppose = texte == blanc ? noir : blanc;
    // Panels move toward the opposite of the text colour, which raises their contrast with it.
    return { rapprocher(a, texte, oppose, 5.0), rapprocher(b, texte, oppose, 5.0), texte };
}
