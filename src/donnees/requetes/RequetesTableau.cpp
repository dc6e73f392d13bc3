#include "donnees/requetes/RequetesTableau.h"

#include "donnees/base/Base.h"
#include "domaine/Statuts.h"
#include "donnees/requetes/RequetesSynchro.h"
#include "donnees/requetes/TableauProprietaire.h"

namespace
{

// A typed query read as a few of its columns: the same tables, conditions and order, with its own select list.
// What the dashboard's charts need of a week of sales is a fraction of the rows' columns.
template <class R> struct Projection {
    using Resultat = R;
    RequeteSql requete;
    R (*lecture)(const Ligne &);

    [[nodiscard]] RequeteSql sql() const
    {
        return requete;
    }
    [[nodiscard]] R lire(const Ligne &ligne) const
    {
        return lecture(ligne);
    }
};

template <class R>
Projection<R> projeter(const RequeteSql &complete, const std::vector<Expression> &colonnes, R (*lecture)(const Ligne &))
{
    Projection<R> p{ {}, lecture };
    RequeteSql &r = p.requete;
    r.sql = QStringLiteral("SELECT ");
    for (size_t i = 0; i < colonnes.size(); ++i) {
        if (i > 0)
            r.sql += QStringLiteral(", ");
        colonnes[i].ecrire(r.sql, r.parametres);
    }
    // Aliases are quoted column names: the first " FROM " is the typed query's own.
    r.sql += complete.sql.mid(complete.sql.indexOf(QStringLiteral(" FROM ")));
    r.parametres.insert(r.parametres.end(), complete.parametres.begin(), complete.parametres.end());
    r.tables = complete.tables;
    return p;
}

// Reads the value at `position`; a NULL reads as the field's empty value.
template <class T> T valeur(const Ligne &ligne, size_t position)
{
    T champ{};
    const ValeurSql &v = ligne.valeurs().at(position);
    if (!std::holds_alternative<std::monostate>(v))
        conversion::depuisSql(v, champ);
    return champ;
}

VenteDuJour lireVente(const Ligne &ligne)
{
    return { QDate::fromString(valeur<QString>(ligne, 0), Qt::ISODate),
        valeur<QString>(ligne, 1),
        valeur<QString>(ligne, 2),
        valeur<QString>(ligne, 3),
        valeur<qint64>(ligne, 4) };
}

LigneVendue lireLigne(const Ligne &ligne)
{
    return { valeur<QString>(ligne, 0), valeur<qint64>(ligne, 1), valeur<QString>(ligne, 2), valeur<QString>(ligne, 3) };
}

} // namespace

RequetesTableau::RequetesTableau(Base &base)
    : m_base(base)
{
}

RequetesTableau::Accueil RequetesTableau::accueil(
    const QString &agenceId, const QDate &aujourdhui, QObject *parent) const
{
    const QDateTime debut = premierJourSemaine(aujourdhui).startOfDay();
    Accueil a;
    a.ventesDuJour = m_base.ventesDu(agenceId, aujourdhui.startOfDay(), parent);
    a.ventesSemaine = ventesDepuis(agenceId, debut, parent);
    a.soldes = m_base.soldesAgence(agenceId, parent);
    a.lignesSemaine = lignesVenduesDepuis(agenceId, debut, parent);
    return a;
}

Vivant<std::vector<VenteDuJour>> *RequetesTableau::ventesDepuis(
    const QString &agenceId, const QDateTime &debut, QObject *parent) const
{
    const auto &v = m_base.ventes();
    const auto selection =
        Select(v).filtrer(v.col(&Vente::agenceId).egal(agenceId) && v.col(&Vente::venduLe).superieurOuEgal(debut));
    // The local calendar day by the C library's rules, as QDateTime::toLocalTime would give it.
    const Expression jour = Expression::fonction(QStringLiteral("date"),
        { v.col(&Vente::venduLe).expr(),
            Expression::valeur(QStringLiteral("unixepoch")),
            Expression::valeur(QStringLiteral("localtime")) });
    return m_base.surveiller(projeter(selection.sql(),
                                 { jour,
                                     v.col(&Vente::statut).expr(),
                                     v.col(&Vente::etat).expr(),
                                     v.col(&Vente::devise).expr(),
                                     v.col(&Vente::total).expr() },
                                 &lireVente),
        parent);
}

Vivant<std::vector<LigneVendue>> *RequetesTableau::lignesVenduesDepuis(
    const QString &agenceId, const QDateTime &debut, QObject *parent) const
{
    const auto &v = m_base.ventes();
    const auto &l = m_base.venteLignes();
    const auto &a = m_base.articles();
    auto requete = jointure(v)
                         .interne(l, l.col(&VenteLigne::venteId).egalColonne(v.col(&Vente::id)))
                         .interne(a, a.col(&Article::id).egalColonne(l.col(&VenteLigne::articleId)));
    requete.filtrer(v.col(&Vente::agenceId).egal(agenceId) && v.col(&Vente::venduLe).superieurOuEgal(debut)
        && v.col(&Vente::statut).egal(QString(statutVente::validee))
        && v.col(&Vente::etat).pasDans({ QString(etatSync::refusee), QString(etatSync::abandonnee) }));
    return m_base.surveiller(projeter(requete.sql(),
                                 { v.col(&Vente::devise).expr(),
                                     l.col(&VenteLigne::montant).expr(),
                                     a.col(&Article::id).expr(),
                                     a.col(&Article::nom).expr() },
                                 &lireLigne),
        parent);
}

Vivant<std::optional<MetaData>> *RequetesTableau::derniereSynchro(QObject *parent) const
{
    return RequetesSynchro(m_base).meta(QStringLiteral("derniere_synchro"), parent);
}

Vivant<std::optional<MetaData>> *RequetesTableau::tableauProprietaire(QObject *parent) const
{
    return RequetesSynchro(m_base).meta(cleTableauProprietaire(), parent);
}

QCoro::Task<void> RequetesTableau::enregistrerTableauProprietaire(
    nlohmann::ordered_json reponse, QString utilisateurId) const
{
    Base &base = m_base;
    QString texte = ecrireTableauProprietaire(reponse, utilisateurId);
    QCoro::Task<void> ecriture = base.ecrireMeta(cleTableauProprietaire(), std::move(texte));
    co_await std::move(ecriture);
}
