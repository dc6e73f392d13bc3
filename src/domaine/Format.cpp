/*
 * Converts between integer minor units and text, taking each currency's scale from Devise, whose
 * exception for an unknown code passes through. montant and quantite produce display text with a
 * decimal comma, majeur keeps the decimal point, and lireMontant accepts either.
 */
#include "domaine/Format.h"

#include <QTimeZone>

#include "domaine/Decimal.h"
#include "domaine/Devise.h"

namespace
{

QString _groupes(std::uint64_t entier)
{
    const QString chiffres = QString::number(entier);
    QString resultat;
    resultat.reserve(chiffres.size() + chiffres.size() / 3);
    for (qsizetype i = 0; i < chiffres.size(); ++i) {
        // Counts from the right: 1234567 has 6 digits left at index 1 and 3 at index 4, giving "1
        // 234 567".
        if (i > 0 && (chiffres.size() - i) % 3 == 0) {
            resultat += u' ';
        }
        resultat += chiffres[i];
    }
    return resultat;
}

}

QString Format::montant(std::int64_t montant, const QString &devise)
{
    const int decimales = Devise::decimales(devise);
    // Unsigned magnitude: the smallest int64 has no positive counterpart.
    const std::uint64_t absolu = montant < 0 ? std::uint64_t(0) - std::uint64_t(montant) : std::uint64_t(montant);
    std::uint64_t puissance = 1;
    for (int i = 0; i < decimales; ++i) {
        puissance *= 10;
    }
    QString texte = _groupes(absolu / puissance);
    if (decimales > 0) {
        // Padding keeps the leading zero of the cents: -1205 in USD gives 12 and 5, shown as
        // "-12,05 $".
        texte += u',' + QString::number(absolu % puissance).rightJustified(decimales, u'0');
    }
    return (montant < 0 ? QStringLiteral("-") : QString()) + texte + u' ' + Devise::symbole(devise);
}

QString Format::quantite(const QString &texte)
{
    // Whole numbers leave here, otherwise the loop below would cut "100" down to "1".
    if (!texte.contains(u'.')) {
        return texte;
    }
    QString resultat = texte;
    while (resultat.endsWith(u'0')) {
        resultat.chop(1);
    }
    // "3.00" has become "3." at this point, while "2.500" is already "2.5".
    if (resultat.endsWith(u'.')) {
        resultat.chop(1);
    }
    resultat.replace(u'.', u',');
    return resultat;
}

std::optional<std::int64_t> Format::lireMontant(const QString &texte, const QString &devise)
{
    QString nettoye;
    nettoye.reserve(texte.size());
    for (const QChar c : texte) {
        // isSpace covers the no-break spaces (U+00A0, U+202F) that French number formatting produces.
        if (!c.isSpace()) {
            // With both marks turned into points, "1.234,5" holds two of them and Decimal::lire
            // rejects it.
            nettoye += c == u',' ? QChar(u'.') : c;
        }
    }
    const std::optional<Decimal> nombre = Decimal::lire(nettoye);
    if (!nombre) {
        return std::nullopt;
    }
    // Extra decimals are rounded, not refused: "12,345" in USD gives 1235. Values beyond int64 are
    // clamped.
    return nombre->echelle(Devise::decimales(devise)).versInt64();
}

QString Format::majeur(std::int64_t montant, const QString &devise)
{
    return Decimal(montant).echelle(-Devise::decimales(devise)).texte();
}

QString Format::dateIso(const QDateTime &date)
{
    // The conversion to UTC must come first, as the final Z is a quoted literal and not computed
    // from the zone.
    return date.toTimeZone(QTimeZone::utc()).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
}
