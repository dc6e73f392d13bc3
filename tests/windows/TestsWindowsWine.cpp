// The Windows build of Zendaro (./zendaro.sh windows) under Wine, in the X server given by DISPLAY: Zendaro.exe with
// the real engine logs in against the local company server on the loopback address, creates a PIN, runs the first
// synchronisation and records one cash sale; the database file in the Windows documents folder and the server agree;
// after a restart the session comes back from the Credential Manager; a refused Credential Manager stops the start
// on the page that says why the store is needed. Screenshots of the real screen are kept in ZENDARO_CAPTURES.
// The screens are worked by the driver plugin (tests/windows/pilote), loaded into the program by Qt.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "PrefixeWine.h"
#include "ServeurLocal.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace wine;
using Demo = ServeurLocal::Demo;

fs::path s_captures;

fs::path programme()
{
    return dossier() / "programme";
}

// Rows of a query on a SQLite file, every column as text (NULL as "<null>").
std::vector<std::vector<std::string>> requete(const fs::path &base, const std::string &sql)
{
    std::vector<std::vector<std::string>> lignes;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(base.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << base;
        sqlite3_close(db);
        return lignes;
    }
    sqlite3_stmt *instruction = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &instruction, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql;
    } else {
        while (sqlite3_step(instruction) == SQLITE_ROW) {
            std::vector<std::string> ligne;
            for (int i = 0; i < sqlite3_column_count(instruction); ++i) {
                const auto *texte = reinterpret_cast<const char *>(sqlite3_column_text(instruction, i));
                ligne.emplace_back(texte ? texte : "<null>");
            }
            lignes.push_back(std::move(ligne));
        }
    }
    sqlite3_finalize(instruction);
    sqlite3_close(db);
    return lignes;
}

// Whether a screenshot shows anything but black: Wine paints a window a moment after it is shown.
bool dessinee(const fs::path &capture)
{
    const fs::path maximum = capture.string() + ".max";
    if (lancer({ ZENDARO_CONVERT, capture.string(), "-format", "%[max]", "info:" + maximum.string() }, {}, 30) != 0)
        return false;
    const std::string texte = texteFichier(maximum);
    fs::remove(maximum);
    return !texte.empty() && texte != "0";
}

// A screenshot of the whole X screen, once something is drawn on it. Each try is bounded and runs on one thread: on a
// machine busy with other tests a screenshot once outlasted the driver's wait, ImageMagick's threads the likely cause.
bool capturer(const std::string &nom)
{
    const Variables unFil{ { "MAGICK_THREAD_LIMIT", "1" }, { "OMP_NUM_THREADS", "1" } };
    const fs::path fichier = s_captures / (nom + ".png");
    const auto limite = std::chrono::steady_clock::now() + 60s;
    do {
        if (lancer({ ZENDARO_IMPORT, "-silent", "-window", "root", fichier.string() }, unFil, 30) == 0
            && dessinee(fichier))
            return true;
        std::this_thread::sleep_for(200ms);
    } while (std::chrono::steady_clock::now() < limite);
    return false;
}

const auto *s_prefixe = ::testing::AddGlobalTestEnvironment(new Prefixe("zendaro_windows", [] {
    const char *captures = std::getenv("ZENDARO_CAPTURES");
    s_captures = captures && *captures ? fs::path(captures) : dossier() / "captures";
    fs::create_directories(s_captures);
    fs::copy(fs::path(ZENDARO_WINDOWS_APPLICATION) / "Zendaro", programme(), fs::copy_options::recursive);
    fs::create_directories(programme() / "generic");
    fs::copy_file(fs::path(ZENDARO_WINDOWS_APPLICATION) / "tests/generic/pilote_zendaro.dll",
        programme() / "generic/pilote_zendaro.dll");
    // The Windows user's folders (documents included) are made under this HOME.
    fs::create_directories(dossier() / "maison");
    setenv("HOME", (dossier() / "maison").c_str(), 1);
}));

class ZendaroWindows : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_serveur = std::make_unique<ServeurLocal>();
    }

    static void TearDownTestSuite()
    {
        s_serveur.reset();
    }

    // Runs Zendaro.exe with the driver on a scenario; answers its signals (a screenshot, or the server holding the
    // sale) until the program ends. Returns its exit code.
    int piloter(const std::string &scenario, Variables variables = {})
    {
        m_journal = dossier() / ("journal_" + scenario + ".txt");
        const fs::path signaux = dossier() / ("signaux_" + scenario);
        fs::create_directories(signaux);
        variables.emplace_back("ZENDARO_ORIGINE_LOCALE", s_serveur->origine());
        // Wine keeps the machine's QT_* variables from Windows programs; WINEQT_* reach them as QT_*.
        variables.emplace_back("WINEQT_QPA_GENERIC_PLUGINS", "pilote");
        variables.emplace_back("ZENDARO_PILOTE_SCENARIO", scenario);
        variables.emplace_back("ZENDARO_PILOTE_JOURNAL", cheminWindows(m_journal));
        variables.emplace_back("ZENDARO_PILOTE_SIGNAUX", cheminWindows(signaux));
        if (const char *trace = getenv("ZENDARO_WINEDEBUG"))
            variables.emplace_back("WINEDEBUG", trace);
        const pid_t pid = demarrer({ ZENDARO_WINE64, (programme() / "Zendaro.exe").string() }, variables, 300);
        if (pid < 0)
            return -1;
        std::size_t traites = 0;
        for (;;) {
            const int code = attendreFin(pid, false);
            const auto signaux_recus = valeurs(lire(m_journal), "signal");
            for (; traites < signaux_recus.size(); ++traites) {
                const std::string &nom = signaux_recus[traites];
                if (nom == "serveur") {
                    EXPECT_TRUE(attendreServeur()) << "the server never held the sale";
                } else {
                    EXPECT_TRUE(capturer(nom)) << "no drawn screenshot of " << nom;
                }
                std::ofstream(signaux / nom).put('\n');
            }
            if (code != enCours)
                return code;
            std::this_thread::sleep_for(100ms);
        }
    }

    // Waits until the server holds a sale of the device.
    static bool attendreServeur()
    {
        const auto limite = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < limite) {
            const auto etat = s_serveur->etat();
            if (etat.contains("vente") && !etat["vente"].empty())
                return true;
            std::this_thread::sleep_for(200ms);
        }
        return false;
    }

    [[nodiscard]] Journal journal() const
    {
        return lire(m_journal);
    }

    // The database in the Windows user's documents folder.
    static fs::path base()
    {
        // Wine names the Windows user after the Unix account.
        const passwd *compte = getpwuid(getuid());
        return dossier() / "prefixe/drive_c/users" / (compte ? compte->pw_name : "root")
            / "Documents/orvane_stock.sqlite";
    }

    static inline std::unique_ptr<ServeurLocal> s_serveur;
    fs::path m_journal;
};

TEST_F(ZendaroWindows, ConnexionPinPremiereSynchroEtVenteEnEspecesPuisRedemarrage)
{
    // A Unix-style zone inherited through Wine, which the Windows C runtime would misread.
    ASSERT_EQ(piloter("premier", { { "TZ", "Asia/Tokyo" } }), 0)
        << texteFichier(journalWine()) << texteFichier(m_journal);
    Journal j = journal();
    EXPECT_TRUE(valeurs(j, "echec").empty()) << valeur(j, "echec") << "\nvisible: " << valeur(j, "visibles");
    ASSERT_EQ(valeur(j, "fin"), "ok");
    EXPECT_EQ(valeur(j, "decalage_systeme"), "32400");
    EXPECT_EQ(valeur(j, "decalage_local"), "32400");
    // A 3x2 lossless WebP decodes; the other formats of photos and logos are there too.
    EXPECT_EQ(valeur(j, "webp"), "3x2 ff2060a0");
    for (const char *format : { "png", "jpeg", "gif", "ico", "webp" })
        EXPECT_NE((" " + valeur(j, "formats") + " ").find(std::string(" ") + format + " "), std::string::npos)
            << format;
    for (const char *capture : { "connexion", "pin", "accueil", "caisse", "panier", "vente" })
        EXPECT_TRUE(fs::exists(s_captures / (std::string(capture) + ".png"))) << capture;

    // The database lies in the documents folder; the first synchronisation ran; the sale is there and sent.
    ASSERT_TRUE(fs::exists(base())) << base();
    EXPECT_EQ(requete(base(), "SELECT count(*) FROM meta WHERE cle = 'derniere_synchro'").at(0).at(0), "1");
    const auto ventes = requete(base(), "SELECT id, numero, total, agence_id FROM ventes");
    ASSERT_EQ(ventes.size(), 1u);
    EXPECT_EQ(ventes[0][1], valeur(j, "numero"));
    EXPECT_EQ(requete(base(), "SELECT count(*) FROM operations WHERE statut <> 'envoyee'").at(0).at(0), "0")
        << "operations not sent";

    // The server holds the same sale, and its stock of the article matches the device's.
    const auto etat = s_serveur->etat();
    ASSERT_TRUE(etat["vente"].contains(ventes[0][0]));
    const auto &vente = etat["vente"][ventes[0][0]];
    EXPECT_EQ(vente.value("numero", ""), ventes[0][1]);
    EXPECT_EQ(std::to_string(vente.value("total", std::int64_t(-1))), ventes[0][2]);
    const std::string agence = ventes[0][3];
    const auto solde = requete(base(),
        "SELECT quantite FROM soldes WHERE agence_id = '" + agence + "' AND article_id = '" + Demo::articleRiz + "'");
    ASSERT_EQ(solde.size(), 1u);
    EXPECT_EQ(solde[0][0], s_serveur->stock(agence, Demo::articleRiz));

    // A restart: the session comes back from the Credential Manager, so the PIN unlocks it without a login.
    ASSERT_EQ(piloter("reprise"), 0) << texteFichier(journalWine()) << texteFichier(m_journal);
    j = journal();
    EXPECT_TRUE(valeurs(j, "echec").empty()) << valeur(j, "echec") << "\nvisible: " << valeur(j, "visibles");
    EXPECT_EQ(valeur(j, "fin"), "ok");
    EXPECT_TRUE(fs::exists(s_captures / "verrou.png"));
}

// Wine's Credential Manager refuses every call when its encryption key has the wrong type. The window says why the
// store is needed and how to get it back, and closing it ends the program with a failure.
TEST_F(ZendaroWindows, UnCoffreRefuseArreteLeDemarrageSurLaPageDuCoffre)
{
    const std::string cle = "HKCU\\Software\\Wine\\Credential Manager";
    const fs::path sauvegarde = dossier() / "coffre.reg";
    const bool sauvee = lancer({ ZENDARO_WINE64, "reg", "export", cle, cheminWindows(sauvegarde), "/y" }) == 0;
    ASSERT_EQ(lancer({ ZENDARO_WINE64, "reg", "add", cle, "/v", "EncryptionKey", "/t", "REG_SZ", "/d", "x", "/f" }), 0);

    const auto debutLog = fs::exists(journalWine()) ? fs::file_size(journalWine()) : 0;
    EXPECT_EQ(piloter("refus", { { "WINEQT_FORCE_STDERR_LOGGING", "1" } }), 1) << texteFichier(journalWine());
    const Journal j = journal();
    EXPECT_TRUE(valeurs(j, "echec").empty()) << valeur(j, "echec") << "\nvisible: " << valeur(j, "visibles");
    EXPECT_EQ(valeur(j, "fin"), "ok");
    // The failure, not the wait for an answer, in the system's language: the Windows store by its name.
    const std::string titre = valeur(j, "titre");
    const std::string message = valeur(j, "message");
    EXPECT_TRUE(titre == "Trousseau du système indisponible" || titre == "System secret store unavailable"
        || titre == "Hifadhi ya siri ya mfumo haipatikani")
        << titre;
    EXPECT_NE(message.find("Windows"), std::string::npos) << message;
    EXPECT_TRUE(fs::exists(s_captures / "refus.png"));
    // The log has it too, as on Linux; Qt writes it in the Windows code page, so it is looked for by its ASCII parts.
    const std::string log = texteFichier(journalWine()).substr(debutLog);
    for (const char *partie : { "Coffre : lecture de ", "appareil_uid", " impossible (" })
        EXPECT_NE(log.find(partie), std::string::npos) << partie << " in:\n" << log;

    lancer({ ZENDARO_WINE64, "reg", "delete", cle, "/f" });
    if (sauvee) {
        EXPECT_EQ(lancer({ ZENDARO_WINE64, "reg", "import", cheminWindows(sauvegarde) }), 0);
    }
}

}
