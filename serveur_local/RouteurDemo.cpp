// Requests: the route of every path to its handler, authentication and login.
#include "OutilsDemo.h"

using namespace demo;

// Turns a request into a reply by trying the routes from top to bottom. Stored files and the few
// calls that need no session come first; then authentifier finds the user, and the remaining
// routes may ask for a right before calling their handler. connexion hands out the token that
// authentifier later looks for, and both read the same users, revoked devices and suspension
// state. Handlers may throw ErreurHttp or Refus: the catches at the end make the reply from them.
EntrepriseDemo::Reponse EntrepriseDemo::traiter(const ServeurLocal::RequeteRecue &requete)
{
    try {
        const auto &m = requete.methode;
        // Files are answered ahead of the session check, so an image loads without an
        // Authorization header. The 9 characters of "/storage/" are cut off, and the rest is the
        // key in m_fichiers.
        if (requete.chemin.rfind("/storage/", 0) == 0 && m == "GET") {
            const auto chemin = requete.chemin.substr(9);
            const auto fichier = m_fichiers.find(chemin);
            if (fichier == m_fichiers.end())
                throw erreur(404, "Fichier introuvable.");
            Reponse r;
            r.octets = fichier->second;
            r.typeContenu = typeImage(chemin);
            return r;
        }
        if (requete.chemin.rfind("/api/v1/", 0) != 0)
            throw erreur(404, "Adresse inconnue.");
        // The 8 characters of "/api/v1/" are dropped before the split, so
        // "/api/v1/achats/42/annulation" is matched as achats, 42, annulation.
        const auto s = segments(requete.chemin.substr(8));
        // Matches the whole path: the number of segments must be equal, and "*" accepts whatever
        // one segment holds. The pattern achats, * therefore takes achats/42 but not
        // achats/42/annulation.
        const auto chemin = [&s](std::initializer_list<const char *> attendu) {
            if (s.size() != attendu.size())
                return false;
            std::size_t i = 0;
            for (const char *a : attendu) {
                // The pattern is made a std::string so that its text is compared; two char
                // pointers would compare addresses.
                if (std::string(a) != "*" && s[i] != a)
                    return false;
                ++i;
            }
            return true;
        };
        const Json corps = requete.json();

        // Calls that need no session.
        if (m == "POST" && chemin({ "auth", "connexion" }))
            return connexion(requete);
        if (m == "GET" && chemin({ "configuration" }))
            return json(Json{ { "domaine", m_domaine } });
        if (m == "GET" && chemin({ "inscription", "options" }))
            return json(Json{ { "domaine", m_domaine },
                { "devises",
                    Json::array({ Json{ { "code", "CDF" }, { "nom", "Franc congolais" } },
                        Json{ { "code", "USD" }, { "nom", "Dollar américain" } },
                        Json{ { "code", "TZS" }, { "nom", "Shilling tanzanien" } } }) },
                { "types",
                    Json::array({ Json{ { "code", "production" }, { "nom", "Production → vente" } },
                        Json{ { "code", "achat_vente" }, { "nom", "Achat → vente" } } }) } });
        if (m == "POST" && chemin({ "inscription" }))
            return inscrire(corps);
        if (m == "GET" && chemin({ "apparence" })) {
            if (requete.entete("X-Entreprise").value_or("") != ServeurLocal::Demo::code)
                throw erreur(404, "Entreprise introuvable.");
            return json(Json{ { "code", m_entreprise["code"] },
                { "nom", m_entreprise["nom"] },
                { "logo", m_entreprise["theme"]["logo"] },
                { "couleurs", m_entreprise["theme"]["couleurs"] } });
        }

        Utilisateur *u = nullptr;
        // A status of 200 means that u now points to the user; with another status the reply goes
        // back as it is. Routes that use *u must stay below this line.
        if (Reponse refus = authentifier(requete, u); refus.statut != 200)
            return refus;
        // Stops the request by throwing, so it has to run before the handler changes anything.
        const auto exiger = [&](const char *droit) {
            const auto d = droits(*u);
            if (std::find(d.begin(), d.end(), droit) == d.end())
                throw erreur(403, "Action non autorisée.");
        };

        if (m == "GET" && chemin({ "moi" }))
            return moi(*u);
        if (m == "POST" && chemin({ "moi", "suppression" })) {
            // The session alone is not enough here: the password must be given again.
            if (texteChamp(corps, "mot_de_passe") != u->motDePasse)
                throw erreurChamp("mot_de_passe", "Mot de passe incorrect.");
            // The account is marked, not erased. From then on authentifier answers its token with
            // 403 and connexion passes over it.
            u->retire = true;
            return json(Json{ { "message", "Compte supprimé." } });
        }
        if (m == "POST" && chemin({ "sync", "push" }))
            return pousser(requete, *u);
        if (m == "GET" && chemin({ "sync", "pull" }))
            return tirer(requete);
        if (m == "GET" && chemin({ "entreprise" }))
            return json(entrepriseCarte());
        if (m == "POST" && chemin({ "entreprise" })) {
            exiger("gerer_utilisateurs");
            return modifierEntreprise(requete);
        }
        if (m == "POST" && chemin({ "articles" })) {
            exiger("gerer_produits");
            // The empty argument stands where the next route passes the article id taken from the
            // path.
            return enregistrerArticle(requete, {}, *u);
        }
        if (m == "POST" && chemin({ "articles", "*" })) {
            exiger("gerer_produits");
            return enregistrerArticle(requete, s[1], *u);
        }
        if (m == "POST" && chemin({ "stock", "ajustements" })) {
            exiger("ajuster_stock");
            return ajuster(corps);
        }
        if (m == "GET" && chemin({ "mouvements" }))
            return mouvements(requete, false);
        if (m == "GET" && chemin({ "mouvements", "export" }))
            return mouvements(requete, true);
        if (m == "GET" && chemin({ "statistiques" }))
            return statistiques(requete);
        if (m == "GET" && chemin({ "proprietaire", "tableau-de-bord" })) {
            exiger("voir_rapports");
            return tableauProprietaire();
        }
        if (m == "POST" && chemin({ "taux" })) {
            exiger("gerer_taux");
            return saisirTaux(corps);
        }
        // The right is checked before the method. A user without it gets 403, while one who has it
        // but sends an unsupported method falls through to the 404 at the end.
        if (chemin({ "utilisateurs" }) || chemin({ "utilisateurs", "*" })) {
            exiger("gerer_utilisateurs");
            if (m == "GET" && s.size() == 1)
                return utilisateurs(*u);
            if (m == "POST" && s.size() == 1)
                return ajouterUtilisateur(corps);
            if (m == "PUT" && s.size() == 2)
                return modifierUtilisateur(s[1], corps);
            if (m == "DELETE" && s.size() == 2)
                return retirerUtilisateur(s[1], *u);
        }
        if (chemin({ "categories" }) || chemin({ "categories", "*" })) {
            exiger("gerer_categories");
            // Creation takes no id in the path, change and removal need one. For a creation
            // categorie receives an empty id.
            if ((m == "POST" && s.size() == 1) || ((m == "PUT" || m == "DELETE") && s.size() == 2))
                return categorie(m, s.size() == 2 ? s[1] : std::string(), corps);
        }
        if (m == "GET" && chemin({ "achats", "*" })) {
            const Json *achat = trouver("achat", s[1]);
            if (!achat)
                throw erreur(404, "Achat introuvable.");
            // The id is the key of the table, so it is added to a copy and the stored purchase
            // stays unchanged.
            Json copie = *achat;
            copie["id"] = s[1];
            return json(copie);
        }
        if (m == "PUT" && chemin({ "achats", "*" }))
            return modifierAchat(s[1], corps, *u);
        if (m == "POST" && chemin({ "achats", "*", "annulation" }))
            return annulerAchat(s[1], *u);
        if (m == "PUT" && chemin({ "ventes", "*" }))
            return modifierVente(s[1], corps, *u);
        if (m == "POST" && chemin({ "ventes", "*", "annulation" }))
            return annulerVente(s[1], *u);
        throw erreur(404, "Adresse inconnue.");
    } catch (const ErreurHttp &e) {
        return json(e.corps, e.statut);
    } catch (const Refus &r) {
        // A refusal outside the push: the same rules, answered as a validation error.
        return json(Json{ { "code", r.code }, { "message", r.message } }, 422);
    }
}

// Runs its checks in a fixed order, and the first that fails decides the reply: unknown token,
// revoked device, retired user or wrong company, then suspension. u may already be set when a
// later check refuses, so the caller must go by the status and not by the pointer.
EntrepriseDemo::Reponse EntrepriseDemo::authentifier(const ServeurLocal::RequeteRecue &requete, Utilisateur *&u)
{
    const auto autorisation = requete.entete("Authorization").value_or("");
    const std::string prefixe = "Bearer ";
    u = nullptr;
    if (autorisation.rfind(prefixe, 0) == 0) {
        const auto jeton = autorisation.substr(prefixe.size());
        for (auto &candidat : m_utilisateurs)
            if (!jeton.empty() && candidat.jeton == jeton)
                u = &candidat;
    }
    if (!u)
        return json(Json{ { "message", "Non authentifié." } }, 401);
    if (m_appareilsRevoques.count(requete.entete("X-Appareil").value_or("")))
        return json(Json{ { "code", "appareil_revoque" }, { "message", "Appareil révoqué." } }, 401);
    if (u->retire || requete.entete("X-Entreprise").value_or("") != ServeurLocal::Demo::code)
        return json(Json{ { "code", "non_membre" }, { "message", "Accès refusé." } }, 403);
    if (m_suspendue) {
        Json corps{ { "code", "entreprise_suspendue" } };
        // The message key is left out when no text is set, as in connexion.
        if (m_messageSuspension)
            corps["message"] = *m_messageSuspension;
        return json(corps, 403);
    }
    return json(Json::object());
}

// Gathers the missing fields into one 422 reply, then checks company, credentials and suspension
// in that order. Suspension is thus reported after the password has matched, and the device and
// prefix tables are touched once nothing can refuse the login any more.
EntrepriseDemo::Reponse EntrepriseDemo::connexion(const ServeurLocal::RequeteRecue &requete)
{
    const Json corps = requete.json();
    const auto code = texteChamp(corps, "code_entreprise");
    const auto identifiant = texteChamp(corps, "identifiant");
    const auto motDePasse = texteChamp(corps, "mot_de_passe");
    Json erreurs = Json::object();
    if (code.empty())
        erreurs["code_entreprise"] = Json::array({ "Le code entreprise est obligatoire." });
    if (identifiant.empty())
        erreurs["identifiant"] = Json::array({ "L'identifiant est obligatoire." });
    if (motDePasse.empty())
        erreurs["mot_de_passe"] = Json::array({ "Le mot de passe est obligatoire." });
    // The body is const, and reading a missing key of a const JSON object with [] is undefined
    // behaviour, so contains must be asked first. A missing device becomes null and is reported
    // below.
    const Json appareil = corps.is_object() && corps.contains("appareil") ? corps["appareil"] : Json();
    if (!appareil.is_object() || texteChamp(appareil, "id").empty())
        erreurs["appareil"] = Json::array({ "L'appareil est obligatoire." });
    // message repeats the first error in the object's own order; errors carries them all.
    if (!erreurs.empty())
        return json(Json{ { "message", erreurs.begin().value()[0] }, { "errors", erreurs } }, 422);
    if (code != ServeurLocal::Demo::code)
        return json(Json{ { "message", "Entreprise introuvable." } }, 404);
    Utilisateur *u = nullptr;
    // Retired users are skipped, so they get the same answer as a wrong password.
    for (auto &candidat : m_utilisateurs)
        if (!candidat.retire && candidat.identifiant == identifiant && candidat.motDePasse == motDePasse)
            u = &candidat;
    if (!u)
        throw erreurChamp("identifiant", "Ces identifiants ne correspondent à aucun compte.");
    if (m_suspendue) {
        Json refus{ { "code", "entreprise_suspendue" } };
        if (m_messageSuspension)
            refus["message"] = *m_messageSuspension;
        return json(refus, 403);
    }
    const auto appareilId = texteChamp(appareil, "id");
    m_appareilsRevoques.erase(appareilId); // a new login authorises the device again
    // The prefix belongs to a pair of user and device, and a later login of the same pair gets the
    // same one back. The [] operator inserts the entry before size is read, so the first pair gets
    // V1 and the second V2. Removing entries could hand out a number twice.
    auto &prefixe = m_prefixes[u->id + "|" + appareilId];
    if (prefixe.empty())
        prefixe = "V" + std::to_string(m_prefixes.size());
    // The token comes from the user's record; no new one is made here, so a second device of the
    // same user gets the same token.
    return json(Json{ { "token", u->jeton },
        { "prefixe", prefixe },
        { "utilisateur", utilisateurCarte(*u) },
        { "entreprise", entrepriseCarte() },
        { "serveur", Json{ { "domaine", m_domaine } } } });
}

EntrepriseDemo::Reponse EntrepriseDemo::moi(const Utilisateur &u)
{
    Json agences = Json::array();
    // An empty list of agencies on the user means no restriction, and every agency is returned.
    for (const auto &[id, agence] : m_entites["agence"])
        if (u.agences.empty() || std::find(u.agences.begin(), u.agences.end(), id) != u.agences.end())
            agences.push_back(Json{ { "id", id }, { "nom", champ(agence, "nom") } });
    return json(Json{ { "utilisateur", utilisateurCarte(u) },
        { "droits", droits(u) },
        { "agences", agences },
        { "taux", tauxCourant() },
        { "entreprise", entrepriseCarte() },
        { "serveur", Json{ { "domaine", m_domaine } } } });
}
