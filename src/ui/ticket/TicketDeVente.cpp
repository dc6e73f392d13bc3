/*
 * Builds a receipt record from a sale's stored rows and pairs it with the customer's phone. The
 * coroutine overload fetches the rows, then leaves all the mapping to the synchronous one. A
 * missing company, agency or article name does not stop the receipt: a blank or "?" takes its
 * place.
 */
#include "ui/ticket/TicketDeVente.h"

#include "donnees/base/Base.h"
#include "donnees/base/LecturesMeta.h"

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
    // A value that is not an object also ends here, since find then returns end(); a name of
    // another type would make get throw.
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
    // Uses the machine's time zone: a sale at 23:30 UTC prints as 00:30 the next day at UTC+1.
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

// entreprise is taken by value so that it lives in the coroutine frame and is still there after
// the await.
QCoro::Task<TicketEtTelephone> ticketDeVente(Base *base, nlohmann::ordered_json entreprise, QString venteId)
{
    const RequetesVentes requetes(*base);
    auto lecture = requetes.donneesTicket(std::move(venteId));
    const DonneesTicket donnees = co_await std::move(lecture);
    co_return ticketDeVente(donnees, entreprise);
}
