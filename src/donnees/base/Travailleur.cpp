/*
 * Opens the database on demand and remembers the outcome: connexion() stores either a checked
 * connection or the exception, and later calls return or rethrow it without trying again.
 */
#include "Travailleur.h"

#include "Connexion.h"
#include "ErreurBase.h"
#include "MigrationSchema.h"

Travailleur::Travailleur(QString chemin, QString erreurPreparation, const SchemaBase &schema)
    : m_chemin(std::move(chemin))
    , m_erreurPreparation(std::move(erreurPreparation))
    , m_schema(schema)
{
}

Travailleur::~Travailleur() = default;

Connexion &Travailleur::connexion()
{
    if (m_connexion)
        return *m_connexion;
    if (m_erreur)
        std::rethrow_exception(m_erreur);
    try {
        if (!m_erreurPreparation.isEmpty())
            throw ErreurBase(m_erreurPreparation);
        // Held locally until the schema check passes, so a connection that fails it is destroyed
        // and never handed out.
        auto connexion = std::make_unique<Connexion>(m_chemin);
        MigrationSchema::verifier(*connexion, m_schema);
        m_connexion = std::move(connexion);
    } catch (...) {
        m_erreur = std::current_exception();
        throw;
    }
    return *m_connexion;
}
