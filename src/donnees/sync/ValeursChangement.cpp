/*
 * Reads typed values out of a change's JSON object and turns a missing or ill-typed value into an
 * ErreurChangement that names its key. Every keyed reader reaches its value through _valeur, which
 * treats an absent key and a null alike. The variants ending in OuNull return no value in that
 * case, and most strict readers call them and then reject the empty result. Decimal readers go
 * through the text form first, so a JSON number and a JSON string holding the same digits are
 * handled the same way. Nothing is shared between calls.
 */
#include "donnees/sync/ValeursChangement.h"

#include <cmath>
#include <limits>
#include <string>

#include "domaine/Decimal.h"
#include "donnees/sync/ErreurChangement.h"

#include <nlohmann/json.hpp>

namespace
{
using Json = ValeursChangement::Json;

QString _cle(const char *cle)
{
    return QString::fromUtf8(cle);
}

// Being noreturn, this lets callers dereference the value on the next line without an else branch.
[[noreturn]] void _manque(const char *cle)
{
    throw ErreurChangement(QStringLiteral("valeur « %1 » manquante").arg(_cle(cle)));
}

[[noreturn]] void _type(const char *cle, const char *attendu)
{
    throw ErreurChangement(QStringLiteral("valeur « %1 » : %2 attendu").arg(_cle(cle), QString::fromUtf8(attendu)));
}

// The pointer refers into donnees, so it must not outlive it. On JSON that is not an object, find
// returns end(), so each key reads as absent.
const Json *_valeur(const Json &donnees, const char *cle)
{
    const auto it = donnees.find(cle);
    if (it == donnees.end() || it->is_null())
        return nullptr;
    return &*it;
}

// Rewrites a number written with an exponent (as the shortest round-trip form of a double may be) in plain
// decimal notation, without trailing zeros after the point.
std::string _sansExposant(const std::string &nombre)
{
    std::string signe;
    std::string corps = nombre;
    if (!corps.empty() && (corps[0] == '-' || corps[0] == '+')) {
        if (corps[0] == '-')
            signe = "-";
        corps.erase(0, 1);
    }
    // Worked example: "1.5e+20" leaves the body "1.5" and exponent 20, and "1e-07" leaves "1" and
    // -7.
    long exposant = 0;
    if (const auto e = corps.find_first_of("eE"); e != std::string::npos) {
        exposant = std::stol(corps.substr(e + 1));
        corps.erase(e);
    }
    // Collects the digits without the point and remembers where the point stood. Without a point,
    // it sits after the last digit.
    std::string chiffres;
    long virgule = static_cast<long>(corps.size());
    for (std::size_t i = 0; i < corps.size(); ++i) {
        if (corps[i] == '.')
            virgule = static_cast<long>(i);
        else
            chiffres += corps[i];
    }
    // The exponent merely moves the point: for "1.5e+20" from 1 to 21, for "1e-07" from 1 to -6.
    virgule += exposant;
    if (virgule <= 0) {
        // Pads on the left so one zero stands before the point: at -6, seven zeros are added, "1"
        // becomes "00000001" and the result is "0.0000001".
        chiffres.insert(0, static_cast<std::size_t>(-virgule) + 1, '0');
        virgule = 1;
    } else if (virgule > static_cast<long>(chiffres.size())) {
        // Pads on the right up to the point: "15" with the point at 21 receives 19 zeros.
        chiffres.append(static_cast<std::size_t>(virgule) - chiffres.size(), '0');
    }
    std::string entiere = chiffres.substr(0, static_cast<std::size_t>(virgule));
    std::string fraction = chiffres.substr(static_cast<std::size_t>(virgule));
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    const auto premier = entiere.find_first_not_of('0');
    entiere = premier == std::string::npos ? "0" : entiere.substr(premier);
    // Negative zero, such as "-0.0", comes out as "0".
    if (entiere == "0" && fraction.empty())
        signe.clear();
    return signe + entiere + (fraction.empty() ? std::string() : "." + fraction);
}

// Decimal columns hold what Decimal reads back; its parser is bounded, so no huge text stands for a quantity.
bool _estDecimal(const QString &texte)
{
    // Plain short decimals, by far the usual case, are surely read by Decimal; skip building the rational.
    constexpr qsizetype courte = 30;
    // This shortcut may only accept what Decimal::lire accepts too, since it answers without
    // calling it. Whatever it does not recognise, such as ".5", "5." or an exponent, is left to
    // the parser rather than refused here.
    if (texte.size() <= courte) {
        qsizetype i = texte.startsWith(u'-') ? 1 : 0;
        qsizetype chiffres = 0;
        bool point = false;
        bool simple = true;
        for (; i < texte.size() && simple; ++i) {
            const QChar c = texte.at(i);
            if (c >= u'0' && c <= u'9')
                ++chiffres;
            else if (c == u'.' && !point && chiffres > 0)
                point = true;
            else
                simple = false;
        }
        if (simple && chiffres > 0 && !texte.endsWith(u'.'))
            return true;
    }
    return Decimal::lire(texte).has_value();
}
}

QString ValeursChangement::texte(const Json &donnees, const char *cle)
{
    const Json *v = _valeur(donnees, cle);
    if (!v)
        _manque(cle);
    if (!v->is_string())
        _type(cle, "texte");
    return QString::fromStdString(v->get_ref<const std::string &>());
}

std::optional<QString> ValeursChangement::texteOuNull(const Json &donnees, const char *cle)
{
    const Json *v = _valeur(donnees, cle);
    if (!v)
        return std::nullopt;
    if (!v->is_string())
        _type(cle, "texte");
    return QString::fromStdString(v->get_ref<const std::string &>());
}

qint64 ValeursChangement::entier(const Json &donnees, const char *cle)
{
    const auto v = entierOuNull(donnees, cle);
    if (!v)
        _manque(cle);
    return *v;
}

std::optional<qint64> ValeursChangement::entierOuNull(const Json &donnees, const char *cle)
{
    const Json *v = _valeur(donnees, cle);
    if (!v)
        return std::nullopt;
    // The library's is_number_integer is also true for unsigned values, so this test must come
    // first: otherwise a number above the signed maximum would be converted without the range
    // check.
    if (v->is_number_unsigned()) {
        const auto n = v->get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            _type(cle, "entier sur 64 bits");
        return static_cast<qint64>(n);
    }
    if (v->is_number_integer())
        return v->get<std::int64_t>();
    _type(cle, "entier");
}

qint64 ValeursChangement::nombreVersEntier(const Json &donnees, const char *cle, qint64 defaut)
{
    return nombreVersEntierOuNull(donnees, cle).value_or(defaut);
}

std::optional<qint64> ValeursChangement::nombreVersEntierOuNull(const Json &donnees, const char *cle)
{
    const Json *v = _valeur(donnees, cle);
    if (!v)
        return std::nullopt;
    // Integers avoid the double path, which would lose precision above 2^53.
    if (v->is_number_integer())
        return entierOuNull(donnees, cle);
    if (!v->is_number_float())
        _type(cle, "nombre");
    // Truncation drops the fraction on either side of zero: 2.9 gives 2 and -2.9 gives -2.
    const double tronque = std::trunc(v->get<double>());
    // 2^63 is exactly representable; anything at or beyond it (or not finite) has no 64-bit value.
    constexpr double limite = 9223372036854775808.0;
    // The bounds are not symmetric: -2^63 is a valid qint64, while 2^63 is not. The check must
    // precede the cast, which is undefined for a value out of range.
    if (!std::isfinite(tronque) || tronque >= limite || tronque < -limite)
        _type(cle, "nombre sur 64 bits");
    return static_cast<qint64>(tronque);
}

QString ValeursChangement::formeTexte(const Json &donnees, const char *cle)
{
    const auto v = formeTexteOuNull(donnees, cle);
    if (!v)
        _manque(cle);
    return *v;
}

std::optional<QString> ValeursChangement::formeTexteOuNull(const Json &donnees, const char *cle)
{
    const Json *v = _valeur(donnees, cle);
    if (!v)
        return std::nullopt;
    auto texte = formeTexteDe(*v);
    // Null was already handled above, so an empty result here means a float that is not finite.
    if (!texte)
        _type(cle, "valeur");
    return texte;
}

QString ValeursChangement::formeDecimale(const Json &donnees, const char *cle)
{
    const auto v = formeDecimaleOuNull(donnees, cle);
    if (!v)
        _manque(cle);
    return *v;
}

std::optional<QString> ValeursChangement::formeDecimaleOuNull(const Json &donnees, const char *cle)
{
    auto texte = formeTexteOuNull(donnees, cle);
    // The text is checked but returned as received, so "1.50" sent as a string keeps its final
    // zero.
    if (texte && !_estDecimal(*texte))
        _type(cle, "nombre décimal");
    return texte;
}

Decimal ValeursChangement::decimal(const Json &donnees, const char *cle)
{
    const auto valeur = Decimal::lire(formeTexte(donnees, cle));
    if (!valeur)
        _type(cle, "nombre décimal");
    return *valeur;
}

QDateTime ValeursChangement::heureIso(const Json &donnees, const char *cle)
{
    // A missing or non-text value already fails here; the message below covers only text that does
    // not parse.
    const QString brut = texte(donnees, cle);
    const auto heure = lireIso(brut);
    if (!heure)
        throw ErreurChangement(QStringLiteral("valeur « %1 » : date ISO-8601 illisible").arg(_cle(cle)));
    return *heure;
}

std::optional<QString> ValeursChangement::formeTexteDe(const Json &valeur)
{
    switch (valeur.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
        return std::nullopt;
    case Json::value_t::string:
        return QString::fromStdString(valeur.get_ref<const std::string &>());
    case Json::value_t::number_integer:
        // Signed and unsigned integers are stored apart by the library, and each is read in its
        // own type so that large unsigned values keep their digits.
        return QString::number(valeur.get<std::int64_t>());
    case Json::value_t::number_unsigned:
        return QString::number(valeur.get<std::uint64_t>());
    case Json::value_t::number_float: {
        const double d = valeur.get<double>();
        if (!std::isfinite(d))
            return std::nullopt;
        // dump gives the shortest text that reads back as the same double, so 0.1 stays "0.1"; 2.0
        // becomes "2" once its trailing zero is dropped.
        return QString::fromStdString(_sansExposant(valeur.dump()));
    }
    default:
        // Booleans, arrays and objects become compact JSON, for example "true".
        return QString::fromStdString(valeur.dump());
    }
}

std::optional<QDateTime> ValeursChangement::lireIso(const QString &texte)
{
    const QString t = texte.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Qt reads fractions of any length and a zone that is absent (local time), "Z" or an offset.
    const QDateTime heure = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!heure.isValid())
        return std::nullopt;
    return heure;
}

QString ValeursChangement::pourJournal(const Json &valeur)
{
    // A log line names the change; a value of any length from the server must not flood the log.
    constexpr qsizetype longueurMax = 200;
    QString texte;
    // Invalid UTF-8 is replaced while dumping, because the default handler would throw and logging
    // a bad value must not raise a second error. A discarded value gives an empty text.
    if (valeur.is_string())
        texte = QString::fromStdString(valeur.get_ref<const std::string &>());
    else if (!valeur.is_discarded())
        texte = QString::fromStdString(valeur.dump(-1, ' ', false, Json::error_handler_t::replace));
    if (texte.size() > longueurMax)
        texte = texte.left(longueurMax) + QStringLiteral("…");
    return texte;
}
