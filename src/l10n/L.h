#pragma once

#include <QLocale>
#include <QString>
#include <memory>
#include <optional>

#include <nlohmann/json_fwd.hpp>

class QWidget;

// The localised texts of one language. Screens take theirs with L::of(widget) and pick each text with t().
class L
{
public:
    virtual ~L();

    // "fr", "en" or "sw": handed to the plural rules and to locale-dependent date formats.
    [[nodiscard]] const QString &nomLocale() const;
    [[nodiscard]] QLocale locale() const;

    // The Swahili text for LSw, the French one for LFr, the English one otherwise.
    [[nodiscard]] virtual QString t(const QString &fr, const QString &en, const QString &sw) const = 0;

    // A counted text: the zero form for 0 and the one form for 1 when given, else the language's plural rule.
    [[nodiscard]] QString pluriel(
        qint64 n, const std::optional<QString> &zero, const std::optional<QString> &un, const QString &autre) const;

    // The L of the nearest localisation scope above the widget. Throws std::logic_error when there is none.
    static const L &of(const QWidget *widget);
    // The same, or null when the widget is not (yet) under a scope.
    static const L *chercher(const QWidget *widget);

    // Texts of the shell itself.
    [[nodiscard]] QString premiereSynchronisation() const;
    [[nodiscard]] QString horsLigne(qint64 enAttente) const;
    [[nodiscard]] QString analyseTitre() const;
    [[nodiscard]] QString analyseExplication() const;

protected:
    explicit L(QString nomLocale);

private:
    QString m_nomLocale;
};

class LFr final : public L
{
public:
    LFr();
    [[nodiscard]] QString t(const QString &fr, const QString &en, const QString &sw) const override;
};

class LEn final : public L
{
public:
    LEn();
    [[nodiscard]] QString t(const QString &fr, const QString &en, const QString &sw) const override;
};

class LSw final : public L
{
public:
    LSw();
    [[nodiscard]] QString t(const QString &fr, const QString &en, const QString &sw) const override;
};

// The L of a locale's language; the country is ignored. Throws std::invalid_argument for another language.
std::unique_ptr<L> lookupL(const QLocale &locale);

// True for the languages lookupL serves.
bool langueSupportee(const QLocale &locale);

// The language the root view shows for a user map: its "langue": itself when "fr", "en" or "sw", else "fr".
QString langueAffichee(const nlohmann::ordered_json &utilisateur);

// Which form of a counted text a language's plural rule gives a count (zero and one forms aside).
enum class FormePluriel { Un, Autre };
FormePluriel reglePluriel(const QString &nomLocale, qint64 n);
