#pragma once

#include <QString>
#include <optional>

// Where the platform keeps the user's documents and temporary files. Seam for tests.
class DossiersPlateforme
{
public:
    virtual ~DossiersPlateforme() = default;
    // None when the platform reports no such folder.
    [[nodiscard]] virtual std::optional<QString> documents() const = 0;
    [[nodiscard]] virtual std::optional<QString> temporaire() const = 0;
};

// The real folders, from QStandardPaths.
class DossiersSysteme final : public DossiersPlateforme
{
public:
    [[nodiscard]] std::optional<QString> documents() const override;
    [[nodiscard]] std::optional<QString> temporaire() const override;
};
