#pragma once

#include <QString>
#include <exception>

#include "l10n/L.h"

// The sentence of most screens for a server out of reach.
inline constexpr Texte textePasDeConnexion{ u"Pas de connexion au serveur. Vérifiez internet.",
    u"Cannot reach the server. Check your internet.",
    u"Hakuna muunganisho na seva. Angalia intaneti." };

// An answer past its size limit (ReponseTropVolumineuse), whatever the screen.
inline constexpr Texte texteReponseTropVolumineuse{
    u"La réponse du serveur est trop volumineuse : elle a été interrompue. Rien n'a été effacé ; réessayez plus tard.",
    u"The server's answer is too large: it was stopped. Nothing was erased; try again later.",
    u"Jibu la seva ni kubwa mno: limesimamishwa. Hakuna kilichofutwa; jaribu tena baadaye."
};

// What leads the sentence of a write the store refused, unless the screen names what it was writing.
inline constexpr Texte texteRienEnregistre{
    u"Rien n'a été enregistré.", u"Nothing was saved.", u"Hakuna kilichohifadhiwa."
};

// The sentence a screen shows for a failure caught at the edge of a user action:
// - no connection (ErreurReseau): `pasDeConnexion`, the screen's own sentence, or the error's message when empty;
// - an answer past its size limit (ReponseTropVolumineuse): texteReponseTropVolumineuse in the language shown (the
//   default locale, which the root view sets with the language);
// - any other server failure (ErreurApi): its message;
// - a broken rule (ErreurArgument, ErreurEtat): its sentence;
// - the store refusing a write or a read (a full disk, a read-only file, a disk error, data that cannot be read):
//   what was not recorded (`nonEnregistre`, "Rien n'a été enregistré." by default) and why, in the language the
//   application shows (QLocale's default); the raw text goes to the log under `action`;
// - a file that could not be shared (ErreurPartage): logged, then its sentence;
// the store's and the share's sentences are in `langue`, or in the language the application shows without one;
// - anything else: logged under `action`, then its text, or "Erreur inconnue" when it has none.
// Empty for a null pointer. Never throws. UI thread.
[[nodiscard]] QString messageErreur(const std::exception_ptr &erreur,
    const QString &pasDeConnexion = {},
    const char *action = "Action",
    const Texte &nonEnregistre = texteRienEnregistre,
    const L *langue = nullptr);

// The sentence for a store that cannot be opened or read (Base::erreurStockage): that the data cannot be read, that
// nothing was erased and where the file is (when an ErreurBase names it), then why, for a full disk, a read-only
// file or a disk error. Never throws.
[[nodiscard]] QString messageStockageIllisible(const std::exception_ptr &erreur, const L &l);
