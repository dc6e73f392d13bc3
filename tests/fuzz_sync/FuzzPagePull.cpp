// Feeds arbitrary bytes, read as a pulled page, to the applier exactly as the engine applies a page (pending effects
// first, then each change in its own savepoint), inside a savepoint that is rolled back afterwards. Any crash,
// sanitizer report or broken invariant (a sale line or payment left without its sale) is a finding.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include <QCoro/QCoroTask>

#include "donnees/base/Base.h"
#include "donnees/sync/AppliquerPull.h"

namespace
{
using Json = nlohmann::ordered_json;

struct Annuler {
};

struct Banc {
    QTemporaryDir dossier;
    std::unique_ptr<Base> base;
};

Banc *banc = nullptr;

void verifier(Transaction &t)
{
    const auto &s = t.schema();
    const auto ventes = t.lire(Select(s.ventes()));
    const auto estVente = [&](const QString &id) {
        for (const auto &v : ventes) {
            if (v.id == id)
                return true;
        }
        return false;
    };
    for (const auto &l : t.lire(Select(s.venteLignes()))) {
        if (!estVente(l.venteId))
            std::abort();
    }
    for (const auto &p : t.lire(Select(s.ventePaiements()))) {
        if (!estVente(p.venteId))
            std::abort();
    }
}
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
    banc = new Banc;
    banc->base = Base::surFichier(banc->dossier.filePath(QStringLiteral("fuzz.sqlite")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *donnees, std::size_t taille)
{
    Json page = Json::parse(donnees, donnees + taille, nullptr, false);
    if (page.is_discarded())
        return 0;
    if (!page.is_array())
        page = Json::array({ std::move(page) });
    auto applicateur = std::make_shared<AppliquerPull>(QStringLiteral("CDF"));
    auto changements = std::make_shared<const Json>(std::move(page));
    QCoro::waitFor(banc->base->transaction([applicateur, changements](Transaction &t) {
        try {
            t.savepoint([&](Transaction &page) {
                applicateur->preparer(page);
                for (const auto &c : *changements) {
                    try {
                        page.savepoint([&](Transaction &s) { applicateur->appliquer(s, c); });
                    } catch (const std::exception &) {
                        // The change fails alone, as in the engine.
                    }
                }
                verifier(page);
                throw Annuler{};
            });
        } catch (const Annuler &) {
        }
    }));
    return 0;
}
