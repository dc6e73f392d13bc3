/*
 * Loads and saves one JSON document at a fixed path, with plain POSIX calls for the write because
 * the streams give no way to flush to the disk. A save makes the folder, fills a temporary
 * neighbour through ecrireTout, flushes and closes it, renames it, then flushes the folder; that
 * order is what makes the replacement hold. Until the rename, every failure leaves the old
 * document in place. The only state is the path, so each lire() goes back to the disk.
 */
#include "FichierEtat.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace
{
std::runtime_error echec(const std::string &quoi, const std::filesystem::path &chemin, int erreur)
{
    return std::runtime_error(quoi + " " + chemin.string() + " : " + std::strerror(erreur));
}

void ecrireTout(int fd, const std::string &donnees, const std::filesystem::path &chemin)
{
    std::size_t ecrits = 0;
    // write() may take only part of the data: if 4096 of 10000 bytes go through, the next call
    // starts at offset 4096.
    while (ecrits < donnees.size()) {
        const auto n = ::write(fd, donnees.data() + ecrits, donnees.size() - ecrits);
        // A signal came before anything was written, so the same bytes are tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw echec("écriture impossible de", chemin, errno);
        ecrits += static_cast<std::size_t>(n);
    }
}

// The rename is kept only once the folder's entry is on the disk too.
void synchroniserDossier(const std::filesystem::path &dossier)
{
    const int fd = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw echec("ouverture impossible du dossier", dossier, errno);
    const int resultat = ::fsync(fd);
    // Saved before close(), which may overwrite errno.
    const int erreur = errno;
    ::close(fd);
    if (resultat != 0)
        throw echec("synchronisation impossible du dossier", dossier, erreur);
}
}

FichierEtat::FichierEtat(std::filesystem::path chemin)
    : m_chemin(std::move(chemin))
{
}

const std::filesystem::path &FichierEtat::chemin() const
{
    return m_chemin;
}

std::optional<nlohmann::ordered_json> FichierEtat::lire() const
{
    // The caller names the file in its message.
    std::error_code erreur;
    // False has two meanings: with no error the file does not exist yet, with one the path could
    // not be examined and must not pass for a first start.
    if (!std::filesystem::exists(m_chemin, erreur)) {
        if (erreur)
            throw std::runtime_error("accès impossible : " + erreur.message());
        return std::nullopt;
    }
    std::ifstream flux(m_chemin, std::ios::binary);
    if (!flux)
        throw std::runtime_error(std::string("lecture impossible : ") + std::strerror(errno));
    std::ostringstream contenu;
    contenu << flux.rdbuf();
    if (flux.bad())
        throw std::runtime_error(std::string("lecture impossible : ") + std::strerror(errno));
    // An empty file also ends here as an error, since empty text is not JSON.
    try {
        return nlohmann::ordered_json::parse(contenu.str());
    } catch (const nlohmann::ordered_json::exception &e) {
        throw std::runtime_error(std::string("document JSON illisible (") + e.what() + ")");
    }
}

void FichierEtat::ecrire(const nlohmann::ordered_json &etat) const
{
    // A bare file name has an empty parent path, which can be neither created nor opened; "."
    // stands for it.
    const auto dossier = m_chemin.has_parent_path() ? m_chemin.parent_path() : std::filesystem::path(".");
    std::error_code erreur;
    std::filesystem::create_directories(dossier, erreur);
    if (erreur)
        throw echec("création impossible du dossier", dossier, erreur.value());
    // Bytes that are not valid UTF-8 are replaced instead of making dump() throw, so one bad
    // string cannot block the save.
    const std::string texte = etat.dump(1, '\t', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    auto temporaire = m_chemin;
    // In the same folder as the target, because rename() cannot cross file systems.
    temporaire += ".tmp";
    // Passwords and tokens of the demo users are in it: for this user only.
    const int fd = ::open(temporaire.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throw echec("création impossible de", temporaire, errno);
    try {
        ecrireTout(fd, texte, temporaire);
        // Must come before the rename, or a power cut could leave the final name on incomplete
        // data.
        if (::fsync(fd) != 0)
            throw echec("synchronisation impossible de", temporaire, errno);
    } catch (...) {
        ::close(fd);
        ::unlink(temporaire.c_str());
        throw;
    }
    // close() can still report a delayed write error; the old document is untouched at this point.
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(temporaire.c_str());
        throw echec("écriture impossible de", temporaire, e);
    }
    if (::rename(temporaire.c_str(), m_chemin.c_str()) != 0) {
        const int e = errno;
        ::unlink(temporaire.c_str());
        throw echec("remplacement impossible de", m_chemin, e);
    }
    // A failure here throws although the new document already bears the final name.
    synchroniserDossier(dossier);
}
