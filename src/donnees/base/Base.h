#pragma once

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QSet>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <vector>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>

#include "ArticleCaisse.h"
#include "SchemaBase.h"
#include "Transaction.h"
#include "Vivant.h"

class DossiersPlateforme;
class QThread;
class Travailleur;

// The local database: one SQLite connection owned by one worker thread. Every statement is a job
// posted from the UI thread and awaited there. The file is opened, and its schema created or
// upgraded to version 4 in one transaction, when the first job arrives; jobs posted earlier wait.
// If the opening fails, that job and every later one fail with the same error. Nothing here ever
// deletes or replaces the file, however damaged it is.
// Public methods are called from the thread that made the Base (the UI thread).
class Base final : public QObject, public SchemaBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Base)

public:
    // "orvane_stock.sqlite" directly in the user's documents folder. Returns at once.
    [[nodiscard]] static std::unique_ptr<Base> surAppareil();
    [[nodiscard]] static std::unique_ptr<Base> surAppareil(std::shared_ptr<const DossiersPlateforme> dossiers);
    // A database at the given path (tests, tools).
    [[nodiscard]] static std::unique_ptr<Base> surFichier(const QString &chemin);
    ~Base() override;

    static const QString nomFichier; // "orvane_stock.sqlite"
    [[nodiscard]] QString chemin() const
    {
        return m_chemin;
    }

    // One job: the body runs on the worker inside BEGIN IMMEDIATE ... COMMIT; an exception leaving
    // it rolls everything back and reaches the awaiting caller. Copy what the body needs into it.
    template <class F> auto transaction(F corps) -> QCoro::Task<std::invoke_result_t<F &, Transaction &>>
    {
        using T = std::invoke_result_t<F &, Transaction &>;
        return executer<T>(std::function<T(Transaction &)>(std::move(corps)), true);
    }

    // One read-only job: the body runs on the worker inside BEGIN ... COMMIT, so reads that belong together see one
    // state of the database without taking the write lock.
    template <class F> auto lecture(F corps) -> QCoro::Task<std::invoke_result_t<F &, Transaction &>>
    {
        using T = std::invoke_result_t<F &, Transaction &>;
        return executer<T>(std::function<T(Transaction &)>(std::move(corps)), false);
    }

    // One-shot selects (Select or Jointure).
    template <class Q> QCoro::Task<std::vector<typename Q::Resultat>> lire(Q requete)
    {
        return executer<std::vector<typename Q::Resultat>>(
            [requete = std::move(requete)](Transaction &t) { return t.lire(requete); }, false);
    }
    template <class Q> QCoro::Task<std::optional<typename Q::Resultat>> lireUn(Q requete)
    {
        return executer<std::optional<typename Q::Resultat>>(
            [requete = std::move(requete)](Transaction &t) { return t.lireUn(requete); }, false);
    }

    // Live selects, owned by parent.
    // The SQL text is written once, not at every run.
    template <class Q> Vivant<std::vector<typename Q::Resultat>> *surveiller(Q requete, QObject *parent)
    {
        auto sql = std::make_shared<const RequeteSql>(requete.sql());
        const auto tables = sql->tables;
        return vivant<std::vector<typename Q::Resultat>>(
            tables, [requete = std::move(requete), sql](Transaction &t) { return t.lire(requete, *sql); }, parent);
    }
    template <class Q> Vivant<std::optional<typename Q::Resultat>> *surveillerUn(Q requete, QObject *parent)
    {
        auto sql = std::make_shared<const RequeteSql>(requete.sql());
        const auto tables = sql->tables;
        return vivant<std::optional<typename Q::Resultat>>(
            tables, [requete = std::move(requete), sql](Transaction &t) { return t.lireUn(requete, *sql); }, parent);
    }

    // One-statement writes, each its own transaction.
    template <class R> QCoro::Task<qint64> inserer(const TableDe<R> &table, Changement<R> changement)
    {
        const TableDe<R> *t = &table;
        return transaction(
            [t, changement = std::move(changement)](Transaction &tx) { return tx.inserer(*t, changement); });
    }
    template <class R> QCoro::Task<void> insererOuMettreAJour(const TableDe<R> &table, Changement<R> changement)
    {
        const TableDe<R> *t = &table;
        return transaction(
            [t, changement = std::move(changement)](Transaction &tx) { tx.insererOuMettreAJour(*t, changement); });
    }
    template <class R>
    QCoro::Task<int> mettreAJour(const TableDe<R> &table, Changement<R> changement, std::optional<Expression> condition)
    {
        const TableDe<R> *t = &table;
        return transaction([t, changement = std::move(changement), condition = std::move(condition)](
                               Transaction &tx) { return tx.mettreAJour(*t, changement, condition); });
    }
    QCoro::Task<int> supprimer(const Table &table, std::optional<Expression> condition = std::nullopt);

    // Shared queries.
    QCoro::Task<std::vector<Operation>> operationsEnAttente(qint64 limite, qint64 apresOrdre = 0);
    QCoro::Task<void> ecrireMeta(QString cle, QString valeur);
    QCoro::Task<std::optional<QString>> lireMeta(QString cle);
    QCoro::Task<void> marquerEntite(QString type, QString id, QString etat);
    QCoro::Task<std::vector<ArticleCaisse>> articlesCaisse(QString agenceId, std::optional<QString> recherche);
    // Everything but the sale-number counters, in one transaction.
    QCoro::Task<void> viderDonnees();
    // prochainNumero exists only inside a transaction: Transaction::prochainNumero.

    Vivant<std::vector<std::tuple<Article, Solde>>> *soldesAgence(const QString &agenceId, QObject *parent);
    // From the local midnight starting the day of `jour` to the next local midnight (calendar days).
    Vivant<std::vector<Vente>> *ventesDu(const QString &agenceId, const QDateTime &jour, QObject *parent);

    // The failure that made the store unusable: its opening failed, or a job found the file damaged or not a
    // database (ErreurBase of nature Illisible). Null while the store works; once set it stays.
    [[nodiscard]] std::exception_ptr erreurStockage() const;

    // Jobs posted whose answer has not come back to this thread yet.
    int travauxEnCours() const
    {
        return m_enCours;
    }

    // The query behind articlesCaisse, for a caller already in a job.
    static std::vector<ArticleCaisse> articlesCaisse(
        Transaction &t, const QString &agenceId, const std::optional<QString> &recherche);

Q_SIGNALS:
    // After each committed job that wrote, with the tables it touched (UI thread).
    void tablesModifiees(const QSet<QString> &tables);
    // Once, when erreurStockage() becomes set (UI thread).
    void stockageInutilisable();

private:
    explicit Base(QString chemin, QString erreurPreparation = {});

    template <class T> QCoro::Task<T> executer(std::function<T(Transaction &)> corps, bool ecriture);

    template <class T>
    Vivant<T> *vivant(QSet<QString> tables, std::function<T(Transaction &)> execution, QObject *parent)
    {
        auto *v = new Vivant<T>(this, std::move(tables), std::move(execution), parent);
        inscrire(v);
        return v;
    }

    template <class T> friend class Vivant;

    // Posts a job; corps runs on the worker inside a transaction (or fails with the opening error),
    // then fin runs on this object's thread, after the touched tables were announced.
    void lancer(std::function<void(Transaction &)> corps, bool ecriture, std::function<void(std::exception_ptr)> fin);
    void annoncer(const QSet<QString> &tables);
    void noterEchec(const std::exception_ptr &erreur, bool ouverture);
    void inscrire(RequeteVivante *requete);

    QString m_chemin;
    QThread *m_fil = nullptr;
    Travailleur *m_travailleur = nullptr;
    int m_enCours = 0;
    std::exception_ptr m_erreurStockage;
    std::vector<QPointer<RequeteVivante>> m_vivantes;
};

template <class T> QCoro::Task<T> Base::executer(std::function<T(Transaction &)> corps, bool ecriture)
{
    // The error travels as a value: QCoro does not resume on a QFuture that holds an exception.
    using Valeur = std::conditional_t<std::is_void_v<T>, bool, T>;
    struct Issue {
        std::shared_ptr<std::optional<Valeur>> valeur;
        std::exception_ptr erreur;
    };
    auto promesse = std::make_shared<QPromise<Issue>>();
    QFuture<Issue> futur = promesse->future();
    promesse->start();
    auto resultat = std::make_shared<std::optional<Valeur>>();
    lancer(
        [corps = std::move(corps), resultat](Transaction &t) {
            if constexpr (std::is_void_v<T>) {
                corps(t);
                resultat->emplace(true);
            } else {
                resultat->emplace(corps(t));
            }
        },
        ecriture,
        [promesse, resultat](std::exception_ptr erreur) {
            promesse->addResult(Issue{ resultat, erreur });
            promesse->finish();
        });
    const Issue issue = co_await futur;
    if (issue.erreur)
        std::rethrow_exception(issue.erreur);
    if constexpr (!std::is_void_v<T>)
        co_return std::move(**issue.valeur);
}

template <class T> void Vivant<T>::lancer()
{
    auto resultat = std::make_shared<std::optional<T>>();
    QPointer<Vivant> moi(this);
    base()->lancer([execution = m_execution, resultat](Transaction &t) { resultat->emplace(execution(t)); },
        false,
        [moi, resultat](std::exception_ptr erreur) {
            if (!moi || !moi->terminer())
                return;
            if (erreur) {
                moi->recevoirErreur(erreur);
            } else {
                moi->m_valeur = std::move(*resultat);
                moi->marquerValeur();
            }
        });
}
