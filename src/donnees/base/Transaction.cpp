/*
 * Turns typed change sets into SQL, runs it on one connection and keeps track of the tables
 * written. An insert or update is checked by verifier(), written with ? placeholders whose
 * parameters must be gathered in the order the text uses them, then recorded through toucher().
 * m_touchees is a stack that mirrors SQLite's savepoints: opening a level pushes a set, releasing
 * merges it into its parent, rolling back drops it. Its size also numbers the savepoints, so the
 * stack and the database must move together.
 */
#include "Transaction.h"

#include <QRegularExpression>
#include <array>
#include <string>

namespace
{
QString quote(const char *nom)
{
    return u'"' + QLatin1String(nom) + u'"';
}

const QString prefixeCompteur = QStringLiteral("sequence_vente:");
} // namespace

// Starts with one set, for the outermost level, so toucher() has a set to write to even when no
// savepoint is open.
Transaction::Transaction(Connexion &connexion, const SchemaBase &schema)
    : m_connexion(connexion)
    , m_schema(schema)
    , m_touchees(1)
{
}

// The description of the change set comes as a callback because it is needed only for the
// exception; a valid write never builds it.
void Transaction::verifier(
    const Table &table, const ColonnesEcrites &colonnes, bool insertion, const std::function<QString()> &texte) const
{
    auto echecs = table.verifier(colonnes, insertion);
    if (!echecs.empty())
        throw DonneesInvalides(texte(), std::move(echecs));
}

namespace
{
// Appends the raw bytes of the value, which suits only trivially copyable types such as the sizes,
// chars and pointers passed here. The result is meaningful within this process only.
template <class T> void ajouterOctets(std::string &cle, const T &valeur)
{
    cle.append(reinterpret_cast<const char *>(&valeur), sizeof valeur);
}
} // namespace

qint64 Transaction::executerInsertion(
    const Table &table, const ColonnesEcrites &colonnes, const ColonnesEcrites *miseAJour, bool upsert)
{
    // The text depends only on the table, the columns written and the kind of write: written once per connection
    // and found again by this key.
    const QString &nom = table.nomReel();
    std::string cle;
    // Room for the name plus 8 bytes per column and 3 spare slots, which cover the length, the
    // kind byte and the separator on a 64-bit build. A 6-character name with 2 columns reserves 12
    // + 8 * 5 = 52 bytes and uses 37.
    cle.reserve(size_t(nom.size()) * sizeof(QChar) + 8 * (colonnes.size() + (miseAJour ? miseAJour->size() : 0) + 3));
    ajouterOctets(cle, nom.size());
    cle.append(reinterpret_cast<const char *>(nom.constData()), size_t(nom.size()) * sizeof(QChar));
    // 0 is a plain insert, 1 an upsert that reuses the inserted values, 2 an upsert with its own
    // update columns. The three give different SQL for the same columns.
    ajouterOctets(cle, char(upsert ? (miseAJour ? 2 : 1) : 0));
    std::vector<ValeurSql> parametres;
    parametres.reserve(colonnes.size() + (miseAJour ? miseAJour->size() : 0));
    for (const auto &c : colonnes) {
        // Columns enter the key by address and in order; their values stay out, as they are bound
        // on each run.
        ajouterOctets(cle, c.info);
        parametres.push_back(c.valeur);
    }
    if (miseAJour) {
        // The null pointer separates the two lists. Without it, inserting (a, b) with update (c)
        // and inserting (a) with update (b, c) would share a key and run the wrong text.
        ajouterOctets(cle, static_cast<const InfoColonne *>(nullptr));
        for (const auto &c : *miseAJour) {
            ajouterOctets(cle, c.info);
            parametres.push_back(c.valeur);
        }
    }
    m_connexion.executer(
        cle, [&] { return sqlInsertion(table, colonnes, miseAJour, upsert); }, parametres);
    // Reached only when the statement succeeded, so a failed insert marks nothing.
    toucher(table.nomReel());
    return m_connexion.dernierRowid();
}

QString Transaction::sqlInsertion(
    const Table &table, const ColonnesEcrites &colonnes, const ColonnesEcrites *miseAJour, bool upsert)
{
    QString sql = QStringLiteral("INSERT INTO ") + requete::nomQuote(table.nomReel());
    // SQLite has no empty column list, so an insert that sets nothing needs this special form.
    if (colonnes.empty()) {
        sql += QStringLiteral(" DEFAULT VALUES");
    } else {
        QString noms;
        QString marques;
        for (const auto &c : colonnes) {
            if (!noms.isEmpty()) {
                noms += QStringLiteral(", ");
                marques += QStringLiteral(", ");
            }
            noms += quote(c.info->sql);
            marques += u'?';
        }
        sql += QStringLiteral(" (") + noms + QStringLiteral(") VALUES (") + marques + u')';
    }
    if (upsert) {
        const auto cle = table.clePrimaire();
        sql += QStringLiteral(" ON CONFLICT (");
        for (size_t i = 0; i < cle.size(); ++i)
            sql += (i ? QStringLiteral(", ") : QString()) + quote(cle[i]->info().sql);
        sql += u')';
        const auto estCle = [&](const InfoColonne *info) {
            for (const auto *c : cle) {
                if (&c->info() == info)
                    return true;
            }
            return false;
        };
        QString affectations;
        if (miseAJour) {
            // These placeholders come after those of VALUES, matching the order in which
            // executerInsertion() gathered the parameters.
            for (const auto &c : *miseAJour) {
                affectations += (affectations.isEmpty() ? QString() : QStringLiteral(", ")) + quote(c.info->sql)
                    + QStringLiteral(" = ?");
            }
        } else {
            // The row the insert proposed is read under the alias "excluded".
            for (const auto &c : colonnes) {
                // Key columns are left out because the conflict means they already hold these
                // values.
                if (estCle(c.info))
                    continue;
                affectations += (affectations.isEmpty() ? QString() : QStringLiteral(", ")) + quote(c.info->sql)
                    + QStringLiteral(" = \"excluded\".") + quote(c.info->sql);
            }
        }
        // With nothing but key columns present there is nothing to set, and the existing row is
        // kept unchanged.
        sql +=
            affectations.isEmpty() ? QStringLiteral(" DO NOTHING") : QStringLiteral(" DO UPDATE SET ") + affectations;
    }
    return sql;
}

int Transaction::executerMiseAJour(
    const Table &table, const ColonnesEcrites &colonnes, const std::optional<Expression> &condition)
{
    // An empty SET list is not valid SQL. Nothing is run and the table is not marked as touched.
    if (colonnes.empty())
        return 0;
    QString sql = QStringLiteral("UPDATE ") + requete::nomQuote(table.nomReel()) + QStringLiteral(" SET ");
    std::vector<ValeurSql> parametres;
    bool premier = true;
    for (const auto &c : colonnes) {
        if (!premier)
            sql += QStringLiteral(", ");
        premier = false;
        sql += quote(c.info->sql) + QStringLiteral(" = ?");
        parametres.push_back(c.valeur);
    }
    if (condition) {
        sql += QStringLiteral(" WHERE ");
        // The condition adds its own parameters, so it must be written after the SET values for
        // the placeholders to line up.
        condition->ecrire(sql, parametres);
    }
    const int changees = m_connexion.executer(sql, parametres);
    // The table is marked even when no row matched.
    toucher(table.nomReel());
    return changees;
}

int Transaction::supprimer(const Table &table, const std::optional<Expression> &condition)
{
    QString sql = QStringLiteral("DELETE FROM ") + requete::nomQuote(table.nomReel());
    std::vector<ValeurSql> parametres;
    if (condition) {
        sql += QStringLiteral(" WHERE ");
        condition->ecrire(sql, parametres);
    }
    const int changees = m_connexion.executer(sql, parametres);
    toucher(table.nomReel());
    return changees;
}

namespace
{
// "SAVEPOINT niveau1", "RELEASE niveau1", ...: written once per depth, as a change pulled runs in its own.
const QString &texteSavepoint(int genre, size_t niveau)
{
    static const QString debuts[] = {
        QStringLiteral("SAVEPOINT niveau"), QStringLiteral("RELEASE niveau"), QStringLiteral("ROLLBACK TO niveau")
    };
    constexpr size_t memorises = 8;
    static const auto textes = [] {
        std::array<std::array<QString, memorises>, 3> t;
        for (size_t g = 0; g < t.size(); ++g)
            for (size_t n = 0; n < memorises; ++n)
                t[g][n] = debuts[g] + QString::number(n);
        return t;
    }();
    // Depths 0 to 7 come from the prepared table. Deeper ones share one buffer per thread, so the
    // returned reference must be used before the next such call.
    if (niveau < memorises)
        return textes[size_t(genre)][niveau];
    thread_local QString autre;
    autre = debuts[genre] + QString::number(niveau);
    return autre;
}
constexpr int ouvrir = 0;
constexpr int liberer = 1;
constexpr int annuler = 2;
} // namespace

void Transaction::ouvrirSavepoint()
{
    // The depth is taken before the push, so the first savepoint is niveau1. If the statement
    // throws, no set has been pushed, and savepoint() has not yet entered its try block, so
    // nothing needs closing.
    m_connexion.executer(texteSavepoint(ouvrir, m_touchees.size()));
    m_touchees.emplace_back();
}

void Transaction::fermerSavepoint(bool valider)
{
    const size_t niveau = m_touchees.size() - 1;
    if (valider) {
        // RELEASE runs before the pop. If it throws, savepoint() calls back with false and still
        // finds this level on the stack, rather than removing its parent's.
        m_connexion.executer(texteSavepoint(liberer, niveau));
        const QSet<QString> touchees = std::move(m_touchees.back());
        m_touchees.pop_back();
        m_touchees.back().unite(touchees);
    } else {
        m_touchees.pop_back();
        // The outer transaction goes on; the inner changes are undone as if never made.
        m_connexion.executer(texteSavepoint(annuler, niveau));
        // ROLLBACK TO undoes the changes but leaves the savepoint open in SQLite, so it must still
        // be released.
        m_connexion.executer(texteSavepoint(liberer, niveau));
    }
}

void Transaction::toucher(const QString &table)
{
    m_touchees.back().insert(table);
}

QSet<QString> Transaction::tablesTouchees() const
{
    QSet<QString> toutes;
    for (const auto &niveau : m_touchees)
        toutes.unite(niveau);
    return toutes;
}

void Transaction::ecrireMeta(const QString &cle, const QString &valeur)
{
    insererOuMettreAJour(
        m_schema.meta(), Changement<MetaData>().avec(&MetaData::cle, cle).avec(&MetaData::valeur, valeur));
}

std::optional<QString> Transaction::lireMeta(const QString &cle)
{
    const auto &meta = m_schema.meta();
    auto ligne = lireUn(Select(meta).filtrer(meta.col(&MetaData::cle).egal(cle)));
    if (!ligne)
        return std::nullopt;
    return ligne->valeur;
}

// The type selects the table whose row gets the new state. An unlisted type does nothing, and an
// id without a row updates nothing; neither is reported.
void Transaction::marquerEntite(const QString &type, const QString &id, const QString &etat)
{
    const auto marquer = [&](const auto &table) {
        using R = typename std::remove_cvref_t<decltype(table)>::Enregistrement;
        mettreAJour(table, Changement<R>().avec(&R::etat, etat), table.col(&R::id).egal(id));
    };
    if (type == u"vente.creer")
        marquer(m_schema.ventes());
    else if (type == u"achat.creer")
        marquer(m_schema.achats());
    else if (type == u"reglement_client.creer")
        marquer(m_schema.reglementsClients());
}

QString Transaction::prochainNumero(const QString &prefixe)
{
    const QString cle = prefixeCompteur + prefixe;
    // A prefix without a stored counter starts from 0, so its first number is 1.
    const QString stocke = lireMeta(cle).value_or(QStringLiteral("0"));
    static const QRegularExpression entier(QStringLiteral("^[0-9]+$"));
    bool ok = entier.match(stocke).hasMatch();
    const qint64 dernier = ok ? stocke.toLongLong(&ok) : 0;
    // The digits test rejects signs and empty text, toLongLong() clears ok when the number is too
    // large, and the limit test keeps the + 1 below from overflowing.
    if (!ok || dernier == std::numeric_limits<qint64>::max())
        throw ErreurFormat(
            QStringLiteral("Compteur de numéros de vente illisible sous la clé « %1 » : « %2 »").arg(cle, stocke));
    const qint64 numero = dernier + 1;
    // Stored in the same transaction as the caller's work, so a rollback also gives the number
    // back.
    ecrireMeta(cle, QString::number(numero));
    // Six digits is a minimum width: a stored "41" under V7 gives V7-000042, and 1000000 is
    // written in full.
    return prefixe + u'-' + QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0'));
}
