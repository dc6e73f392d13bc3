/*
 * Picks the French, English or Swahili wording of each text and applies plural rules to counted
 * ones. A caller obtains an L from lookupL, and each t overload ends in the virtual t of the
 * language class, which returns one of its three arguments. Counted texts are first resolved to
 * the language, then pluriel chooses a form and the count replaces "%1". The only state is the
 * locale name set at construction, which also drives the plural rule.
 */
#include "l10n/L.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

L::L(QString nomLocale)
    : m_nomLocale(std::move(nomLocale))
{
}

L::~L() = default;

const QString &L::nomLocale() const
{
    return m_nomLocale;
}

QLocale L::locale() const
{
    return QLocale(m_nomLocale);
}

// Explicit forms win over the language rule. With no zero form, a count of 0 takes the one form in
// French but the other form in English and Swahili. When no one form is given, the result falls
// back to autre.
QString L::pluriel(
    qint64 n, const std::optional<QString> &zero, const std::optional<QString> &un, const QString &autre) const
{
    if (n == 0 && zero)
        return *zero;
    if (n == 1 && un)
        return *un;
    if (reglePluriel(m_nomLocale, n) == FormePluriel::Un && un)
        return *un;
    return autre;
}

QString Litteral::enQString() const
{
    // fromRawData does not own the characters, which is sound because a Litteral can only be built
    // from a constant that lasts as long as the program.
    return QString::fromRawData(reinterpret_cast<const QChar *>(m_texte), m_taille);
}

QString L::t(const Texte &texte) const
{
    return t(texte.m_fr.enQString(), texte.m_en.enQString(), texte.m_sw.enQString());
}

QString L::t(Litteral fr, Litteral en, Litteral sw) const
{
    return t(Texte(fr, en, sw));
}

namespace
{

QString avecCompte(QString forme, qint64 n)
{
    // Replaces each "%1" in the form; a form without it is returned unchanged, so a one form may
    // spell out its number.
    return forme.replace(QLatin1String("%1"), QString::number(n));
}

}

QString L::pluriel(qint64 n, const Texte &zero, const Texte &un, const Texte &autre) const
{
    return avecCompte(pluriel(n, t(zero), t(un), t(autre)), n);
}

QString L::pluriel(qint64 n, const Texte &un, const Texte &autre) const
{
    return avecCompte(pluriel(n, std::nullopt, t(un), t(autre)), n);
}

QString L::libelleValeur(const QString &libelle, const QString &valeur) const
{
    // Joined by concatenation rather than arg, so a "%1" inside the label or value stays as
    // written.
    return libelle + t(u" : ", u": ", u": ") + valeur;
}

QString L::premiereSynchronisation() const
{
    return t(u"Première synchronisation…", u"First synchronisation…", u"Usawazishaji wa kwanza…");
}

QString L::horsLigne(qint64 enAttente) const
{
    // In French, 0 gives "Hors ligne", 1 gives the fixed singular, and 5 gives "Hors ligne — 5
    // opérations en attente".
    return pluriel(enAttente,
        { u"Hors ligne", u"Offline", u"Nje ya mtandao" },
        { u"Hors ligne — 1 opération en attente",
            u"Offline — 1 operation waiting",
            u"Nje ya mtandao — operesheni 1 inasubiri" },
        { u"Hors ligne — %1 opérations en attente",
            u"Offline — %1 operations waiting",
            u"Nje ya mtandao — operesheni %1 zinasubiri" });
}

QString L::analyseTitre() const
{
    return t(
        u"Votre entreprise est en cours d'analyse.", u"Your business is under review.", u"Biashara yako inakaguliwa.");
}

QString L::analyseExplication() const
{
    return t(u"Vous pouvez déjà utiliser l'application. Nous pourrons vous contacter pour valider votre entreprise. "
             u"À la fin de l'analyse, l'accès sera validé ou refusé.",
        u"You can already use the app. We may contact you to approve your business. At the end of the review, access "
        u"will be approved or refused.",
        u"Unaweza kutumia programu sasa. Tunaweza kuwasiliana nawe ili kuidhinisha biashara yako. Mwisho wa ukaguzi, "
        u"ufikiaji utaidhinishwa au kukataliwa.");
}

LFr::LFr()
    : L(QStringLiteral("fr"))
{
}

QString LFr::t(const QString &fr, const QString &, const QString &) const
{
    return fr;
}

LEn::LEn()
    : L(QStringLiteral("en"))
{
}

QString LEn::t(const QString &, const QString &en, const QString &) const
{
    return en;
}

LSw::LSw()
    : L(QStringLiteral("sw"))
{
}

QString LSw::t(const QString &, const QString &, const QString &sw) const
{
    return sw;
}

namespace
{

QString codeLangue(const QLocale &locale)
{
    // QLocale normalises obsolete codes; only the language part counts.
    return QLocale::languageToCode(locale.language(), QLocale::ISO639Part1);
}

}

// Must accept the same codes as lookupL, which throws for others; a language added to one has to
// be added to the other.
bool langueSupportee(const QLocale &locale)
{
    const QString code = codeLangue(locale);
    return code == u"en" || code == u"fr" || code == u"sw";
}

std::unique_ptr<L> lookupL(const QLocale &locale)
{
    // A locale such as fr_CD reduces to "fr", so regional variants share one class.
    const QString code = codeLangue(locale);
    if (code == u"en")
        return std::make_unique<LEn>();
    if (code == u"fr")
        return std::make_unique<LFr>();
    if (code == u"sw")
        return std::make_unique<LSw>();
    const QString message = QStringLiteral("L.delegate failed to load unsupported locale \"") + locale.bcp47Name()
        + QStringLiteral("\". This is likely an issue with the tool that generates the localisations.");
    throw std::invalid_argument(message.toStdString());
}

QString langueAffichee(const nlohmann::ordered_json &utilisateur)
{
    if (utilisateur.is_object()) {
        const auto langue = utilisateur.find("langue");
        // The type is tested before get_ref, which throws when the value is not a string.
        if (langue != utilisateur.end() && langue->is_string()) {
            const std::string &code = langue->get_ref<const std::string &>();
            // The match is exact: "en_US" or "EN" falls through to French.
            if (code == "fr" || code == "en" || code == "sw")
                return QString::fromStdString(code);
        }
    }
    return QStringLiteral("fr");
}

FormePluriel reglePluriel(const QString &nomLocale, qint64 n)
{
    // French counts 0 and 1 as one; English and Swahili only 1.
    if (nomLocale == u"fr")
        return n == 0 || n == 1 ? FormePluriel::Un : FormePluriel::Autre;
    return n == 1 ? FormePluriel::Un : FormePluriel::Autre;
}
