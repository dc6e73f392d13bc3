/*
 * Delivers a stored sale's receipt as a PDF or as a chat link. Both coroutines await the receipt
 * from ticketDeVente, then pass what they made of it to the receipt actions and await that too, so
 * a failure in either step surfaces in the awaiting caller. The fournisseurs pointer is used again
 * after the first await and must stay valid until then.
 */
#include "ui/ticket/LivraisonsTicket.h"

#include <QUrl>

#include "config.h"
#include "donnees/base/Base.h"
#include "donnees/session/Session.h"
#include "plateforme/gui/ActionsTicket.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/ticket/TicketDeVente.h"
#include "ui/ticket/TicketPdf.h"

QString nomFichierTicket(const QString &numero)
{
    // Numbers come from the server: a "/" would otherwise cut the name, a ":" or "?" fail on Windows.
    QString nom = numero;
    for (QChar &c : nom) {
        // "A/12:3" becomes "A_12_3": characters are swapped one for one, so the length does not
        // change.
        if (c.unicode() < 0x20 || QStringView(u"<>:\"/\\|?*").contains(c))
            c = u'_';
    }
    return nom + QStringLiteral(".pdf");
}

QCoro::Task<> partagerTicket(Fournisseurs *fournisseurs, QString venteId)
{
    auto lecture = ticketDeVente(&fournisseurs->baseProvider(), fournisseurs->sessionProvider().entreprise(), venteId);
    const TicketEtTelephone ticket = co_await std::move(lecture);
    QByteArray pdf = ticketPdf(ticket.first);
    auto partage =
        fournisseurs->actionsTicketProvider().partagerPdf(std::move(pdf), nomFichierTicket(ticket.first.numero));
    co_await std::move(partage);
}

QCoro::Task<> envoyerWhatsApp(Fournisseurs *fournisseurs, QString venteId)
{
    auto lecture = ticketDeVente(&fournisseurs->baseProvider(), fournisseurs->sessionProvider().entreprise(), venteId);
    const TicketEtTelephone ticket = co_await std::move(lecture);
    // Already percent-encoded: read as such, so "%2B" and "%26" stay escaped.
    QUrl lien(ticket.first.lienWhatsApp(ticket.second, Config::lienDiscussion()), QUrl::StrictMode);
    auto ouverture = fournisseurs->actionsTicketProvider().ouvrirLien(std::move(lien));
    co_await std::move(ouverture);
}
