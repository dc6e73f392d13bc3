#pragma once

#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "donnees/api/Utilisateur.h"
#include "ui/widgets/Traduisible.h"

class BoutonsDialogue;
class ChampTexte;
class ClientApi;
class LibelleChamp;
class L;
class QCheckBox;
class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// The dialog that adds a user (name, e-mail, phone, password, role, agencies) or changes an existing user's role and
// agencies. It saves by itself and answers true once the server accepted; a refusal keeps it open with the server's
// messages under their fields. The password is never kept once the dialog has closed. UI thread.
class FormulaireUtilisateur final : public Traduisible<QWidget>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FormulaireUtilisateur)

public:
    using Resultat = bool;
    using Erreurs = QList<QPair<QString, QString>>;

    FormulaireUtilisateur(ClientApi &api,
        std::optional<Utilisateur> utilisateur,
        QList<EntreeChoix> roles,
        QList<EntreeChoix> agences,
        QWidget *parent = nullptr);
    ~FormulaireUtilisateur() override;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool nouveau() const;
    [[nodiscard]] bool enregistrement() const;
    // The ticked agencies, in the order they were ticked (those of the edited user first).
    [[nodiscard]] const QStringList &agencesCochees() const;

    // "Enregistrer".
    QCoro::Task<> enregistrer();

    // The server's message for a field: its own key, else the first key that starts with the field's key and a dot.
    static std::optional<QString> erreurChamp(const Erreurs &erreurs, const QString &cle);

protected:
    void hideEvent(QHideEvent *evenement) override;
    void showEvent(QShowEvent *evenement) override;

private:
    void retranslate(const L &l) override;
    void actualiser();
    void cocher(const QString &id, bool coche);

    ClientApi &m_api;
    const std::optional<Utilisateur> m_utilisateur;
    const QList<EntreeChoix> m_roles;
    const QList<EntreeChoix> m_agencesOffertes;
    QLabel *const m_titre;
    ChampTexte *const m_nom;
    ChampTexte *const m_email;
    ChampTexte *const m_telephone;
    ChampTexte *const m_motDePasse;
    QToolButton *const m_voir;
    LibelleChamp *const m_libelleRole;
    QComboBox *const m_role;
    QLabel *const m_erreurRole;
    QLabel *const m_titreAgences;
    QLabel *const m_aideAgences;
    QLabel *const m_erreurAgences;
    QWidget *const m_listeAgences;
    QLabel *const m_messageGeneral;
    BoutonsDialogue *const m_boutons;
    QScrollArea *const m_defilement;
    QWidget *const m_contenu;
    QList<QCheckBox *> m_cases;
    std::optional<QString> m_roleId;
    QStringList m_agences;
    Erreurs m_erreurs;
    std::optional<QString> m_general;
    bool m_occupe = false;
    bool m_motDePasseVisible = false;
};
