/*
 * Gives the tests of the local writer a real SQLite file in a temporary folder, with helpers to
 * seed rows and read them back. Seeding and typed reads go through the store's asynchronous calls,
 * each one waited for with attendre, so a helper returns only when its job has ended. The snapshot
 * and raw SQL use a second SQLite connection opened by SetUp, so they see what is committed to the
 * file, not what the store believes it wrote.
 */
#include "BancEcritures.h"

#include <QTimeZone>

#include <sqlite3.h>

using nlohmann::ordered_json;

// The clock stands at 2025-03-01 08:30:00.250 UTC. The 250 ms are there to be seen: a date written
// as text must read 08:30:00.250Z, so a loss of milliseconds shows.
BancEcritures::BancEcritures()
    : m_maintenant(QDate(2025, 3, 1), QTime(8, 30, 0, 250), QTimeZone::utc())
    , m_horloge(m_maintenant)
    , m_session(m_coffre)
{
}

// Runs before the members are destroyed, so the raw connection is closed before the temporary
// folder goes. SQLite accepts a null handle here, which covers a SetUp that stopped before opening
// it.
BancEcritures::~BancEcritures()
{
    sqlite3_close(m_brut);
}

void BancEcritures::SetUp()
{
    ASSERT_TRUE(m_dossier.isValid());
    m_base = Base::surFichier(m_dossier.filePath(QStringLiteral("ecritures.sqlite")));
    ouvrirSession(QStringLiteral("CDF"));
    m_ecritures = std::make_unique<EcrituresLocales>(*m_base, m_session, m_horloge);
    // The store opens the file on its first job; the raw connection comes after it.
    attendre(m_base->lireMeta(QStringLiteral("rien")));
    ASSERT_EQ(
        sqlite3_open(m_dossier.filePath(QStringLiteral("ecritures.sqlite")).toUtf8().constData(), &m_brut), SQLITE_OK);
}

Decimal BancEcritures::dec(const char *texte)
{
    return Decimal::lire(QString::fromLatin1(texte)).value();
}

void BancEcritures::ouvrirSession(std::optional<QString> devisePrincipale)
{
    ordered_json entreprise = { { "nom", "Atelier" }, { "devise_secondaire", "USD" } };
    // Without a main currency the key is left out altogether, not written as null.
    if (devisePrincipale)
        entreprise["devise_principale"] = devisePrincipale->toStdString();
    const ordered_json reponse = { { "token", "jeton" },
        { "prefixe", "V7" },
        { "utilisateur", { { "id", 7 }, { "nom", "Ana" } } },
        { "entreprise", entreprise } };
    attendre(m_session.ouvrir(QStringLiteral("atelier"), reponse));
}

// The rate lives as one JSON text under the meta key "taux", so a second call targets the same
// entry and emptying the meta table removes the rate. It stays a string, "2800", to keep its
// decimal form exact.
void BancEcritures::poserTaux(const QString &base, const QString &cotee, const char *taux)
{
    const ordered_json valeur = { { "devise_base", base.toStdString() },
        { "devise_cotee", cotee.toStdString() },
        { "taux", taux },
        { "saisi_le", nullptr } };
    attendre(m_base->ecrireMeta(QStringLiteral("taux"), QString::fromStdString(valeur.dump())));
}

void BancEcritures::ajouterArticle(const QString &id, const QString &nom, const QString &nature)
{
    attendre(m_base->inserer(m_base->articles(),
        Changement<Article>()
            .avec(&Article::id, id)
            .avec(&Article::nom, nom)
            .avec(&Article::nature, nature)
            .avec(&Article::uniteBase, QStringLiteral("unité"))));
}

void BancEcritures::ajouterConditionnement(
    const QString &id, const QString &articleId, const QString &nom, const char *facteur)
{
    attendre(m_base->inserer(m_base->conditionnements(),
        Changement<Conditionnement>()
            .avec(&Conditionnement::id, id)
            .avec(&Conditionnement::articleId, articleId)
            .avec(&Conditionnement::nom, nom)
            .avec(&Conditionnement::facteur, QString::fromLatin1(facteur))));
}

void BancEcritures::poserSolde(const QString &agenceId, const QString &articleId, const char *quantite)
{
    attendre(m_base->insererOuMettreAJour(m_base->soldes(),
        Changement<Solde>()
            .avec(&Solde::agenceId, agenceId)
            .avec(&Solde::articleId, articleId)
            .avec(&Solde::quantite, QString::fromLatin1(quantite))));
}

void BancEcritures::ajouterClient(const QString &id, qint64 dette)
{
    attendre(m_base->inserer(m_base->clients(),
        Changement<Client>()
            .avec(&Client::id, id)
            .avec(&Client::nom, QStringLiteral("Client ") + id)
            .avec(&Client::soldeDu, dette)));
}

// No value means that no stock row exists, which differs from a row holding "0"; tests use this to
// prove that stock was not touched. The quantity comes back as the stored text, so its exact form
// is compared too.
std::optional<QString> BancEcritures::solde(const QString &agenceId, const QString &articleId)
{
    const auto &soldes = m_base->soldes();
    const auto ligne = attendre(m_base->lireUn(Select(soldes).filtrer(
        soldes.col(&Solde::agenceId).egal(agenceId) && soldes.col(&Solde::articleId).egal(articleId))));
    if (!ligne)
        return std::nullopt;
    return ligne->quantite;
}

qint64 BancEcritures::dette(const QString &clientId)
{
    const auto &clients = m_base->clients();
    // An unknown client makes value() throw, so the test fails instead of reading a debt of zero.
    return attendre(m_base->lireUn(Select(clients).filtrer(clients.col(&Client::id).egal(clientId)))).value().soldeDu;
}

// Sorted by ordre, so that back() gives the latest operation and indexes follow the order of the
// writes.
std::vector<Operation> BancEcritures::operations()
{
    const auto &operations = m_base->operations();
    return attendre(m_base->lire(Select(operations).trierPar(operations.col(&Operation::ordre).asc())));
}

ordered_json BancEcritures::payload(const Operation &operation)
{
    return ordered_json::parse(operation.payload.toStdString());
}

std::optional<Lot> BancEcritures::lot(const QString &id)
{
    const auto &lots = m_base->lots();
    return attendre(m_base->lireUn(Select(lots).filtrer(lots.col(&Lot::id).egal(id))));
}

std::optional<QString> BancEcritures::meta(const QString &cle)
{
    return attendre(m_base->lireMeta(cle));
}

// Lists the tables from the schema rather than from a fixed list, so a new table is covered
// without a change here. Triggers are not tables and do not show up.
QString BancEcritures::instantane() const
{
    QString texte;
    std::vector<std::string> tables;
    sqlite3_stmt *requete = nullptr;
    sqlite3_prepare_v2(
        m_brut, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &requete, nullptr);
    while (sqlite3_step(requete) == SQLITE_ROW)
        tables.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(requete, 0)));
    sqlite3_finalize(requete);
    for (const std::string &table : tables) {
        texte += QString::fromStdString(table) + u'\n';
        // The sort on the first column keeps the row order from depending on how the table is
        // stored. The quotes allow for a table name that is not a plain identifier.
        const std::string sql = "SELECT * FROM \"" + table + "\" ORDER BY 1";
        sqlite3_prepare_v2(m_brut, sql.c_str(), -1, &requete, nullptr);
        while (sqlite3_step(requete) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(requete); ++i) {
                // The text belongs to the statement and is valid only until the next step, so it
                // is copied into the result at once. A null pointer stands for an SQL NULL.
                const auto *valeur = reinterpret_cast<const char *>(sqlite3_column_text(requete, i));
                texte += (valeur ? QString::fromUtf8(valeur) : QStringLiteral("NULL")) + u'|';
            }
            texte += u'\n';
        }
        sqlite3_finalize(requete);
    }
    return texte;
}

void BancEcritures::executerBrut(const QString &sql) const
{
    char *message = nullptr;
    if (sqlite3_exec(m_brut, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        // Records the failure without stopping the test; the message was allocated by SQLite and
        // must go back through sqlite3_free.
        ADD_FAILURE() << message;
        sqlite3_free(message);
    }
}
