// Administration: sign-up, the company, the rate and the users.
#include "OutilsDemo.h"

using namespace demo;

// Gathers the errors of all fields before answering, so a form can show them together with a 422.
// An accepted request is only added to m_inscriptions with the status "en_analyse"; the current
// company and its users are not changed.
EntrepriseDemo::Reponse EntrepriseDemo::inscrire(const Json &corps)
{
    // One character, 1 to 30 in the middle and one at the end make 3 to 32 in all, with no dash at
    // either end: "a-b" passes, "ab" and "ab-" do not.
    static const std::regex codeValide("^[a-z0-9](?:[a-z0-9-]{1,30}[a-z0-9])$");
    Json erreurs = Json::object();
    // Keeps the first message given for a field and ignores later ones.
    const auto ajouter = [&erreurs](const char *champ, const char *message) {
        if (!erreurs.contains(champ))
            erreurs[champ] = Json::array({ message });
    };
    const auto code = texteChamp(corps, "code");
    if (!std::regex_match(code, codeValide))
        ajouter("code", "Le code doit compter 3 à 32 lettres minuscules, chiffres ou tirets.");
    else if (code == ServeurLocal::Demo::code
        || std::any_of(
            m_inscriptions.begin(), m_inscriptions.end(), [&code](const Json &e) { return e["code"] == code; }))
        ajouter("code", "Ce code est déjà pris.");
    if (sansEspaces(texteChamp(corps, "nom")).empty())
        ajouter("nom", "Le nom de l'entreprise est obligatoire.");
    if (sansEspaces(texteChamp(corps, "proprietaire_nom")).empty())
        ajouter("proprietaire_nom", "Votre nom est obligatoire.");
    if (texteChamp(corps, "proprietaire_email").find('@') == std::string::npos)
        ajouter("proprietaire_email", "L'adresse e-mail est invalide.");
    if (texteChamp(corps, "proprietaire_mot_de_passe").size() < 8)
        ajouter("proprietaire_mot_de_passe", "Le mot de passe doit compter 8 caractères au moins.");
    const auto type = texteChamp(corps, "type");
    if (type != "production" && type != "achat_vente")
        ajouter("type", "Le type d'activité est invalide.");
    const auto principale = texteChamp(corps, "devise_principale");
    // The lookup of a currency's decimals also tells whether the currency is known: no result
    // means it is refused.
    if (!DecimalTexte::decimales(principale))
        ajouter("devise_principale", "La devise principale est invalide.");
    // The second currency is optional: absent or null is accepted. When given, it must be known
    // and differ from the main one.
    if (corps.is_object() && corps.contains("devise_secondaire") && !corps["devise_secondaire"].is_null()) {
        const auto secondaire = texteChamp(corps, "devise_secondaire");
        if (!DecimalTexte::decimales(secondaire) || secondaire == principale)
            ajouter("devise_secondaire", "La devise secondaire est invalide.");
    }
    // The general message repeats that of the first field held in erreurs, while "errors" carries
    // them all.
    if (!erreurs.empty())
        return json(Json{ { "message", erreurs.begin().value()[0] }, { "errors", erreurs } }, 422);
    Json entreprise{ { "code", code }, { "nom", sansEspaces(texteChamp(corps, "nom")) }, { "statut", "en_analyse" } };
    m_inscriptions.push_back(entreprise);
    return json(entreprise, 201);
}

// Throws at the first invalid field, unlike inscrire. The name, language and colours are all
// checked before m_entreprise is written, so a refused form leaves the company as it was.
EntrepriseDemo::Reponse EntrepriseDemo::modifierEntreprise(const ServeurLocal::RequeteRecue &requete)
{
    static const std::regex hexa("^#[0-9A-Fa-f]{6}$");
    const auto nom = sansEspaces(champForm(requete, "nom"));
    if (nom.empty())
        throw erreurChamp("nom", "Le nom est obligatoire.");
    const auto langue = champForm(requete, "langue");
    if (langue != "fr" && langue != "en" && langue != "sw")
        throw erreurChamp("langue", "La langue est invalide.");
    Json couleurs = Json::array();
    // Reads couleurs[0], couleurs[1] and so on, and stops at the first missing index. A form with
    // only indexes 0 and 2 therefore counts as one colour and is refused below.
    for (int i = 0; aChampForm(requete, "couleurs[" + std::to_string(i) + "]"); ++i) {
        const auto couleur = champForm(requete, "couleurs[" + std::to_string(i) + "]");
        if (!std::regex_match(couleur, hexa))
            throw erreurChamp("couleurs." + std::to_string(i), "La couleur est invalide.");
        couleurs.push_back(couleur);
    }
    if (couleurs.size() < 2 || couleurs.size() > 3)
        throw erreurChamp("couleurs", "Choisissez deux ou trois couleurs.");
    m_entreprise["nom"] = nom;
    m_entreprise["langue"] = langue;
    m_entreprise["theme"]["couleurs"] = couleurs;
    // Comes before the upload, so a form that asks for removal and also sends a logo ends up with
    // the new logo.
    if (champForm(requete, "supprimer_logo") == "1")
        m_entreprise["theme"]["logo"] = nullptr;
    if (const auto *logo = fichierForm(requete, "logo")) {
        // Only a name ending in lowercase ".png", with something before it, gives ".png"; any
        // other name gives ".jpg". The content is not looked at.
        const auto extension =
            logo->nomFichier.size() > 4 && logo->nomFichier.substr(logo->nomFichier.size() - 4) == ".png" ? ".png"
                                                                                                          : ".jpg";
        const auto chemin = std::string("logos/") + ServeurLocal::Demo::code + extension;
        // The path depends only on the company code and the extension, so a new logo with the same
        // extension replaces the content of the previous one.
        m_fichiers[chemin] = logo->contenu;
        m_entreprise["theme"]["logo"] = chemin;
    }
    return json(entrepriseCarte());
}

// Accepts the rate in either direction between the company's two currencies, and stores the
// direction with it so that readers know which way to apply it.
EntrepriseDemo::Reponse EntrepriseDemo::saisirTaux(const Json &corps)
{
    const auto base = texteChamp(corps, "devise_base");
    const auto cotee = texteChamp(corps, "devise_cotee");
    const std::string principale = m_entreprise["devise_principale"];
    const std::string secondaire =
        m_entreprise["devise_secondaire"].is_string() ? m_entreprise["devise_secondaire"].get<std::string>() : "";
    const bool paire = (base == principale && cotee == secondaire) || (base == secondaire && cotee == principale);
    // A company without a second currency has no pair to quote, so any rate is refused.
    if (secondaire.empty() || !paire)
        throw erreurChamp("devise_base", "Les devises ne sont pas celles de l'entreprise.");
    // The rate must arrive as JSON text; a JSON number is treated like a missing rate and refused.
    const auto valeur = corps.is_object() && corps.contains("taux") && corps["taux"].is_string()
        ? DecimalTexte::lireTexte(corps["taux"].get<std::string>())
        : std::nullopt;
    if (!valeur || *valeur <= 0)
        throw erreurChamp("taux", "Le taux doit être un nombre positif.");
    Json taux{ { "devise_base", base },
        { "devise_cotee", cotee },
        { "taux", DecimalTexte::ecrire(*valeur) },
        { "saisi_le", maintenantIso() } };
    // Published under the single id "courant", so the new rate takes the place of the last one. A
    // corrected purchase is not affected, since it reuses the rate saved in its own record.
    publier("taux", "courant", taux);
    return json(taux, 201);
}

// Builds what the team screen needs in one reply: the active users, the roles on offer and the
// branches. Retired users are left out.
EntrepriseDemo::Reponse EntrepriseDemo::utilisateurs(const Utilisateur &moi) const
{
    // Counted before the loop because each owner's "modifiable" flag depends on the total.
    const auto proprietaires = std::count_if(m_utilisateurs.begin(), m_utilisateurs.end(), [](const Utilisateur &u) {
        return !u.retire && u.roleId == "proprietaire";
    });
    // The lookup below throws for an id that is not in this map. A new role must be added here, in
    // the "roles" list of the reply, and in the checks of ajouterUtilisateur and
    // modifierUtilisateur.
    static const std::map<std::string, std::string> roles{
        { "proprietaire", "Propriétaire" }, { "gerant", "Gérant" }, { "caissier", "Caissier" }
    };
    Json liste = Json::array();
    for (const auto &u : m_utilisateurs) {
        if (u.retire)
            continue;
        // An identifier equal to the e-mail is sent as null, as is an empty list of branches.
        // "modifiable" is false for the last active owner, in line with the refusals in
        // modifierUtilisateur and retirerUtilisateur.
        liste.push_back(Json{ { "id", u.id },
            { "nom", u.nom },
            { "email", u.email },
            { "identifiant", u.identifiant != u.email ? Json(u.identifiant) : Json(nullptr) },
            { "role", Json{ { "id", u.roleId }, { "nom", roles.at(u.roleId) } } },
            { "agences", u.agences.empty() ? Json(nullptr) : Json(u.agences) },
            { "modifiable", !(u.roleId == "proprietaire" && proprietaires <= 1) },
            { "moi", u.id == moi.id } });
    }
    Json agences = Json::array();
    for (const auto &[id, agence] : m_entites.at("agence"))
        agences.push_back(Json{ { "id", id }, { "nom", champ(agence, "nom") } });
    return json(Json{ { "utilisateurs", liste },
        { "roles",
            Json::array({ Json{ { "id", "proprietaire" }, { "nom", "Propriétaire" } },
                Json{ { "id", "gerant" }, { "nom", "Gérant" } },
                Json{ { "id", "caissier" }, { "nom", "Caissier" } } }) },
        { "agences", agences } });
}

// Collects the errors field by field like inscrire, and adds the user only when there are none.
EntrepriseDemo::Reponse EntrepriseDemo::ajouterUtilisateur(const Json &corps)
{
    Json erreurs = Json::object();
    const auto nom = sansEspaces(texteChamp(corps, "nom"));
    const auto email = sansEspaces(texteChamp(corps, "email"));
    if (nom.empty())
        erreurs["nom"] = Json::array({ "Le nom est obligatoire." });
    if (email.find('@') == std::string::npos)
        erreurs["email"] = Json::array({ "L'adresse e-mail est invalide." });
    else if (std::any_of(m_utilisateurs.begin(), m_utilisateurs.end(), [&email](const Utilisateur &u) {
                 // Retired users are skipped, so the address of someone who left can be used
                 // again.
                 return !u.retire && u.email == email;
             }))
        erreurs["email"] = Json::array({ "Cette personne fait déjà partie de l'équipe." });
    const auto motDePasse = texteChamp(corps, "mot_de_passe");
    // The password may be absent or null; its length is checked only when a value is sent.
    if (corps.is_object() && corps.contains("mot_de_passe") && !corps["mot_de_passe"].is_null()
        && motDePasse.size() < 8)
        erreurs["mot_de_passe"] = Json::array({ "Le mot de passe doit compter 8 caractères au moins." });
    const auto role = texteChamp(corps, "role_id");
    if (role != "proprietaire" && role != "gerant" && role != "caissier")
        erreurs["role_id"] = Json::array({ "Le rôle est invalide." });
    std::vector<std::string> agences;
    // Anything other than an array is ignored and leaves the list empty. Several unknown branches
    // still give a single message, as each one overwrites the last.
    if (corps.is_object() && corps.contains("agences") && corps["agences"].is_array())
        for (const auto &a : corps["agences"]) {
            if (!a.is_string() || !trouver("agence", a.get<std::string>()))
                erreurs["agences"] = Json::array({ "Agence inconnue." });
            else
                agences.push_back(a.get<std::string>());
        }
    if (!erreurs.empty())
        return json(Json{ { "message", erreurs.begin().value()[0] }, { "errors", erreurs } }, 422);
    const auto identifiant = texteChamp(corps, "identifiant");
    // The values are given by position, so they must follow the order of the fields in
    // Utilisateur. Without a separate identifier, the e-mail takes its place.
    Utilisateur u{ nouvelId(),
        nom,
        email,
        identifiant.empty() ? email : identifiant,
        motDePasse,
        "jeton-" + nouvelId(),
        role,
        agences,
        false };
    m_utilisateurs.push_back(u);
    // The reply holds neither the password nor the token.
    return json(Json{ { "id", u.id }, { "nom", u.nom }, { "email", u.email } }, 201);
}

// Replaces both the role and the branches of an active user. The new list starts empty, so a
// request without "agences" clears the old one.
EntrepriseDemo::Reponse EntrepriseDemo::modifierUtilisateur(const std::string &id, const Json &corps)
{
    auto it = std::find_if(
        m_utilisateurs.begin(), m_utilisateurs.end(), [&id](const Utilisateur &u) { return !u.retire && u.id == id; });
    if (it == m_utilisateurs.end())
        throw erreur(404, "Utilisateur introuvable.");
    const auto role = texteChamp(corps, "role_id");
    if (role != "proprietaire" && role != "gerant" && role != "caissier")
        throw erreurChamp("role_id", "Le rôle est invalide.");
    std::vector<std::string> agences;
    if (corps.is_object() && corps.contains("agences") && corps["agences"].is_array())
        for (const auto &a : corps["agences"]) {
            // Throws at the first unknown branch, before the user is touched.
            if (!a.is_string() || !trouver("agence", a.get<std::string>()))
                throw erreurChamp("agences", "Agence inconnue.");
            agences.push_back(a.get<std::string>());
        }
    const auto proprietaires = std::count_if(m_utilisateurs.begin(), m_utilisateurs.end(), [](const Utilisateur &u) {
        return !u.retire && u.roleId == "proprietaire";
    });
    // Keeps at least one active owner: with one left, changing the role to "gerant" is refused,
    // while with two it is allowed. Sending "proprietaire" again still passes, so the last owner's
    // branches can be changed.
    if (it->roleId == "proprietaire" && role != "proprietaire" && proprietaires <= 1)
        throw erreur(422, "Dernier propriétaire : ni modifiable ni retirable.");
    it->roleId = role;
    it->agences = agences;
    return json(Json{ { "id", it->id }, { "role_id", role }, { "agences", agences } });
}

// Marks the user as retired instead of erasing the entry. From then on the lookups here no longer
// find it, so a second removal answers 404.
EntrepriseDemo::Reponse EntrepriseDemo::retirerUtilisateur(const std::string &id, const Utilisateur &moi)
{
    auto it = std::find_if(
        m_utilisateurs.begin(), m_utilisateurs.end(), [&id](const Utilisateur &u) { return !u.retire && u.id == id; });
    if (it == m_utilisateurs.end())
        throw erreur(404, "Utilisateur introuvable.");
    const auto proprietaires = std::count_if(m_utilisateurs.begin(), m_utilisateurs.end(), [](const Utilisateur &u) {
        return !u.retire && u.roleId == "proprietaire";
    });
    // Nobody can remove themselves, whatever their role, nor can the last active owner be removed;
    // both cases give the same message.
    if (it->id == moi.id || (it->roleId == "proprietaire" && proprietaires <= 1))
        throw erreur(422, "Dernier propriétaire : ni modifiable ni retirable.");
    it->retire = true;
    return json(Json{ { "message", "Utilisateur retiré." } });
}
