/*
 * Gives the access screens their texts in French, English and Swahili. Most methods hand their
 * three versions to the helper t, which converts them and lets L::t choose; the two refusals that
 * carry a number build their sentences first and call L::t directly. No result is stored here, so
 * a screen must ask again after a language change. Several texts state rules, such as the shape of
 * a company code or the length of a PIN, which are just worded here and not checked.
 */
#include "ui/ecrans/acces/TextesAcces.h"

#include "l10n/L.h"

// Spliced into aideTelephone, so the help follows any change made here.
const QString TextesAcces::exempleTelephone = QStringLiteral("+243990000000");

TextesAcces::TextesAcces(const L &l)
    : m_l(l)
{
}

// The order is French, English, Swahili. All three are plain pointers, so the compiler does not
// notice two swapped texts. fromUtf8 is needed for the accents, dashes and arrows in the literals.
QString TextesAcces::t(const char *fr, const char *en, const char *sw) const
{
    return m_l.t(QString::fromUtf8(fr), QString::fromUtf8(en), QString::fromUtf8(sw));
}

// The same three texts stand in the slogan constant of PagePresentation.cpp; a change here has to
// be made there too.
QString TextesAcces::slogan() const
{
    return t("Stock, ventes et achats", "Stock, sales and purchases", "Hifadhi, mauzo na manunuzi");
}

QString TextesAcces::piedDePage() const
{
    return QStringLiteral("Zendaro • ") + slogan();
}

QString TextesAcces::retour() const
{
    return t("Retour", "Back", "Rudi");
}

QString TextesAcces::titreConnexion() const
{
    return t("Connectez-vous à votre compte", "Sign in to your account", "Ingia kwenye akaunti yako");
}

QString TextesAcces::sousTitreConnexion() const
{
    return t("Entrez vos identifiants pour accéder à votre espace de gestion.",
        "Enter your details to access your workspace.",
        "Weka taarifa zako ili kuingia kwenye eneo lako la usimamizi.");
}

QString TextesAcces::libelleCode() const
{
    return t("Code de l'entreprise", "Company code", "Msimbo wa kampuni");
}

// The samples keep to the rule given in codeInvalide: lowercase letters and hyphens, without
// spaces.
QString TextesAcces::exempleCode() const
{
    return t("ex. : boutique-malivu", "e.g. malivu-shop", "mf. duka-malivu");
}

QString TextesAcces::libelleIdentifiant() const
{
    return t("E-mail ou téléphone", "Email or phone", "Barua pepe au simu");
}

// Each address reuses in its domain the shop code shown by exempleCode in the same language, so
// the two hints agree.
QString TextesAcces::exempleIdentifiant() const
{
    return t("ex. : awa@boutique-malivu.cd", "e.g. awa@malivu-shop.com", "mf. amina@duka-malivu.co.tz");
}

QString TextesAcces::libelleMotDePasse() const
{
    return t("Mot de passe", "Password", "Nenosiri");
}

QString TextesAcces::afficherMotDePasse() const
{
    return t("Afficher le mot de passe", "Show password", "Onyesha nenosiri");
}

QString TextesAcces::masquerMotDePasse() const
{
    return t("Masquer le mot de passe", "Hide password", "Ficha nenosiri");
}

QString TextesAcces::seSouvenir() const
{
    return t("Se souvenir de moi", "Remember me", "Nikumbuke");
}

QString TextesAcces::motDePasseOublie() const
{
    return t("Mot de passe oublié ?", "Forgot your password?", "Umesahau nenosiri?");
}

QString TextesAcces::boutonConnexion() const
{
    return t("Connexion", "Sign in", "Ingia");
}

QString TextesAcces::nouveauSurZendaro() const
{
    return t("Nouveau sur Zendaro ?", "New to Zendaro?", "Mgeni kwenye Zendaro?");
}

QString TextesAcces::invitation() const
{
    return t("Votre entreprise n'a pas encore de compte ?",
        "Your business doesn't have an account yet?",
        "Biashara yako bado haina akaunti?");
}

QString TextesAcces::enregistrerEntreprise() const
{
    return t("Enregistrer mon entreprise", "Register my business", "Sajili biashara yangu");
}

QString TextesAcces::champsVides() const
{
    return t("Remplissez tous les champs.", "Fill in all fields.", "Jaza sehemu zote.");
}

QString TextesAcces::pasDeConnexion() const
{
    return t("Pas de connexion au serveur. Vérifiez internet.",
        "Cannot reach the server. Check your internet.",
        "Hakuna muunganisho na seva. Angalia intaneti.");
}

// States the same rule as aideCode. If the accepted characters change, both methods need new
// wording in three languages.
QString TextesAcces::codeInvalide() const
{
    return t("Code d'entreprise invalide : lettres minuscules, chiffres ou tirets.",
        "Invalid company code: lowercase letters, digits or hyphens.",
        "Msimbo wa kampuni si sahihi: herufi ndogo, tarakimu au vistari.");
}

// The sentences hold values, so they are built as QString and go straight to L::t, since t takes
// plain literals. n is not tested: the caller decides when to refuse. With n = 3 and the code
// duka-malivu the English text is "Sync first: 3 operations waiting for company duka-malivu."
QString TextesAcces::refusChangementEntreprise(qint64 n, const QString &code) const
{
    const QString nombre = QString::number(n);
    // Each language builds its own sentence because the number moves: Swahili puts it after the
    // noun, as in "operesheni 3 zinasubiri".
    return m_l.t(QStringLiteral("Synchronisez d'abord : ") + nombre
            + QStringLiteral(" opérations en attente pour l'entreprise ") + code + u'.',
        QStringLiteral("Sync first: ") + nombre + QStringLiteral(" operations waiting for company ") + code + u'.',
        QStringLiteral("Sawazisha kwanza: operesheni ") + nombre + QStringLiteral(" zinasubiri kwa kampuni ") + code
            + u'.');
}

// Like refusChangementEntreprise, but it names neither the company nor the other user. With n = 2
// the English text starts "2 operations waiting for another user".
QString TextesAcces::refusAutreUtilisateur(qint64 n) const
{
    const QString nombre = QString::number(n);
    return m_l.t(nombre
            + QStringLiteral(" opérations en attente d'un autre utilisateur : il doit se reconnecter et synchroniser "
                             "d'abord."),
        nombre + QStringLiteral(" operations waiting for another user: they must sign in and sync first."),
        QStringLiteral("Operesheni ") + nombre
            + QStringLiteral(" za mtumiaji mwingine zinasubiri: aingie na asawazishe kwanza."));
}

QString TextesAcces::entrepriseEnregistree() const
{
    return t("Entreprise enregistrée", "Business registered", "Biashara imesajiliwa");
}

QString TextesAcces::sousTitreInscription() const
{
    return t("Utilisable pendant l'analyse de votre demande.",
        "Use it while we review your request.",
        "Itumie wakati tunakagua ombi lako.");
}

QString TextesAcces::reessayer() const
{
    return t("Réessayer", "Retry", "Jaribu tena");
}

QString TextesAcces::carteEntreprise() const
{
    return t("Entreprise", "Business", "Biashara");
}

QString TextesAcces::aideCode() const
{
    return t("Lettres minuscules, chiffres ou tirets. Adresse du site : code.",
        "Lowercase letters, digits or hyphens. Website address: code.",
        "Herufi ndogo, tarakimu au vistari. Anwani ya tovuti: code.");
}

QString TextesAcces::libelleNom() const
{
    return t("Nom de l'entreprise", "Business name", "Jina la biashara");
}

QString TextesAcces::exempleNom() const
{
    return t("ex. : Boutique Malivu", "e.g. Malivu Shop", "mf. Duka la Malivu");
}

QString TextesAcces::libelleType() const
{
    return t("Type d'activité", "Type of business", "Aina ya biashara");
}

QString TextesAcces::typeProduction() const
{
    return t("Production → vente", "Production → sales", "Uzalishaji → mauzo");
}

QString TextesAcces::typeAchatVente() const
{
    return t("Achat → vente", "Purchase → sales", "Ununuzi → mauzo");
}

QString TextesAcces::libelleDevisePrincipale() const
{
    return t("Devise principale", "Main currency", "Sarafu kuu");
}

QString TextesAcces::libelleDeviseSecondaire() const
{
    return t("Devise secondaire (facultative)", "Second currency (optional)", "Sarafu ya pili (si lazima)");
}

// Wording for leaving the optional currency unset. infoDeviseSecondaire gives the consequence: no
// daily rate to enter.
QString TextesAcces::aucuneDeviseSecondaire() const
{
    return t("Aucune — une seule devise", "None — single currency", "Hakuna — sarafu moja tu");
}

QString TextesAcces::infoDeviseSecondaire() const
{
    return t("Sans devise secondaire, l'entreprise n'a pas de taux du jour à saisir.",
        "Without a second currency, there is no daily rate to enter.",
        "Bila sarafu ya pili, hakuna kiwango cha siku cha kuingiza.");
}

QString TextesAcces::choisir() const
{
    return t("Choisir", "Choose", "Chagua");
}

QString TextesAcces::carteProprietaire() const
{
    return t("Propriétaire", "Owner", "Mmiliki");
}

QString TextesAcces::libelleNomComplet() const
{
    return t("Nom complet", "Full name", "Jina kamili");
}

QString TextesAcces::exempleNomComplet() const
{
    return t("ex. : Malivu Tembeka", "e.g. Malivu Tembeka", "mf. Malivu Tembeka");
}

QString TextesAcces::libelleEmail() const
{
    return t("E-mail", "Email", "Barua pepe");
}

QString TextesAcces::exempleEmail() const
{
    // The address is the same in the three languages, so just the prefix is translated; its final
    // space separates the two.
    return t("ex. : ", "e.g. ", "mf. ") + QStringLiteral("malivu@exemple.com");
}

QString TextesAcces::libelleTelephone() const
{
    return t("Téléphone", "Phone", "Simu");
}

QString TextesAcces::aideTelephone() const
{
    // Put together from three parts: the lead-in ends with a space and the closing part begins
    // with the full stop, so the number fits between them.
    return t("Sans espaces, par exemple ", "Without spaces, for example ", "Bila nafasi, kwa mfano ") + exempleTelephone
        + t(". Pour vous connecter et pour vous contacter.",
            ". To sign in and to contact you.",
            ". Kwa kuingia na kuwasiliana nawe.");
}

QString TextesAcces::aideMotDePasse() const
{
    // The minimum of 8 is written out in each version and not taken from a constant, so a new
    // limit means changing three strings.
    return t("8 caractères au moins. Si vous avez déjà un compte, mettez son mot de passe.",
        "At least 8 characters. If you already have an account, use its password.",
        "Angalau herufi 8. Ikiwa tayari una akaunti, weka nenosiri lake.");
}

QString TextesAcces::dejaUnCompte() const
{
    return t("J'ai déjà un compte", "I already have an account", "Tayari nina akaunti");
}

QString TextesAcces::corrigezChamps() const
{
    return t(
        "Corrigez les champs en rouge.", "Please fix the fields in red.", "Rekebisha sehemu zenye rangi nyekundu.");
}

QString TextesAcces::explicationConfirmation() const
{
    // Neighbouring literals are joined by the compiler, so the space closing a piece must stay or
    // two words run together. The 15 minutes is fixed text, and the three items listed match the
    // sign-in labels libelleCode, libelleIdentifiant and libelleMotDePasse.
    return t("L'adresse de votre entreprise est en préparation : elle s'ouvre en général dans les 15 minutes. "
             "Connectez-vous ensuite avec ce code, votre e-mail ou votre téléphone, et votre mot de passe.",
        "Your business address is being prepared: it usually opens within 15 minutes. Then sign in with this code, "
        "your email or phone, and your password.",
        "Anwani ya biashara yako inaandaliwa: kwa kawaida hufunguka ndani ya dakika 15. Kisha ingia kwa msimbo huu, "
        "barua pepe au simu yako, na nenosiri lako.");
}

QString TextesAcces::seConnecter() const
{
    // English and Swahili equal boutonConnexion; the French differs, a verb here and a noun there,
    // so one method cannot replace the other.
    return t("Se connecter", "Sign in", "Ingia");
}

QString TextesAcces::titrePinDeverrouillage() const
{
    return t("Entrez votre code PIN", "Enter your PIN code", "Weka PIN yako");
}

QString TextesAcces::titrePinChoix() const
{
    return t("Choisissez votre code PIN", "Choose your PIN code", "Chagua PIN yako");
}

QString TextesAcces::titrePinConfirmation() const
{
    return t("Confirmez votre code PIN", "Confirm your PIN code", "Thibitisha PIN yako");
}

QString TextesAcces::valider() const
{
    return t("Valider", "Confirm", "Thibitisha");
}

QString TextesAcces::codeOublie() const
{
    // Offers a new sign-in as the way out, not a reset of the PIN.
    return t("Code oublié ? Se reconnecter", "Forgot it? Sign in again", "Umesahau? Ingia tena");
}

QString TextesAcces::pinMalForme() const
{
    // About the shape of the entry: 4, 5 or 6 digits meet this rule, 3 or 7 do not. A well-formed
    // but wrong code is the matter of pinIncorrect.
    return t("Le code PIN doit avoir 4 à 6 chiffres.",
        "The PIN must have 4 to 6 digits.",
        "PIN lazima iwe na tarakimu 4 hadi 6.");
}

QString TextesAcces::pinsDifferents() const
{
    // For a second entry that differs from the code chosen just before, so it goes with
    // titrePinConfirmation.
    return t("Les deux codes ne correspondent pas.", "The two codes do not match.", "Nambari mbili hazilingani.");
}

QString TextesAcces::pinIncorrect() const
{
    return t("Code PIN incorrect.", "Wrong PIN code.", "PIN si sahihi.");
}
