#include "ui/ticket/TicketDeVente.h"

#include <QSet>

#include "donnees/base/Base.h"
#include "donnees/base/ErreurBase.h"
#include "ui/etat/LecturesMeta.h"

namespace
{

// The first agency of the "agences" value with that id, else the agencies table's row, else nothing.
QString _nomAgence(const DonneesTicket &donnees)
{
    if (donnees.agencesMeta) {
        for (const AgenceResumee &agence : lireAgences(donnees.agencesMeta)) {
            if (agence.id == donnees.vente.agenceId)
                return agence.nom;
        }
    }
    return donnees.nomAgenceTable.value_or(QString());
}

QString _nomEntreprise(const nlohmann::ordered_json &entreprise)
{
    const auto nom = entreprise.find("nom");
    if (nom == entreprise.end() || !nom->is_string())
        return {};
    return QString::fromStdString(nom->get<std::string>());
}

}

TicketEtTelephone ticketDeVente(const DonneesTicket &donnees, const nlohmann::ordered_json &entreprise)
{
    const Vente &vente = donnees.vente;
    TicketTexte ticket;
    ticket.entreprise = _nomEntreprise(entreprise);
    ticket.agence = _nomAgence(donnees);
    ticket.numero = vente.numero;
    ticket.date = vente.venduLe.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    ticket.devise = vente.devise;
    for (const VenteLigne &ligne : donnees.lignes) {
        ticket.lignes.append(LigneTicket{ donnees.nomsArticles.value(ligne.articleId, QStringLiteral("?")),
            donnees.nomsConditionnements.value(ligne.conditionnementId),
            ligne.quantite,
            ligne.montant });
    }
    ticket.total = vente.total;
    for (const VentePaiement &paiement : donnees.paiements)
        ticket.paiements.append({ paiement.montant, paiement.devise });
    ticket.rendu = vente.rendu;
    ticket.resteDu = vente.resteDu;
    ticket.annulee = vente.statut == u"annulee";
    return { std::move(ticket), donnees.client ? donnees.client->telephone : std::nullopt };
}

QCoro::Task<DonneesTicket> lireDonneesTicket(Base *base, QString venteId)
{
    // One job: the sale and the rows it names are read together.
    auto lecture = base->transaction([venteId](Transaction &t) {
        const SchemaBase &s = t.schema();
        auto vente = t.lireUn(Select(s.ventes()).filtrer(s.ventes().col(&Vente::id).egal(venteId)));
        if (!vente)
            throw ErreurBase(QStringLiteral("Vente introuvable : ") + venteId);
        DonneesTicket donnees;
        donnees.vente = std::move(*vente);
        donnees.lignes =
            t.lire(Select(s.venteLignes()).filtrer(s.venteLignes().col(&VenteLigne::venteId).egal(venteId)));
        donnees.paiements =
            t.lire(Select(s.ventePaiements()).filtrer(s.ventePaiements().col(&VentePaiement::venteId).egal(venteId)));
        QSet<QString> articles;
        QSet<QString> conditionnements;
        for (const VenteLigne &ligne : donnees.lignes) {
            articles.insert(ligne.articleId);
            conditionnements.insert(ligne.conditionnementId);
        }
        if (!articles.isEmpty()) {
            const auto &a = s.articles();
            for (const Article &article : t.lire(Select(a).filtrer(
                     a.col(&Article::id).dans(std::vector<QString>(articles.begin(), articles.end())))))
                donnees.nomsArticles.insert(article.id, article.nom);
            const auto &c = s.conditionnements();
            for (const Conditionnement &conditionnement : t.lire(Select(c).filtrer(
                     c.col(&Conditionnement::id)
                         .dans(std::vector<QString>(conditionnements.begin(), conditionnements.end())))))
                donnees.nomsConditionnements.insert(conditionnement.id, conditionnement.nom);
        }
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

QCoro::Task<TicketEtTelephone> ticketDeVente(Base *base, nlohmann::ordered_json entreprise, QString venteId)
{
    auto lecture = lireDonneesTicket(base, std::move(venteId));
    const DonneesTicket donnees = co_await std::move(lecture);
    co_return ticketDeVente(donnees, entreprise);
}
