// A server given a state file goes on, once started again, where the last one stopped: the class, and the program as
// the demo script runs it.
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "Requetes.h"
#include "ServeurLocal.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. The array ends with a null pointer, which is where
// Programme stops copying.
extern char **environ;

namespace
{
using namespace requetes;
namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, so two readings can be compared exactly. A file that
// cannot be opened reads as empty text.
std::string lire(const fs::path &chemin)
{
    std::ifstream flux(chemin, std::ios::binary);
    std::ostringstream contenu;
    contenu << flux.rdbuf();
    return contenu.str();
}

// The stream is a temporary, closed at the end of the statement, so the content is on file before
// a test starts a server on it.
void ecrire(const fs::path &chemin, const std::string &contenu)
{
    std::ofstream(chemin, std::ios::binary | std::ios::trunc) << contenu;
}

// A folder of its own per test, removed after it.
class DossierTemporaire
{
public:
    DossierTemporaire()
    {
        std::string modele = (fs::temp_directory_path() / "serveur-local-XXXXXX").string();
        // mkdtemp replaces the X's inside the string it is given, so the path is only right to
        // copy after the call.
        if (!::mkdtemp(modele.data()))
            throw std::runtime_error("mkdtemp");
        m_chemin = modele;
    }
    ~DossierTemporaire()
    {
        // The overload with an error code does not throw, as an exception leaving a destructor
        // would end the test program.
        std::error_code ignore;
        fs::remove_all(m_chemin, ignore);
    }
    // A copy would remove the same folder a second time, perhaps while the other still uses it.
    DossierTemporaire(const DossierTemporaire &) = delete;
    DossierTemporaire &operator=(const DossierTemporaire &) = delete;

    [[nodiscard]] const fs::path &chemin() const
    {
        return m_chemin;
    }

private:
    fs::path m_chemin;
};

// Only the state file is set; tests ask the running server for its port.
ServeurLocal::Options surFichier(const fs::path &fichier)
{
    ServeurLocal::Options options;
    options.fichierEtat = fichier;
    return options;
}

// Every change a pull from `curseur` returns, page after page, with the cursor it ends on.
std::pair<std::vector<Json>, Json> tirerDepuis(const Appels &appels, const Json &curseur)
{
    std::vector<Json> changements;
    Json suivant = curseur;
    for (;;) {
        // A text cursor is inserted bare, because dump would put quotes around it; a number such
        // as the initial 0 goes through dump.
        auto r = appels.get(
            "sync/pull?limite=1000&curseur=" + (suivant.is_string() ? suivant.get<std::string>() : suivant.dump()));
        // Returns what was read so far after recording the failure, since ASSERT cannot be used in
        // a function with a result.
        if (!r || r->status != 200) {
            ADD_FAILURE() << "pull from " << suivant.dump() << ": " << (r ? r->body : "no answer");
            return { changements, suivant };
        }
        const auto page = Json::parse(r->body);
        for (const auto &c : page["changements"])
            changements.push_back(c);
        // Moved forward before the end is tested, so the cursor returned lies after the last page.
        // A later pull from it gives only what was added since.
        suivant = page["curseur_suivant"];
        if (page["fini"] == true)
            return { changements, suivant };
    }
}

// A set, so a sale sent in several changes counts once and the order of the journal does not
// matter.
std::set<std::string> ventes(const std::vector<Json> &changements)
{
    std::set<std::string> ids;
    for (const auto &c : changements)
        if (c["entite"] == "vente" && c["action"] == "upsert")
            ids.insert(c["entite_id"].get<std::string>());
    return ids;
}

// The same device signs in each time, which is what lets a test expect the same prefix before and
// after a restart.
Json connexionCaissier()
{
    return Json{ { "code_entreprise", D::code },
        { "identifiant", D::caissierIdentifiant },
        { "mot_de_passe", D::caissierMotDePasse },
        { "appareil", Json{ { "id", appareil }, { "nom", "Android" } } } };
}

TEST(ServeurLocalRedemarrage, RepartOuLePrecedentSEtaitArrete)
{
    DossierTemporaire dossier;
    // The parent folder does not exist yet: the server has to create it.
    const auto fichier = dossier.chemin() / "pas-encore" / "etat.json";
    // Held by pointer so that it can be destroyed before the second server opens the same file.
    auto premier = std::make_unique<ServeurLocal>(surFichier(fichier));
    EXPECT_TRUE(fs::exists(fichier)); // the seed, before any change
    const AppelsVers avant(premier->port());
    const auto [seme, apresSemis] = tirerDepuis(avant, 0);
    ASSERT_FALSE(seme.empty());
    const auto prefixe = Json::parse(avant.post("auth/connexion", connexionCaissier(), {})->body)["prefixe"];
    ASSERT_EQ(
        avant.pousser(Json::array({ operation("op-1", "vente.creer", venteAmina("v-1")) }))[0]["statut"], "accepte");
    // Every byte value from 0 to 255, zero included, so a state file that treated the image as
    // plain text would alter it.
    std::string logo;
    for (int i = 0; i < 256; ++i)
        logo += static_cast<char>(i);
    const httplib::MultipartFormDataItems formulaire{ { "nom", "Boutique Démo", "", "" },
        { "langue", "fr", "", "" },
        { "couleurs[0]", "#0F2F7A", "", "" },
        { "couleurs[1]", "#F59E0B", "", "" },
        { "logo", logo, "logo.png", "image/png" } };
    ASSERT_EQ(avant.client().Post("/api/v1/entreprise", entetes(), formulaire)->status, 200);
    // What the pushes and the new logo added after the seed; the second server must return exactly
    // these changes from the same cursor.
    const auto [pousses, apresPousses] = tirerDepuis(avant, apresSemis);
    // Taken while the first server is alive, to compare with what the second reads from the file.
    const auto etat = premier->etat();
    premier.reset();

    ServeurLocal second(surFichier(fichier));
    const AppelsVers apres(second.port());
    EXPECT_EQ(second.etat(), etat);
    // The application's cursor from before the restart still reads on, and finds what it pushed.
    const auto [repris, fin] = tirerDepuis(apres, apresSemis);
    EXPECT_EQ(repris, pousses);
    EXPECT_EQ(ventes(repris), std::set<std::string>{ "v-1" });
    EXPECT_TRUE(tirerDepuis(apres, apresPousses).first.empty());
    // Sent again, an operation applied before the restart is not applied twice.
    EXPECT_EQ(
        apres.pousser(Json::array({ operation("op-1", "vente.creer", venteAmina("v-1")) }))[0]["statut"], "accepte");
    // The debt with op-1 counted once; applying the sale again would raise it above 24 000.
    EXPECT_EQ(second.detteClient(D::clientAmina), 12000 + 12000);
    EXPECT_EQ(Json::parse(apres.post("auth/connexion", connexionCaissier(), {})->body)["prefixe"], prefixe);
    EXPECT_EQ(
        apres.client().Get(("/storage/" + etat["entreprise"]["theme"]["logo"].get<std::string>()).c_str())->body, logo);
    // The journal goes on after it.
    ASSERT_EQ(
        apres.pousser(Json::array({ operation("op-2", "vente.creer", venteAmina("v-2")) }))[0]["statut"], "accepte");
    // Pulled from the cursor the first server gave after its last change, so v-2 must be alone:
    // v-1 lies before it.
    EXPECT_EQ(ventes(tirerDepuis(apres, apresPousses).first), std::set<std::string>{ "v-2" });
}

// A change the server cannot keep is refused, so no client holds an acceptance that a restart would forget; once it
// can write again, the same operation is accepted and kept.
TEST(ServeurLocalRedemarrage, UnChangementQuiNePeutEtreGardeEstRefuse)
{
    DossierTemporaire dossier;
    const auto sous = dossier.chemin() / "sous";
    const auto fichier = sous / "etat.json";
    auto serveur = std::make_unique<ServeurLocal>(surFichier(fichier));
    const AppelsVers appels(serveur->port());
    // Removing the folder is not enough, as the server can create a missing one. A plain file
    // under the same name prevents that.
    fs::remove_all(sous);
    ecrire(sous, "a file where the folder was");
    const auto push = Json{ { "operations", Json::array({ operation("op-1", "vente.creer", venteAmina("v-1")) }) } };
    auto refuse = appels.post("sync/push", push);
    ASSERT_TRUE(refuse);
    EXPECT_EQ(refuse->status, 500);
    // The refusal still carries a message in JSON, like an ordinary answer.
    EXPECT_TRUE(Json::parse(refuse->body)["message"].is_string());
    EXPECT_EQ(appels.get("moi")->status, 200); // reads still answer

    // With the obstacle gone the folder can be made again. The first attempt must not have left
    // op-1 marked as applied, or the sale would never be kept.
    fs::remove(sous);
    EXPECT_EQ(appels.pousser(push["operations"])[0]["statut"], "accepte");
    serveur.reset();
    // A new server reads the file, so the answer comes from what was written and not from the
    // first server's memory.
    EXPECT_TRUE(ServeurLocal(surFichier(fichier)).operationAppliquee("op-1"));
}

struct CasIllisible {
    const char *nom;
    // Receives a valid state and returns the text to put in its place, so a case can damage one
    // spot and leave the rest readable.
    std::function<std::string(const Json &valide)> contenu;
};

void PrintTo(const CasIllisible &cas, std::ostream *flux)
{
    *flux << cas.nom;
}

class ServeurLocalEtatIllisible : public testing::TestWithParam<CasIllisible>
{
};

// A state the server cannot take back may hold a user's work: the server stops and names the file, which stays as
// it was, rather than start a fresh company over it.
TEST_P(ServeurLocalEtatIllisible, ArreteLeServeurEtLaisseLeFichierTelQuel)
{
    DossierTemporaire dossier;
    const auto fichier = dossier.chemin() / "etat.json";
    {
        // Lives only to write a seeded file; the block ends it before the file is read and
        // replaced.
        const ServeurLocal graine(surFichier(fichier));
    }
    const auto contenu = GetParam().contenu(Json::parse(lire(fichier)));
    ecrire(fichier, contenu);
    try {
        ServeurLocal serveur(surFichier(fichier));
        // Reached only if the constructor accepted the damaged state; the port shows that it
        // really was listening.
        ADD_FAILURE() << "the server started on port " << serveur.port();
    } catch (const std::runtime_error &e) {
        EXPECT_NE(std::string(e.what()).find(fichier.string()), std::string::npos) << e.what();
    }
    // Compared with the damaged text, byte for byte: the failed start must neither repair the file
    // nor empty it.
    EXPECT_EQ(lire(fichier), contenu);
}

// Works on its own copy, so the valid state passed by the case is unchanged.
Json sans(Json etat, const char *cle)
{
    etat.erase(cle);
    return etat;
}

// Writing through a JSON pointer creates the last member when it is absent, which is how a case
// adds a client "x" that was not there.
Json avec(Json etat, const Json::json_pointer &ou, Json valeur)
{
    etat[ou] = std::move(valeur);
    return etat;
}

// The cases go from text that is not JSON, through JSON that is not a state, to a state with a
// single wrong part; each must be refused as a whole.
INSTANTIATE_TEST_SUITE_P(Cas,
    ServeurLocalEtatIllisible,
    testing::Values(CasIllisible{ "vide",
                        [](const Json &) {
                            return std::string();
                        } },
        CasIllisible{ "coupe",
            [](const Json &v) {
                return v.dump().substr(0, v.dump().size() / 2);
            } },
        CasIllisible{ "autreDocument",
            [](const Json &) {
                return std::string(R"({"nom":"x"})");
            } },
        CasIllisible{ "versionInconnue",
            [](const Json &v) {
                return avec(v, "/version"_json_pointer, 2).dump();
            } },
        CasIllisible{ "sansJournal",
            [](const Json &v) {
                return sans(v, "journal").dump();
            } },
        CasIllisible{ "enregistrementInvalide",
            [](const Json &v) {
                return avec(v, "/entites/client/x"_json_pointer, 5).dump();
            } },
        CasIllisible{ "fichierMalCode",
            [](const Json &v) {
                // In a JSON pointer "~1" stands for a slash, so this is the single key
                // "logos/demo.png" and not two levels.
                return avec(v, "/fichiers/logos~1demo.png"_json_pointer, "@@@@").dump();
            } }),
    [](const testing::TestParamInfo<CasIllisible> &info) { return std::string(info.param.nom); });

// The program, started as the demo script starts it.
class Programme
{
public:
    // Starts the program with a chosen environment and reads its output up to the state line, so
    // once the constructor returns the server is either listening or has ended. Callers tell the
    // two apart with port().
    Programme(const std::vector<std::string> &arguments, const std::map<std::string, std::string> &environnement)
    {
        std::vector<std::string> variables;
        for (char **v = environ; *v; ++v) {
            const std::string variable = *v;
            const auto nom = variable.substr(0, variable.find('='));
            // These decide where the demo keeps its state, so the values of whoever runs the tests
            // are left out; a test passes its own.
            if (nom != "ZENDARO_ETAT_DEMO" && nom != "XDG_DATA_HOME" && nom != "HOME")
                variables.push_back(variable);
        }
        for (const auto &[nom, valeur] : environnement)
            variables.push_back(nom + "=" + valeur);
        std::vector<std::string> args{ SERVEUR_LOCAL_PROGRAMME };
        args.insert(args.end(), arguments.begin(), arguments.end());
        // The pointers refer to the strings' own buffers, so the two vectors must stay unchanged
        // until the spawn is done. The closing null is what marks the end of both arrays.
        const auto pointeurs = [](std::vector<std::string> &textes) {
            std::vector<char *> p;
            for (auto &t : textes)
                p.push_back(t.data());
            p.push_back(nullptr);
            return p;
        };
        auto argv = pointeurs(args);
        auto envp = pointeurs(variables);
        int tube[2];
        // Close-on-exec keeps the child from inheriting the two original ends. The copies made by
        // dup2 below do not carry the flag, so its outputs stay open.
        if (::pipe2(tube, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Both outputs go to the one pipe, so a reason printed on the error stream lands in the
        // same list as the banner.
        posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
        posix_spawn_file_actions_adddup2(&actions, tube[1], 2);
        const int erreur = ::posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(tube[1]);
        // The write end has just been closed on this side; were it open, the loop below would
        // never see the end of the output of a program that stops.
        m_sortie = ::fdopen(tube[0], "r");
        if (erreur != 0)
            throw std::runtime_error("posix_spawn " + std::string(argv[0]));
        // Its banner ends with the state line, printed once it listens; a server that stops prints its reason.
        char *ligne = nullptr;
        std::size_t taille = 0;
        // Blocks until a line or the end of the output. getline allocates the buffer and enlarges
        // it as needed, hence one free after the loop.
        while (::getline(&ligne, &taille, m_sortie) > 0) {
            std::string texte(ligne);
            if (!texte.empty() && texte.back() == '\n')
                texte.pop_back();
            m_lignes.push_back(texte);
            // The server goes on running after this line, so reading further would wait for output
            // that may not come.
            if (texte.rfind("État : ", 0) == 0)
                break;
        }
        std::free(ligne);
    }
    ~Programme()
    {
        // Only when nobody has waited for the program yet. A test that leaves early thus leaves no
        // server behind.
        if (m_pid > 0)
            arreter(SIGKILL);
        if (m_sortie)
            std::fclose(m_sortie);
    }
    // Two owners would wait for the same process and close the same stream twice.
    Programme(const Programme &) = delete;
    Programme &operator=(const Programme &) = delete;

    [[nodiscard]] const std::vector<std::string> &lignes() const
    {
        return m_lignes;
    }
    // The port of its origin, the first line; 0 when it did not start.
    [[nodiscard]] int port() const
    {
        const std::string debut = "http://127.0.0.1:";
        if (m_lignes.empty() || m_lignes.front().rfind(debut, 0) != 0)
            return 0;
        // atoi stops at the first character that is not a digit, so text after the port does no
        // harm.
        return std::atoi(m_lignes.front().c_str() + debut.size());
    }
    // Sends `signal` and waits for the end: the exit status, or 128 + the signal that ended it.
    int arreter(int signal)
    {
        ::kill(m_pid, signal);
        return attendreFin();
    }
    int attendreFin()
    {
        int statut = 0;
        // A signal received by the test program may interrupt the wait, which is then simply
        // started again.
        while (::waitpid(m_pid, &statut, 0) < 0 && errno == EINTR) { }
        // Marks the process as collected, so the destructor does not signal a number the system
        // may have given to another. arreter must not be called after this: kill with 0 reaches
        // the caller's whole process group.
        m_pid = 0;
        // A program ended by SIGKILL, signal 9, gives 128 + 9 = 137, as a shell reports it.
        return WIFEXITED(statut) ? WEXITSTATUS(statut) : 128 + WTERMSIG(statut);
    }

private:
    pid_t m_pid = 0;
    FILE *m_sortie = nullptr;
    // The output up to and including the state line, or all of it when the program stopped first,
    // without line ends.
    std::vector<std::string> m_lignes;
};

TEST(ProgrammeServeurLocal, LaDemoGardeSonEntrepriseDansLesDonneesDeLUtilisateur)
{
    DossierTemporaire dossier;
    const auto donnees = dossier.chemin() / "donnees";
    // Both point inside the temporary folder, so the demo cannot touch the real user's data.
    const std::map<std::string, std::string> environnement{ { "XDG_DATA_HOME", donnees.string() },
        { "HOME", dossier.chemin().string() } };
    const auto fichier = donnees / "zendaro-demo" / "serveur-local.json";
    // Declared outside the block because the second program is asked for the changes after it.
    Json apresSemis;
    {
        // Port 0 lets the system choose a free one, which the banner then tells; runs side by side
        // do not collide.
        Programme premier({ "--port", "0", "--demo" }, environnement);
        ASSERT_NE(premier.port(), 0) << testing::PrintToString(premier.lignes());
        EXPECT_EQ(premier.lignes().back(), "État : " + fichier.string());
        const AppelsVers appels(premier.port());
        apresSemis = tirerDepuis(appels, 0).second;
        ASSERT_EQ(appels.pousser(Json::array({ operation("op-1", "vente.creer", venteAmina("v-1")) }))[0]["statut"],
            "accepte");
        // A requested stop is a normal end, with status 0. It also waits for the process, so the
        // file has no other writer when the second one starts.
        EXPECT_EQ(premier.arreter(SIGTERM), 0);
    }
    Programme second({ "--port", "0", "--demo" }, environnement);
    ASSERT_NE(second.port(), 0) << testing::PrintToString(second.lignes());
    EXPECT_EQ(ventes(tirerDepuis(AppelsVers(second.port()), apresSemis).first), std::set<std::string>{ "v-1" });
    EXPECT_EQ(second.arreter(SIGTERM), 0);

    // Another file when asked; none without --demo.
    const auto autre = dossier.chemin() / "autre.json";
    auto choisi = environnement;
    choisi["ZENDARO_ETAT_DEMO"] = autre.string();
    Programme ailleurs({ "--port", "0", "--demo" }, choisi);
    EXPECT_EQ(ailleurs.lignes().back(), "État : " + autre.string());
    EXPECT_TRUE(fs::exists(autre));
    // Same environment as the first run, so it is the missing --demo alone that keeps the state in
    // memory.
    Programme enMemoire({ "--port", "0" }, environnement);
    EXPECT_EQ(enMemoire.lignes().back(), "État : en mémoire");

    // A state it cannot read stops it, with the file's name.
    ecrire(fichier, "{");
    // The programs that used this file have ended, so nothing can write over the broken text
    // before it is read.
    Programme illisible({ "--port", "0", "--demo" }, environnement);
    EXPECT_EQ(illisible.port(), 0);
    EXPECT_NE(testing::PrintToString(illisible.lignes()).find(fichier.string()), std::string::npos)
        << testing::PrintToString(illisible.lignes());
    // The program ends by itself, so this waits without sending a signal.
    EXPECT_EQ(illisible.attendreFin(), 1);
    EXPECT_EQ(lire(fichier), "{");
}

// Killed while it takes operations, the server has lost none it accepted, and its file still reads.
TEST(ProgrammeServeurLocal, TueEnPleinTravailIlGardeCeQuIlAAccepte)
{
    DossierTemporaire dossier;
    const auto fichier = dossier.chemin() / "etat.json";
    // No environment is added, so neither the home nor the data folder is defined: the file comes
    // from --etat alone.
    auto premier = std::make_unique<Programme>(
        std::vector<std::string>{ "--port", "0", "--etat", fichier.string() }, std::map<std::string, std::string>{});
    const int port = premier->port();
    ASSERT_NE(port, 0) << testing::PrintToString(premier->lignes());

    // Guards acceptees, which both pushing threads fill while the test waits on its size.
    std::mutex mutex;
    std::condition_variable condition;
    std::set<std::string> acceptees;
    // Each thread has its own connection and puts its number in the ids, as in v-1-0 and v-2-0, so
    // the two never send the same operation.
    const auto pousser = [&](int fil) {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(30, 0);
        // No end of its own: the loop stops when the killed server no longer answers.
        for (int i = 0;; ++i) {
            const auto id = "v-" + std::to_string(fil) + "-" + std::to_string(i);
            const auto corps =
                Json{ { "operations", Json::array({ operation("op-" + id, "vente.creer", venteAmina(id)) }) } };
            auto r = client.Post("/api/v1/sync/push", entetes(), corps.dump(), "application/json");
            if (!r)
                return; // the server is gone
            if (r->status != 200 || Json::parse(r->body)["resultats"][0]["statut"] != "accepte")
                continue;
            std::lock_guard verrou(mutex);
            // Noted only once the acceptance has arrived. A sale the server kept but was killed
            // before confirming is not in the set.
            acceptees.insert(id);
            condition.notify_all();
        }
    };
    std::thread a(pousser, 1);
    std::thread b(pousser, 2);
    {
        std::unique_lock verrou(mutex);
        // Waits until enough sales went through for the kill to fall amid real work. After two
        // minutes it goes on anyway, and the size check below reports the shortfall.
        condition.wait_for(verrou, std::chrono::minutes(2), [&] { return acceptees.size() >= 30; });
    }
    // The lock was released with the block; held any longer, it would stop a thread that is noting
    // a sale, and the joins would never return.
    premier->arreter(SIGKILL);
    a.join();
    b.join();
    premier.reset();
    // Checked after the joins, because an ASSERT leaves the function and destroying a thread not
    // yet joined ends the whole program. The set can now be read without the lock.
    ASSERT_GE(acceptees.size(), 30u);

    Programme second({ "--port", "0", "--etat", fichier.string() }, {});
    ASSERT_NE(second.port(), 0) << testing::PrintToString(second.lignes());
    // Read from cursor 0 so that the whole journal is covered, the seed included.
    const auto gardees = ventes(tirerDepuis(AppelsVers(second.port()), 0).first);
    // Checked in one direction only: each accepted sale must be there, while extra ones, from the
    // seed or never confirmed, are fine.
    for (const auto &id : acceptees)
        EXPECT_TRUE(gardees.count(id)) << id << " was accepted, then lost";
}
}
