#pragma once

#include <QCoroTask>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

#include "ui/ecrans/entreprise/LogoPrepare.h"
#include "ui/widgets/PageEcran.h"

#include <nlohmann/json.hpp>

class ApercuLogo;
class Bouton;
class Carte;
class ChampTexte;
class Fournisseurs;
class LibelleChamp;
class QComboBox;
class QLabel;
class QProgressBar;
class QVBoxLayout;

// The company's profile as the server holds it: name, language, two or three colours and logo can be changed and
// saved in one multipart call; code, address, activity and currencies are shown read-only. Once the server has
// accepted, the session's company map takes the saved name, language and look, and the whole application repaints.
// UI thread.
class EcranMonEntreprise final : public PageEcran
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EcranMonEntreprise)

public:
    explicit EcranMonEntreprise(Fournisseurs &fournisseurs, QWidget *parent = nullptr);
    ~EcranMonEntreprise() override;

    [[nodiscard]] bool charge() const;
    [[nodiscard]] bool enregistrement() const;
    [[nodiscard]] const QStringList &couleurs() const;
    [[nodiscard]] const std::optional<QString> &erreur() const;

    // The colour a held text is painted with: itself when it reads "#" and six hexadecimal digits, else the default
    // first colour. The text itself is kept and sent back unchanged.
    static QString couleurPeinte(const QString &couleur);

    QCoro::Task<> charger();
    QCoro::Task<> choisirCouleur(int index);
    void ajouterCouleur();
    void retirerCouleur(int index);
    QCoro::Task<> choisirLogo();
    void supprimerLogo();
    QCoro::Task<> enregistrer();

protected:
    void retranslate(const L &l) override;

private:
    void actualiser();
    void actualiserBandeau();
    [[nodiscard]] QStringList couleursPeintes() const;
    [[nodiscard]] QWidget *ligneCouleur(int index);

    Fournisseurs &m_fournisseurs;
    QProgressBar *const m_progression;
    QWidget *const m_echec;
    QLabel *const m_messageEchec;
    Bouton *const m_reessayer;
    QWidget *const m_formulaire;
    QWidget *const m_bandeau;
    ApercuLogo *const m_apercu;
    QLabel *const m_nomBandeau;
    Carte *const m_fixe;
    QLabel *const m_titreCode;
    QLabel *const m_code;
    QLabel *const m_titreAdresse;
    QLabel *const m_adresse;
    QLabel *const m_titreType;
    QLabel *const m_type;
    QLabel *const m_titreDevises;
    QLabel *const m_devises;
    QLabel *const m_noteFixe;
    ChampTexte *const m_nom;
    LibelleChamp *const m_libelleLangue;
    QComboBox *const m_langue;
    QLabel *const m_titreCouleurs;
    QLabel *const m_noteCouleurs;
    QWidget *const m_lignesCouleurs;
    QVBoxLayout *const m_lignesDisposition;
    Bouton *const m_ajouterCouleur;
    QLabel *const m_titreLogo;
    QLabel *const m_noteLogo;
    Bouton *const m_choisirLogo;
    Bouton *const m_supprimerLogo;
    QLabel *const m_erreur;
    Bouton *const m_enregistrer;

    std::optional<nlohmann::ordered_json> m_entreprise;
    QString m_langueChoisie = QStringLiteral("fr");
    QStringList m_couleurs;
    std::optional<QString> m_logo;
    std::optional<QString> m_nouveauLogo;
    QImage m_apercuNouveau;
    bool m_logoSupprime = false;
    bool m_occupe = false;
    std::optional<QString> m_erreurTexte;
    QTemporaryDir m_envoi; // the logo as sent, re-encoded
};
