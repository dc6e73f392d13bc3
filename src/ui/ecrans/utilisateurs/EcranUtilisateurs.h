#pragma once

#include <QCoroTask>
#include <QList>
#include <optional>

#include "donnees/api/Utilisateur.h"
#include "ui/widgets/PageEcran.h"

class Bouton;
class Carte;
class Fournisseurs;
class QLabel;
class QProgressBar;
class QToolButton;
class QVBoxLayout;

// The people who may work for the company, with their role and agencies, as the server holds them: nothing is
// stored on the device. While connected a manager adds a user, changes a user's role and agencies, or withdraws a
// user's access (each after a confirmation); every change is one server call followed by a new load. UI thread.
class EcranUtilisateurs final : public PageEcran
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EcranUtilisateurs)

public:
    explicit EcranUtilisateurs(Fournisseurs &fournisseurs, QWidget *parent = nullptr);
    ~EcranUtilisateurs() override;

    [[nodiscard]] const std::optional<QList<Utilisateur>> &utilisateurs() const;
    [[nodiscard]] bool chargement() const;

    // Reads the list again; a failure keeps the list shown and says why.
    QCoro::Task<> charger();
    // Opens the form for a new user (none) or for this one; reloads after a save.
    QCoro::Task<> formulaire(std::optional<Utilisateur> utilisateur);
    // Asks for confirmation, then withdraws the user's access.
    QCoro::Task<> retirer(Utilisateur utilisateur);

protected:
    void retranslate(const L &l) override;
    void resizeEvent(QResizeEvent *evenement) override;

private:
    void actualiser();
    void placerBouton();
    [[nodiscard]] bool connecte() const;
    [[nodiscard]] Carte *carte(const Utilisateur &utilisateur, bool actions);

    Fournisseurs &m_fournisseurs;
    QToolButton *const m_actualiser;
    QLabel *const m_intro;
    QLabel *const m_horsLigne;
    QProgressBar *const m_progression;
    Carte *const m_carteErreur;
    QLabel *const m_messageErreur;
    Bouton *const m_reessayer;
    QLabel *const m_vide;
    QWidget *const m_liste;
    QVBoxLayout *const m_listeDisposition;
    Bouton *const m_ajouter;
    std::optional<QList<Utilisateur>> m_utilisateurs;
    QList<EntreeChoix> m_roles;
    QList<EntreeChoix> m_agences;
    std::optional<QString> m_erreur;
    bool m_occupe = false;
};
