/*
 * Turns a caught exception into a sentence for the user. Both public functions rethrow the
 * exception_ptr to sort it by type and word store failures with donneesIllisibles() and cause().
 * messageStockageIllisible() speaks of unreadable data whatever the failure was; messageErreur()
 * chooses its wording by type, and logs store, sharing and unclassified failures under `action`.
 */
#include "ui/MessageErreur.h"

#include <QDir>
#include <QtGlobal>
#include <memory>

#include "domaine/Erreurs.h"
#include "donnees/api/ErreurApi.h"
#include "donnees/base/ErreurBase.h"
#include "plateforme/gui/Partage.h"

namespace
{

// The language the root view applied (it sets QLocale's default), French when it is none of ours.
std::unique_ptr<L> langueAffichee()
{
    // A default-constructed QLocale is the application's default locale, which may differ from the
    // system's.
    const QLocale locale;
    if (langueSupportee(locale))
        return lookupL(locale);
    return std::make_unique<LFr>();
}

QString fichierAffiche(const ErreurBase &erreur)
{
    return QDir::toNativeSeparators(erreur.fichier());
}

// A null `erreur`, or one without a file name, gets the sentence that shows no path.
QString donneesIllisibles(const ErreurBase *erreur, const L &l)
{
    if (!erreur || erreur->fichier().isEmpty())
        return l.t(u"Les données de cet appareil ne peuvent pas être lues. Rien n'a été effacé.",
            u"The data on this device cannot be read. Nothing was erased.",
            u"Data za kifaa hiki haziwezi kusomwa. Hakuna kilichofutwa.");
    return l
        .t(u"Les données de cet appareil ne peuvent pas être lues. Rien n'a été effacé : le fichier est toujours ici : "
           u"%1",
            u"The data on this device cannot be read. Nothing was erased: the file is still here: %1",
            u"Data za kifaa hiki haziwezi kusomwa. Hakuna kilichofutwa: faili bado iko hapa: %1")
        .arg(fichierAffiche(*erreur));
}

// Why the store refused, for the failures a user can act on; empty for the others.
QString cause(const ErreurBase &erreur, const L &l)
{
    // Without a default label, the compiler can warn when a new nature is not handled here.
    switch (erreur.nature()) {
    case NatureEchecBase::DisquePlein:
        return l.t(u"Le disque de l'appareil est plein : libérez de la place, puis réessayez.",
            u"The device's disk is full: free some space, then try again.",
            u"Diski ya kifaa imejaa: ondoa baadhi ya vitu, kisha ujaribu tena.");
    case NatureEchecBase::LectureSeule:
        return l
            .t(u"Le fichier des données ne peut pas être modifié (lecture seule) : %1",
                u"The data file cannot be changed (read-only): %1",
                u"Faili ya data haiwezi kubadilishwa (inasomwa tu): %1")
            .arg(fichierAffiche(erreur));
    case NatureEchecBase::EntreeSortie:
        return l.t(u"Le disque de l'appareil n'a pas pu lire ou écrire les données : réessayez ; si cela se répète, "
                   u"faites vérifier le disque.",
            u"The device's disk could not read or write the data: try again; if it happens again, have the disk "
            u"checked.",
            u"Diski ya kifaa haikuweza kusoma au kuandika data: jaribu tena; ikijirudia, kagua diski.");
    // The empty result makes callers fall back on their own wording.
    case NatureEchecBase::Illisible:
    case NatureEchecBase::Autre:
        break;
    }
    return {};
}

}

QString messageStockageIllisible(const std::exception_ptr &erreur, const L &l)
{
    if (erreur) {
        try {
            std::rethrow_exception(erreur);
        } catch (const ErreurBase &e) {
            const QString pourquoi = cause(e, l);
            // For a full disk this gives two sentences, the unreadable data and then the advice to
            // free space; without a cause, only the first.
            return pourquoi.isEmpty() ? donneesIllisibles(&e, l) : donneesIllisibles(&e, l) + u' ' + pourquoi;
        } catch (...) { // NOLINT(bugprone-empty-catch): any other failure says nothing of the file
        }
    }
    // Reached for a null pointer as well as for exceptions other than ErreurBase.
    return donneesIllisibles(nullptr, l);
}

QString messageErreur(const std::exception_ptr &erreur,
    const QString &pasDeConnexion,
    const char *action,
    const Texte &nonEnregistre,
    const L *langue)
{
    // Rethrowing a null exception_ptr is undefined, so the absence of an error must return first.
    if (!erreur)
        return {};
    try {
        // The first matching handler wins: a derived type must stay ahead of its base, and
        // std::exception after the specific types.
        std::rethrow_exception(erreur);
    } catch (const ErreurReseau &e) {
        return pasDeConnexion.isEmpty() ? e.message() : pasDeConnexion;
    } catch (const ReponseTropVolumineuse &e) {
        // Translated only when the default locale is supported; `langue` plays no part in this
        // case.
        if (!langueSupportee(QLocale()))
            return e.message();
        return lookupL(QLocale())->t(texteReponseTropVolumineuse);
    } catch (const ErreurApi &e) {
        return e.message();
    } catch (const ErreurArgument &e) {
        return e.message();
    } catch (const ErreurEtat &e) {
        return e.message();
    } catch (const ErreurBase &e) {
        qWarning("%s : %s", action, e.what());
        // Keeps the looked-up language alive for the whole handler, since `l` refers to it; null
        // when the caller supplied one.
        const std::unique_ptr<L> affichee = langue ? nullptr : langueAffichee();
        const L &l = langue ? *langue : *affichee;
        // Must precede cause(), which is empty for this nature and would lead to e.message()
        // instead.
        if (e.nature() == NatureEchecBase::Illisible)
            return donneesIllisibles(&e, l);
        const QString pourquoi = cause(e, l);
        // With a known cause, the caller's `nonEnregistre` sentence comes first and the cause
        // follows it.
        return pourquoi.isEmpty() ? e.message() : l.t(nonEnregistre) + u' ' + pourquoi;
    } catch (const ErreurPartage &e) {
        qWarning("%s : %s", action, e.what());
        return langue ? langue->t(e.texte()) : langueAffichee()->t(e.texte());
    } catch (const std::exception &e) {
        qWarning("%s : %s", action, e.what());
        // Shown as it stands, untranslated, with its bytes read as UTF-8.
        return QString::fromUtf8(e.what());
    } catch (...) {
        qWarning("%s : erreur inconnue", action);
        return QStringLiteral("Erreur inconnue");
    }
}
