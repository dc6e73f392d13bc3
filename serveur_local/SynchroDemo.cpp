// Push and pull: the change journal and the operations pushed, each applied by its handler.
#include "OutilsDemo.h"

using namespace demo;

// Answers a batch of pushed operations one at a time and serves the change journal in pages. Each
// operation first meets any verdict set for its id, then the set of ids already applied, and only
// then reaches appliquer, which picks the handler from the type. A handler refuses by throwing
// Refus, which becomes that operation's own answer, so the rest of the batch goes on. Reading is
// by position: the cursor counts the journal entries a client already has.
EntrepriseDemo::Reponse EntrepriseDemo::pousser(const ServeurLocal::RequeteRecue &requete, const Utilisateur &u)
{
    const Json corps = requete.json();
    if (!corps.is_object() || !corps.contains("operations") || !corps["operations"].is_array())
        throw erreurChamp("operations", "La liste des opérations est obligatoire.");
    Json resultats = Json::array();
    for (const auto &operation : corps["operations"]) {
        if (!operation.is_object() || !operation.contains("id") || !operation["id"].is_string())
            continue; // nothing to answer about
        const auto id = operation["id"].get<std::string>();
        std::optional<ServeurLocal::Verdict> verdict;
        if (const auto v = m_verdicts.find(id); v != m_verdicts.end()) {
            verdict = v->second;
            // A verdict serves once: it is copied, then removed, so a later push of the same id
            // takes the normal path.
            m_verdicts.erase(v);
        }
        using Genre = ServeurLocal::Verdict::Genre;
        // An omitted operation is neither applied nor listed in the results, so the client gets no
        // answer for that id.
        if (verdict && verdict->genre == Genre::omis)
            continue;
        if (verdict && verdict->genre != Genre::accepte) {
            resultats.push_back(Json{ { "id", id }, { "statut", "rejete" }, { "erreur", verdict->erreur } });
            continue;
        }
        // Lets a client push again after losing the answer. Without this test a repeated sale
        // would reach venteCreer and come back as "doublon" instead of "accepte".
        if (m_appliquees.count(id)) {
            resultats.push_back(Json{ { "id", id }, { "statut", "accepte" } }); // already applied: not again
            continue;
        }
        try {
            if (!operation.contains("type") || !operation["type"].is_string() || !operation.contains("payload")
                || !operation["payload"].is_object())
                throw Refus{ "donnees_invalides", "Opération mal formée." };
            appliquer(operation["type"].get<std::string>(), operation["payload"], u);
            // Recorded only once the handler has returned, so a refused operation can be pushed
            // again under the same id.
            m_appliquees.insert(id);
            resultats.push_back(Json{ { "id", id }, { "statut", "accepte" } });
        } catch (const Refus &refus) {
            // A verdict still held here can only be accepte, since the other kinds left the loop
            // above.
            if (verdict) {
                // Forced acceptance of an operation the server cannot apply: answered, not applied.
                m_appliquees.insert(id);
                resultats.push_back(Json{ { "id", id }, { "statut", "accepte" } });
            } else {
                resultats.push_back(Json{ { "id", id },
                    { "statut", "rejete" },
                    { "erreur", Json{ { "code", refus.code }, { "message", refus.message } } } });
            }
        }
    }
    return json(Json{ { "resultats", resultats } });
}

EntrepriseDemo::Reponse EntrepriseDemo::tirer(const ServeurLocal::RequeteRecue &requete)
{
    const auto curseurs = requete.parametre("curseur");
    std::string texteCurseur = curseurs.empty() ? "0" : curseurs.front();
    // The prefix needs at least one character after it: "c12" becomes "12", while a lone "c" is
    // left as it is for the parser.
    if (m_curseursTexte && texteCurseur.size() > 1 && texteCurseur[0] == 'c')
        texteCurseur.erase(0, 1);
    const auto curseur = DecimalTexte::lireTexte(texteCurseur);
    // A fraction such as 2.5 is refused. A cursor equal to the journal's size is valid: it means
    // nothing new, and gives an empty page with fini true.
    if (!curseur || *curseur < 0 || boost::multiprecision::denominator(*curseur) != 1
        || *curseur > static_cast<long long>(m_journal.size()))
        throw erreurChamp("curseur", "Curseur invalide.");
    std::size_t limite = 500;
    if (const auto limites = requete.parametre("limite"); !limites.empty()) {
        const auto valeur = DecimalTexte::lireTexte(limites.front());
        if (!valeur || *valeur < 1 || *valeur > 1000 || boost::multiprecision::denominator(*valeur) != 1)
            throw erreurChamp("limite", "Limite invalide.");
        limite = static_cast<std::size_t>(DecimalTexte::arrondir(*valeur));
    }
    const auto debut = static_cast<std::size_t>(DecimalTexte::arrondir(*curseur));
    // With 1200 entries and the default limit, cursors 0, 500 and 1000 give pages ending at 500,
    // 1000 and 1200, the last one with fini true.
    const auto fin = std::min(m_journal.size(), debut + limite);
    Json changements = Json::array();
    for (auto i = debut; i < fin; ++i)
        changements.push_back(m_journal[i]);
    const Json suivant = m_curseursTexte ? Json("c" + std::to_string(fin)) : Json(static_cast<std::int64_t>(fin));
    return json(
        Json{ { "changements", changements }, { "curseur_suivant", suivant }, { "fini", fin >= m_journal.size() } });
}

void EntrepriseDemo::appliquer(const std::string &type, const Json &p, const Utilisateur &u)
{
    const auto d = droits(u);
    const auto exiger = [&d](const char *droit) {
        if (std::find(d.begin(), d.end(), droit) == d.end())
            throw Refus{ "non_autorise", "Action non autorisée." };
    };
    if (type == "vente.creer") {
        venteCreer(p, u);
    } else if (type == "client.creer") {
        tiersCreer("client", p);
    } else if (type == "fournisseur.creer") {
        tiersCreer("fournisseur", p);
    } else if (type == "reglement_client.creer") {
        reglementCreer(p);
    } else if (type == "achat.creer") {
        exiger("acheter");
        achatCreer(p, u);
    } else if (type.rfind("lot.", 0) == 0) {
        // Checked before the exact type, so a user without this right gets "non_autorise" even for
        // an unknown "lot." operation.
        exiger("produire");
        if (type == "lot.creer")
            lotCreer(p);
        else if (type == "lot.demarrer")
            lotStatut(p, "prevision", "en_cours");
        else if (type == "lot.annuler")
            lotStatut(p, "", "annule");
        else if (type == "lot.consommer")
            lotConsommer(p);
        else if (type == "lot.cloturer")
            lotCloturer(p);
        else
            throw Refus{ "type_inconnu", "Type d'opération inconnu : " + type };
    } else {
        throw Refus{ "type_inconnu", "Type d'opération inconnu : " + type };
    }
}
