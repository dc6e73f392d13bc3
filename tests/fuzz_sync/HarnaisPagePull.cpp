/*
 * Turns raw bytes into a list of changes and applies them to a temporary SQLite store, then checks
 * that the sale lines and payments still have their sale. An outer savepoint wraps the page and an
 * inner one each change. The outer one is always left by an exception, so nothing is kept between
 * inputs.
 */
#include "HarnaisPagePull.h"

#include <cstdlib>

#include "Attendre.h"
#include "donnees/base/Base.h"
#include "donnees/sync/AppliquerPull.h"

#include <nlohmann/json.hpp>

namespace
{
using Json = nlohmann::ordered_json;

// Thrown to roll the outer savepoint back, and caught just outside it so that the transaction
// itself ends normally.
struct Annuler {
};

void verifier(Transaction &t)
{
    const auto &s = t.schema();
    QSet<QString> ventes;
    for (const auto &v : t.lire(Select(s.ventes())))
        ventes.insert(v.id);
    for (const auto &l : t.lire(Select(s.venteLignes()))) {
        if (!ventes.contains(l.venteId))
            std::abort();
    }
    for (const auto &p : t.lire(Select(s.ventePaiements()))) {
        if (!ventes.contains(p.venteId))
            std::abort();
    }
}

// The changes of a page as the engine reads them, or of a bare list or change.
Json changementsDe(Json page)
{
    // An object without a "changements" array counts as one change.
    if (page.is_object()) {
        const auto changements = page.find("changements");
        if (changements != page.end() && changements->is_array())
            return std::move(*changements);
        return Json::array({ std::move(page) });
    }
    if (page.is_array())
        return page;
    return Json::array({ std::move(page) });
}
}

HarnaisPagePull::HarnaisPagePull()
    : m_base(Base::surFichier(m_dossier.filePath(QStringLiteral("fuzz.sqlite"))))
{
}

// Defined here, where `Base` is a complete type, as `std::unique_ptr` needs to delete it.
HarnaisPagePull::~HarnaisPagePull() = default;

std::size_t HarnaisPagePull::appliquer(const std::uint8_t *donnees, std::size_t taille)
{
    // The last argument turns parse exceptions off: invalid JSON gives a discarded value.
    Json page = Json::parse(donnees, donnees + taille, nullptr, false);
    if (page.is_discarded())
        return 0;
    auto changements = std::make_shared<const Json>(changementsDe(std::move(page)));
    auto applicateur = std::make_shared<AppliquerPull>(QStringLiteral("CDF"));
    attendre(m_base->transaction([applicateur, changements](Transaction &t) {
        try {
            t.savepoint([&](Transaction &page) {
                applicateur->preparer(page);
                for (const auto &c : *changements) {
                    try {
                        page.savepoint([&](Transaction &s) { applicateur->appliquer(s, c); });
                    } catch (...) {
                        // The change fails alone, as in the engine.
                    }
                }
                verifier(page);
                throw Annuler{};
            });
        } catch (const Annuler &) {
        }
    }));
    return changements->size();
}
