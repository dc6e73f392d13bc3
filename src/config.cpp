/*
 * Builds every server address from build-time constants and two process-wide values: the current
 * server domain and an optional loopback origin. Both values sit in function-local statics without
 * a lock and are read again at each call, so a change affects the next address built, not the URLs
 * already returned. adresseApi validates its inputs and picks the host; urlApi, urlPhoto and
 * urlAide start from its result and adjust only the path, fragment or text form.
 */
#include "config.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <stdexcept>

#include "ConfigBuild.h"

namespace Config
{

namespace
{

std::optional<QUrl> &_origineLocale()
{
    static std::optional<QUrl> origine;
    return origine;
}

QString &_domaineServeur()
{
    // The default is copied in on the first call only; later calls return the stored value.
    static QString domaine = domaineDefaut();
    return domaine;
}

}

QString domaineDefaut()
{
    return QString::fromUtf8(ConfigBuild::domaineDefaut);
}

QStringList domainesSecours()
{
    // Empty pieces are dropped: "a;;b" gives two entries, and an empty setting gives an empty
    // list.
    return QString::fromUtf8(ConfigBuild::domainesSecours).split(u';', Qt::SkipEmptyParts);
}

QString libelleAdmin()
{
    return QString::fromUtf8(ConfigBuild::libelleAdmin);
}

QString lienDiscussion()
{
    return QString::fromUtf8(ConfigBuild::lienDiscussion);
}

QString version()
{
    return QString::fromUtf8(ConfigBuild::version);
}

qint64 tailleMaxReponse()
{
    // The cast comes first so the product is computed in 64 bits; 2048 × 1024 × 1024 already
    // exceeds a 32-bit int.
    return qint64(ConfigBuild::tailleMaxReponseMio) * 1024 * 1024;
}

qint64 tailleMaxFichier()
{
    return qint64(ConfigBuild::tailleMaxFichierMio) * 1024 * 1024;
}

QString domaineServeur()
{
    return _domaineServeur();
}

void definirDomaineServeur(const QString &domaine)
{
    // Stored as given: a malformed domain only surfaces when adresseApi checks it and throws.
    _domaineServeur() = domaine;
}

bool domaineValide(const QString &texte)
{
    // The pattern bounds each label but not their number, so the DNS limit on the whole name is
    // tested apart.
    if (texte.size() > 253)
        return false;
    // \A and \z anchor the whole text: "$" would also accept a trailing newline.
    static const QRegularExpression motif(
        QStringLiteral("\\A(?:[a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?\\.)+[a-z]{2,63}\\z"));
    return motif.match(texte).hasMatch();
}

bool codeValide(const QString &code)
{
    // The code becomes part of a host name: anything else could send a password to another host.
    static const QRegularExpression motif(QStringLiteral("\\A[a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?\\z"));
    return motif.match(code).hasMatch();
}

QUrl adresseApi(const QString &sousDomaine, const std::optional<QString> &surDomaine)
{
    // Both checks run before the local origin is looked at, so a bad code or domain fails the same
    // way in development.
    if (!codeValide(sousDomaine))
        throw std::invalid_argument("Code d'entreprise invalide.");
    const QString domaine = surDomaine.value_or(domaineServeur());
    if (!domaineValide(domaine))
        throw std::invalid_argument("Domaine du serveur invalide.");
    if (const auto &origine = _origineLocale()) {
        QUrl url = *origine;
        url.setPath(QStringLiteral("/api/v1"));
        return url;
    }
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(sousDomaine + u'.' + domaine);
    url.setPath(QStringLiteral("/api/v1"));
    return url;
}

QString urlApi(const QString &sousDomaine, const std::optional<QString> &surDomaine)
{
    return adresseApi(sousDomaine, surDomaine).toString(QUrl::FullyEncoded);
}

QString urlPhoto(const QString &code, const QString &chemin)
{
    QUrl url = adresseApi(code);
    // DecodedMode takes `chemin` literally: "a b#1.jpg" becomes "a%20b%231.jpg" instead of opening
    // a fragment.
    url.setPath(u"/storage/" + chemin, QUrl::DecodedMode);
    return url.toString(QUrl::FullyEncoded);
}

QUrl urlAide()
{
    QUrl url = adresseApi(libelleAdmin());
    url.setPath(QStringLiteral("/assistance"));
    url.setFragment(QStringLiteral("mot-de-passe"));
    return url;
}

bool definirOrigineLocale(const QString &origine)
{
    const QUrl url(origine, QUrl::StrictMode);
    // Parses an address without any name lookup, so "localhost" gives a null address and is
    // refused.
    const QHostAddress adresse(url.host());
    // port() is -1 when the text has none, hence the test for a positive one.
    const bool accepte = url.isValid() && url.scheme() == u"http" && !adresse.isNull() && adresse.isLoopback()
        && url.port() > 0 && url.userInfo().isEmpty() && (url.path().isEmpty() || url.path() == u"/") && !url.hasQuery()
        && !url.hasFragment();
    if (!accepte)
        return false;
    // Rebuilt from the checked parts, which drops an optional final "/". A refused text has
    // already returned, leaving the previous origin in force.
    QUrl propre;
    propre.setScheme(QStringLiteral("http"));
    propre.setHost(url.host());
    propre.setPort(url.port());
    _origineLocale() = propre;
    return true;
}

void retirerOrigineLocale()
{
    _origineLocale().reset();
}

std::optional<QUrl> origineLocale()
{
    return _origineLocale();
}

bool lireOrigineLocaleEnvironnement()
{
    const QString valeur = qEnvironmentVariable("ZENDARO_ORIGINE_LOCALE");
    // Unset and empty both count as success and leave the current origin untouched.
    if (valeur.isEmpty())
        return true;
    return definirOrigineLocale(valeur);
}

}
