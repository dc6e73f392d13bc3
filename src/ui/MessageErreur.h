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

// The sentence a screen shows for a failure caught at the edge of a user action:
// - no connection (ErreurReseau): `pasDeConnexion`, the screen's own sentence, or the error's message when empty;
// - an answer past its size limit (ReponseTropVolumineuse): texteReponseTropVolumineuse in the language shown (the
//   default locale, which the root view sets with the language);
// - any other server failure (ErreurApi): its message;
// - a broken rule (ErreurArgument, ErreurEtat): its sentence;
// - anything else: logged under `action`, then its text, or "Erreur inconnue" when it has none.
// Empty for a null pointer. Never throws. UI thread.
[[nodiscard]] QString messageErreur(const std::exception_ptr &erreur,
    const QString &pasDeConnexion = {},
    const char *action = "Action");
