#pragma once

#include <QCoroTask>
#include <QWidget>
#include <functional>
#include <optional>

#include "l10n/L.h"
#include "ui/MessageErreur.h"
#include "ui/widgets/Traduisible.h"

#include <nlohmann/json.hpp>

class BoutonDegrade;
class Fournisseurs;
class ChampTexte;
class PagePresentation;
class QCheckBox;
class QLabel;
class QPushButton;
class Minuteur;
class QToolButton;
class Session;

// The login screen of the phase `connexion`: company code, identifier and password. While the code is typed the
// company's look dresses the page. A login protects the device's pending work against a change of company or of
// user, empties the local database when the company changes, stores its settings and moves on to the PIN creation.
class EcranConnexion final : public Traduisible<QWidget>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EcranConnexion)

public:
    explicit EcranConnexion(Fournisseurs &fournisseurs, QWidget *parent = nullptr);
    ~EcranConnexion() override;

    // Wait after the last keystroke of the code before the look is asked for.
    static constexpr int delaiApparence = 600;

    [[nodiscard]] bool chargement() const;
    [[nodiscard]] const std::optional<nlohmann::ordered_json> &apparence() const;
    [[nodiscard]] PagePresentation *page() const;

    // The code field changed (typed, or filled by the sign-up).
    void codeChange(const QString &texte);
    // The login; does nothing while one runs.
    QCoro::Task<> seConnecter();
    // Opens the sign-up and fills the form with its result.
    QCoro::Task<> inscrire();

protected:
    void changeEvent(QEvent *evenement) override;
    void showEvent(QShowEvent *evenement) override;

private:
    QCoro::Task<> ouvrir();
    QCoro::Task<> chargerApparence(QString code);
    void definirApparence(std::optional<nlohmann::ordered_json> apparence);
    void definirMessage(std::optional<QString> message);
    void definirChargement(bool chargement);
    void ouvrirAide();
    void retranslate(const L &l) override;
    void restyler();
    void afficherMessage();
    void placerFocus();
    [[nodiscard]] std::optional<QString> texte(const std::function<QString(const L &)> &formule) const;

    Fournisseurs &m_fournisseurs;
    QWidget *const m_contenu;
    PagePresentation *const m_page;
    QLabel *const m_titre;
    QLabel *const m_sousTitre;
    ChampTexte *const m_code;
    ChampTexte *const m_identifiant;
    ChampTexte *const m_motDePasse;
    QToolButton *const m_oeil;
    QCheckBox *const m_seSouvenir;
    QPushButton *const m_oublie;
    QLabel *const m_message;
    BoutonDegrade *const m_connexion;
    QLabel *const m_nouveau;
    QLabel *const m_invitation;
    QPushButton *const m_inscription;
    Minuteur *const m_minuterieApparence;

    std::optional<QString> m_texteMessage;
    std::optional<nlohmann::ordered_json> m_apparence;
    QString m_codeDemande;
    bool m_occupe = false;
    bool m_inscriptionOuverte = false;
    bool m_focusPlace = false;
};
