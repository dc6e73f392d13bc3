/*
 * Gives each text in French, English and Swahili, in that order, and lets L pick one. Nothing is
 * stored: a call builds its candidates again and returns the picked string. Counted texts either
 * hand their forms to L::pluriel, choose the form themselves, or use one wording for any number.
 */
#include "ui/ecrans/accueil/TextesAccueil.h"

#include "l10n/L.h"

namespace
{
// Reads up to the terminating zero and copies the text, so accents and typographic signs in the
// u"" literals are kept and the result can be joined to a number with +.
QString s(const char16_t *texte)
{
    return QString::fromUtf16(texte);
}
}

TextesAccueil::TextesAccueil(const L &l)
    : m_l(l)
{
}

// The three arguments of t must stay in the order French, English, Swahili: swapping two of them
// would still compile and show the wrong language.
QString TextesAccueil::ongletAccueil() const
{
    return m_l.t(s(u"Accueil"), s(u"Home"), s(u"Nyumbani"));
}

QString TextesAccueil::ongletCaisse() const
{
    return m_l.t(s(u"Caisse"), s(u"Till"), s(u"Kasha"));
}

QString TextesAccueil::ongletProduction() const
{
    return m_l.t(s(u"Production"), s(u"Production"), s(u"Uzalishaji"));
}

QString TextesAccueil::ongletProduits() const
{
    return m_l.t(s(u"Produits"), s(u"Products"), s(u"Bidhaa"));
}

// Takes the page entry's text, so the tab and the entry cannot drift apart; a change to
// mouvements() changes both.
QString TextesAccueil::ongletMouvements() const
{
    return mouvements();
}

QString TextesAccueil::ongletPlus() const
{
    return m_l.t(s(u"Plus"), s(u"More"), s(u"Zaidi"));
}

QString TextesAccueil::synchroniserMaintenant() const
{
    return m_l.t(s(u"Synchroniser maintenant"), s(u"Sync now"), s(u"Sawazisha sasa"));
}

QString TextesAccueil::sectionPrincipal() const
{
    return m_l.t(s(u"Principal"), s(u"Main"), s(u"Kuu"));
}

QString TextesAccueil::sectionGestion() const
{
    return m_l.t(s(u"Gestion"), s(u"Management"), s(u"Usimamizi"));
}

QString TextesAccueil::sectionSysteme() const
{
    return m_l.t(s(u"Système"), s(u"System"), s(u"Mfumo"));
}

QString TextesAccueil::ventes() const
{
    return m_l.t(s(u"Ventes"), s(u"Sales"), s(u"Mauzo"));
}

// The forms go to pluriel in the order none, one, many, and all three are built before it chooses.
// For 12 the last one reads "12 tickets", "12 receipts" or "Risiti 12": the Swahili number comes
// after the noun, which is why each language is assembled separately.
QString TextesAccueil::tickets(qint64 n) const
{
    // QString::number ignores the locale, so 1200 is written "1200" with no separator.
    const QString nombre = QString::number(n);
    return m_l.pluriel(n,
        m_l.t(s(u"Aucun ticket"), s(u"No receipts"), s(u"Hakuna risiti")),
        m_l.t(s(u"1 ticket"), s(u"1 receipt"), s(u"Risiti 1")),
        m_l.t(nombre + s(u" tickets"), nombre + s(u" receipts"), s(u"Risiti ") + nombre));
}

QString TextesAccueil::achats() const
{
    return m_l.t(s(u"Achats"), s(u"Purchases"), s(u"Manunuzi"));
}

QString TextesAccueil::achatsSousTitre() const
{
    return m_l.t(s(u"Fournisseurs et dettes"), s(u"Suppliers and debts"), s(u"Wasambazaji na madeni"));
}

QString TextesAccueil::stock() const
{
    return m_l.t(s(u"Stock"), s(u"Stock"), s(u"Hisa"));
}

QString TextesAccueil::stockSousTitre() const
{
    return m_l.t(s(u"Soldes et ajustements"), s(u"Balances and adjustments"), s(u"Salio na marekebisho"));
}

// Unlike tickets(), no text is given for zero: std::nullopt takes the place of the first form, so
// the order of the other two still holds. For 4 the last form reads "4 alertes", "4 alerts" or
// "Tahadhari 4".
QString TextesAccueil::alertes(qint64 n) const
{
    const QString nombre = QString::number(n);
    return m_l.pluriel(n,
        std::nullopt,
        m_l.t(s(u"1 alerte"), s(u"1 alert"), s(u"Tahadhari 1")),
        m_l.t(nombre + s(u" alertes"), nombre + s(u" alerts"), s(u"Tahadhari ") + nombre));
}

QString TextesAccueil::categories() const
{
    return m_l.t(s(u"Catégories"), s(u"Categories"), s(u"Aina"));
}

QString TextesAccueil::categoriesSousTitre() const
{
    return m_l.t(s(u"Parfums, lotions, habits…"), s(u"Perfumes, lotions, clothes…"), s(u"Manukato, losheni, nguo…"));
}

QString TextesAccueil::clients() const
{
    return m_l.t(s(u"Clients"), s(u"Customers"), s(u"Wateja"));
}

QString TextesAccueil::clientsSousTitre() const
{
    return m_l.t(s(u"Dettes et paiements"), s(u"Debts and payments"), s(u"Madeni na malipo"));
}

QString TextesAccueil::mouvements() const
{
    return m_l.t(s(u"Mouvements"), s(u"Movements"), s(u"Mienendo"));
}

QString TextesAccueil::mouvementsSousTitre() const
{
    return m_l.t(s(u"Entrées et sorties de stock"), s(u"Stock in and out"), s(u"Bidhaa zilizoingia na kutoka"));
}

QString TextesAccueil::statistiques() const
{
    return m_l.t(s(u"Statistiques"), s(u"Statistics"), s(u"Takwimu"));
}

QString TextesAccueil::statistiquesSousTitre() const
{
    return m_l.t(s(u"Ventes par catégorie, meilleurs produits"),
        s(u"Sales by category, best sellers"),
        s(u"Mauzo kwa aina, bidhaa bora"));
}

QString TextesAccueil::tableauProprietaire() const
{
    return m_l.t(s(u"Tableau du propriétaire"), s(u"Owner dashboard"), s(u"Dashibodi ya mmiliki"));
}

QString TextesAccueil::tableauProprietaireSousTitre() const
{
    return m_l.t(s(u"Toutes vos entreprises"), s(u"All your businesses"), s(u"Biashara zako zote"));
}

QString TextesAccueil::synchronisation() const
{
    return m_l.t(s(u"Synchronisation"), s(u"Synchronisation"), s(u"Usawazishaji"));
}

QString TextesAccueil::jamaisSynchronise() const
{
    return m_l.t(s(u"Jamais synchronisé"), s(u"Never synchronised"), s(u"Haijawahi kusawazishwa"));
}

// Each text ends with a colon and a space, so the time can be appended directly. A translation
// without that space would run into it.
QString TextesAccueil::derniereSynchro() const
{
    return m_l.t(s(u"Dernière synchro : "), s(u"Last sync: "), s(u"Usawazishaji wa mwisho: "));
}

// The words after the number do not vary with it, so no plural form is chosen: 1 gives "1 pending"
// and 7 gives "7 pending". Zero has no wording of its own here, unlike in enAttente().
QString TextesAccueil::badgeEnAttente(qint64 n) const
{
    const QString nombre = QString::number(n);
    return m_l.t(nombre + s(u" en attente"), nombre + s(u" pending"), nombre + s(u" zinasubiri"));
}

// The English and Swahili texts speak of a settled account with no debt, so this badge describes a
// balance, not the state of the synchronisation.
QString TextesAccueil::badgeAJour() const
{
    return m_l.t(s(u"À jour"), s(u"Settled"), s(u"Hana deni"));
}

QString TextesAccueil::tauxDuJour() const
{
    return m_l.t(s(u"Taux du jour"), s(u"Today's rate"), s(u"Kiwango cha leo"));
}

// Tells the user what to do as well as what is missing, for use where a rate is needed and none is
// known.
QString TextesAccueil::aucunTaux() const
{
    return m_l.t(s(u"Aucun taux du jour : synchronisez d'abord."),
        s(u"No rate for today: sync first."),
        s(u"Hakuna kiwango cha leo: sawazisha kwanza."));
}

QString TextesAccueil::utilisateurs() const
{
    return m_l.t(s(u"Utilisateurs"), s(u"Users"), s(u"Watumiaji"));
}

QString TextesAccueil::utilisateursSousTitre() const
{
    return m_l.t(s(u"Rôles et agences de votre équipe"),
        s(u"Your team’s roles and branches"),
        s(u"Majukumu na matawi ya timu yako"));
}

QString TextesAccueil::monEntreprise() const
{
    return m_l.t(s(u"Mon entreprise"), s(u"My company"), s(u"Kampuni yangu"));
}

QString TextesAccueil::monEntrepriseSousTitre() const
{
    return m_l.t(s(u"Nom, logo et couleurs"), s(u"Name, logo and colours"), s(u"Jina, nembo na rangi"));
}

QString TextesAccueil::profil() const
{
    return m_l.t(s(u"Profil"), s(u"Profile"), s(u"Wasifu"));
}

QString TextesAccueil::profilSousTitre() const
{
    return m_l.t(
        s(u"Langue, apparence, mises à jour"), s(u"Language, appearance, updates"), s(u"Lugha, mwonekano, masasisho"));
}

// Chooses the form with its own tests instead of pluriel: 0 gives "Everything sent", 1 a singular
// sentence, and other values the counted one, such as "3 operations waiting".
QString TextesAccueil::enAttente(qint64 n) const
{
    const QString nombre = QString::number(n);
    if (n == 0)
        return m_l.t(s(u"Tout est envoyé"), s(u"Everything sent"), s(u"Zote zimetumwa"));
    if (n == 1)
        return m_l.t(s(u"1 opération en attente"), s(u"1 operation waiting"), s(u"Operesheni 1 inasubiri"));
    // In Swahili the number stands between the noun and the verb, as in "Operesheni 3 zinasubiri",
    // so that sentence is joined from three pieces.
    return m_l.t(nombre + s(u" opérations en attente"),
        nombre + s(u" operations waiting"),
        s(u"Operesheni ") + nombre + s(u" zinasubiri"));
}

// The order of the arguments matters, as both are plain integers: 5 and 12 give "Sync done: 5
// sent, 12 received."
QString TextesAccueil::synchroTerminee(qint64 envoyees, qint64 recues) const
{
    const QString e = QString::number(envoyees);
    const QString r = QString::number(recues);
    return m_l.t(s(u"Synchronisation terminée : ") + e + s(u" envoyées, ") + r + s(u" reçues."),
        s(u"Sync done: ") + e + s(u" sent, ") + r + s(u" received."),
        s(u"Usawazishaji umekamilika: ") + e + s(u" zimetumwa, ") + r + s(u" zimepokelewa."));
}

QString TextesAccueil::pasDeConnexionServeur() const
{
    return m_l.t(s(u"Pas de connexion au serveur. Vérifiez internet."),
        s(u"Cannot reach the server. Check your internet."),
        s(u"Hakuna muunganisho na seva. Angalia intaneti."));
}

QString TextesAccueil::operationsRefusees() const
{
    return m_l.t(s(u"Opérations refusées"), s(u"Rejected operations"), s(u"Operesheni zilizokataliwa"));
}

QString TextesAccueil::aucuneOperationRefusee() const
{
    return m_l.t(
        s(u"Aucune opération refusée."), s(u"No rejected operations."), s(u"Hakuna operesheni iliyokataliwa."));
}

QString TextesAccueil::renvoyer() const
{
    return m_l.t(s(u"Renvoyer"), s(u"Resend"), s(u"Tuma tena"));
}

QString TextesAccueil::abandonner() const
{
    return m_l.t(s(u"Abandonner"), s(u"Discard"), s(u"Acha"));
}

// Says that the operation will never be sent, so the user knows what is lost before confirming.
QString TextesAccueil::questionAbandon() const
{
    return m_l.t(s(u"Abandonner cette opération ? Elle ne sera jamais envoyée."),
        s(u"Discard this operation? It will never be sent."),
        s(u"Acha operesheni hii? Haitatumwa kamwe."));
}

QString TextesAccueil::annuler() const
{
    return m_l.t(s(u"Annuler"), s(u"Cancel"), s(u"Ghairi"));
}

QString TextesAccueil::retour() const
{
    return m_l.t(s(u"Retour"), s(u"Back"), s(u"Rudi"));
}
