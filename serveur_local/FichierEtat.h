#pragma once

#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

// The file that keeps a local server's company across restarts. Not thread-safe: the server calls it under its lock.
class FichierEtat final
{
public:
    explicit FichierEtat(std::filesystem::path chemin);

    [[nodiscard]] const std::filesystem::path &chemin() const;
    // The document last written; none when there is no file yet. Throws std::runtime_error, whose text does not
    // name the file, when a file is there but cannot be read as JSON.
    [[nodiscard]] std::optional<nlohmann::ordered_json> lire() const;
    // Replaces the file by `etat` in one step: written beside it, flushed to the disk, then renamed over it, so a
    // process stopped at any moment leaves the old file or the new one, whole. Makes the folder when missing.
    // Throws std::runtime_error.
    void ecrire(const nlohmann::ordered_json &etat) const;

private:
    std::filesystem::path m_chemin;
};
