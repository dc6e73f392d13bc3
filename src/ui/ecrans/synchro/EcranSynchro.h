#pragma once

#include <QCoroTask>
#include <QSet>
#include <optional>

#include "donnees/base/tables/OperationsTable.h"
#include "l10n/L.h"
#include "ui/widgets/PageEcran.h"

class Fournisseurs;
class QLabel;
class Bouton;
class QVBoxLayout;
class RequeteVivante;
template <class T> class Vivant;
struct MetaData;

// The reason of a refused operation from its stored error: the "message" of a JSON object, else its "code", else
// empty; the stored text itself when it is not a JSON object; empty without a stored error.
QString motifRefus(const Operation &operation);

// The outbox seen by the user: how many operations wait, when the last complete synchronisation ended, a
// synchronisation on demand with its outcome, and the refused operations, each of which can be sent again or
// abandoned (after confirmation). UI thread.
class EcranSynchro final : public PageEcran
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EcranSynchro)

public:
    explicit EcranSynchro(Fournisseurs &fournisseurs, QWidget *parent = nullptr);
    ~EcranSynchro() override;

    [[nodiscard]] bool occupe() const;
    [[nodiscard]] std::optional<QString> resultat() const;

    // "Synchroniser maintenant".
    QCoro::Task<> synchroniser();
    // "Renvoyer": back to the queue, its record "locale" again.
    QCoro::Task<> renvoyer(Operation operation);
    // "Abandonner": after confirmation, never sent, its record "abandonnee".
    QCoro::Task<> abandonner(Operation operation);

protected:
    void retranslate(const L &l) override;

private:
    // Sets the operation's status and its record's sync state in one transaction.
    QCoro::Task<> changer(Operation operation, QString statut, QString etat);
    void actualiserStatut();
    void actualiserRefusees();
    [[nodiscard]] QWidget *carteRefusee(const Operation &operation);

    Fournisseurs &m_fournisseurs;
    QLabel *const m_attente;
    QLabel *const m_derniere;
    Bouton *const m_bouton;
    QLabel *const m_resultat;
    QLabel *const m_section;
    QWidget *const m_liste;
    QVBoxLayout *const m_listeDisposition;
    Vivant<std::vector<Operation>> *m_refusees = nullptr;
    Vivant<std::optional<MetaData>> *m_derniereSynchro = nullptr;
    bool m_occupe = false;
    std::optional<QString> m_texteResultat;
    QSet<QString> m_changements; // operation ids whose change is being written
};

// The screen's action, which the "Plus" page shows on its entry.
constexpr Texte texteSynchroniserMaintenant{ u"Synchroniser maintenant", u"Sync now", u"Sawazisha sasa" };
