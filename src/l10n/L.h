#pragma once

#include <QLocale>
#include <QString>
#include <memory>
#include <optional>

#include <nlohmann/json_fwd.hpp>

class QWidget;

// A string literal of the source (u"…"). The constructor only accepts constants, so the text lives as long as the
// program and is shown without being copied.
class Litteral final
{
public:
    template <qsizetype N>
    consteval Litteral(const char16_t (&texte)[N]) noexcept
        : m_texte(texte)
        , m_taille(N - 1)
    {
    }

    [[nodiscard]] QString enQString() const;

private:
    const char16_t *m_texte;
    qsizetype m_taille;
};

// One text in French, English and Swahili, in this order: a language left out does not compile. Made at the call
// site (l.t(u"…", u"…", u"…"), or {u"…", u"…", u"…"} for a counted form) or kept as a constexpr constant when two
// places show it.
class Texte final
{
public:
    constexpr Texte(Litteral fr, Litteral en, Litteral sw) noexcept
        : m_fr(fr)
        , m_en(en)
        , m_sw(sw)
    {
    }

private:
    friend class L;
    Litteral m_fr;
    Litteral m_en;
    Litteral m_sw;
};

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

    // The same for texts written at the call site; only the language shown becomes a QString, without a copy.
    [[nodiscard]] QString t(const Texte &texte) const;
    [[nodiscard]] QString t(Litteral fr, Litteral en, Litteral sw) const;

    // A counted text: the zero form for 0 and the one form for 1 when given, else the language's plural rule.
    [[nodiscard]] QString pluriel(
        qint64 n, const std::optional<QString> &zero, const std::optional<QString> &un, const QString &autre) const;
    // The same with the forms written at the call site; "%1" in a form stands for the count, in decimal.
    [[nodiscard]] QString pluriel(qint64 n, const Texte &zero, const Texte &un, const Texte &autre) const;
    [[nodiscard]] QString pluriel(qint64 n, const Texte &un, const Texte &autre) const;

    // The L of the nearest localisation scope above the widget (made with the scope, PorteeL). Throws
    // std::logic_error when there is none.
    static const L &of(const QWidget *widget);
    // The same, or null when the widget is not (yet) under a scope.
    static const L *chercher(const QWidget *widget);

    // A label and its value on one line: "Reste dû : 500 FC" in French, "Balance due: 500 FC" in English and Swahili,
    // which put no space before a colon.
    [[nodiscard]] QString libelleValeur(const QString &libelle, const QString &valeur) const;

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
    using L::t;
    [[nodiscard]] QString t(const QString &fr, const QString &en, const QString &sw) const override;
};

class LEn final : public L
{
public:
    LEn();
    using L::t;
    [[nodiscard]] QString t(const QString &fr, const QString &en, const QString &sw) const override;
};

class LSw final : public L
{
public:
    LSw();
    using L::t;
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
