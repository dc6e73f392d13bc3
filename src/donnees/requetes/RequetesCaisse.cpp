#include "donnees/requetes/RequetesCaisse.h"

#include "donnees/base/Base.h"

RequetesCaisse::RequetesCaisse(Base &base)
    : m_base(base)
{
}

QCoro::Task<ChargementCaisse> RequetesCaisse::charger(QString agenceId, QString recherche) const
{
    // One hop to the worker for both reads: each keystroke pays the wake-up once.
    auto lecture = m_base.lecture([agenceId = std::move(agenceId), recherche = std::move(recherche)](Transaction &t) {
        ChargementCaisse resultat;
        resultat.articles = Base::articlesCaisse(t, agenceId, recherche);
        const auto &c = t.schema().categories();
        resultat.categories = t.lire(Select(c).trierPar(c.col(&Category::nom).asc()));
        return resultat;
    });
    co_return co_await std::move(lecture);
}
