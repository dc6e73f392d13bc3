#pragma once

#include <QCoroTask>
#include <QList>

#include "ui/widgets/PageEcran.h"

class Bouton;
class Carte;
class Fournisseurs;
class QButtonGroup;
class QLabel;
class QRadioButton;
class QVBoxLayout;

// The logged-in user's own page: who and for which company, the version, the language and appearance of this device
// (kept in the session's user map, applied at once by the root view), the current agency when there are several,
// logging out, and the deletion of the account. UI thread.
class EcranProfil final : public PageEcran
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EcranProfil)

public:
    explicit EcranProfil(Fournisseurs &fournisseurs, QWidget *parent = nullptr);
    ~EcranProfil() override;

    // Stores one preference ("langue" or "theme") in the user map, then has the application apply it.
    QCoro::Task<> preference(QString cle, QString valeur);
    QCoro::Task<> choisirAgence(QString id);
    // Asks for confirmation, then logs out (also "Changer d'entreprise").
    QCoro::Task<> deconnecter();
    // Asks for the password, then deletes the account; once the server has accepted, the device's data are emptied
    // and the session closed, whether or not this page is still shown.
    QCoro::Task<> supprimerCompte();

protected:
    void retranslate(const L &l) override;

private:
    Carte *section(const QString &nom, QLabel *&titre);

    Fournisseurs &m_fournisseurs;
    QLabel *const m_nom;
    QLabel *const m_entreprise;
    Carte *const m_version;
    QLabel *const m_titreVersion;
    QLabel *const m_texteVersion;
    QLabel *m_titreLangue = nullptr;
    QLabel *m_titreApparence = nullptr;
    QLabel *m_titreAgence = nullptr;
    Carte *const m_langue;
    Carte *const m_apparence;
    Carte *const m_agence;
    QWidget *const m_agences;
    QVBoxLayout *const m_agencesDisposition;
    QList<QRadioButton *> m_radiosLangue;
    QList<QRadioButton *> m_radiosTheme;
    Bouton *const m_changerEntreprise;
    Bouton *const m_seDeconnecter;
    Bouton *const m_supprimer;
};
