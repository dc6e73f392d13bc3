// The company as one JSON document, so that a server started again goes on where the last one stopped.
#include <cstring>

#include "OutilsDemo.h"

using namespace demo;

namespace
{
// Writes the company state to one JSON document and reads it back. sauvegarde copies the members
// into named keys, turning file bytes into base64 on the way; restaurer checks the format and
// version, reads the keys into local values, and then replaces the members. The helpers here serve
// these two methods, and they throw on malformed input so that restaurer stops before it has
// changed anything.
constexpr const char *formatSauvegarde = "zendaro-serveur-local";
// restaurer accepts exactly this number. A change to the document's shape needs a new one, or
// older documents would be read by the wrong rules.
constexpr int versionSauvegarde = 1;
// A character's position is its 6-bit value, from A for 0 to / for 63, and both directions rely on
// it, so the order must not change.
constexpr const char *alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Stored photos and logos are bytes; JSON text holds them in base64.
std::string base64(const std::string &octets)
{
    std::string texte;
    // Each started group of 3 bytes takes 4 characters: 4 bytes give 6 / 3 * 4 = 8.
    texte.reserve((octets.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < octets.size(); i += 3) {
        // Positions past the end read as 0 to fill the last group. The cast to unsigned char
        // matters: a negative char would spread its sign bits over the rest of the block.
        const auto octet = [&octets](std::size_t j) {
            return j < octets.size() ? static_cast<unsigned char>(octets[j]) : 0u;
        };
        // Three bytes make 24 bits, cut into four values of 6. The two bytes "Ma" give 0x4D6100,
        // so 19, 22 and 4, written as TWE with one = for the absent third byte.
        const unsigned bloc = octet(i) << 16 | octet(i + 1) << 8 | octet(i + 2);
        texte += alphabet[bloc >> 18 & 63];
        texte += alphabet[bloc >> 12 & 63];
        texte += i + 1 < octets.size() ? alphabet[bloc >> 6 & 63] : '=';
        texte += i + 2 < octets.size() ? alphabet[bloc & 63] : '=';
    }
    return texte;
}

// Strict reverse of base64: the length must be a multiple of 4, and spaces or line breaks are
// refused. Empty text gives empty bytes.
std::string depuisBase64(const std::string &texte)
{
    if (texte.size() % 4 != 0)
        throw std::runtime_error("fichier enregistré mal codé");
    std::string octets;
    unsigned bloc = 0;
    int bits = 0;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        if (texte[i] == '=') {
            // Padding may fill the last place or the last two: "TQ==" passes, "TQ=A" is refused.
            if (i + 2 < texte.size() || (i + 1 < texte.size() && texte[i + 1] != '='))
                throw std::runtime_error("fichier enregistré mal codé");
            break;
        }
        const char *position = std::strchr(alphabet, texte[i]);
        // strchr also finds the terminating zero of the alphabet, so a zero character must be
        // refused by hand or it would count as value 64.
        if (!position || texte[i] == '\0')
            throw std::runtime_error("fichier enregistré mal codé");
        // The mask drops bits already written out, so the shift cannot overflow on long input.
        bloc = (bloc << 6 | static_cast<unsigned>(position - alphabet)) & 0xFFFFFF;
        bits += 6;
        // A byte goes out as soon as 8 bits are waiting: after two characters there are 12, so one
        // byte leaves and 4 bits remain. Bits left over at the padding are dropped.
        if (bits >= 8) {
            bits -= 8;
            octets += static_cast<char>(bloc >> bits & 0xFF);
        }
    }
    return octets;
}

// Throws a JSON exception when the value is not a list of strings; restaurer translates it.
std::vector<std::string> textes(const Json &liste)
{
    return liste.get<std::vector<std::string>>();
}

// Insists on an object because its callers go through the value by key. The result refers into s
// and is valid as long as s is.
const Json &objet(const Json &s, const char *cle)
{
    const Json &valeur = s.at(cle);
    if (!valeur.is_object())
        throw std::runtime_error(std::string("« ") + cle + " » n'est pas un objet");
    return valeur;
}
}

EntrepriseDemo::Json EntrepriseDemo::sauvegarde() const
{
    Json utilisateurs = Json::array();
    for (const auto &u : m_utilisateurs)
        utilisateurs.push_back(Json{ { "id", u.id },
            { "nom", u.nom },
            { "email", u.email },
            { "identifiant", u.identifiant },
            { "mot_de_passe", u.motDePasse },
            { "jeton", u.jeton },
            { "role_id", u.roleId },
            { "agences", u.agences },
            { "retire", u.retire } });
    Json fichiers = Json::object();
    // JSON strings must be valid UTF-8, which raw image bytes are not.
    for (const auto &[chemin, octets] : m_fichiers)
        fichiers[chemin] = base64(octets);
    Json prefixes = Json::object();
    for (const auto &[cle, prefixe] : m_prefixes)
        prefixes[cle] = prefixe;
    // restaurer reads these keys by the same names and refuses a document that lacks one, so both
    // methods must change together. m_verdicts is not written.
    return Json{ { "format", formatSauvegarde },
        { "version", versionSauvegarde },
        { "entreprise", m_entreprise },
        { "domaine", m_domaine },
        { "entites", tables() },
        { "journal", m_journal },
        { "mouvements", m_mouvements },
        { "utilisateurs", std::move(utilisateurs) },
        { "fichiers", std::move(fichiers) },
        { "operations_appliquees", m_appliquees },
        { "appareils_revoques", m_appareilsRevoques },
        { "prefixes", std::move(prefixes) },
        { "inscriptions", m_inscriptions },
        { "suspendue", m_suspendue },
        { "message_suspension", m_messageSuspension ? Json(*m_messageSuspension) : Json(nullptr) },
        { "curseurs_texte", m_curseursTexte },
        { "numero_achat", m_numeroAchat },
        { "numero_lot", m_numeroLot } };
}

void EntrepriseDemo::restaurer(const Json &s)
{
    // The object test comes first because value throws on other types. An absent format reads as
    // null and is refused like a wrong one.
    if (!s.is_object() || s.value("format", Json()) != formatSauvegarde)
        throw std::runtime_error("ce n'est pas un état du serveur local");
    if (s.value("version", Json()) != versionSauvegarde)
        throw std::runtime_error("version d'état inconnue : " + s.value("version", Json()).dump());
    try {
        // Read whole before anything changes: a document that fails halfway leaves the company as it was.
        std::map<std::string, std::map<std::string, Json>> entites;
        for (const auto &[entite, lignes] : objet(s, "entites").items()) {
            // The table is created before its rows are read, so an empty one is kept too.
            auto &table = entites[entite];
            if (!lignes.is_object())
                throw std::runtime_error("table " + entite + " invalide");
            for (const auto &[id, donnees] : lignes.items()) {
                if (!donnees.is_object())
                    throw std::runtime_error("enregistrement " + entite + " " + id + " invalide");
                table[id] = donnees;
            }
        }
        std::vector<Utilisateur> utilisateurs;
        // The values are given by position, and the first seven are strings: swapping two would
        // still compile and put them in the wrong fields.
        for (const auto &u : s.at("utilisateurs"))
            utilisateurs.push_back({ u.at("id").get<std::string>(),
                u.at("nom").get<std::string>(),
                u.at("email").get<std::string>(),
                u.at("identifiant").get<std::string>(),
                u.at("mot_de_passe").get<std::string>(),
                u.at("jeton").get<std::string>(),
                u.at("role_id").get<std::string>(),
                textes(u.at("agences")),
                u.at("retire").get<bool>() });
        std::map<std::string, std::string> fichiers;
        for (const auto &[chemin, texte] : objet(s, "fichiers").items())
            fichiers[chemin] = depuisBase64(texte.get<std::string>());
        std::map<std::string, std::string> prefixes;
        for (const auto &[cle, prefixe] : objet(s, "prefixes").items())
            prefixes[cle] = prefixe.get<std::string>();
        const auto appliquees = textes(s.at("operations_appliquees"));
        const auto revoques = textes(s.at("appareils_revoques"));
        const Json &message = s.at("message_suspension");
        const Json &entreprise = objet(s, "entreprise");
        // The reports read devise_principale as a string without testing it, so a company without
        // one is refused here.
        if (!entreprise.value("devise_principale", Json()).is_string())
            throw std::runtime_error("entreprise invalide");

        auto journal = s.at("journal").get<std::vector<Json>>();
        auto mouvements = s.at("mouvements").get<std::vector<Json>>();
        auto inscriptions = s.at("inscriptions").get<std::vector<Json>>();
        auto domaine = s.at("domaine").get<std::string>();
        const bool suspendue = s.at("suspendue").get<bool>();
        const bool curseursTexte = s.at("curseurs_texte").get<bool>();
        const int numeroAchat = s.at("numero_achat").get<int>();
        const int numeroLot = s.at("numero_lot").get<int>();
        std::optional<std::string> messageSuspension;
        if (!message.is_null())
            messageSuspension = message.get<std::string>();

        // The members change from here on. A new key should be read and checked above this line,
        // or a bad value could leave the state half replaced.
        m_entreprise = entreprise;
        m_domaine = std::move(domaine);
        m_entites = std::move(entites);
        m_journal = std::move(journal);
        m_mouvements = std::move(mouvements);
        m_utilisateurs = std::move(utilisateurs);
        m_fichiers = std::move(fichiers);
        m_appliquees = std::set<std::string>(appliquees.begin(), appliquees.end());
        m_appareilsRevoques = std::set<std::string>(revoques.begin(), revoques.end());
        m_prefixes = std::move(prefixes);
        m_inscriptions = std::move(inscriptions);
        m_suspendue = suspendue;
        m_messageSuspension = std::move(messageSuspension);
        m_curseursTexte = curseursTexte;
        m_numeroAchat = numeroAchat;
        m_numeroLot = numeroLot;
        // These entries belong to the state just replaced and the document holds none to put in
        // their place.
        m_verdicts.clear();
    } catch (const Json::exception &e) {
        // Gives callers one exception type for a bad document. The runtime errors thrown above are
        // not JSON exceptions and pass through unchanged.
        throw std::runtime_error(e.what());
    }
}
