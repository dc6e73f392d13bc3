#pragma once

#include <QString>

#include <QCoro/QCoroTask>

class Fournisseurs;

// The two deliveries of a stored sale's receipt, offered by the saved-sale screen and the sale detail. Each reads
// the sale again (baseProvider), the company map (sessionProvider) and the receipt actions (actionsTicketProvider).
// Nothing is caught: a sale not stored, a failed share or a refused link reaches the caller. UI thread.

// The receipt as PDF handed to the system's sharing, named after the sale number.
QCoro::Task<> partagerTicket(Fournisseurs *fournisseurs, QString venteId);
// The receipt text in the click-to-chat link to the customer's phone (no number when there is none).
QCoro::Task<> envoyerWhatsApp(Fournisseurs *fournisseurs, QString venteId);

// The PDF's file name: the sale number with every character a file system refuses (control characters and
// < > : " / \ | ? *) replaced by "_", then ".pdf". Pure.
[[nodiscard]] QString nomFichierTicket(const QString &numero);
