#include "ContexteSync.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QUuid>

const QDateTime ContexteSync::maintenant(QDate(2025, 3, 1), QTime(10, 30), Qt::LocalTime);

ContexteSync::ContexteSync(bool sessionOuverte)
    : base(Base::surFichier(dossier.filePath(QStringLiteral("essai.sqlite"))))
    , session(coffre)
{
    attendre(session.charger());
    if (sessionOuverte) {
        attendre(session.ouvrir(QStringLiteral("demo"),
            Json{ { "token", "jeton" },
                { "prefixe", "V1" },
                { "utilisateur", { { "id", "u1" }, { "nom", "Caisse" } } },
                { "entreprise", { { "devise_principale", "CDF" }, { "devise_secondaire", "USD" } } } }));
    }
    moteur = std::make_unique<MoteurSync>(nullptr, *base, api, session, horloge);
}

ContexteSync::~ContexteSync() = default;

BilanSync ContexteSync::synchroniser()
{
    return attendre(moteur->synchroniser());
}

qint64 ContexteSync::operation(const QString &type, const Json &payload, const QString &id)
{
    const QString opId = id.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : id;
    const QString texte = QString::fromStdString(payload.dump());
    return tx([=](Transaction &t) {
        return t.inserer(t.schema().operations(), OperationsCompanion::insert(opId, type, texte, maintenant));
    });
}

Operation ContexteSync::operationParId(const QString &id)
{
    return *tx([=](Transaction &t) {
        const auto &o = t.schema().operations();
        return t.lireUn(Select(o).where(o.id.egal(id)));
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

std::optional<QString> ContexteSync::stock(const QString &agenceId, const QString &articleId)
{
    const auto solde = tx([=](Transaction &t) {
        const auto &s = t.schema().soldes();
        return t.lireUn(Select(s).where(s.agenceId.egal(agenceId) && s.articleId.egal(articleId)));
    });
    if (!solde)
        return std::nullopt;
    return solde->quantite;
}

std::optional<Client> ContexteSync::client(const QString &id)
{
    return tx([=](Transaction &t) {
        const auto &c = t.schema().clients();
        return t.lireUn(Select(c).where(c.id.egal(id)));
    });
}

std::optional<Vente> ContexteSync::vente(const QString &id)
{
    return tx([=](Transaction &t) {
        const auto &v = t.schema().ventes();
        return t.lireUn(Select(v).where(v.id.egal(id)));
    });
}

void ContexteSync::conditionnement(const QString &id, const QString &articleId, const QString &facteur)
{
    tx([=](Transaction &t) {
        t.upsert(t.schema().conditionnements(),
            ConditionnementsCompanion::insert(id, articleId, QStringLiteral("c"), facteur));
    });
}

void ContexteSync::article(const QString &id, const QString &nature)
{
    tx([=](Transaction &t) {
        t.upsert(t.schema().articles(),
            ArticlesCompanion::insert(id, QStringLiteral("Article"), nature, QStringLiteral("pièce")));
    });
}

void ContexteSync::venteLocale(const QString &id, const QString &devise, qint64 resteDu, const QString &clientId)
{
    tx([=](Transaction &t) {
        t.upsert(t.schema().ventes(),
            VentesCompanion::insert(id,
                QStringLiteral("V1-000001"),
                QStringLiteral("a1"),
                devise,
                resteDu,
                0,
                0,
                resteDu,
                maintenant,
                QStringLiteral("locale"),
                std::optional<QString>(clientId)));
    });
}

nlohmann::ordered_json tauxUsdCdf()
{
    return { { "devise_base", "USD" }, { "devise_cotee", "CDF" }, { "taux", "2800" } };
}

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
            AchatsCompanion::insert(id, QStringLiteral("a1"), 1000, 0, maintenant, QStringLiteral("locale")));
    });
}

void ContexteSync::reglementLocal(const QString &id)
{
    tx([=](Transaction &t) {
        t.inserer(t.schema().reglementsClients(),
            ReglementsClientsCompanion::insert(
                id, QStringLiteral("d1"), 1000, QStringLiteral("CDF"), maintenant, QStringLiteral("locale")));
    });
}

void ContexteSync::lotLocal(const QString &id)
{
    tx([=](Transaction &t) {
        t.inserer(t.schema().lots(),
            LotsCompanion::insert(id,
                QStringLiteral("a1"),
                QStringLiteral("p1"),
                QStringLiteral("prevision"),
                QStringLiteral("10"),
                maintenant,
                QStringLiteral("locale")));
    });
}

QString ContexteSync::etat(const QString &table, const QString &id)
{
    return tx([=](Transaction &t) -> QString {
        const auto &s = t.schema();
        const auto lire = [&](const auto &tab) {
            const auto ligne = t.lireUn(Select(tab).where(tab.id.egal(id)));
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
QtMessageHandler journalPrecedent = nullptr;

void _capturer(QtMsgType type, const QMessageLogContext &contexte, const QString &message)
{
    {
        QMutexLocker verrou(&journalMutex);
        journalLignes.append(message);
    }
    if (journalPrecedent && type != QtDebugMsg)
        journalPrecedent(type, contexte, message);
}
}

JournalCapture::JournalCapture()
{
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
