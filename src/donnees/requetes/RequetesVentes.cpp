/*
 * Reads a stored sale with the rows around it, for a receipt or an edit. Both entry points run one
 * job on Base and share lireContenu, which goes from the sale's lines to the articles and
 * packagings they name. donneesTicket then keeps just the names and adds the sale, its agency and
 * its customer; donneesCorrection passes the full rows on with the customer it was asked for. An
 * article or packaging that is no longer stored is left out and does not fail the read.
 */
#include "donnees/requetes/RequetesVentes.h"

#include <QSet>

#include "donnees/base/Base.h"
#include "donnees/base/ErreurBase.h"

namespace
{

// A sale's lines and payments, with the articles and packagings its lines name that are still stored.
DonneesCorrection lireContenu(Transaction &t, const QString &venteId)
{
    const SchemaBase &s = t.schema();
    DonneesCorrection contenu;
    contenu.lignes = t.lire(Select(s.venteLignes()).filtrer(s.venteLignes().col(&VenteLigne::venteId).egal(venteId)));
    contenu.paiements =
        t.lire(Select(s.ventePaiements()).filtrer(s.ventePaiements().col(&VentePaiement::venteId).egal(venteId)));
    // Sets, so that an id shared by several lines is asked for once: lines naming A, A and B give
    // two article ids.
    QSet<QString> articles;
    QSet<QString> conditionnements;
    for (const VenteLigne &ligne : contenu.lignes) {
        articles.insert(ligne.articleId);
        conditionnements.insert(ligne.conditionnementId);
    }
    // Each line adds to both sets, so no article id means no line, and no packaging to look up
    // either.
    if (articles.isEmpty())
        return contenu;
    const auto &a = s.articles();
    for (Article &article :
        t.lire(Select(a).filtrer(a.col(&Article::id).dans(std::vector<QString>(articles.begin(), articles.end())))))
        contenu.articles.insert(article.id, std::move(article));
    const auto &c = s.conditionnements();
    for (Conditionnement &conditionnement : t.lire(Select(c).filtrer(
             c.col(&Conditionnement::id).dans(std::vector<QString>(conditionnements.begin(), conditionnements.end())))))
        contenu.conditionnements.insert(conditionnement.id, std::move(conditionnement));
    return contenu;
}

}

RequetesVentes::RequetesVentes(Base &base)
    : m_base(base)
{
}

QCoro::Task<DonneesTicket> RequetesVentes::donneesTicket(QString venteId) const
{
    // One job: the sale and the rows it names are read together.
    auto lecture = m_base.lecture([venteId](Transaction &t) {
        const SchemaBase &s = t.schema();
        auto vente = t.lireUn(Select(s.ventes()).filtrer(s.ventes().col(&Vente::id).egal(venteId)));
        // A receipt cannot do without the sale's own row, so an unknown id ends the job here;
        // donneesCorrection does not look that row up.
        if (!vente)
            throw ErreurBase(QStringLiteral("Vente introuvable : ") + venteId);
        DonneesCorrection contenu = lireContenu(t, venteId);
        DonneesTicket donnees;
        donnees.vente = std::move(*vente);
        donnees.lignes = std::move(contenu.lignes);
        donnees.paiements = std::move(contenu.paiements);
        for (const Article &article : std::as_const(contenu.articles))
            donnees.nomsArticles.insert(article.id, article.nom);
        for (const Conditionnement &conditionnement : std::as_const(contenu.conditionnements))
            donnees.nomsConditionnements.insert(conditionnement.id, conditionnement.nom);
        // Both sources of the agency's name are handed over unmerged, and either may be none; the
        // choice is left to the receiver.
        donnees.agencesMeta = t.lireMeta(QStringLiteral("agences"));
        if (auto agence =
                t.lireUn(Select(s.agences()).filtrer(s.agences().col(&Agence::id).egal(donnees.vente.agenceId))))
            donnees.nomAgenceTable = agence->nom;
        if (donnees.vente.clientId)
            donnees.client =
                t.lireUn(Select(s.clients()).filtrer(s.clients().col(&Client::id).egal(*donnees.vente.clientId)));
        return donnees;
    });
    co_return co_await std::move(lecture);
}

QCoro::Task<DonneesCorrection> RequetesVentes::donneesCorrection(QString venteId, std::optional<QString> clientId) const
{
    auto lecture = m_base.lecture([venteId, clientId](Transaction &t) {
        DonneesCorrection donnees = lireContenu(t, venteId);
        // The customer comes from the argument and is not compared with the one in the sale's row.
        if (clientId) {
            const SchemaBase &s = t.schema();
            donnees.client = t.lireUn(Select(s.clients()).filtrer(s.clients().col(&Client::id).egal(*clientId)));
        }
        return donnees;
    });
    co_return co_await std::move(lecture);
}
