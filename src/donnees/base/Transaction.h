#pragma once

#include <QSet>
#include <QString>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

#include "Connexion.h"
#include "ErreurBase.h"
#include "Requete.h"
#include "SchemaBase.h"

// The body of one database job, run on the worker thread inside BEGIN ... COMMIT.
// Plain synchronous code: every write validates its change set before any SQL and records the
// table it touched; live queries run again after the outermost commit only.
// Nested work goes through savepoint(): a failure inside rolls that part back alone.
// Used only on the worker thread, only during the job that made it.
class Transaction final
{
public:
    Transaction(Connexion &connexion, const SchemaBase &schema);
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    [[nodiscard]] const SchemaBase &schema() const
    {
        return m_schema;
    }

    // Insert; returns the new row id (the queue position for operations).
    template <class R> qint64 inserer(const TableDe<R> &table, const Changement<R> &changement)
    {
        const auto colonnes = changement.colonnes();
        verifier(table, colonnes, true, [&] { return changement.texte(); });
        return executerInsertion(table, colonnes, nullptr, false);
    }
    // Insert of a whole record (every column but the auto-increment key).
    template <class R> qint64 inserer(const TableDe<R> &table, const R &enregistrement)
    {
        return inserer(table, Changement<R>(enregistrement));
    }

    // Insert, or on a conflict on the primary key update the existing row: with the same present
    // columns (through "excluded"), or with the columns of miseAJour when given.
    template <class R>
    void insererOuMettreAJour(const TableDe<R> &table,
        const Changement<R> &changement,
        const std::optional<Changement<R>> &miseAJour = std::nullopt)
    {
        const auto colonnes = changement.colonnes();
        verifier(table, colonnes, true, [&] { return changement.texte(); });
        if (miseAJour && !(*miseAJour == changement)) {
            const auto colonnesMaj = miseAJour->colonnes();
            verifier(table, colonnesMaj, false, [&] { return miseAJour->texte(); });
            executerInsertion(table, colonnes, &colonnesMaj, true);
        } else {
            executerInsertion(table, colonnes, nullptr, true);
        }
    }
    template <class R> void insererOuMettreAJour(const TableDe<R> &table, const R &enregistrement)
    {
        insererOuMettreAJour(table, Changement<R>(enregistrement));
    }

    // Sets the present columns of the rows matching the condition; returns how many changed.
    template <class R>
    int mettreAJour(
        const TableDe<R> &table, const Changement<R> &changement, const std::optional<Expression> &condition)
    {
        const auto colonnes = changement.colonnes();
        verifier(table, colonnes, false, [&] { return changement.texte(); });
        return executerMiseAJour(table, colonnes, condition);
    }

    // Deletes the rows matching the condition (every row without one); returns how many.
    int supprimer(const Table &table, const std::optional<Expression> &condition = std::nullopt);

    template <class Q> std::vector<typename Q::Resultat> lire(const Q &requete)
    {
        return lire(requete, requete.sql());
    }
    // The same with its text already written (a live query runs again and again).
    template <class Q> std::vector<typename Q::Resultat> lire(const Q &requete, const RequeteSql &sql)
    {
        std::vector<typename Q::Resultat> resultat;
        m_connexion.interroger(
            sql.sql, sql.parametres, [&](const Ligne &ligne) { resultat.push_back(requete.lire(ligne)); });
        return resultat;
    }
    // At most one row: none when absent, an error when several match.
    template <class Q> std::optional<typename Q::Resultat> lireUn(const Q &requete)
    {
        return lireUn(requete, requete.sql());
    }
    template <class Q> std::optional<typename Q::Resultat> lireUn(const Q &requete, const RequeteSql &sql)
    {
        auto lignes = lire(requete, sql);
        if (lignes.size() > 1)
            throw ErreurBase(QStringLiteral("La requête devait rendre au plus une ligne"));
        if (lignes.empty())
            return std::nullopt;
        return std::move(lignes.front());
    }

    // Runs the body inside SAVEPOINT ... RELEASE; on an exception rolls back to the savepoint,
    // forgets the tables touched inside, and rethrows.
    template <class F> auto savepoint(F &&corps) -> std::invoke_result_t<F &, Transaction &>
    {
        using T = std::invoke_result_t<F &, Transaction &>;
        ouvrirSavepoint();
        try {
            if constexpr (std::is_void_v<T>) {
                corps(*this);
                fermerSavepoint(true);
            } else {
                T resultat = corps(*this);
                fermerSavepoint(true);
                return resultat;
            }
        } catch (...) {
            fermerSavepoint(false);
            throw;
        }
    }

    // Shared queries usable inside a transaction.
    void ecrireMeta(const QString &cle, const QString &valeur);
    [[nodiscard]] std::optional<QString> lireMeta(const QString &cle);
    void marquerEntite(const QString &type, const QString &id, const QString &etat);
    // The next sale number of the prefix ("V7-000001"); throws ErreurFormat, and so fails the
    // transaction, when the stored counter is not a whole number.
    [[nodiscard]] QString prochainNumero(const QString &prefixe);

    // Marks a table as written (done by every write above).
    void toucher(const QString &table);
    [[nodiscard]] QSet<QString> tablesTouchees() const;
    [[nodiscard]] Connexion &connexion()
    {
        return m_connexion;
    }

private:
    void verifier(const Table &table,
        const ColonnesEcrites &colonnes,
        bool insertion,
        const std::function<QString()> &texte) const;
    qint64 executerInsertion(
        const Table &table, const ColonnesEcrites &colonnes, const ColonnesEcrites *miseAJour, bool upsert);
    static QString sqlInsertion(
        const Table &table, const ColonnesEcrites &colonnes, const ColonnesEcrites *miseAJour, bool upsert);
    int executerMiseAJour(
        const Table &table, const ColonnesEcrites &colonnes, const std::optional<Expression> &condition);
    void ouvrirSavepoint();
    void fermerSavepoint(bool valider);

    Connexion &m_connexion;
    const SchemaBase &m_schema;
    std::vector<QSet<QString>> m_touchees; // one set per open level, outermost first
};
