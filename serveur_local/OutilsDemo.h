/*
 * Turns loosely typed JSON and form parts into checked values, and builds the answers and errors
 * sent back. The strict readers throw Refus at the first bad field, so an operation that reads all
 * its fields first stops before changing anything; texteOuNul, tauxOperation and date build on
 * texte for this. The lenient ones, such as champ, texteChamp and champForm, give null or an empty
 * string and leave the decision to the caller. Several return references or pointers into their
 * argument, which must outlive the result.
 */
#pragma once

// The local server's shared helpers: request and payload readers, errors and identifiers. Internal to the
// EntrepriseDemo files.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <regex>
#include <stdexcept>

#include "EntrepriseDemo.h"

namespace demo
{
using Json = EntrepriseDemo::Json;
using Rationnel = EntrepriseDemo::Rationnel;
using Reponse = EntrepriseDemo::Reponse;

inline const std::vector<std::string> tousLesDroits = { "produire",
    "acheter",
    "gerer_categories",
    "voir_rapports",
    "gerer_utilisateurs",
    "gerer_taux",
    "gerer_produits",
    "modifier_prix",
    "ajuster_stock",
    "annuler_vente",
    "corriger_achats" };

// A refused pushed operation: its "erreur" object.
struct Refus {
    // A fixed key such as "lot_inconnu", beside the French sentence that explains it.
    std::string code;
    std::string message;
};

// A failed request, answered as a JSON error document.
struct ErreurHttp {
    int statut;
    Json corps;
};

inline ErreurHttp erreur(int statut, const std::string &message)
{
    return { statut, Json{ { "message", message } } };
}

// A 422 whose message appears twice, at the top and in a list under the field's name: for "email",
// errors holds {"email": [message]}.
inline ErreurHttp erreurChamp(const std::string &champ, const std::string &message)
{
    return { 422, Json{ { "message", message }, { "errors", Json{ { champ, Json::array({ message }) } } } } };
}

// Leaves `octets` empty, which marks the body as JSON rather than raw bytes.
inline Reponse json(Json corps, int statut = 200)
{
    Reponse r;
    r.statut = statut;
    r.json = std::move(corps);
    return r;
}

// An instant as the server writes dates: UTC, to the millisecond.
inline std::string iso(std::chrono::system_clock::time_point instant)
{
    const auto secondes = std::chrono::system_clock::to_time_t(instant);
    // Only the part below one second; 5 ms is written ".005" thanks to the zero padding.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(instant.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&secondes, &tm);
    char tampon[64];
    std::snprintf(tampon,
        sizeof tampon,
        "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ",
        tm.tm_year + 1900,
        tm.tm_mon + 1,
        tm.tm_mday,
        tm.tm_hour,
        tm.tm_min,
        tm.tm_sec,
        static_cast<int>(ms));
    return tampon;
}

// Checks the shape only. Seconds, fraction and offset may be left out, so a time that stops at the
// minutes passes, but a day alone does not.
inline bool isoValide(const std::string &texte)
{
    static const std::regex motif(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}(:\d{2}(\.\d{1,9})?)?(Z|[+-]\d{2}:?\d{2})?$)");
    return std::regex_match(texte, motif);
}

// A random version 4 UUID in lower case. The generator is seeded once and shared by all calls, so
// calls must not overlap.
inline std::string nouvelId()
{
    static std::mt19937_64 generateur{ std::random_device{}() };
    std::uniform_int_distribution<unsigned> octet(0, 255);
    unsigned char o[16];
    for (auto &x : o)
        x = static_cast<unsigned char>(octet(generateur));
    // The high half of byte 6 becomes the version, 4: 0xAB turns into 0x4B.
    o[6] = static_cast<unsigned char>((o[6] & 0x0F) | 0x40);
    // The top two bits of byte 8 become 10, the standard variant: 0xFF turns into 0xBF.
    o[8] = static_cast<unsigned char>((o[8] & 0x3F) | 0x80);
    static const char *hexa = "0123456789abcdef";
    std::string texte;
    for (int i = 0; i < 16; ++i) {
        // Dashes after 4, 6, 8 and 10 bytes give the 8-4-4-4-12 grouping.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            texte += '-';
        texte += hexa[o[i] >> 4];
        texte += hexa[o[i] & 0x0F];
    }
    return texte;
}

// Readers of pushed payloads: a missing or mistyped value refuses the operation.
inline std::string texte(const Json &objet, const char *cle)
{
    // An empty string is refused like a missing one, so callers can use ids and names without
    // testing them again.
    if (!objet.is_object() || !objet.contains(cle) || !objet[cle].is_string() || objet[cle].get<std::string>().empty())
        throw Refus{ "donnees_invalides", std::string("Champ « ") + cle + " » manquant ou invalide." };
    return objet[cle].get<std::string>();
}

// Only an absent or null field means none; an empty string or another type is still refused.
inline std::optional<std::string> texteOuNul(const Json &objet, const char *cle)
{
    if (!objet.contains(cle) || objet[cle].is_null())
        return std::nullopt;
    return texte(objet, cle);
}

// A number written with a decimal point, even 12.0, is refused: amounts are whole.
inline std::int64_t entier(const Json &objet, const char *cle)
{
    if (!objet.is_object() || !objet.contains(cle) || !objet[cle].is_number_integer())
        throw Refus{ "donnees_invalides", std::string("Champ « ") + cle + " » manquant ou invalide." };
    return objet[cle].get<std::int64_t>();
}

// Accepts what DecimalTexte::lire can read and does not check the sign; callers that need a
// positive quantity test it themselves.
inline Rationnel quantite(const Json &objet, const char *cle)
{
    const auto valeur = objet.is_object() && objet.contains(cle) ? DecimalTexte::lire(objet[cle]) : std::nullopt;
    if (!valeur)
        throw Refus{ "donnees_invalides", std::string("Champ « ") + cle + " » manquant ou invalide." };
    return *valeur;
}

inline const Json &liste(const Json &objet, const char *cle)
{
    // Static, so that the reference returned for an absent list stays valid.
    static const Json vide = Json::array();
    if (!objet.contains(cle) || objet[cle].is_null())
        return vide;
    if (!objet[cle].is_array())
        throw Refus{ "donnees_invalides", std::string("Champ « ") + cle + " » manquant ou invalide." };
    return objet[cle];
}

// Returns the whole object as received, ready to be stored with the record and used again for
// later conversions. Zero or negative rates are refused.
inline Json tauxOperation(const Json &p)
{
    if (!p.contains("taux") || !p["taux"].is_object())
        throw Refus{ "donnees_invalides", "Champ « taux » manquant ou invalide." };
    const Json &t = p["taux"];
    texte(t, "devise_base");
    texte(t, "devise_cotee");
    const auto valeur = quantite(t, "taux");
    if (valeur <= 0)
        throw Refus{ "taux_invalide", "Le taux doit être positif." };
    return t;
}

inline std::string date(const Json &p, const char *cle)
{
    const auto valeur = texte(p, cle);
    if (!isoValide(valeur))
        throw Refus{ "donnees_invalides", std::string("Champ « ") + cle + " » : date invalide." };
    return valeur;
}

// Unlike texte, gives an empty string instead of refusing, so a missing value and an empty one
// look the same.
inline std::string texteChamp(const Json &corps, const char *cle)
{
    if (!corps.is_object() || !corps.contains(cle) || !corps[cle].is_string())
        return {};
    return corps[cle].get<std::string>();
}

inline std::string sansEspaces(std::string s)
{
    const auto debut = s.find_first_not_of(" \t\r\n");
    // Only blanks: there is no last character to look for.
    if (debut == std::string::npos)
        return {};
    const auto fin = s.find_last_not_of(" \t\r\n");
    return s.substr(debut, fin - debut + 1);
}

// Splits a path on "/" and drops empty pieces, so "/api//v1/" gives "api" and "v1".
inline std::vector<std::string> segments(const std::string &chemin)
{
    std::vector<std::string> resultat;
    std::size_t debut = 0;
    while (debut <= chemin.size()) {
        const auto fin = chemin.find('/', debut);
        const auto morceau = chemin.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut);
        if (!morceau.empty())
            resultat.push_back(morceau);
        if (fin == std::string::npos)
            break;
        debut = fin + 1;
    }
    return resultat;
}

// The first part of that name that is not a file. Empty also when there is none; aChampForm tells
// the two cases apart.
inline std::string champForm(const ServeurLocal::RequeteRecue &requete, const std::string &nom)
{
    for (const auto &partie : requete.parties)
        if (partie.nom == nom && partie.nomFichier.empty())
            return partie.contenu;
    return {};
}

inline bool aChampForm(const ServeurLocal::RequeteRecue &requete, const std::string &nom)
{
    return std::any_of(
        requete.parties.begin(), requete.parties.end(), [&](const auto &partie) { return partie.nom == nom; });
}

// Points into the request, so it is valid only as long as the request's parts are.
inline const ServeurLocal::Partie *fichierForm(const ServeurLocal::RequeteRecue &requete, const std::string &nom)
{
    for (const auto &partie : requete.parties)
        if (partie.nom == nom && !partie.nomFichier.empty())
            return &partie;
    return nullptr;
}

// A member of a stored record; null when a record added by a test lacks it.
inline const Json &champ(const Json &objet, const char *cle)
{
    // Shared null, so a reference can be returned when the key is absent or `objet` is not an
    // object.
    static const Json nul;
    const auto it = objet.find(cle);
    return it == objet.end() ? nul : *it;
}

inline std::string typeImage(const std::string &chemin)
{
    // Only a lower-case ".png" ending counts as PNG; every other path is given as JPEG.
    return chemin.size() > 4 && chemin.substr(chemin.size() - 4) == ".png" ? "image/png" : "image/jpeg";
}
}
