#include "ContexteSync.h"

#include <QUuid>

const QDateTime ContexteSync::maintenant(QDate(2025, 3, 1), QTime(10, 30), Qt::LocalTime);

ContexteSync::ContexteSync(bool sessionOuverte)
    : base(Base::surFichier(dossier.filePath(QStringLiteral("essai.sqlite"))))
    , session(coffre)
{
    attendreTache(session.charger());
    if (sessionOuverte) {
        attendreTache(session.ouvrir(QStringLiteral("demo"),
            Json{ { "token", "jeton" },
                { "prefixe", "V1" },
                { "utilisateur", { { "id", "u1" }, { "nom", "Caisse" } } },
                { "entreprise", { { "devise_principale", "CDF" }, { "devise_secondaire", "USD" } } } }));
    }
    moteur = std::make_unique<MoteurSync>(nullptr, *base, api, session, [] { return maintenant; });
}

ContexteSync::~ContexteSync() = default;

BilanSync ContexteSync::synchroniser()
{
    return attendreTache(moteur->synchroniser());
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
    return attendreTache(base->lireMeta(cle));
}

void ContexteSync::ecrireMeta(const QString &cle, const QString &valeur)
{
    attendreTache(base->ecrireMeta(cle, valeur));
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
