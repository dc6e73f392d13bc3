#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

// Build-time deployment settings and server addresses. The deployment values are constant; the addresses read the
// current server domain and the development origin, both set on the UI thread.
namespace Config
{
QString domaineDefaut();
QStringList domainesSecours();
QString libelleAdmin();
QString lienDiscussion();
QString version();
// Largest server answer held in memory, and largest file written from one (an export), in bytes.
qint64 tailleMaxReponse();
qint64 tailleMaxFichier();

// The server domain of every address, one value for the whole process: the built-in default until ServiceDomaine
// makes another one current. UI thread.
QString domaineServeur();
void definirDomaineServeur(const QString &domaine);
// A well-formed lower-case host name of at least two labels, the last one letters only; the whole text must match
// (no trailing newline).
bool domaineValide(const QString &texte);

// A company code (or the administration label) is one lower-case DNS label: 1 to 63 letters, digits and hyphens,
// not beginning or ending with a hyphen.
bool codeValide(const QString &code);

// "https://" + sousDomaine + "." + (surDomaine or the current server domain) + "/api/v1".
// Throws std::invalid_argument when sousDomaine is not one label or surDomaine not a valid domain.
QUrl adresseApi(const QString &sousDomaine, const std::optional<QString> &surDomaine = std::nullopt);
QString urlApi(const QString &sousDomaine, const std::optional<QString> &surDomaine = std::nullopt);
// The company's host with the path "/storage/" + chemin.
QString urlPhoto(const QString &code, const QString &chemin);
// The administration host's help page, fragment "mot-de-passe".
QUrl urlAide();

// Development setting: every address goes to this loopback origin ("http://127.0.0.1:<port>") instead of
// "https://<code>.<domain>". Anything but a loopback IP address with a port and nothing else is refused (false).
bool definirOrigineLocale(const QString &origine);
void retirerOrigineLocale();
std::optional<QUrl> origineLocale();
// Reads the setting from the environment variable ZENDARO_ORIGINE_LOCALE, when set; false when refused.
bool lireOrigineLocaleEnvironnement();
}
