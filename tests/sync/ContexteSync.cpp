/*
 * Builds the setting the sync tests run in and gives them blocking access to it. The constructor
 * opens a database file in a temporary folder, loads a session and wires an engine over both,
 * together with the fake server and a fixed clock. Seeding and reading helpers go through tx,
 * which runs a lambda in a database transaction and waits for its result, so rows are there for
 * the engine once a helper returns. The log capture at the end works apart from the rest, through
 * a process-wide message handler and globals shared under a mutex.
 */
#include "ContexteSync.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QUuid>

// The clock and the seeded dates share this instant. It is in local time, so the last sync time
// expected as 2025-03-01T10:30:00.000 reads the same in whichever time zone the tests run.
const QDateTime ContexteSync::maintenant(QDate(2025, 3, 1), QTime(10, 30), Qt::LocalTime);

// Members are initialised in declaration order, so dossier must stay declared before base, and
// coffre before session. The engine is declared last and is therefore destroyed first, while the
// database, server, session and clock it was given still exist.
ContexteSync::ContexteSync(bool sessionOuverte)
    : base(Base::surFichier(dossier.filePath(QStringLiteral("essai.sqlite"))))
    , session(coffre)
{
    // The vault is still empty at this point. A test that passes false can put values in coffre
    // and call charger again to have the session pick them up.
    attendre(session.charger());
    if (sessionOuverte) {
        attendre(session.ouvrir(QStringLiteral("demo"),
            Json{ { "token", "jeton" },
                { "prefixe", "V1" },
                { "utilisateur", { { "id", "u1" }, { "nom", "Caisse" } } },
                { "entreprise", { { "devise_principale", "CDF" }, { "devise_secondaire", "USD" } } } }));
    }
    // The engine gets no domain service here; a test about the server's domain builds a second
    // engine over the same members.
    moteur = std::make_unique<MoteurSync>(nullptr, *base, api, session, horloge);
}

ContexteSync::~ContexteSync() = default;

BilanSync ContexteSync::synchroniser()
{
    return attendre(moteur->synchroniser());
}

// An empty id is replaced by a random UUID. Pass an id when the row has to be found again with
// operationParId or matched in a verdict.
qint64 ContexteSync::operation(const QString &type, const Json &payload, const QString &id)
{
    const QString opId = id.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : id;
    const QString texte = QString::fromStdString(payload.dump());
    return tx([=](Transaction &t) {
        // Neither statut nor essais is set: a new row starts with the defaults, which the tests
        // read back as en_attente and 0 when no push has answered it.
        return t.inserer(t.schema().operations(),
            Changement<Operation>()
                .avec(&Operation::id, opId)
                .avec(&Operation::type, type)
                .avec(&Operation::payload, texte)
                .avec(&Operation::creeLe, maintenant));
    });
}

Operation ContexteSync::operationParId(const QString &id)
{
    // The id must be that of an existing row, because the optional is dereferenced directly.
    return *tx([=](Transaction &t) {
        const auto &o = t.schema().operations();
        return t.lireUn(Select(o).filtrer(o.col(&Operation::id).egal(id)));
    });
}

std::optional<QString> ContexteSync::meta(const QString &cle)
{
    return attendre(base->lireMeta(cle));
}

void ContexteSync::ecrireMeta(const QString &cle, const QString &valeur)
{
    attendre(base->ecrireMeta(cle, valeur));
}

// Returns the quantity as stored text, so a comparison sees trailing zeros: "7.50" and "7.5" are
// different results. No row for the agency and article gives nullopt, not "0".
std::optional<QString> ContexteSync::stock(const QString &agenceId, const QString &articleId)
{
    const auto solde = tx([=](Transaction &t) {
        const auto &s = t.schema().soldes();
        return t.lireUn(
            Select(s).filtrer(s.col(&Solde::agenceId).egal(agenceId) && s.col(&Solde::articleId).egal(articleId)));
    });
    if (!solde)
        return std::nullopt;
    return solde->quantite;
}

std::optional<Client> ContexteSync::client(const QString &id)
{
    return tx([=](Transaction &t) {
        const auto &c = t.schema().clients();
        return t.lireUn(Select(c).filtrer(c.col(&Client::id).egal(id)));
    });
}

std::optional<Vente> ContexteSync::vente(const QString &id)
{
    return tx([=](Transaction &t) {
        const auto &v = t.schema().ventes();
        return t.lireUn(Select(v).filtrer(v.col(&Vente::id).egal(id)));
    });
}

void ContexteSync::conditionnement(const QString &id, const QString &articleId, const QString &facteur)
{
    tx([=](Transaction &t) {
        t.insererOuMettreAJour(t.schema().conditionnements(),
            Changement<Conditionnement>()
                .avec(&Conditionnement::id, id)
                .avec(&Conditionnement::articleId, articleId)
                .avec(&Conditionnement::nom, QStringLiteral("c"))
                .avec(&Conditionnement::facteur, facteur));
    });
}

void ContexteSync::article(const QString &id, const QString &nature)
{
    tx([=](Transaction &t) {
        t.insererOuMettreAJour(t.schema().articles(),
            Changement<Article>()
                .avec(&Article::id, id)
                .avec(&Article::nom, QStringLiteral("Article"))
                .avec(&Article::nature, nature)
                .avec(&Article::uniteBase, QStringLiteral("pièce")));
    });
}

// The row is a wholly unpaid sale: total equals the balance due and paye is 0, so a balance of
// 5000 gives total 5000. Calling it again with the same id rewrites the row.
void ContexteSync::venteLocale(const QString &id, const QString &devise, qint64 resteDu, const QString &clientId)
{
    tx([=](Transaction &t) {
        t.insererOuMettreAJour(t.schema().ventes(),
            Changement<Vente>()
                .avec(&Vente::id, id)
                .avec(&Vente::numero, QStringLiteral("V1-000001"))
                .avec(&Vente::agenceId, QStringLiteral("a1"))
                .avec(&Vente::devise, devise)
                .avec(&Vente::total, resteDu)
                .avec(&Vente::paye, 0)
                .avec(&Vente::rendu, 0)
                .avec(&Vente::resteDu, resteDu)
                .avec(&Vente::venduLe, maintenant)
                .avec(&Vente::etat, QStringLiteral("locale"))
                .avec(&Vente::clientId, std::optional<QString>(clientId)));
    });
}

nlohmann::ordered_json tauxUsdCdf()
{
    return { { "devise_base", "USD" }, { "devise_cotee", "CDF" }, { "taux", "2800" } };
}

// The condition is tested before the deadline, so one that already holds returns true even with a
// delay of 0. Each turn handles events for at most about 10 ms, so a steady stream of them cannot
// keep the deadline from being checked.
bool ContexteSync::attendreQue(const std::function<bool()> &condition, int delaiMs)
{
    QDeadlineTimer delai(delaiMs);
    while (!condition()) {
        if (delai.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void ContexteSync::achatLocal(const QString &id)
{
    tx([=](Transaction &t) {
        t.inserer(t.schema().achats(),
            Changement<Achat>()
                .avec(&Achat::id, id)
                .avec(&Achat::agenceId, QStringLiteral("a1"))
                .avec(&Achat::totalPrincipal, 1000)
                .avec(&Achat::resteDuPrincipal, 0)
                .avec(&Achat::acheteLe, maintenant)
                .avec(&Achat::etat, QStringLiteral("locale")));
    });
}

void ContexteSync::reglementLocal(const QString &id)
{
    tx([=](Transaction &t) {
        t.inserer(t.schema().reglementsClients(),
            Changement<ReglementsClient>()
                .avec(&ReglementsClient::id, id)
                .avec(&ReglementsClient::clientId, QStringLiteral("d1"))
                .avec(&ReglementsClient::montant, 1000)
                .avec(&ReglementsClient::devise, QStringLiteral("CDF"))
                .avec(&ReglementsClient::regleLe, maintenant)
                .avec(&ReglementsClient::etat, QStringLiteral("locale")));
    });
}

// Here statut is the lot's own progress, while etat is its sync state; only the latter is read by
// etat().
void ContexteSync::lotLocal(const QString &id)
{
    tx([=](Transaction &t) {
        t.inserer(t.schema().lots(),
            Changement<Lot>()
                .avec(&Lot::id, id)
                .avec(&Lot::agenceId, QStringLiteral("a1"))
                .avec(&Lot::produitId, QStringLiteral("p1"))
                .avec(&Lot::statut, QStringLiteral("prevision"))
                .avec(&Lot::quantiteVisee, QStringLiteral("10"))
                .avec(&Lot::creeLe, maintenant)
                .avec(&Lot::etat, QStringLiteral("locale")));
    });
}

// A missing row gives an empty string. A table name other than the three compared below reads
// lots.
QString ContexteSync::etat(const QString &table, const QString &id)
{
    return tx([=](Transaction &t) -> QString {
        const auto &s = t.schema();
        // The table's type supplies its record type, so one lambda serves the four tables as long
        // as their records have id and etat.
        const auto lire = [&](const auto &tab) {
            using R = typename std::remove_cvref_t<decltype(tab)>::Enregistrement;
            const auto ligne = t.lireUn(Select(tab).filtrer(tab.col(&R::id).egal(id)));
            return ligne ? ligne->etat : QString();
        };
        if (table == u"ventes")
            return lire(s.ventes());
        if (table == u"achats")
            return lire(s.achats());
        if (table == u"reglements_clients")
            return lire(s.reglementsClients());
        return lire(s.lots());
    });
}

namespace
{
QMutex journalMutex;
QStringList journalLignes;
// Only one JournalCapture may live at a time. A second one would save _capturer itself as the
// previous handler, which would then forward to itself without end.
QtMessageHandler journalPrecedent = nullptr;

void _capturer(QtMsgType type, const QMessageLogContext &contexte, const QString &message)
{
    {
        // The inner scope releases the mutex before the message is forwarded, so a slow previous
        // handler does not hold up other threads or lignes().
        QMutexLocker verrou(&journalMutex);
        journalLignes.append(message);
    }
    // Debug lines are collected but not passed on, which keeps them out of the test output.
    if (journalPrecedent && type != QtDebugMsg)
        journalPrecedent(type, contexte, message);
}
}

JournalCapture::JournalCapture()
{
    // Holding the lock across the installation makes a message from another thread wait in
    // _capturer until journalPrecedent is set.
    QMutexLocker verrou(&journalMutex);
    journalLignes.clear();
    journalPrecedent = qInstallMessageHandler(_capturer);
}

JournalCapture::~JournalCapture()
{
    qInstallMessageHandler(journalPrecedent);
}

QStringList JournalCapture::lignes() const
{
    QMutexLocker verrou(&journalMutex);
    return journalLignes;
}
