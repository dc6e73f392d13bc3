/*
 * Builds a complete client on one database and logs it in to the test server, then gives the tests
 * blocking shortcuts to it. Each shortcut waits for the asynchronous work with attendre, and the
 * reads go through tx, so a test sees only finished transactions. The order of the constructor
 * matters: members first, then the server's origin, then the session load and the login.
 */
#include "ContexteHttp.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "config.h"

using namespace std::chrono_literals;

ContexteHttp::ContexteHttp(ServeurLocal &serveur, const QString &cheminBase, LimitesHttp limites)
    : ContexteHttp(serveur.origine(), cheminBase, limites)
{
}

// Members are built in declaration order, so dossier exists before base asks it for a path. They
// are destroyed in reverse, which closes the database before its temporary folder goes.
ContexteHttp::ContexteHttp(const std::string &origine, const QString &cheminBase, LimitesHttp limites)
    : base(Base::surFichier(cheminBase.isEmpty() ? dossier.filePath(QStringLiteral("essai.sqlite")) : cheminBase))
    , session(coffre)
    , api(session, std::make_unique<TransportQt>(DelaisHttp{ 5s, 20s }, limites))
    , ecritures(*base, session)
    , moteur(nullptr, *base, api, session)
{
    Config::definirOrigineLocale(QString::fromStdString(origine));
    attendre(session.charger());
    attendre(api.connexion(QStringLiteral("demo"),
        QString::fromUtf8(D::proprietaireIdentifiant),
        QString::fromUtf8(D::proprietaireMotDePasse)));
}

ContexteHttp::~ContexteHttp()
{
    // The origin is set through static functions and not kept in this object, so without this call
    // it would outlast the context.
    Config::retirerOrigineLocale();
}

BilanSync ContexteHttp::synchroniser()
{
    return attendre(moteur.synchroniser());
}

std::optional<QString> ContexteHttp::meta(const QString &cle)
{
    return attendre(base->lireMeta(cle));
}

// Gives nullopt when the agency has no balance row for the article, which differs from a stored
// quantity of zero.
std::optional<QString> ContexteHttp::stock(const char *agenceId, const char *articleId)
{
    const QString a = QString::fromUtf8(agenceId);
    const QString p = QString::fromUtf8(articleId);
    const auto solde = tx([=](Transaction &t) {
        const auto &s = t.schema().soldes();
        return t.lireUn(Select(s).filtrer(s.col(&Solde::agenceId).egal(a) && s.col(&Solde::articleId).egal(p)));
    });
    return solde ? std::optional<QString>(solde->quantite) : std::nullopt;
}

qint64 ContexteHttp::dette(const char *clientId)
{
    const QString id = QString::fromUtf8(clientId);
    return tx([=](Transaction &t) {
        const auto &c = t.schema().clients();
        const auto client = t.lireUn(Select(c).filtrer(c.col(&Client::id).egal(id)));
        // -1 marks an unknown client, so that it cannot pass for one who owes 0.
        return client ? client->soldeDu : qint64(-1);
    });
}

std::vector<Operation> ContexteHttp::operations()
{
    return tx([](Transaction &t) {
        const auto &o = t.schema().operations();
        // Ascending order puts the newest operation last, which derniereOperation() relies on.
        return t.lire(Select(o).trierPar(o.col(&Operation::ordre).asc()));
    });
}

qint64 ContexteHttp::nombreArticles(const QString &prefixe)
{
    return tx([=](Transaction &t) {
        const auto &a = t.schema().articles();
        // An empty prefix gives the pattern "%" and so counts the whole table.
        return qint64(t.lire(Select(a).filtrer(a.col(&Article::id).comme(prefixe + u'%'))).size());
    });
}

QString ContexteHttp::derniereOperation()
{
    const auto ops = operations();
    return ops.empty() ? QString() : ops.back().id;
}

bool ContexteHttp::attendreQue(const std::function<bool()> &condition, int delaiMs)
{
    QDeadlineTimer delai(delaiMs);
    while (!condition()) {
        if (delai.hasExpired())
            return false;
        // Running the event loop here lets the pending requests and tasks progress, since the
        // condition could otherwise stay false for the whole wait.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}
