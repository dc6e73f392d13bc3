#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

// How a receipt leaves the application: the PDF to the system's sharing, a link to the system's handler for it.
// UI thread.
class ActionsTicket
{
public:
    virtual ~ActionsTicket();
    Q_DISABLE_COPY_MOVE(ActionsTicket)

    // Hands the bytes to the system's sharing under that file name; completes when the system has taken them.
    virtual QCoro::Task<> partagerPdf(QByteArray octets, QString nomFichier) = 0;
    // Opens the address with the system's default handler; completes when the request was made.
    virtual QCoro::Task<> ouvrirLien(QUrl adresse) = 0;

protected:
    ActionsTicket() = default;
};
