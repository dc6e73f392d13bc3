/*
 * Converts single field values between their C++ types and the forms used for storage, display
 * text, JSON and hashing, with the overload chosen by the field's type. Reading a stored value of
 * the wrong type throws ErreurBase. Dates are stored in whole seconds, while text, JSON and hashes
 * work from milliseconds, so a date can differ from its stored copy.
 */
#include "Conversion.h"

#include <QHash>

#include <nlohmann/json.hpp>

namespace conversion
{
qint64 secondes(const QDateTime &instant)
{
    // Integer division truncates toward zero, so negative times are negated and rounded up first:
    // -1500 gives (1500 + 999) / 1000 = 2, hence -2, while -1000 gives exactly -1.
    const qint64 ms = instant.toMSecsSinceEpoch();
    // Floor division: -1500 ms is -2 s, not -1 s.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

namespace
{
[[noreturn]] void typeInattendu(const char *attendu)
{
    throw ErreurBase(QStringLiteral("Valeur stockée d'un type inattendu (attendu : %1)").arg(QLatin1String(attendu)));
}
} // namespace

void depuisSql(const ValeurSql &v, QString &champ)
{
    // An integer is accepted as well and written in decimal: a stored 42 reads as "42". NULL
    // throws.
    if (const auto *t = std::get_if<QString>(&v))
        champ = *t;
    else if (const auto *i = std::get_if<qint64>(&v))
        champ = QString::number(*i);
    else
        typeInattendu("texte");
}

void depuisSql(const ValeurSql &v, qint64 &champ)
{
    if (const auto *i = std::get_if<qint64>(&v))
        champ = *i;
    else
        typeInattendu("entier");
}

void depuisSql(const ValeurSql &v, bool &champ)
{
    qint64 i = 0;
    depuisSql(v, i);
    // Any non-zero integer reads as true, though versSql writes only 0 or 1.
    champ = i != 0;
}

void depuisSql(const ValeurSql &v, QDateTime &champ)
{
    qint64 s = 0;
    depuisSql(v, s);
    // Fractions of a second do not come back: 1500 ms is stored as 1 and read as 1000 ms.
    champ = QDateTime::fromSecsSinceEpoch(s, Qt::LocalTime);
}

QString texte(const QString &v)
{
    return v;
}
QString texte(qint64 v)
{
    return QString::number(v);
}
QString texte(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}
QString texte(const QDateTime &v)
{
    return v.toString(Qt::ISODateWithMs);
}

nlohmann::ordered_json json(const QString &v)
{
    return v.toStdString();
}
nlohmann::ordered_json json(qint64 v)
{
    return v;
}
nlohmann::ordered_json json(bool v)
{
    return v;
}
nlohmann::ordered_json json(const QDateTime &v)
{
    const qint64 ms = v.toMSecsSinceEpoch();
    return ms;
}

size_t hachage(const QString &v, size_t graine)
{
    return qHashMulti(graine, v);
}
size_t hachage(qint64 v, size_t graine)
{
    return qHashMulti(graine, v);
}
size_t hachage(bool v, size_t graine)
{
    return qHashMulti(graine, v);
}
size_t hachage(const QDateTime &v, size_t graine)
{
    // Hashes the instant, so equal dates expressed in different time zones get the same hash.
    return qHashMulti(graine, v.toMSecsSinceEpoch());
}
} // namespace conversion

namespace conversion
{
namespace
{
template <class T> nlohmann::ordered_json jsonOptionnel(const std::optional<T> &v)
{
    // An empty optional becomes an explicit JSON null, so its key still appears in the record's
    // object.
    return v ? json(*v) : nlohmann::ordered_json(nullptr);
}
} // namespace

nlohmann::ordered_json json(const std::optional<QString> &v)
{
    return jsonOptionnel(v);
}
nlohmann::ordered_json json(const std::optional<qint64> &v)
{
    return jsonOptionnel(v);
}
nlohmann::ordered_json json(const std::optional<bool> &v)
{
    return jsonOptionnel(v);
}
nlohmann::ordered_json json(const std::optional<QDateTime> &v)
{
    return jsonOptionnel(v);
}
} // namespace conversion
