#include "donnees/requetes/RequetesAchats.h"

#include "donnees/base/Base.h"

RequetesAchats::RequetesAchats(Base &base)
    : m_base(base)
{
}

Vivant<std::vector<std::tuple<Achat, std::optional<Fournisseur>>>> *RequetesAchats::recents(QObject *parent) const
{
    const auto &a = m_base.achats();
    const auto &f = m_base.fournisseurs();
    auto requete = jointure(a).gauche(f, f.col(&Fournisseur::id).egalColonne(a.col(&Achat::fournisseurId)));
    // The id breaks ties between purchases of the same second, so the order does not change between runs.
    requete.trierPar(a.col(&Achat::acheteLe).desc()).trierPar(a.col(&Achat::id).desc()).limiter(limiteListe);
    return m_base.surveiller(std::move(requete), parent);
}
