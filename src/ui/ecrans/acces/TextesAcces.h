/*
 * Declares const getters that each return one sentence as a QString by value, so a caller can keep
 * the text after this object is gone. An instance carries no state besides a reference to the L,
 * and the getters are grouped by the screen that shows them. The example telephone number is a
 * static member instead: it needs no instance and doesn't vary with the L. Being a global QString,
 * it shouldn't be read by the initialiser of a global in another source file, since the order
 * between the two isn't fixed.
 */
#pragma once

#include <QString>

// A forward declaration is enough because this header names L only by reference; users of the
// header don't pull in its definition.
class L;

// The texts of the welcome pages, the login, the sign-up, the PIN and the first synchronisation, in the language of
// the given L. Kept apart from the shell's texts so each screen family owns its sentences.
class TextesAcces final
{
public:
    // Explicit, so that an L is never turned into a TextesAcces silently in a function call.
    explicit TextesAcces(const L &l);

    // Welcome frame.
    [[nodiscard]] QString slogan() const;
    [[nodiscard]] QString piedDePage() const;
    [[nodiscard]] QString retour() const;

    // Login.
    [[nodiscard]] QString titreConnexion() const;
    [[nodiscard]] QString sousTitreConnexion() const;
    [[nodiscard]] QString libelleCode() const;
    [[nodiscard]] QString exempleCode() const;
    [[nodiscard]] QString libelleIdentifiant() const;
    [[nodiscard]] QString exempleIdentifiant() const;
    [[nodiscard]] QString libelleMotDePasse() const;
    [[nodiscard]] QString afficherMotDePasse() const;
    [[nodiscard]] QString masquerMotDePasse() const;
    [[nodiscard]] QString seSouvenir() const;
    [[nodiscard]] QString motDePasseOublie() const;
    [[nodiscard]] QString boutonConnexion() const;
    [[nodiscard]] QString nouveauSurZendaro() const;
    [[nodiscard]] QString invitation() const;
    [[nodiscard]] QString enregistrerEntreprise() const;
    [[nodiscard]] QString champsVides() const;
    [[nodiscard]] QString pasDeConnexion() const;
    [[nodiscard]] QString codeInvalide() const;
    // Unlike the getters without parameters, this one and the next take values from the caller, so
    // the sentence has to be requested again when those values change.
    [[nodiscard]] QString refusChangementEntreprise(qint64 n, const QString &code) const;
    [[nodiscard]] QString refusAutreUtilisateur(qint64 n) const;

    // Sign-up.
    [[nodiscard]] QString entrepriseEnregistree() const;
    [[nodiscard]] QString sousTitreInscription() const;
    [[nodiscard]] QString reessayer() const;
    [[nodiscard]] QString carteEntreprise() const;
    [[nodiscard]] QString aideCode() const;
    [[nodiscard]] QString libelleNom() const;
    [[nodiscard]] QString exempleNom() const;
    [[nodiscard]] QString libelleType() const;
    [[nodiscard]] QString typeProduction() const;
    [[nodiscard]] QString typeAchatVente() const;
    [[nodiscard]] QString libelleDevisePrincipale() const;
    [[nodiscard]] QString libelleDeviseSecondaire() const;
    [[nodiscard]] QString aucuneDeviseSecondaire() const;
    [[nodiscard]] QString infoDeviseSecondaire() const;
    [[nodiscard]] QString choisir() const;
    [[nodiscard]] QString carteProprietaire() const;
    [[nodiscard]] QString libelleNomComplet() const;
    [[nodiscard]] QString exempleNomComplet() const;
    [[nodiscard]] QString libelleEmail() const;
    [[nodiscard]] QString exempleEmail() const;
    [[nodiscard]] QString libelleTelephone() const;
    [[nodiscard]] QString aideTelephone() const;
    [[nodiscard]] QString aideMotDePasse() const;
    [[nodiscard]] QString dejaUnCompte() const;
    [[nodiscard]] QString corrigezChamps() const;
    [[nodiscard]] QString explicationConfirmation() const;
    [[nodiscard]] QString seConnecter() const;

    // PIN and first synchronisation.
    [[nodiscard]] QString titrePinDeverrouillage() const;
    [[nodiscard]] QString titrePinChoix() const;
    [[nodiscard]] QString titrePinConfirmation() const;
    [[nodiscard]] QString valider() const;
    [[nodiscard]] QString codeOublie() const;
    [[nodiscard]] QString pinMalForme() const;
    [[nodiscard]] QString pinsDifferents() const;
    [[nodiscard]] QString pinIncorrect() const;

    // The example telephone number of the sign-up form.
    static const QString exempleTelephone;

private:
    // The three parameters have the same type: the compiler can't notice two sentences passed in
    // the wrong order.
    [[nodiscard]] QString t(const char *fr, const char *en, const char *sw) const;

    // A reference is bound once, in the constructor, and owns nothing: the object it refers to
    // must outlive this one, and instances can't be assigned to each other.
    const L &m_l;
};
