#pragma once

#include <QCoroTask>
#include <functional>
#include <vector>

#include "donnees/base/tables/ClientsTable.h"
#include "ui/widgets/PageEcran.h"

class Bouton;
class ChampTexte;
class Fournisseurs;
class QLabel;
class QListView;
template <class T> class Vivant;
template <typename Ligne, typename Cle> class ModeleListeVivante;

// The company's customers with what each owes, live from the store, found by name or phone; a tap opens the
// customer. Shown inside the "Plus" page's titled page, so without a bar of its own. UI thread.
class EcranClients final : public PageEcran
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EcranClients)

public:
    // The quick creation of a customer, run by "Nouveau client" over this screen.
    using CreationClient = std::function<QCoro::Task<>(QWidget *contexte)>;

    EcranClients(Fournisseurs &fournisseurs, CreationClient creation, QWidget *parent = nullptr);
    ~EcranClients() override;

    [[nodiscard]] QString recherche() const;

protected:
    void retranslate(const L &l) override;
    void resizeEvent(QResizeEvent *evenement) override;

private:
    void chercher(const QString &texte);
    void afficher();
    void ouvrir(const QModelIndex &index);
    void placerBouton();

    Fournisseurs &m_fournisseurs;
    const CreationClient m_creation;
    ChampTexte *const m_champ;
    QListView *const m_vue;
    QLabel *const m_aucun;
    Bouton *const m_nouveau;
    ModeleListeVivante<Client, QString> *const m_modele;
    Vivant<std::vector<Client>> *m_clients = nullptr;
    QString m_recherche;
};
