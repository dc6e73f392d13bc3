#include "l10n/L.h"

#include <QVariant>
#include <QWidget>
#include <stdexcept>

#include "l10n/PorteeL.h"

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

const L &L::of(const QWidget *widget)
{
    if (const L *l = chercher(widget))
        return *l;
    throw std::logic_error("L.of: aucune portée de localisation au-dessus de ce widget");
}

const L *L::chercher(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (const auto *portee = PorteeL::de(w))
            return &portee->l();
    }
    return nullptr;
}

QString L::premiereSynchronisation() const
{
    return t(QStringLiteral("Première synchronisation…"),
        QStringLiteral("First synchronisation…"),
        QStringLiteral("Usawazishaji wa kwanza…"));
}

QString L::horsLigne(qint64 enAttente) const
{
    const QString n = QString::number(enAttente);
    return pluriel(enAttente,
        t(QStringLiteral("Hors ligne"), QStringLiteral("Offline"), QStringLiteral("Nje ya mtandao")),
        t(QStringLiteral("Hors ligne — 1 opération en attente"),
            QStringLiteral("Offline — 1 operation waiting"),
            QStringLiteral("Nje ya mtandao — operesheni 1 inasubiri")),
        t(QStringLiteral("Hors ligne — ") + n + QStringLiteral(" opérations en attente"),
            QStringLiteral("Offline — ") + n + QStringLiteral(" operations waiting"),
            QStringLiteral("Nje ya mtandao — operesheni ") + n + QStringLiteral(" zinasubiri")));
}

QString L::analyseTitre() const
{
    return t(QStringLiteral("Votre entreprise est en cours d'analyse."),
        QStringLiteral("Your business is under review."),
        QStringLiteral("Biashara yako inakaguliwa."));
}

QString L::analyseExplication() const
{
    return t(QStringLiteral("Vous pouvez déjà utiliser l'application. Nous pourrons vous contacter pour valider votre "
                            "entreprise. À la fin de l'analyse, l'accès sera validé ou refusé."),
        QStringLiteral("You can already use the app. We may contact you to approve your business. At the end of the "
                       "review, access will be approved or refused."),
        QStringLiteral("Unaweza kutumia programu sasa. Tunaweza kuwasiliana nawe ili kuidhinisha biashara yako. "
                       "Mwisho wa ukaguzi, ufikiaji utaidhinishwa au kukataliwa."));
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

bool langueSupportee(const QLocale &locale)
{
    const QString code = codeLangue(locale);
    return code == u"en" || code == u"fr" || code == u"sw";
}

std::unique_ptr<L> lookupL(const QLocale &locale)
{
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
        if (langue != utilisateur.end() && langue->is_string()) {
            const std::string &code = langue->get_ref<const std::string &>();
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
