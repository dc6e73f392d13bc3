#pragma once

#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

class Base;

// Applies bytes read as a pulled page exactly as the engine applies a page (pending effects first, then each change
// in its own savepoint, a failing change skipped alone), inside a savepoint rolled back afterwards, so every input
// meets the same empty store. A crash, a sanitizer report or a broken invariant (a sale line or payment left without
// its sale) is a finding: the invariant aborts the process.
//
// The input is a pull answer ({"changements": [...], ...}), a list of changes, or one change; other bytes are
// ignored. Needs a QCoreApplication; one instance at a time, on its thread.
class HarnaisPagePull final
{
public:
    HarnaisPagePull();
    ~HarnaisPagePull();
    HarnaisPagePull(const HarnaisPagePull &) = delete;
    HarnaisPagePull &operator=(const HarnaisPagePull &) = delete;

    // The number of changes the input held (0 when it is not JSON).
    std::size_t appliquer(const std::uint8_t *donnees, std::size_t taille);

private:
    QTemporaryDir m_dossier;
    std::unique_ptr<Base> m_base;
};
