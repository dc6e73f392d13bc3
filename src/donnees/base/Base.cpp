/*
 * Runs database work on one worker thread and brings the answers back to the thread that owns the
 * Base. Reads and writes end in lancer, which posts a job to the worker, wraps it in a
 * transaction, then posts the outcome back. There annoncer refreshes the live queries whose tables
 * were written, noterEchec records a failure that makes the store unusable, and the caller's
 * continuation runs last. The open-job count, the stored failure and the list of live queries are
 * touched only on the owner's side, so they need no lock.
 */
#include "Base.h"

#include <QDir>
#include <QHash>
#include <QThread>
#include <algorithm>

#include "ErreurBase.h"
#include "Minuscules.h"
#include "Travailleur.h"
#include "domaine/Statuts.h"
#include "plateforme/coeur/DossiersPlateforme.h"

#include <sqlite3.h>

const QString Base::nomFichier = QStringLiteral("orvane_stock.sqlite");

namespace
{
// SQLite's temporary directory is process-wide: set once, before the first connection.
void definirDossierTemporaire(const DossiersPlateforme &dossiers)
{
    // A plain flag with no lock, which relies on the factories being called from a single thread.
    // It is set before the folder is looked up, so a device without a temporary folder is not
    // asked again.
    static bool fait = false;
    if (fait)
        return;
    fait = true;
    const auto temporaire = dossiers.temporaire();
    if (!temporaire || temporaire->isEmpty())
        return;
    // SQLite requires this text to come from its own allocator, as it may free it itself; hence
    // sqlite3_mprintf rather than a Qt buffer.
    sqlite3_temp_directory = sqlite3_mprintf("%s", QDir::toNativeSeparators(*temporaire).toUtf8().constData());
}

// SQLite's BINARY order of two texts, the order of their UTF-8 bytes, which is that of their code points: UTF-16
// units compare the same way once the surrogates are moved above the rest of the basic plane.
bool avantBinaire(QStringView a, QStringView b)
{
    // Surrogates D800-DFFF move up to F800-FFFF, and E000-FFFF move down to D800-F7FF. For U+FF5E
    // against U+1F600, the raw units FF5E and D83D would put the emoji first; ranked, they are
    // F75E and F83D, so it comes second, as in UTF-8.
    const auto rang = [](char16_t u) -> char16_t {
        if (u < 0xD800)
            return u;
        return u < 0xE000 ? char16_t(u + 0x2000) : char16_t(u - 0x800);
    };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return rang(a[i].unicode()) < rang(b[i].unicode());
    }
    // With a common prefix the shorter text comes first: "1" before "10".
    return a.size() < b.size();
}
} // namespace

std::unique_ptr<Base> Base::surAppareil()
{
    return surAppareil(std::make_shared<DossiersSysteme>());
}

std::unique_ptr<Base> Base::surAppareil(std::shared_ptr<const DossiersPlateforme> dossiers)
{
    definirDossierTemporaire(*dossiers);
    const auto documents = dossiers->documents();
    // Without a documents folder the caller still gets a Base, not null; the message is handed to
    // the worker in place of a usable path.
    if (!documents || documents->isEmpty())
        return std::unique_ptr<Base>(
            new Base(QString(), QStringLiteral("Aucun dossier de documents sur cet appareil")));
    return std::unique_ptr<Base>(new Base(QDir(*documents).filePath(nomFichier)));
}

std::unique_ptr<Base> Base::surFichier(const QString &chemin)
{
    return std::unique_ptr<Base>(new Base(chemin));
}

// The worker's path is copied from m_chemin, so m_chemin must stay declared before m_travailleur.
Base::Base(QString chemin, QString erreurPreparation)
    : m_chemin(std::move(chemin))
    , m_fil(new QThread)
    , m_travailleur(new Travailleur(m_chemin, std::move(erreurPreparation), *this))
{
    m_fil->setObjectName(QStringLiteral("base"));
    // Jobs posted to the worker object now run in this thread's event loop, one at a time and in
    // the order they were posted.
    m_travailleur->moveToThread(m_fil);
    m_fil->start();
}

Base::~Base()
{
    m_fil->quit();
    // Blocks until a running job has ended, which also keeps the Base pointer held by that job
    // valid. Answers already queued for this object are discarded with it, so their fin does not
    // run.
    m_fil->wait();
    // The thread has ended: the connection closes here, with no job left to run.
    delete m_travailleur;
    // A QThread may be deleted only once it has finished, hence after the wait.
    delete m_fil;
}

void Base::lancer(std::function<void(Transaction &)> corps, bool ecriture, std::function<void(std::exception_ptr)> fin)
{
    Travailleur *travailleur = m_travailleur;
    Base *base = this;
    // Raised here and lowered when the answer is handled, both on the owner's thread, so a plain
    // int is enough.
    ++m_enCours;
    QMetaObject::invokeMethod(
        m_travailleur,
        [travailleur, base, corps = std::move(corps), ecriture, fin = std::move(fin)]() {
            std::exception_ptr erreur;
            QSet<QString> touchees;
            // Stays true only if connexion() throws, which lets noterEchec tell a failed opening
            // from a failed statement.
            bool ouverture = true;
            try {
                Connexion &connexion = travailleur->connexion();
                ouverture = false;
                // A writing job takes the write lock at once, so a conflict shows before the body
                // runs rather than at its first write.
                connexion.executer(ecriture ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
                try {
                    Transaction transaction(connexion, *base);
                    corps(transaction);
                    connexion.executer(QStringLiteral("COMMIT"));
                    // Read only after COMMIT has succeeded, so a job that was rolled back
                    // announces no table.
                    touchees = transaction.tablesTouchees();
                } catch (...) {
                    // A failed COMMIT lands here too. ROLLBACK can fail in turn, for instance when
                    // SQLite has already undone the transaction by itself.
                    try {
                        connexion.executer(QStringLiteral("ROLLBACK"));
                    } catch (...) { // NOLINT(bugprone-empty-catch): the body's error is the one to report
                    }
                    throw;
                }
            } catch (...) {
                erreur = std::current_exception();
            }
            QMetaObject::invokeMethod(
                base,
                [base, touchees = std::move(touchees), erreur, ouverture, fin]() {
                    // The order matters: the count, the live queries and the stored failure are
                    // brought up to date before fin, so code resumed by fin sees them current.
                    --base->m_enCours;
                    if (!touchees.isEmpty())
                        base->annoncer(touchees);
                    if (erreur)
                        base->noterEchec(erreur, ouverture);
                    fin(erreur);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

std::exception_ptr Base::erreurStockage() const
{
    return m_erreurStockage;
}

void Base::noterEchec(const std::exception_ptr &erreur, bool ouverture)
{
    // The first failure is kept, and the signal goes out once.
    if (m_erreurStockage)
        return;
    // A failed opening counts whatever its exception type. After that only an ErreurBase of nature
    // Illisible does, so a job failing for another reason leaves the store usable.
    bool illisible = ouverture;
    QByteArray texte = QByteArrayLiteral("erreur inconnue");
    try {
        std::rethrow_exception(erreur);
    } catch (const ErreurBase &e) {
        illisible = illisible || e.nature() == NatureEchecBase::Illisible;
        texte = e.what();
    } catch (const std::exception &e) {
        texte = e.what();
    } catch (...) { // NOLINT(bugprone-empty-catch): only the store's own failures say something about its file
    }
    if (!illisible)
        return;
    // The raw text, once: screens word it for the user.
    qWarning("Données locales inutilisables : %s", texte.constData());
    // Stored before the signal, so a slot that calls erreurStockage() finds it set.
    m_erreurStockage = erreur;
    Q_EMIT stockageInutilisable();
}

void Base::annoncer(const QSet<QString> &tables)
{
    Q_EMIT tablesModifiees(tables);
    // Live queries belong to their parents and can vanish at any time; their null entries are
    // swept out here.
    std::erase_if(m_vivantes, [](const QPointer<RequeteVivante> &v) { return v.isNull(); });
    // Works on a copy, since a slot reached from this loop may register a new query and reallocate
    // m_vivantes. The null test below covers a query destroyed during the loop.
    const auto vivantes = m_vivantes;
    for (const auto &vivante : vivantes) {
        if (vivante && vivante->tables().intersects(tables))
            vivante->invalider();
    }
}

void Base::inscrire(RequeteVivante *requete)
{
    m_vivantes.emplace_back(requete);
    requete->demarrer();
}

QCoro::Task<int> Base::supprimer(const Table &table, std::optional<Expression> condition)
{
    // The job keeps only the table's address, so the descriptor must outlive the job.
    const Table *t = &table;
    return transaction([t, condition = std::move(condition)](Transaction &tx) { return tx.supprimer(*t, condition); });
}

// Reads the queue page by page, the bound being strict. With pending orders 3, 5 and 9 and a limit
// of 2, the first call gives 3 and 5, and passing 5 as apresOrdre then gives 9.
QCoro::Task<std::vector<Operation>> Base::operationsEnAttente(qint64 limite, qint64 apresOrdre)
{
    const auto &o = operations();
    return lire(Select(o)
                    .filtrer(o.col(&Operation::statut).egal(QString(statutOperation::enAttente))
                        && o.col(&Operation::ordre).superieur(apresOrdre))
                    .trierPar(o.col(&Operation::ordre).asc())
                    .limiter(limite));
}

// The texts are taken by value and moved into the job, which runs later on another thread, when
// the caller's own may be gone.
QCoro::Task<void> Base::ecrireMeta(QString cle, QString valeur)
{
    return transaction(
        [cle = std::move(cle), valeur = std::move(valeur)](Transaction &t) { t.ecrireMeta(cle, valeur); });
}

QCoro::Task<std::optional<QString>> Base::lireMeta(QString cle)
{
    return executer<std::optional<QString>>([cle = std::move(cle)](Transaction &t) { return t.lireMeta(cle); }, false);
}

QCoro::Task<void> Base::marquerEntite(QString type, QString id, QString etat)
{
    return transaction([type = std::move(type), id = std::move(id), etat = std::move(etat)](
                           Transaction &t) { t.marquerEntite(type, id, etat); });
}

QCoro::Task<std::vector<ArticleCaisse>> Base::articlesCaisse(QString agenceId, std::optional<QString> recherche)
{
    return executer<std::vector<ArticleCaisse>>([agenceId = std::move(agenceId), recherche = std::move(recherche)](
                                                    Transaction &t) { return articlesCaisse(t, agenceId, recherche); },
        false);
}

// Runs three selects (articles, their packagings, their balances) and joins them in memory by
// article id. All three see one state of the database because they share the caller's transaction.
std::vector<ArticleCaisse> Base::articlesCaisse(
    Transaction &t, const QString &agenceId, const std::optional<QString> &recherche)
{
    const SchemaBase &s = t.schema();
    const auto &a = s.articles();
    // No search and a search made of blanks both list the active articles.
    const QString texte = recherche.value_or(QString()).trimmed();
    auto requeteArticles = Select(a).filtrer(a.col(&Article::actif).egal(true));
    if (!texte.isEmpty()) {
        // The search text is a pattern as typed: "%" and "_" keep their LIKE meaning.
        requeteArticles.filtrer(a.col(&Article::nom).minuscules().comme(u'%' + minuscules(texte) + u'%')
            || a.col(&Article::reference).egal(texte));
    }
    // The cap applies before articles without a base packaging are dropped, so fewer than 200 can
    // come back even when more match.
    const auto articles = t.lire(requeteArticles.trierPar(a.col(&Article::nom).asc()).limiter(200));
    if (articles.empty())
        return {};

    std::vector<QString> ids;
    ids.reserve(articles.size());
    for (const auto &article : articles)
        ids.push_back(article.id);

    // Packagings as stored, each article's sorted here by factor as SQL would: SQLite's sort of all of them was a
    // third of this read.
    const auto &c = s.conditionnements();
    QHash<QString, std::vector<Conditionnement>> parArticle;
    parArticle.reserve(qsizetype(ids.size()));
    for (auto &conditionnement : t.lire(Select(c).filtrer(c.col(&Conditionnement::articleId).dans(ids))))
        parArticle[conditionnement.articleId].push_back(std::move(conditionnement));

    const auto &so = s.soldes();
    QHash<QString, QString> stocks;
    stocks.reserve(qsizetype(ids.size()));
    // A single agency is read, so the article id is enough as a key; a second row for the same
    // article would replace the first.
    for (auto &solde :
        t.lire(Select(so).filtrer(so.col(&Solde::agenceId).egal(agenceId) && so.col(&Solde::articleId).dans(ids))))
        stocks.insert(solde.articleId, std::move(solde.quantite));

    std::vector<ArticleCaisse> resultat;
    resultat.reserve(articles.size());
    for (const auto &article : articles) {
        auto trouve = parArticle.find(article.id);
        if (trouve == parArticle.end())
            continue;
        auto &liste = *trouve;
        // Factors are texts, so "10" sorts before "2". The stable sort keeps equal factors in the
        // order they were read.
        std::stable_sort(liste.begin(), liste.end(), [](const Conditionnement &x, const Conditionnement &y) {
            return avantBinaire(x.facteur, y.facteur);
        });
        const auto base =
            std::find_if(liste.begin(), liste.end(), [](const Conditionnement &x) { return x.estUniteBase; });
        // An article is sellable here only with a base packaging; without one it is left out, like
        // an article with no packaging at all.
        if (base == liste.end())
            continue;
        ArticleCaisse ac{ article, *base, {}, std::nullopt };
        for (const auto &x : liste) {
            // Tests the flag rather than the chosen element, so a second packaging flagged as base
            // would not be listed either.
            if (!x.estUniteBase)
                ac.autresConditionnements.push_back(x);
        }
        // An article without a balance row keeps an unset stock, which is not the same as a stock
        // of "0".
        if (auto stock = stocks.constFind(article.id); stock != stocks.cend())
            ac.stock = *stock;
        resultat.push_back(std::move(ac));
    }
    return resultat;
}

QCoro::Task<void> Base::viderDonnees()
{
    return transaction([](Transaction &t) {
        const SchemaBase &s = t.schema();
        for (const auto *table : s.tables()) {
            // The meta table is spared in this loop because part of it must survive; its other
            // rows go below.
            if (!(*table == s.meta()))
                t.supprimer(*table);
        }
        // Keep the sale-number counters by an exact prefix test: in LIKE, "_" would match any character.
        const QString prefixe = QStringLiteral("sequence_vente:");
        // Compares substr(cle, 1, 15) with the 15 characters of the prefix; SQL positions start at
        // 1. "sequence_vente:A" is kept, "sequenceXvente:A" is deleted.
        const auto debut = Expression::fonction(QStringLiteral("substr"),
            { s.meta().col(&MetaData::cle).expr(),
                Expression::valeur(qint64(1)),
                Expression::valeur(qint64(prefixe.size())) });
        t.supprimer(s.meta(), !Expression::binaire(QStringLiteral("="), debut, Expression::valeur(prefixe)));
    });
}

// One row per balance of the agency, ordered by article name. The join is inner, so an article
// without a balance there does not appear.
Vivant<std::vector<std::tuple<Article, Solde>>> *Base::soldesAgence(const QString &agenceId, QObject *parent)
{
    const auto &a = articles();
    const auto &s = soldes();
    auto requete = jointure(a).interne(s, s.col(&Solde::articleId).egalColonne(a.col(&Article::id)));
    requete.filtrer(s.col(&Solde::agenceId).egal(agenceId)).trierPar(a.col(&Article::nom).asc());
    return surveiller(std::move(requete), parent);
}

Vivant<std::vector<Vente>> *Base::ventesDu(const QString &agenceId, const QDateTime &jour, QObject *parent)
{
    // Calendar days: a day with a clock change is 23 or 25 hours long.
    const QDate date = jour.toLocalTime().date();
    const QDateTime debut = date.startOfDay();
    // The end is excluded, so a sale at exactly the next midnight belongs to the next day. Both
    // bounds are fixed now: the live query stays on this day even once the date changes.
    const QDateTime fin = date.addDays(1).startOfDay();
    const auto &v = ventes();
    return surveiller(Select(v)
                          .filtrer(v.col(&Vente::agenceId).egal(agenceId)
                              && v.col(&Vente::venduLe).superieurOuEgal(debut) && v.col(&Vente::venduLe).inferieur(fin))
                          .trierPar(v.col(&Vente::venduLe).desc()),
        parent);
}
