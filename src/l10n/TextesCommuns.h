/*
 * Keeps the shared interface wordings as compile-time constants, each a Texte with its French,
 * English and Swahili forms in that order, and declares the function that turns an article nature
 * code into a label. A constant carries all three languages and picks none, so it needs no L until
 * it is shown. The three forms are the same kind of literal: swapping two still compiles and shows
 * the wrong language. Some texts are fragments that end in a space or hold a %1 for a number, and
 * the code that shows them must complete them.
 */
#pragma once

#include "l10n/L.h"

// Texts that several screens show with the same meaning: one line each, so that a wording changed once reads the
// same everywhere. A text that one screen alone shows stays in that screen.
namespace TexteCommun
{
// Actions.
inline constexpr Texte annuler{ u"Annuler", u"Cancel", u"Ghairi" };
inline constexpr Texte enregistrer{ u"Enregistrer", u"Save", u"Hifadhi" };
inline constexpr Texte modifier{ u"Modifier", u"Edit", u"Hariri" };
inline constexpr Texte ajouter{ u"Ajouter", u"Add", u"Ongeza" };
inline constexpr Texte supprimer{ u"Supprimer", u"Delete", u"Futa" };
// Kept apart from supprimer in all three languages (Delete and Remove, Futa and Ondoa), so
// exchanging the two constants changes what the user reads everywhere.
inline constexpr Texte retirer{ u"Retirer", u"Remove", u"Ondoa" };
inline constexpr Texte ajuster{ u"Ajuster", u"Adjust", u"Rekebisha" };
inline constexpr Texte confirmer{ u"Confirmer", u"Confirm", u"Thibitisha" };
inline constexpr Texte actualiser{ u"Actualiser", u"Refresh", u"Onyesha upya" };
inline constexpr Texte reessayer{ u"Réessayer", u"Retry", u"Jaribu tena" };
inline constexpr Texte retour{ u"Retour", u"Back", u"Rudi" };
inline constexpr Texte choisirDansGalerie{
    u"Choisir dans la galerie", u"Choose from gallery", u"Chagua kutoka matunzio"
};
inline constexpr Texte encaisserPaiement{ u"Encaisser un paiement", u"Record a payment", u"Pokea malipo" };
// The "new" phrases are stored whole because the adjective cannot be shared: French has nouveau
// before client but nouvel before the vowel of achat or utilisateur, and Swahili puts it after the
// noun (Mteja mpya).
inline constexpr Texte nouveauClient{ u"Nouveau client", u"New customer", u"Mteja mpya" };
inline constexpr Texte nouvelAchat{ u"Nouvel achat", u"New purchase", u"Ununuzi mpya" };
inline constexpr Texte nouvelUtilisateur{ u"Nouvel utilisateur", u"New user", u"Mtumiaji mpya" };
// The plus sign and its space are part of the text in each language; adding another in front would
// show two.
inline constexpr Texte achatProduit{ u"+ Achat produit", u"+ Purchase item", u"+ Nunua bidhaa" };
// Tabs, pages and what opens them.
inline constexpr Texte accueil{ u"Accueil", u"Home", u"Nyumbani" };
inline constexpr Texte production{ u"Production", u"Production", u"Uzalishaji" };
inline constexpr Texte produits{ u"Produits", u"Products", u"Bidhaa" };
inline constexpr Texte mouvements{ u"Mouvements", u"Movements", u"Mienendo" };
inline constexpr Texte plus{ u"Plus", u"More", u"Zaidi" };
inline constexpr Texte ventes{ u"Ventes", u"Sales", u"Mauzo" };
inline constexpr Texte achats{ u"Achats", u"Purchases", u"Manunuzi" };
inline constexpr Texte categories{ u"Catégories", u"Categories", u"Aina" };
inline constexpr Texte statistiques{ u"Statistiques", u"Statistics", u"Takwimu" };
inline constexpr Texte utilisateurs{ u"Utilisateurs", u"Users", u"Watumiaji" };
inline constexpr Texte monEntreprise{ u"Mon entreprise", u"My company", u"Kampuni yangu" };
inline constexpr Texte profil{ u"Profil", u"Profile", u"Wasifu" };
inline constexpr Texte tableauProprietaire{ u"Tableau du propriétaire", u"Owner dashboard", u"Dashibodi ya mmiliki" };
inline constexpr Texte synchronisation{ u"Synchronisation", u"Synchronisation", u"Usawazishaji" };
inline constexpr Texte ventesDuJour{ u"Ventes du jour", u"Today's sales", u"Mauzo ya leo" };
inline constexpr Texte rolesEtAgences{
    u"Rôles et agences de votre équipe", u"Your team’s roles and branches", u"Majukumu na matawi ya timu yako"
};
// Field labels and hints.
inline constexpr Texte nomComplet{ u"Nom complet", u"Full name", u"Jina kamili" };
inline constexpr Texte telephone{ u"Téléphone", u"Phone", u"Simu" };
inline constexpr Texte email{ u"E-mail", u"Email", u"Barua pepe" };
inline constexpr Texte motDePasse{ u"Mot de passe", u"Password", u"Nenosiri" };
inline constexpr Texte afficherMotDePasse{ u"Afficher le mot de passe", u"Show password", u"Onyesha nenosiri" };
inline constexpr Texte masquerMotDePasse{ u"Masquer le mot de passe", u"Hide password", u"Ficha nenosiri" };
inline constexpr Texte nomEntreprise{ u"Nom de l'entreprise", u"Business name", u"Jina la biashara" };
inline constexpr Texte codeEntreprise{ u"Code de l'entreprise", u"Company code", u"Msimbo wa kampuni" };
// The sample code is translated along with its lead-in (boutique-malivu, malivu-shop,
// duka-malivu), so it is display text and must not be compared with a real code.
inline constexpr Texte exempleCodeEntreprise{ u"ex. : boutique-malivu", u"e.g. malivu-shop", u"mf. duka-malivu" };
inline constexpr Texte enregistrerEntreprise{
    u"Enregistrer mon entreprise", u"Register my business", u"Sajili biashara yangu"
};
inline constexpr Texte typeActivite{ u"Type d'activité", u"Type of business", u"Aina ya biashara" };
inline constexpr Texte productionVersVente{ u"Production → vente", u"Production → sales", u"Uzalishaji → mauzo" };
inline constexpr Texte achatVersVente{ u"Achat → vente", u"Purchase → sales", u"Ununuzi → mauzo" };
inline constexpr Texte client{ u"Client", u"Customer", u"Mteja" };
inline constexpr Texte fournisseur{ u"Fournisseur", u"Supplier", u"Msambazaji" };
// Swahili has the same word, Aina, here and in the plural categories; only French and English tell
// the two constants apart, so both are needed.
inline constexpr Texte categorie{ u"Catégorie", u"Category", u"Aina" };
// The Swahili form says Aina ya bidhaa in full, since plain Aina is already the label of
// categorie.
inline constexpr Texte nature{ u"Nature", u"Type", u"Aina ya bidhaa" };
inline constexpr Texte prix{ u"Prix", u"Price", u"Bei" };
inline constexpr Texte prixDeVente{ u"Prix de vente", u"Selling price", u"Bei ya kuuza" };
inline constexpr Texte quantite{ u"Quantité", u"Quantity", u"Idadi" };
inline constexpr Texte montant{ u"Montant", u"Amount", u"Kiasi" };
inline constexpr Texte rechercherOuScanner{ u"Rechercher ou scanner", u"Search or scan", u"Tafuta au changanua" };
inline constexpr Texte exempleCategories{
    u"Parfums, lotions, habits…", u"Perfumes, lotions, clothes…", u"Manukato, losheni, nguo…"
};
// Amounts of a sale or a purchase.
inline constexpr Texte total{ u"Total", u"Total", u"Jumla" };
inline constexpr Texte resteDu{ u"Reste dû", u"Balance due", u"Deni lililobaki" };
// Change is the money handed back, not the verb; the action of changing something is modifier,
// which reads Edit.
inline constexpr Texte aRendre{ u"À rendre", u"Change", u"Chenji" };
inline constexpr Texte paiements{ u"Paiements", u"Payments", u"Malipo" };
// This text and doit end with a space because a value follows directly: "Doit " and 500 give "Doit
// 500", and trimming the literal would give "Doit500".
inline constexpr Texte soit{ u"Soit ", u"That is ", u"Sawa na " };
inline constexpr Texte doit{ u"Doit ", u"Owes ", u"Anadaiwa " };
inline constexpr Texte ticketPdf{ u"Ticket PDF", u"PDF receipt", u"Risiti PDF" };
// Payment modes.
inline constexpr Texte especes{ u"Espèces", u"Cash", u"Taslimu" };
inline constexpr Texte mobileMoney{ u"Mobile money", u"Mobile money", u"Pesa ya simu" };
inline constexpr Texte banque{ u"Banque", u"Bank", u"Benki" };
inline constexpr Texte autre{ u"Autre", u"Other", u"Nyingine" };
// States and filters.
inline constexpr Texte tous{ u"Tous", u"All", u"Zote" };
inline constexpr Texte sansClient{ u"Sans client", u"No customer", u"Bila mteja" };
inline constexpr Texte sansFournisseur{ u"Sans fournisseur", u"No supplier", u"Bila msambazaji" };
inline constexpr Texte sansCategorie{ u"Sans catégorie", u"No category", u"Bila aina" };
// The Swahili form says that a person has no debt, as Anadaiwa in doit says that a person owes. It
// therefore suits someone's balance; using it for data that is up to date would read well in
// French and wrongly in Swahili.
inline constexpr Texte aJour{ u"À jour", u"Settled", u"Hana deni" };
inline constexpr Texte provisoire{ u"Provisoire", u"Provisional", u"Ya muda" };
inline constexpr Texte annule{ u"Annulé", u"Cancelled", u"Umeghairiwa" };
inline constexpr Texte rupture{ u"Rupture", u"Out of stock", u"Imeisha" };
inline constexpr Texte stockFaible{ u"Stock faible", u"Low stock", u"Hifadhi ndogo" };
// The colon and the final space belong to the translation, since French also puts a space before
// the colon. The value is appended as it is, here and after stockInsuffisant.
inline constexpr Texte stock{ u"Stock : ", u"Stock: ", u"Stoku: " };
inline constexpr Texte stockInsuffisant{ u"Stock insuffisant : ", u"Not enough stock: ", u"Hisa haitoshi: " };
inline constexpr Texte prevision{ u"Prévision", u"Planned", u"Mpango" };
inline constexpr Texte enCours{ u"En cours", u"In progress", u"Inaendelea" };
// The 1 is fixed in the text and there is no %1, so this is right for a count of exactly one.
inline constexpr Texte unArticle{ u"1 article", u"1 item", u"bidhaa 1" };
// Periods.
inline constexpr Texte aujourdhui{ u"Aujourd'hui", u"Today", u"Leo" };
// Separate from autre, which has no ellipsis and a different use among the payment modes.
inline constexpr Texte autrePeriode{ u"Autre…", u"Other…", u"Nyingine…" };
// With au, the two ends of a date range. Unlike soit and doit, neither ends with a space, so a
// date joined to it needs its own separator.
inline constexpr Texte du{ u"Du", u"From", u"Kuanzia" };
inline constexpr Texte au{ u"Au", u"To", u"Hadi" };
// Counted forms (zero, one, many).
inline constexpr Texte aucunTicket{ u"Aucun ticket", u"No receipts", u"Hakuna risiti" };
inline constexpr Texte unTicket{ u"1 ticket", u"1 receipt", u"Risiti 1" };
// The %1 is the place marker that QString::arg fills: 5 gives "5 tickets" in French but "Risiti 5"
// in Swahili, where the number comes last. Each form must keep its marker, and joining a number
// and a noun in code would break that order. Counts of 0 and 1 have the two constants above.
inline constexpr Texte nTickets{ u"%1 tickets", u"%1 receipts", u"Risiti %1" };
// The zero form of the waiting operations: it says that all is sent instead of giving a count of
// 0.
inline constexpr Texte toutEstEnvoye{ u"Tout est envoyé", u"Everything sent", u"Zote zimetumwa" };
inline constexpr Texte uneOperationEnAttente{
    u"1 opération en attente", u"1 operation waiting", u"Operesheni 1 inasubiri"
};
// For counts above one. The Swahili verb changes as well, from inasubiri to zinasubiri, so the
// singular cannot be had by putting 1 in place of %1.
inline constexpr Texte nOperationsEnAttente{
    u"%1 opérations en attente", u"%1 operations waiting", u"Operesheni %1 zinasubiri"
};
// Messages.
inline constexpr Texte disponibleEnLigne{ u"Disponible en ligne", u"Available online", u"Inapatikana mtandaoni" };
inline constexpr Texte internetNecessaire{ u"Internet est nécessaire pour cet écran.",
    u"Internet is needed for this screen.",
    u"Intaneti inahitajika kwa skrini hii." };
inline constexpr Texte champsVides{ u"Remplissez tous les champs.", u"Fill in all fields.", u"Jaza sehemu zote." };
// Speaks of one given day; over a longer period the wording would be wrong, and aucuneDonnee names
// no period.
inline constexpr Texte aucuneVenteCeJour{
    u"Aucune vente ce jour-là.", u"No sales that day.", u"Hakuna mauzo siku hiyo."
};
inline constexpr Texte aucuneDonnee{ u"Aucune donnée.", u"No data.", u"Hakuna data." };
}

// The label of an article nature; any code but the three known ones (the empty text included) reads as materials.
[[nodiscard]] QString libelleNature(const L &l, const QString &nature);
