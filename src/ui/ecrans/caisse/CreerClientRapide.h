#pragma once

#include <QCoroTask>
#include <optional>

#include "donnees/base/tables/ClientsTable.h"

class Fournisseurs;
class QWidget;

// Asks for a new customer with the quick party form over the navigator that shows `contexte`, writes it on the
// device (queued for the server) and gives its row; nothing when the form was dismissed. Failures of the write or
// the read reach the caller. UI thread; `fournisseurs` outlives the task.
[[nodiscard]] QCoro::Task<std::optional<Client>> creerClientRapide(QWidget *contexte, Fournisseurs *fournisseurs);

// The same as the customers list's "Nouveau client": the list shows the created customer by itself, so the row is
// not used; a failed write is said in a toast over `contexte`, never left to escape. UI thread.
QCoro::Task<> nouveauClient(QWidget *contexte, Fournisseurs *fournisseurs);
