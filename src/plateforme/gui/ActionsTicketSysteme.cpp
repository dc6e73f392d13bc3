/*
 * Forwards receipt actions to a sharing service and a link opener held by reference, so both must
 * outlive this object.
 */
#include "plateforme/gui/ActionsTicketSysteme.h"

#include "plateforme/gui/OuvreurUrl.h"
#include "plateforme/gui/Partage.h"

ActionsTicketSysteme::ActionsTicketSysteme(Partage &partage, OuvreurUrl &ouvreur)
    : m_partage(partage)
    , m_ouvreur(ouvreur)
{
}

ActionsTicketSysteme::~ActionsTicketSysteme() = default;

QCoro::Task<> ActionsTicketSysteme::partagerPdf(QByteArray octets, QString nomFichier)
{
    auto partage =
        partagerFichier(&m_partage, std::move(octets), std::move(nomFichier), QStringLiteral("application/pdf"));
    // Waits for the sharing to end, so its exceptions reach whoever awaits this task.
    co_await std::move(partage);
}

QCoro::Task<> ActionsTicketSysteme::ouvrirLien(QUrl adresse)
{
    m_ouvreur.ouvrir(adresse);
    co_return;
}
