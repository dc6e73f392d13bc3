/*
 * Reads a purchase held as JSON into typed values and writes edited values back as JSON. The
 * header fields are read leniently, a wrong type counting as none, while the lines are read
 * strictly: the first bad one throws, so a caller never gets a partial list. The body for the
 * server goes through the same builder as a new purchase, which keeps both formats alike.
 */
#include "donnees/requetes/EditionAchat.h"

#include <QDateTime>

#include "domaine/EntierJson.h"
#include "domaine/Erreurs.h"
#include "domaine/Statuts.h"
#include "domaine/Taux.h"
#include "donnees/sync/PayloadsOperations.h"

using nlohmann::ordered_json;

namespace
{

std::optional<QString> texteOuRien(const ordered_json &carte, const char *cle)
{
    if (!carte.is_object())
        return std::nullopt;
    const auto it = carte.find(cle);
    // A null or a number ends here too, so callers cannot tell a wrong type from an absent field.
    if (it == carte.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

LigneAchat ligneDeLaCopie(const ordered_json &ligne)
{
    if (!ligne.is_object())
        throw ErreurArgument(QStringLiteral("ligne"));
    const std::optional<QString> article = texteOuRien(ligne, "article_id");
    const std::optional<QString> devise = texteOuRien(ligne, "devise");
    const auto quantite = ligne.find("quantite");
    const auto prix = ligne.find("prix_unitaire");
    if (!article || !devise)
        throw ErreurArgument(QStringLiteral("article_id, devise"));
    std::optional<Decimal> q;
    // A JSON number goes through its text, so 2.5 and "2.5" are read by the same decimal parser.
    if (quantite != ligne.end())
        q = Decimal::lire(quantite->is_string() ? QString::fromStdString(quantite->get<std::string>())
                                                : QString::fromStdString(quantite->dump()));
    if (!q)
        throw ErreurArgument(QStringLiteral("quantite"));
    // The end test comes first because an absent field has no value to dereference.
    const std::optional<qint64> p = prix == ligne.end() ? std::nullopt : entierJson(*prix);
    if (!p)
        throw ErreurArgument(QStringLiteral("prix_unitaire"));
    // The packaging is the one optional field: without it the line is kept, with none.
    return LigneAchat{ *article, texteOuRien(ligne, "conditionnement_id"), *q, *p, *devise };
}

}

CopieAchat lireCopieAchat(const ordered_json &copie)
{
    return CopieAchat{
        texteOuRien(copie, "id").value_or(QString()), texteOuRien(copie, "fournisseur_id"), texteOuRien(copie, "lot_id")
    };
}

QList<LigneAchat> lignesCopieAchat(const ordered_json &copie)
{
    QList<LigneAchat> lignes;
    const auto liste = copie.is_object() ? copie.find("lignes") : copie.end();
    if (liste == copie.end() || liste->is_null())
        return lignes;
    if (!liste->is_array())
        throw ErreurArgument(QStringLiteral("lignes"));
    for (const ordered_json &element : *liste)
        lignes.append(ligneDeLaCopie(element));
    return lignes;
}

bool fournisseurRequis(const QString &reglement, const std::optional<QString> &fournisseurId)
{
    // Every code other than cash needs a supplier, an unknown one included.
    return reglement != typeReglement::comptant && !fournisseurId;
}

ordered_json corpsModificationAchat(const std::optional<QString> &fournisseurId,
    const std::optional<QString> &lotId,
    const QList<LigneAchat> &lignes,
    const QList<Paiement> &paiements)
{
    // Lines and payments are written as for a new purchase; the rest of that payload is the server's to keep.
    ordered_json achat = PayloadsOperations::achat(QString(),
        QString(),
        fournisseurId,
        lotId,
        QDateTime(),
        Taux(QString(), QString(), Decimal(1)),
        lignes,
        paiements);
    ordered_json corps = ordered_json::object();
    // An ordered_json object keeps insertion order, so these four assignments fix the order of the
    // body's fields.
    corps["fournisseur_id"] = std::move(achat["fournisseur_id"]);
    corps["lot_id"] = std::move(achat["lot_id"]);
    corps["lignes"] = std::move(achat["lignes"]);
    corps["paiements"] = std::move(achat["paiements"]);
    return corps;
}
