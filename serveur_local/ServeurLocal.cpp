/*
 * Runs an HTTP server on the loopback address in front of a demo company. Etat owns the httplib
 * server and its listening thread; its handlers turn a request into a RequeteRecue, take the next
 * scripted answer queued for that method and path, and otherwise let the company answer. The
 * public methods reach the same scripts, request log and company under one mutex, which is let go
 * while a request is held. With a state file, the company is written after a request other than
 * GET and before its answer.
 */
#include "ServeurLocal.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>
#include <thread>

#include "EntrepriseDemo.h"
#include "FichierEtat.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <zlib.h>

namespace
{
// The sizes are compared first because std::equal reads as many characters of b as a has.
bool memeNom(const std::string &a, const std::string &b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// Decodes one name or value of a query string. A '%' without two hex digits after it is kept as it
// stands, and that check also keeps std::stoi from throwing: "a%2Fb+c%" gives "a/b c%".
std::string decoder(const std::string &texte)
{
    std::string resultat;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        if (texte[i] == '+') {
            resultat += ' ';
        } else if (texte[i] == '%' && i + 2 < texte.size() && std::isxdigit(static_cast<unsigned char>(texte[i + 1]))
            && std::isxdigit(static_cast<unsigned char>(texte[i + 2]))) {
            resultat += static_cast<char>(std::stoi(texte.substr(i + 1, 2), nullptr, 16));
            // The loop's own increment passes the '%', so only the two digits are skipped here.
            i += 2;
        } else {
            resultat += texte[i];
        }
    }
    return resultat;
}

// Cuts the query into pairs before decoding them, so that an encoded '&' or '=' inside a value is
// not taken for a separator. Order and repeats are kept, empty pairs dropped, and a name without
// '=' gets an empty value: "?a=1&&b&c=x%3Dy" gives (a, 1), (b, empty) and (c, x=y).
std::vector<std::pair<std::string, std::string>> parametres(const std::string &cible)
{
    std::vector<std::pair<std::string, std::string>> resultat;
    const auto question = cible.find('?');
    if (question == std::string::npos)
        return resultat;
    std::size_t debut = question + 1;
    // debut may equal the size, after a final '?' or '&': substr then gives an empty pair, which
    // is skipped, and the next step goes past the end.
    while (debut <= cible.size()) {
        auto fin = cible.find('&', debut);
        if (fin == std::string::npos)
            fin = cible.size();
        const auto paire = cible.substr(debut, fin - debut);
        if (!paire.empty()) {
            const auto egal = paire.find('=');
            resultat.emplace_back(decoder(paire.substr(0, egal)),
                egal == std::string::npos ? std::string() : decoder(paire.substr(egal + 1)));
        }
        debut = fin + 1;
    }
    return resultat;
}

// Relative paths are those after "/api/v1/"; a leading slash gives the whole path.
std::string cheminComplet(const std::string &chemin)
{
    return !chemin.empty() && chemin[0] == '/' ? chemin : "/api/v1/" + chemin;
}

// Open descriptors of the process; the kernel lists them, which is far cheaper than probing every number.
std::vector<int> descripteurs()
{
    std::vector<int> resultat;
    if (DIR *dossier = ::opendir("/proc/self/fd")) {
        while (const dirent *entree = ::readdir(dossier)) {
            char *fin = nullptr;
            const long fd = std::strtol(entree->d_name, &fin, 10);
            // Drops "." and "..", which strtol cannot convert, and the three standard streams. The
            // list can still hold the descriptor opendir used, closed before the return; the
            // callers skip a number for which getsockname fails.
            if (fin && *fin == '\0' && fin != entree->d_name && fd > 2)
                resultat.push_back(static_cast<int>(fd));
        }
        ::closedir(dossier);
    }
    return resultat;
}

// Shuts the server-side sockets of our port down: idle keep-alive connections would otherwise keep the worker
// threads, and so the destructor, waiting for the keep-alive delay.
void fermerConnexions(int port)
{
    for (const int fd : descripteurs()) {
        sockaddr_in local{};
        sockaddr_in pair{};
        socklen_t taille = sizeof local;
        // Matching on the local port picks the server's end of a connection. A client in the same
        // process has our port as its peer and is left alone.
        if (::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &taille) != 0 || local.sin_family != AF_INET
            || ntohs(local.sin_port) != port)
            continue;
        taille = sizeof pair;
        // getpeername succeeds for connected sockets only, which spares the listening one. The
        // socket is shut down rather than closed: this wakes a thread blocked on it, while httplib
        // keeps the descriptor and closes it itself.
        if (::getpeername(fd, reinterpret_cast<sockaddr *>(&pair), &taille) == 0)
            ::shutdown(fd, SHUT_RDWR);
    }
}

// Whether the client takes gzip: "gzip" listed without "q=0".
bool accepteGzip(const httplib::Request &requete)
{
    // The first "gzip" entry decides. For "br, GZIP; q=0.5" the second element becomes
    // "gzip;q=0.5" and 0.5 is above zero, so true; "gzip;q=0" gives false. A missing header reads
    // as an empty list, hence false.
    const auto liste = requete.get_header_value("Accept-Encoding");
    std::size_t debut = 0;
    while (debut < liste.size()) {
        auto fin = liste.find(',', debut);
        if (fin == std::string::npos)
            fin = liste.size();
        std::string element = liste.substr(debut, fin - debut);
        element.erase(std::remove_if(element.begin(), element.end(), [](unsigned char c) { return std::isspace(c); }),
            element.end());
        std::transform(
            element.begin(), element.end(), element.begin(), [](unsigned char c) { return std::tolower(c); });
        const auto pointVirgule = element.find(';');
        if (element.substr(0, pointVirgule) == "gzip") {
            if (pointVirgule == std::string::npos)
                return true;
            const auto q = element.find("q=", pointVirgule);
            return q == std::string::npos || std::strtod(element.c_str() + q + 2, nullptr) > 0;
        }
        debut = fin + 1;
    }
    return false;
}

// Compresses the whole text in one call; nullopt when zlib fails, so that the caller can send the
// text as it is. Adding 16 to the window bits asks zlib for a gzip frame instead of its own
// format.
std::optional<std::string> gzip(const std::string &donnees)
{
    z_stream flux{};
    // Level 1: on pages of changes it costs a few milliseconds and still shrinks JSON several times.
    if (deflateInit2(&flux, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    // deflateBound gives the largest size the result can have, so a single deflate call with
    // Z_FINISH has enough room; anything but Z_STREAM_END counts as a failure.
    std::string resultat(deflateBound(&flux, static_cast<uLong>(donnees.size())), '\0');
    flux.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(donnees.data()));
    flux.avail_in = static_cast<uInt>(donnees.size());
    flux.next_out = reinterpret_cast<Bytef *>(resultat.data());
    flux.avail_out = static_cast<uInt>(resultat.size());
    const bool fini = deflate(&flux, Z_FINISH) == Z_STREAM_END;
    resultat.resize(flux.total_out);
    // Called before the result is checked, so that zlib's memory is freed on failure too.
    deflateEnd(&flux);
    if (!fini)
        return std::nullopt;
    return resultat;
}

// Sets the body as a production server sends it: gzip at a fast level for a text body worth it when the client takes
// gzip, the body as it stands otherwise. httplib left alone would compress every JSON answer with brotli at its
// slowest setting, seconds per page of changes; it sends a body given by a provider of known length untouched.
void definirCorps(
    const httplib::Request &requete, httplib::Response &reponse, std::string corps, const std::string &type)
{
    if (corps.empty()) {
        reponse.set_content(std::string(), type);
        return;
    }
    constexpr std::size_t tailleMinimale = 1024; // below this the gzip frame costs more than it saves
    // Tested as prefixes, because a type may carry parameters, as in "text/html; charset=utf-8".
    const bool texte = type.rfind("application/json", 0) == 0 || type.rfind("text/", 0) == 0;
    if (texte && corps.size() >= tailleMinimale) {
        // Set even when this client does not take gzip: a cache must know that the body depends on
        // that header in either case.
        reponse.set_header("Vary", "Accept-Encoding");
        if (accepteGzip(requete)) {
            // When compression fails, the body and the headers stay those of an uncompressed
            // answer.
            if (auto compresse = gzip(corps)) {
                corps = std::move(*compresse);
                reponse.set_header("Content-Encoding", "gzip");
            }
        }
    }
    // httplib calls the provider after this function has returned, so the lambda shares ownership
    // of the bytes and keeps them alive until the answer is sent.
    auto donnees = std::make_shared<const std::string>(std::move(corps));
    reponse.set_content_provider(
        donnees->size(), type, [donnees](std::size_t debut, std::size_t longueur, httplib::DataSink &puits) {
            return puits.write(donnees->data() + debut, longueur);
        });
}

// A made body goes out this many bytes at a time.
constexpr std::int64_t pasFlux = 64 * 1024;

// The bytes [debut, debut + n) of a made body.
std::string morceauFlux(const ServeurLocal::Flux &flux, std::int64_t debut, std::int64_t n)
{
    // Works from the offset alone, with no memory of earlier calls; the caller keeps n within the
    // size of the body. With debut "AB" and motif "xyz", 5 bytes from offset 1 are "B" from the
    // head, then "xyz", then "x" cut short by the end of the range.
    std::string morceau;
    morceau.reserve(static_cast<std::size_t>(n));
    const auto entete = static_cast<std::int64_t>(flux.debut.size());
    const auto motif = static_cast<std::int64_t>(flux.motif.size());
    auto i = debut;
    if (i < entete) {
        const auto k = std::min(entete - i, n);
        morceau.append(flux.debut, static_cast<std::size_t>(i), static_cast<std::size_t>(k));
        i += k;
    }
    while (i < debut + n) {
        // The Flux constructor rules out an empty motif, which would make this a division by zero.
        const auto dans = (i - entete) % motif;
        const auto k = std::min(motif - dans, debut + n - i);
        morceau.append(flux.motif, static_cast<std::size_t>(dans), static_cast<std::size_t>(k));
        i += k;
    }
    return morceau;
}

// Writes a made body 64 KiB at a time, counting what the connection took; a client that went away ends it.
void envoyerFlux(httplib::Response &reponse, std::shared_ptr<ServeurLocal::Flux> flux, const std::string &type)
{
    // Sends at most one piece per call; httplib calls again with the next offset until the body is
    // complete. Returning false makes it give up the connection. The lambda holds the shared
    // pointer because it outlives this function.
    const auto ecrire = [flux](std::int64_t debut, std::int64_t n, httplib::DataSink &puits) {
        const auto morceau = morceauFlux(*flux, debut, std::min(n, pasFlux));
        if (!puits.write(morceau.data(), morceau.size()))
            return false;
        // Counted after the write succeeded, so a refused piece is not included.
        flux->envoyes += static_cast<std::int64_t>(morceau.size());
        return true;
    };
    if (flux->annoncee) {
        reponse.set_content_provider(static_cast<std::size_t>(flux->taille),
            type,
            [ecrire](std::size_t debut, std::size_t longueur, httplib::DataSink &puits) {
                return ecrire(static_cast<std::int64_t>(debut), static_cast<std::int64_t>(longueur), puits);
            });
        return;
    }
    // No length is announced here, so the provider itself must say when the body ends. A taille of
    // 150000 goes out as 65536, 65536 and 18928 bytes, then a last call finds nothing left and
    // calls done(). A taille of zero ends at the first call.
    reponse.set_chunked_content_provider(type, [ecrire, flux](std::size_t debut, httplib::DataSink &puits) {
        const auto reste = flux->taille - static_cast<std::int64_t>(debut);
        if (reste <= 0) {
            puits.done();
            return true;
        }
        return ecrire(static_cast<std::int64_t>(debut), reste, puits);
    });
}

// Closes the connection of a request from inside its handler, before any byte of the answer is written.
// httplib does not expose the socket, so the handler finds it by the peer's port on our listening port.
void couper(const httplib::Request &requete, int port)
{
    for (const int fd : descripteurs()) {
        sockaddr_in local{};
        sockaddr_in pair{};
        socklen_t taille = sizeof local;
        if (::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &taille) != 0 || local.sin_family != AF_INET)
            continue;
        taille = sizeof pair;
        if (::getpeername(fd, reinterpret_cast<sockaddr *>(&pair), &taille) != 0)
            continue;
        // Both ports must match. When the client lives in the same process, its own socket shows
        // the two ports the other way round and is passed over.
        if (ntohs(local.sin_port) == port && ntohs(pair.sin_port) == requete.remote_port) {
            ::shutdown(fd, SHUT_RDWR);
            return;
        }
    }
}
}

// Everything the handlers and the public methods share. Handlers run on httplib's threads, so the
// company, scripts, recues, retenuesEnCours and arret are used under mutex once the server
// listens. port is set before the listening thread starts and only read afterwards, so it needs no
// lock.
class ServeurLocal::Etat
{
public:
    explicit Etat(Options options)
        : entreprise(std::make_unique<EntrepriseDemo>(std::string(), std::move(options.horloge)))
    {
        // Read before listening: a state that cannot be read stops the server before any client sees a fresh
        // company in its place.
        if (!options.fichierEtat.empty()) {
            fichier.emplace(options.fichierEtat);
            std::optional<Json> sauvegarde;
            try {
                sauvegarde = fichier->lire();
                if (sauvegarde)
                    entreprise->restaurer(*sauvegarde);
            } catch (const std::exception &e) {
                // Covers both a file that cannot be read and content the company refuses to
                // restore. Nothing has been written at this point, so the file is unchanged.
                throw std::runtime_error("L'état du serveur local (" + fichier->chemin().string()
                    + ") ne peut pas être lu : " + e.what()
                    + ". Il est laissé tel quel ; déplacez-le ou supprimez-le pour repartir de l'entreprise de "
                      "démonstration.");
            }
            // With nothing to restore, the seeded company is written at once. No lock is needed,
            // since no other thread exists yet.
            if (!sauvegarde)
                sauver();
        }
        const int portDemande = options.port;
        // An exception that leaves traiter ends as this 500 answer; the lock it may have held is
        // released as the stack unwinds.
        serveur.set_exception_handler([](const httplib::Request &, httplib::Response &reponse, std::exception_ptr) {
            reponse.status = 500;
            reponse.set_content(R"({"message":"Erreur interne du serveur."})", "application/json");
        });
        // GET requests come without a content reader; the null pointer tells traiter to read no
        // body.
        const httplib::Server::Handler simple = [this](const httplib::Request &requete, httplib::Response &reponse) {
            traiter(requete, reponse, nullptr);
        };
        const httplib::Server::HandlerWithContentReader avecCorps =
            [this](const httplib::Request &requete, httplib::Response &reponse, const httplib::ContentReader &lecteur) {
                traiter(requete, reponse, &lecteur);
            };
        // httplib writes the headers and the body apart: with Nagle's algorithm the body then waits for the ACK of
        // the headers, which the client delays by up to 40 ms, on every answer.
        serveur.set_tcp_nodelay(true);
        // httplib closes a connection after five requests; a client paging through changes would reconnect often.
        serveur.set_keep_alive_max_count(1000);
        // One pattern takes all paths, so choosing an answer is left to the scripts and the
        // company rather than to httplib's routing.
        serveur.Get(".*", simple);
        serveur.Post(".*", avecCorps);
        serveur.Put(".*", avecCorps);
        serveur.Patch(".*", avecCorps);
        serveur.Delete(".*", avecCorps);
        // A failed bind leaves port at zero or below in both branches, which the check after them
        // turns into an exception.
        if (portDemande == 0) {
            port = serveur.bind_to_any_port("127.0.0.1");
        } else if (serveur.bind_to_port("127.0.0.1", portDemande)) {
            port = portDemande;
        }
        if (port <= 0)
            throw std::runtime_error("Le serveur local ne peut pas écouter sur 127.0.0.1.");
        // Must follow the bind: with a requested port of 0, the real number is known only then. It
        // must also come before the thread starts, so that no request is answered without it.
        entreprise->definirOrigine("http://127.0.0.1:" + std::to_string(port));
        fil = std::thread([this] {
            serveur.listen_after_bind();
            // Lets the wait below end as well when listening returned before it was ever seen
            // running.
            sorti = true;
        });
        // stop() does nothing before the loop runs, so the destructor could wait forever on a server stopped at once.
        while (!serveur.is_running() && !sorti)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // The order matters. Held requests are released first, because a worker blocked in retenir()
    // would keep the listening thread from ending; then the server is stopped, idle connections
    // are shut down, and only then is the thread joined.
    ~Etat()
    {
        {
            // Setting arret under the lock leaves no gap: a request took its hold earlier and is
            // in retenuesEnCours, or it comes later, sees arret and releases the hold itself.
            std::lock_guard verrou(mutex);
            arret = true;
            for (const auto &[cle, file] : scripts)
                for (const auto &reponse : file)
                    if (reponse.retenue)
                        reponse.retenue->liberer();
            for (const auto &retenue : retenuesEnCours)
                retenue->liberer();
        }
        serveur.stop();
        fermerConnexions(port);
        if (fil.joinable())
            fil.join();
    }

    // Records the request, takes a script if one waits, holds or cuts if told to, then sends the
    // scripted answer or the company's. The lock is taken twice, around the choice of the script
    // and around the company's work, and is free while the body is read and while the request is
    // held.
    void traiter(const httplib::Request &requete, httplib::Response &reponse, const httplib::ContentReader *lecteur)
    {
        RequeteRecue recue;
        recue.methode = requete.method;
        recue.chemin = requete.path;
        recue.cible = requete.target;
        recue.parametres = parametres(requete.target);
        // httplib adds the addresses of both ends as headers of its own; they were not sent.
        static const std::set<std::string> ajoutes{ "REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR", "LOCAL_PORT" };
        for (const auto &[nom, valeur] : requete.headers)
            if (!ajoutes.count(nom))
                recue.entetes.emplace_back(nom, valeur);
        if (lecteur) {
            if (requete.is_multipart_form_data()) {
                (*lecteur)(
                    [&recue](const httplib::MultipartFormData &partie) {
                        recue.parties.push_back({ partie.name, partie.filename, partie.content_type, {} });
                        return true;
                    },
                    [&recue](const char *donnees, std::size_t taille) {
                        recue.parties.back().contenu.append(donnees, taille);
                        return true;
                    });
            } else {
                (*lecteur)([&recue](const char *donnees, std::size_t taille) {
                    recue.corps.append(donnees, taille);
                    return true;
                });
            }
        }

        std::optional<Reponse> script;
        bool notee = false;
        {
            std::lock_guard verrou(mutex);
            // The key uses the path without its query, so requests that differ only by their
            // parameters draw from the same queue.
            auto file = scripts.find(recue.methode + " " + recue.chemin);
            if (file != scripts.end() && !file->second.empty()) {
                // A reply with uses left is copied and stays in front; the last use moves it out.
                // With coupure(2), the first request lowers fois to 1 and takes a copy, the second
                // takes the reply and removes it. Copies share the same Retenue and Flux.
                auto &premiere = file->second.front();
                if (premiere.fois > 1) {
                    --premiere.fois;
                    script = premiere;
                } else {
                    script = std::move(premiere);
                    file->second.pop_front();
                }
            }
            // A request the company will handle is noted with its effect, below, so that whoever sees it noted also
            // sees what it changed; a scripted or held one is noted as it arrives.
            if (script && (script->retenue || !script->normale)) {
                recues.push_back(recue);
                notee = true;
            }
            // Once taken, a reply may be gone from scripts; this list is how the destructor still
            // finds its hold.
            if (script && script->retenue)
                retenuesEnCours.push_back(script->retenue);
            if (arret && script && script->retenue)
                script->retenue->liberer();
        }
        // Waits without the lock: otherwise one held request would block the other requests, the
        // public methods and the destructor that has to release it.
        if (script && script->retenue)
            script->retenue->retenir();
        // Comes after the hold, so a reply can both hold a request and then drop it.
        if (script && script->couper) {
            couper(requete, port);
            return;
        }
        // Set before the two kinds of answer part, so the extra headers also go with a normal one.
        // Without a script the list is empty; decltype does not evaluate script.
        for (const auto &[nom, valeur] : script ? script->entetes : decltype(script->entetes){})
            reponse.set_header(nom, valeur);
        // When several bodies are set, flux wins over json, and json over texte. With none, as for
        // a redirection, only the status and headers are set. Invalid UTF-8 in the JSON is
        // replaced, since dump would otherwise throw.
        if (script && !script->normale) {
            reponse.status = script->statut;
            if (script->flux)
                envoyerFlux(reponse, script->flux, script->typeContenu);
            else if (script->json)
                definirCorps(requete,
                    reponse,
                    script->json->dump(-1, ' ', false, Json::error_handler_t::replace),
                    "application/json");
            else if (script->texte)
                definirCorps(requete, reponse, *script->texte, script->typeContenu);
            return;
        }
        EntrepriseDemo::Reponse resultat;
        {
            std::lock_guard verrou(mutex);
            // A request that was held has already been noted on arrival and must not appear twice.
            if (!notee)
                recues.push_back(recue);
            resultat = entreprise->traiter(recue);
            // Only reads come by GET. Kept before it is answered, or the change is refused: a client never holds
            // an acceptance that a restart would forget.
            if (fichier && recue.methode != "GET") {
                try {
                    sauver();
                } catch (const std::exception &e) {
                    std::cerr << e.what() << "\n";
                    resultat = EntrepriseDemo::Reponse{ 500,
                        Json{ { "message", "Le serveur local ne peut pas enregistrer son état." } },
                        std::nullopt,
                        {} };
                }
            }
        }
        reponse.status = resultat.statut;
        if (resultat.octets)
            definirCorps(requete, reponse, std::move(*resultat.octets), resultat.typeContenu);
        else
            definirCorps(requete,
                reponse,
                resultat.json.dump(-1, ' ', false, Json::error_handler_t::replace),
                "application/json");
    }

    // Under the lock.
    void sauver()
    {
        // An exception from here reaches the caller: traiter turns it into a 500 answer, while
        // modifier and the constructor let it through.
        fichier->ecrire(entreprise->sauvegarde());
    }

    // Runs a change of the company under the lock, then keeps it.
    template <class F> void modifier(F &&changement)
    {
        // If the change throws, the file is not written and the lock is released on the way out.
        std::lock_guard verrou(mutex);
        changement(*entreprise);
        if (fichier)
            sauver();
    }

    httplib::Server serveur;
    std::thread fil;
    // Atomic because the listening thread sets it while the constructor polls it without the lock.
    std::atomic<bool> sorti = false;
    int port = 0;
    mutable std::mutex mutex;
    std::unique_ptr<EntrepriseDemo> entreprise;
    std::optional<FichierEtat> fichier;
    std::map<std::string, std::deque<Reponse>> scripts; // "METHOD /path" -> answers
    // Holds already taken by a request. They stay listed after their release, since releasing one
    // again changes nothing.
    std::vector<std::shared_ptr<Retenue>> retenuesEnCours;
    std::vector<RequeteRecue> recues;
    bool arret = false;
};

// m_liberee never goes back to false, so a release that comes before the request lets it pass
// without waiting. Every waiter is woken, because held requests and callers of attendreArrivee
// share one condition.
void ServeurLocal::Retenue::liberer()
{
    std::lock_guard verrou(m_mutex);
    m_liberee = true;
    m_condition.notify_all();
}

// The predicate is checked before waiting, so an arrival earlier than this call returns true at
// once.
bool ServeurLocal::Retenue::attendreArrivee(std::chrono::milliseconds delai)
{
    std::unique_lock verrou(m_mutex);
    return m_condition.wait_for(verrou, delai, [this] { return m_arrivee; });
}

bool ServeurLocal::Retenue::arrivee() const
{
    std::lock_guard verrou(m_mutex);
    return m_arrivee;
}

// Announces the arrival first, then waits for the release. m_arrivee stays true after the request
// has gone, so it tells that one came, not that one is still held.
void ServeurLocal::Retenue::retenir()
{
    std::unique_lock verrou(m_mutex);
    m_arrivee = true;
    m_condition.notify_all();
    m_condition.wait(verrou, [this] { return m_liberee; });
}

ServeurLocal::Reponse ServeurLocal::Reponse::erreur(int statut, Json corps)
{
    Reponse r;
    r.statut = statut;
    r.json = std::move(corps);
    return r;
}

ServeurLocal::Reponse ServeurLocal::Reponse::html(int statut, std::string page)
{
    Reponse r;
    r.statut = statut;
    r.texte = std::move(page);
    r.typeContenu = "text/html; charset=utf-8";
    return r;
}

ServeurLocal::Reponse ServeurLocal::Reponse::coupure(int fois)
{
    Reponse r;
    r.couper = true;
    r.fois = fois;
    return r;
}

// Carries no body: traiter sends the status and this header alone.
ServeurLocal::Reponse ServeurLocal::Reponse::redirection(int statut, std::string adresse)
{
    Reponse r;
    r.statut = statut;
    r.entetes.emplace_back("Location", std::move(adresse));
    return r;
}

// Keeps the default status 200. The type decides whether the bytes may be compressed on the way
// out: a JSON or text type of 1024 bytes or more can be, "image/png" cannot.
ServeurLocal::Reponse ServeurLocal::Reponse::octets(std::string contenu, std::string typeContenu)
{
    Reponse r;
    r.texte = std::move(contenu);
    r.typeContenu = std::move(typeContenu);
    return r;
}

// The caller keeps its own pointer to the same Flux and can read envoyes while the body is being
// sent.
ServeurLocal::Reponse ServeurLocal::Reponse::enFlux(std::shared_ptr<Flux> flux)
{
    Reponse r;
    r.flux = std::move(flux);
    r.typeContenu = "application/octet-stream";
    return r;
}

// An empty motif becomes a single space, because morceauFlux repeats it and divides by its length.
ServeurLocal::Flux::Flux(std::string debut, std::string motif, std::int64_t taille, bool annoncee)
    : debut(std::move(debut))
    , motif(motif.empty() ? std::string(" ") : std::move(motif))
    , taille(taille)
    , annoncee(annoncee)
{
}

// The default Verdict is already an acceptance with a null erreur.
ServeurLocal::Verdict ServeurLocal::Verdict::accepte()
{
    return {};
}

ServeurLocal::Verdict ServeurLocal::Verdict::refuse(Json erreur)
{
    return { Genre::refuse, std::move(erreur) };
}

ServeurLocal::Verdict ServeurLocal::Verdict::erreurServeur()
{
    return { Genre::erreurServeur, Json{ { "code", "erreur_serveur" }, { "message", "Erreur interne du serveur." } } };
}

ServeurLocal::Verdict ServeurLocal::Verdict::omis()
{
    return { Genre::omis, nullptr };
}

// Returns the first match when a header is repeated.
std::optional<std::string> ServeurLocal::RequeteRecue::entete(const std::string &nom) const
{
    for (const auto &[cle, valeur] : entetes)
        if (memeNom(cle, nom))
            return valeur;
    return std::nullopt;
}

// Unlike header names, parameter names are compared exactly, case included. The result is empty
// when the name is absent.
std::vector<std::string> ServeurLocal::RequeteRecue::parametre(const std::string &nom) const
{
    std::vector<std::string> valeurs;
    for (const auto &[cle, valeur] : parametres)
        if (cle == nom)
            valeurs.push_back(valeur);
    return valeurs;
}

// Exceptions are switched off, so a malformed or empty body gives a discarded value instead of
// throwing. This includes multipart forms, whose content is in parties.
ServeurLocal::Json ServeurLocal::RequeteRecue::json() const
{
    return Json::parse(corps, nullptr, false);
}

// No state file and no clock: the company lives in memory only.
ServeurLocal::ServeurLocal(int port)
    : ServeurLocal(Options{ port, {}, {} })
{
}

ServeurLocal::ServeurLocal(Options options)
    : m_etat(std::make_unique<Etat>(std::move(options)))
{
}

// Defined here, where Etat is complete; unique_ptr could not delete it from the header.
ServeurLocal::~ServeurLocal() = default;

int ServeurLocal::port() const
{
    return m_etat->port;
}

std::string ServeurLocal::origine() const
{
    return "http://127.0.0.1:" + std::to_string(port());
}

// Builds the same key as traiter: "POST" with "sync/pull" becomes "POST /api/v1/sync/pull". A
// method in another case would match no request.
void ServeurLocal::scripter(const std::string &methode, const std::string &chemin, Reponse reponse)
{
    std::lock_guard verrou(m_etat->mutex);
    m_etat->scripts[methode + " " + cheminComplet(chemin)].push_back(std::move(reponse));
}

std::shared_ptr<ServeurLocal::Retenue> ServeurLocal::retenir(const std::string &methode, const std::string &chemin)
{
    Reponse reponse;
    // Makes traiter go on to the company after the release instead of sending an empty scripted
    // answer.
    reponse.normale = true;
    reponse.retenue = std::make_shared<Retenue>();
    // Copied before the reply is moved into the queue, so that the caller and the server share the
    // same hold.
    auto retenue = reponse.retenue;
    scripter(methode, chemin, std::move(reponse));
    return retenue;
}

void ServeurLocal::definirVerdict(const std::string &operationId, Verdict verdict)
{
    std::lock_guard verrou(m_etat->mutex);
    m_etat->entreprise->definirVerdict(operationId, std::move(verdict));
}

// Releases the holds still queued before dropping them, which also frees an earlier request
// holding a copy of a reply with uses left. A request whose reply has already left the queue stays
// held until its own Retenue is released or the server stops.
void ServeurLocal::effacerScripts()
{
    std::lock_guard verrou(m_etat->mutex);
    for (const auto &[cle, file] : m_etat->scripts)
        for (const auto &reponse : file)
            if (reponse.retenue)
                reponse.retenue->liberer();
    m_etat->scripts.clear();
    m_etat->entreprise->effacerVerdicts();
}

// Returns a copy, which the caller can read freely while new requests are being noted.
std::vector<ServeurLocal::RequeteRecue> ServeurLocal::requetes() const
{
    std::lock_guard verrou(m_etat->mutex);
    return m_etat->recues;
}

std::vector<ServeurLocal::RequeteRecue> ServeurLocal::requetes(
    const std::string &methode, const std::string &chemin) const
{
    const auto complet = cheminComplet(chemin);
    std::lock_guard verrou(m_etat->mutex);
    std::vector<RequeteRecue> resultat;
    for (const auto &requete : m_etat->recues)
        if (requete.methode == methode && requete.chemin == complet)
            resultat.push_back(requete);
    return resultat;
}

// Takes no lock of its own: requetes() locks the mutex, which is not recursive, and hands back a
// copy.
std::optional<ServeurLocal::RequeteRecue> ServeurLocal::derniere(
    const std::string &methode, const std::string &chemin) const
{
    auto liste = requetes(methode, chemin);
    if (liste.empty())
        return std::nullopt;
    return liste.back();
}

void ServeurLocal::effacerRequetes()
{
    std::lock_guard verrou(m_etat->mutex);
    m_etat->recues.clear();
}

// Capturing by reference is sound here because modifier runs the lambda before it returns.
void ServeurLocal::ajouterChangement(Json changement)
{
    m_etat->modifier([&](EntrepriseDemo &e) { e.ajouterChangement(std::move(changement)); });
}

void ServeurLocal::changerPrix(const std::string &conditionnementId, std::int64_t prix, const std::string &devise)
{
    m_etat->modifier([&](EntrepriseDemo &e) { e.changerPrix(conditionnementId, prix, devise); });
}

void ServeurLocal::changerTaux(const std::string &taux)
{
    m_etat->modifier([&](EntrepriseDemo &e) { e.changerTaux(taux); });
}

void ServeurLocal::utiliserCurseursTexte(bool texte)
{
    m_etat->modifier([&](EntrepriseDemo &e) { e.utiliserCurseursTexte(texte); });
}

void ServeurLocal::revoquerAppareil(const std::string &appareilId)
{
    m_etat->modifier([&](EntrepriseDemo &e) { e.revoquerAppareil(appareilId); });
}

void ServeurLocal::suspendre(bool suspendue, std::optional<std::string> message)
{
    m_etat->modifier([&](EntrepriseDemo &e) { e.suspendre(suspendue, std::move(message)); });
}

void ServeurLocal::definirDomaine(const std::string &domaine)
{
    m_etat->modifier([&](EntrepriseDemo &e) { e.definirDomaine(domaine); });
}

// Takes the lock like the reads below, since a request may be changing the company on another
// thread.
std::string ServeurLocal::stock(const std::string &agenceId, const std::string &articleId) const
{
    std::lock_guard verrou(m_etat->mutex);
    return m_etat->entreprise->stock(agenceId, articleId);
}

std::int64_t ServeurLocal::detteClient(const std::string &clientId) const
{
    std::lock_guard verrou(m_etat->mutex);
    return m_etat->entreprise->detteClient(clientId);
}

bool ServeurLocal::operationAppliquee(const std::string &operationId) const
{
    std::lock_guard verrou(m_etat->mutex);
    return m_etat->entreprise->operationAppliquee(operationId);
}

ServeurLocal::Json ServeurLocal::etat() const
{
    std::lock_guard verrou(m_etat->mutex);
    return m_etat->entreprise->etat();
}
