#include "donnees/requetes/RequetesTableau.h"

#include "domaine/Statuts.h"
#include "donnees/base/Base.h"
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
    // The day as the number yyyymmdd: no text to allocate and parse per row.
    const qint64 jour = valeur<qint64>(ligne, 0);
    return { QDate(int(jour / 10000), int(jour / 100 % 100), int(jour % 100)),
        valeur<QString>(ligne, 1),
        valeur<qint64>(ligne, 2) };
}

LigneVendue lireLigne(const Ligne &ligne)
{
    return { valeur<QString>(ligne, 0), valeur<qint64>(ligne, 1), valeur<qint64>(ligne, 2), valeur<QString>(ligne, 3) };
}

// The sales that count in the figures: valid, neither refused by the server nor dropped by the user.
Expression comptees(const VentesTable &v)
{
    return v.col(&Vente::statut).egal(QString(statutVente::validee))
        && v.col(&Vente::etat).pasDans({ QString(etatSync::refusee), QString(etatSync::abandonnee) });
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
    a.ventesDuJour = ventesDuJour(agenceId, aujourdhui, parent);
    a.ventesSemaine = ventesDepuis(agenceId, debut, parent);
    a.soldes = m_base.soldesAgence(agenceId, parent);
    a.lignesSemaine = lignesVenduesDepuis(agenceId, debut, parent);
    return a;
}

Vivant<std::vector<VenteDuJour>> *RequetesTableau::ventesDepuis(
    const QString &agenceId, const QDateTime &debut, QObject *parent) const
{
    return ventesEntre(agenceId, debut, std::nullopt, parent);
}

Vivant<std::vector<VenteDuJour>> *RequetesTableau::ventesDuJour(
    const QString &agenceId, const QDate &jour, QObject *parent) const
{
    // Calendar days: a day with a clock change is 23 or 25 hours long.
    return ventesEntre(agenceId, jour.startOfDay(), jour.addDays(1).startOfDay(), parent);
}

Vivant<std::vector<VenteDuJour>> *RequetesTableau::ventesEntre(
    const QString &agenceId, const QDateTime &debut, const std::optional<QDateTime> &fin, QObject *parent) const
{
    const auto &v = m_base.ventes();
    Expression condition =
        v.col(&Vente::agenceId).egal(agenceId) && v.col(&Vente::venduLe).superieurOuEgal(debut) && comptees(v);
    if (fin)
        condition = std::move(condition) && v.col(&Vente::venduLe).inferieur(*fin);
    const auto selection = Select(v).filtrer(std::move(condition));
    // The local calendar day by the C library's rules, as QDateTime::toLocalTime would give it.
    const Expression jour = Expression::fonction(QStringLiteral("strftime"),
        { Expression::valeur(QStringLiteral("%Y%m%d")),
            v.col(&Vente::venduLe).expr(),
            Expression::valeur(QStringLiteral("unixepoch")),
            Expression::valeur(QStringLiteral("localtime")) });
    // "+ 0" reads the text as a number.
    const Expression nombre = Expression::binaire(QStringLiteral("+"), jour, Expression::valeur(qint64(0)));
    return m_base.surveiller(
        projeter(selection.sql(), { nombre, v.col(&Vente::devise).expr(), v.col(&Vente::total).expr() }, &lireVente),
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
    requete.filtrer(
        v.col(&Vente::agenceId).egal(agenceId) && v.col(&Vente::venduLe).superieurOuEgal(debut) && comptees(v));
    return m_base.surveiller(projeter(requete.sql(),
                                 { v.col(&Vente::devise).expr(),
                                     l.col(&VenteLigne::montant).expr(),
                                     Expression::colonne(a.nomVisible(), QStringLiteral("rowid")),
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
