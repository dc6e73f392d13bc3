#include "donnees/requetes/RequetesTableau.h"

#include "donnees/base/Base.h"
#include "donnees/requetes/ChiffresAccueil.h"
#include "donnees/requetes/RequetesSynchro.h"
#include "donnees/requetes/TableauProprietaire.h"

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
    a.ventesSemaine = m_base.ventesDepuis(agenceId, debut, parent);
    a.soldes = m_base.soldesAgence(agenceId, parent);
    a.lignesSemaine = m_base.lignesVenduesDepuis(agenceId, debut, parent);
    return a;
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
