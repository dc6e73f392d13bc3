/*
 * Builds the live customer queries: a capped list by name, narrowed by an optional search, and a
 * single customer by id.
 */
#include "donnees/requetes/RequetesClients.h"

#include "donnees/base/Base.h"
#include "donnees/base/Minuscules.h"

RequetesClients::RequetesClients(Base &base)
    : m_base(base)
{
}

Vivant<std::vector<Client>> *RequetesClients::parNom(const QString &recherche, QObject *parent) const
{
    const auto &clients = m_base.clients();
    auto requete = Select(clients).trierPar(clients.col(&Client::nom).asc()).limiter(limiteListe);
    // The name is lowered on both sides, so "Ali" is sought as "%ali%"; the phone is compared with
    // the search as typed.
    if (!recherche.isEmpty())
        requete.filtrer(clients.col(&Client::nom).minuscules().comme(u'%' + minuscules(recherche) + u'%')
            || clients.col(&Client::telephone).comme(u'%' + recherche + u'%'));
    return m_base.surveiller(std::move(requete), parent);
}

Vivant<std::optional<Client>> *RequetesClients::client(const QString &id, QObject *parent) const
{
    const auto &clients = m_base.clients();
    return m_base.surveillerUn(Select(clients).filtrer(clients.col(&Client::id).egal(id)), parent);
}
