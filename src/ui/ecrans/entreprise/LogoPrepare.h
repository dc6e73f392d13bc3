#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

// A picked logo as it will be sent: at most `cote` pixels a side, PNG when the picked file was a PNG (its
// transparency kept), otherwise JPEG at quality 85 over a white background.
struct LogoPrepare {
    static constexpr int cote = 800;
    static constexpr int qualite = 85;

    QImage image; // scaled, for the preview
    QByteArray octets;
    bool png = false;

    [[nodiscard]] QString nomFichier() const; // "logo.png" or "logo.jpg"

    // Reads and decodes the file by its content (not its name); nothing when it cannot be read or is not an image.
    static std::optional<LogoPrepare> depuis(const QString &chemin);
};
