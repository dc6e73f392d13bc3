/*
 * Reads what the cart needs once per call, with no live query: packagings, customers by search and
 * one customer. The methods build a query and return the database's task directly, without
 * suspending themselves. Packagings come back as one flat, unsorted list, which parArticle then
 * groups and orders in memory.
 */
#include "donnees/requetes/RequetesPanier.h"

#include <algorithm>

#include "domaine/Decimal.h"
#include "donnees/base/Base.h"
#include "donnees/base/Minuscules.h"

RequetesPanier::RequetesPanier(Base &base)
    : m_base(base)
{
}

QCoro::Task<std::vector<Conditionnement>> RequetesPanier::conditionnements(const QStringList &articleIds) const
{
    const auto &table = m_base.conditionnements();
    const std::vector<QString> ids(articleIds.cbegin(), articleIds.cend());
    return m_base.lire(Select(table).filtrer(table.col(&Conditionnement::articleId).dans(ids)));
}

namespace
{

// `morceau` found as it stands inside `texte` (instr, not LIKE: the typed text has no wildcards).
Expression contient(Expression texte, QString morceau)
{
    // instr gives a position counted from 1, and 0 when the text is absent, hence the test above
    // 0.
    return Expression::binaire(QStringLiteral(">"),
        Expression::fonction(QStringLiteral("instr"), { std::move(texte), Expression::valeur(std::move(morceau)) }),
        Expression::valeur(qint64(0)));
}

}

QCoro::Task<std::vector<Client>> RequetesPanier::clientsParNom(QString recherche, qint64 limite) const
{
    const auto &table = m_base.clients();
    auto requete = Select(table).trierPar(table.col(&Client::nom).asc()).limiter(limite);
    const QString texte = minuscules(recherche.trimmed());
    if (!texte.isEmpty()) {
        // For the phone, "06 12" becomes "0612" and is found in a stored "06 12 34", compared as
        // "061234". The name is still searched with its inner spaces. Trimming first means that
        // removing spaces cannot leave an empty text, which instr would find everywhere.
        QString chiffres = texte;
        chiffres.remove(QLatin1Char(' '));
        const Expression telephone = Expression::fonction(QStringLiteral("replace"),
            { table.col(&Client::telephone), Expression::valeur(QStringLiteral(" ")), Expression::valeur(QString()) });
        requete.filtrer(contient(table.col(&Client::nom).minuscules(), texte) || contient(telephone, chiffres));
    }
    return m_base.lire(std::move(requete));
}

QCoro::Task<std::optional<Client>> RequetesPanier::client(const QString &id) const
{
    const auto &table = m_base.clients();
    return m_base.lireUn(Select(table).filtrer(table.col(&Client::id).egal(id)));
}

QHash<QString, QList<Conditionnement>> RequetesPanier::parArticle(const std::vector<Conditionnement> &conditionnements)
{
    QHash<QString, QList<Conditionnement>> groupes;
    for (const Conditionnement &c : conditionnements)
        groupes[c.articleId].append(c);
    const auto facteur = [](const Conditionnement &c) {
        return Decimal::lire(c.facteur).value_or(Decimal(1));
    };
    // Factors are compared as numbers, so "6" comes before "12"; the stable sort keeps equal
    // factors in the order they were read.
    for (auto &groupe : groupes)
        std::stable_sort(groupe.begin(), groupe.end(), [&](const Conditionnement &a, const Conditionnement &b) {
            return facteur(a) < facteur(b);
        });
    return groupes;
}
