/*
 * Declares the texts as methods that take at most counts and return a finished string. The object
 * holds only a reference to L, so it is light enough to create where texts are needed, and each
 * call asks L again.
 */
#pragma once

#include <QString>

// A reference is all this header needs, so files that include it do not pull in L's own header.
class L;

// The texts of the home screen's tabs, the "Plus" page and the synchronisation screen, in the language of the given
// L. Kept apart from the shell's texts so each screen family owns its sentences.
class TextesAccueil final
{
public:
    // Keeps a reference to `l` and copies nothing, so `l` must outlive this object; a temporary
    // must not be passed.
    explicit TextesAccueil(const L &l);

    // Tabs.
    [[nodiscard]] QString ongletAccueil() const;
    [[nodiscard]] QString ongletCaisse() const;
    [[nodiscard]] QString ongletProduction() const;
    [[nodiscard]] QString ongletProduits() const;
    [[nodiscard]] QString ongletMouvements() const;
    [[nodiscard]] QString ongletPlus() const;

    // "Plus" page.
    [[nodiscard]] QString synchroniserMaintenant() const;
    [[nodiscard]] QString sectionPrincipal() const;
    [[nodiscard]] QString sectionGestion() const;
    [[nodiscard]] QString sectionSysteme() const;
    [[nodiscard]] QString ventes() const;
    // Has a separate wording for zero receipts.
    [[nodiscard]] QString tickets(qint64 n) const;
    [[nodiscard]] QString achats() const;
    [[nodiscard]] QString achatsSousTitre() const;
    [[nodiscard]] QString stock() const;
    [[nodiscard]] QString stockSousTitre() const;
    // Supplies forms for one and for many alerts, none for zero.
    [[nodiscard]] QString alertes(qint64 n) const;
    [[nodiscard]] QString categories() const;
    [[nodiscard]] QString categoriesSousTitre() const;
    [[nodiscard]] QString clients() const;
    [[nodiscard]] QString clientsSousTitre() const;
    [[nodiscard]] QString mouvements() const;
    [[nodiscard]] QString mouvementsSousTitre() const;
    [[nodiscard]] QString statistiques() const;
    [[nodiscard]] QString statistiquesSousTitre() const;
    [[nodiscard]] QString tableauProprietaire() const;
    [[nodiscard]] QString tableauProprietaireSousTitre() const;
    [[nodiscard]] QString synchronisation() const;
    [[nodiscard]] QString jamaisSynchronise() const;
    [[nodiscard]] QString derniereSynchro() const; // the prefix, time follows
    [[nodiscard]] QString badgeEnAttente(qint64 n) const;
    [[nodiscard]] QString badgeAJour() const;
    [[nodiscard]] QString tauxDuJour() const;
    [[nodiscard]] QString aucunTaux() const;
    [[nodiscard]] QString utilisateurs() const;
    [[nodiscard]] QString utilisateursSousTitre() const;
    [[nodiscard]] QString monEntreprise() const;
    [[nodiscard]] QString monEntrepriseSousTitre() const;
    [[nodiscard]] QString profil() const;
    [[nodiscard]] QString profilSousTitre() const;

    // Synchronisation screen.
    [[nodiscard]] QString enAttente(qint64 n) const;
    // `envoyees` counts what was sent, `recues` what was received, in that order.
    [[nodiscard]] QString synchroTerminee(qint64 envoyees, qint64 recues) const;
    [[nodiscard]] QString pasDeConnexionServeur() const;
    [[nodiscard]] QString operationsRefusees() const;
    [[nodiscard]] QString aucuneOperationRefusee() const;
    [[nodiscard]] QString renvoyer() const;
    [[nodiscard]] QString abandonner() const;
    [[nodiscard]] QString questionAbandon() const;
    [[nodiscard]] QString annuler() const;
    [[nodiscard]] QString retour() const;

private:
    // Being a reference, it cannot be pointed at another L: make a new object for that.
    const L &m_l;
};
