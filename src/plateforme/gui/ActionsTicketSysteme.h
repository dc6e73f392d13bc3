#pragma once

#include "plateforme/gui/ActionsTicket.h"

class OuvreurUrl;
class Partage;

// The receipt actions through the platform's share sheet and URL opener, which must outlive it. UI thread.
class ActionsTicketSysteme final : public ActionsTicket
{
public:
    ActionsTicketSysteme(Partage &partage, OuvreurUrl &ouvreur);
    ~ActionsTicketSysteme() override;
    Q_DISABLE_COPY_MOVE(ActionsTicketSysteme)

    // Failures of the temporary file or of the share sheet reach the caller.
    QCoro::Task<> partagerPdf(QByteArray octets, QString nomFichier) override;
    // Whether a handler was found is not reported.
    QCoro::Task<> ouvrirLien(QUrl adresse) override;

private:
    Partage &m_partage;
    OuvreurUrl &m_ouvreur;
};
