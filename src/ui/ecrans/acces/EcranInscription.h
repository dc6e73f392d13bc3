#pragma once

#include <QCoroTask>
#include <QMap>
#include <QWidget>
#include <optional>

#include "donnees/api/OptionsInscription.h"
#include "ui/widgets/Traduisible.h"

#include <nlohmann/json.hpp>

class BoutonDegrade;
class Fournisseurs;
class ChampTexte;
class CadreChamp;
class Carte;
class LibelleChamp;
class PagePresentation;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The sign-up of a new business, pushed by the login screen. It loads the currencies the server offers, sends the
// form to the administration host and shows the new company's code; its last button closes the page with the
// pair (code, e-mail) as a QStringList. Every other way out gives no result.
class EcranInscription final : public Traduisible<QWidget>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EcranInscription)

public:
    // The new account, for the login form to fill in.
    struct Resultat {
        QString code;
        QString identifiant;
    };

    // The text fields, in the order of the form and of the request.
    static const QStringList clesChamps;
    // The choice lists.
    static const QStringList clesListes;

    explicit EcranInscription(Fournisseurs &fournisseurs, QWidget *parent = nullptr);
    ~EcranInscription() override;

    [[nodiscard]] bool envoi() const;
    [[nodiscard]] bool confirme() const;
    [[nodiscard]] PagePresentation *page() const;

    QCoro::Task<> charger();
    QCoro::Task<> enregistrer();

protected:
    void changeEvent(QEvent *evenement) override;
    void showEvent(QShowEvent *evenement) override;

private:
    struct Liste {
        LibelleChamp *libelle;
        QComboBox *choix;
        CadreChamp *decoration;
    };

    [[nodiscard]] QString texteChamp(const QString &cle) const;
    void construireFormulaire();
    void construireConfirmation();
    void montrer();
    void placerFocus();
    void montrerConfirmation();
    void definirErreurs(QMap<QString, QString> erreurs);
    void definirMessage(std::optional<QString> message);
    void remplirListes();
    void fermer(std::optional<Resultat> compte);
    void retranslate(const L &l) override;
    void restyler();

    Fournisseurs &m_fournisseurs;
    QWidget *const m_contenu;
    PagePresentation *const m_page;
    QLabel *const m_titre;
    QLabel *const m_sousTitre;
    QProgressBar *const m_attente;
    QLabel *const m_message;
    QPushButton *const m_reessayer;
    QWidget *const m_formulaire;
    QWidget *const m_confirmation;
    QVBoxLayout *m_colonneFormulaire = nullptr;
    QMap<QString, ChampTexte *> m_champs;
    QMap<QString, Liste> m_listes;
    QLabel *m_info = nullptr;
    QToolButton *m_oeil = nullptr;
    BoutonDegrade *m_envoyer = nullptr;
    QPushButton *m_dejaUnCompte = nullptr;
    QList<QWidget *> m_cartes;
    QLabel *m_coche = nullptr;
    QLabel *m_nomConfirme = nullptr;
    Carte *m_carteCode = nullptr;
    QLabel *m_codeConfirme = nullptr;
    QLabel *m_explication = nullptr;
    BoutonDegrade *m_fin = nullptr;

    std::optional<QList<OptionsInscription::Devise>> m_devises;
    QString m_domaine;
    QMap<QString, QString> m_erreurs;
    std::optional<QString> m_texteMessage;
    bool m_chargementOptions = false;
    bool m_occupe = false;
    std::optional<nlohmann::ordered_json> m_resultat;
};
