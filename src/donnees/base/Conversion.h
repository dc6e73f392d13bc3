#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <type_traits>

#include "ErreurBase.h"
#include "Valeur.h"

#include <nlohmann/json_fwd.hpp>

// Conversions between record fields and stored values, by field type:
// QString (text, decimal text, JSON text), qint64, bool, QDateTime and std::optional of those.
namespace conversion
{
template <class T> struct EstOptionnel : std::false_type {
};
template <class T> struct EstOptionnel<std::optional<T>> : std::true_type {
};
template <class T> struct Brut {
    using Type = T;
};
template <class T> struct Brut<std::optional<T>> {
    using Type = T;
};
template <class T> using BrutDe = typename Brut<T>::Type;

// Whole seconds since the epoch, rounded toward the earlier second (also before 1970).
qint64 secondes(const QDateTime &instant);

inline ValeurSql versSql(const QString &v)
{
    return v;
}
inline ValeurSql versSql(qint64 v)
{
    return v;
}
inline ValeurSql versSql(bool v)
{
    return qint64(v ? 1 : 0);
}
inline ValeurSql versSql(const QDateTime &v)
{
    return secondes(v);
}
template <class T> ValeurSql versSql(const std::optional<T> &v)
{
    return v ? versSql(*v) : ValeurSql{};
}

// Read a non-null stored value; the caller has already handled NULL.
void depuisSql(const ValeurSql &v, QString &champ);
void depuisSql(const ValeurSql &v, qint64 &champ);
void depuisSql(const ValeurSql &v, bool &champ);
void depuisSql(const ValeurSql &v, QDateTime &champ);

QString texte(const QString &v);
QString texte(qint64 v);
QString texte(bool v);
QString texte(const QDateTime &v);
template <class T> QString texte(const std::optional<T> &v)
{
    return v ? texte(*v) : QStringLiteral("null");
}

nlohmann::ordered_json json(const QString &v);
nlohmann::ordered_json json(qint64 v);
nlohmann::ordered_json json(bool v);
nlohmann::ordered_json json(const QDateTime &v);
nlohmann::ordered_json json(const std::optional<QString> &v);
nlohmann::ordered_json json(const std::optional<qint64> &v);
nlohmann::ordered_json json(const std::optional<bool> &v);
nlohmann::ordered_json json(const std::optional<QDateTime> &v);

size_t hachage(const QString &v, size_t graine);
size_t hachage(qint64 v, size_t graine);
size_t hachage(bool v, size_t graine);
size_t hachage(const QDateTime &v, size_t graine);
template <class T> size_t hachage(const std::optional<T> &v, size_t graine)
{
    return v ? hachage(*v, graine ^ 0x9e3779b9u) : graine;
}
} // namespace conversion
