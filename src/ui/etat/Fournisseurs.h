#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

#include "donnees/base/LecturesMeta.h"
#include "ui/etat/ControleurApp.h"
#include "ui/etat/Fournisseur.h"
#include "ui/etat/Phase.h"

class ActionsTicket;
class Base;
class ClientApi;
class EcrituresLocales;
class MoteurSync;
class ServiceDomaine;
class TransportHttp;
class ChargeurImages;
class RequeteVivante;
class CoffreSecurise;
class Connectivite;
class OuvreurUrl;
class Partage;
class SelecteurImage;
class Session;
class Horloge;

// What main or a test supplies. Anything left empty gets the real implementation, except the database and the
// session: without them, reading baseProvider or sessionProvider fails with the provider's name.
struct Surcharges {
    Surcharges();
    ~Surcharges();
    Surcharges(Surcharges &&) noexcept;
    Surcharges &operator=(Surcharges &&) noexcept;

    std::unique_ptr<Base> base;
    std::unique_ptr<CoffreSecurise> coffre;
    std::unique_ptr<Session> session; // made over `coffre`
    std::optional<Phase> phaseDepart;
    std::unique_ptr<TransportHttp> transport; // for the API client
    // Every synchronisation the phase machine runs or the screens ask it for; moteurProvider's unless given.
    ControleurApp::Synchroniser synchroniser;
    // The server-domain refresh after a network failure; domaineProvider's over apiProvider's unless given.
    ControleurApp::ActualiserDomaine actualiserDomaine;
    std::unique_ptr<Connectivite> connectivite;
    std::unique_ptr<Partage> partage;
    std::unique_ptr<OuvreurUrl> ouvreurUrl;
    std::unique_ptr<ChargeurImages> chargeurImages;
    std::unique_ptr<SelecteurImage> selecteurImage;
    std::optional<QString> versionProduit;
    // The clock and timers of every screen and service; shared so that the session can be made over it first.
    std::shared_ptr<const Horloge> horloge;
};

// The registry of shared state, made once in main and handed to every screen. Each provider lives as long as the
// registry, that is for the whole process. Screens read a value when they act, or connect to a provider's change
// signal with themselves as context. UI thread.
class Fournisseurs final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Fournisseurs)

public:
    explicit Fournisseurs(Surcharges surcharges, QObject *parent = nullptr);
    ~Fournisseurs() override;

    // Throw std::logic_error("baseProvider") / ("sessionProvider") when none was supplied.
    [[nodiscard]] Base &baseProvider();
    // The database, or null when none was supplied.
    [[nodiscard]] Base *baseSiFournie() const;
    [[nodiscard]] Session &sessionProvider();
    [[nodiscard]] Phase phaseDepartProvider() const;
    [[nodiscard]] ControleurApp &phaseProvider();
    [[nodiscard]] FournisseurMutable<std::optional<QString>> &motifDeconnexionProvider();
    [[nodiscard]] FournisseurMutable<int> &rafraichirProvider();

    // The services, made on first read and kept. Need the database and the session.
    [[nodiscard]] ClientApi &apiProvider();
    [[nodiscard]] ServiceDomaine &domaineProvider();
    [[nodiscard]] MoteurSync &moteurProvider();
    [[nodiscard]] EcrituresLocales &ecrituresProvider();
    // Whether a synchronisation runs, without making the engine when none was made.
    [[nodiscard]] bool synchroEnCours() const;

    [[nodiscard]] FournisseurVivant<bool> &connecteProvider();
    [[nodiscard]] FournisseurVivant<qint64> &enAttenteProvider();
    [[nodiscard]] FournisseurVivant<QSet<QString>> &droitsProvider();
    [[nodiscard]] FournisseurVivant<std::optional<TauxLocal>> &tauxLocalProvider();
    [[nodiscard]] FournisseurVivant<QList<AgenceResumee>> &agencesProvider();
    [[nodiscard]] FournisseurVivant<std::optional<QString>> &agenceCouranteProvider();

    // partagerFichierProvider: writes the file into the temporary folder and hands it to the share sheet.
    QCoro::Task<> partagerFichier(QByteArray octets, QString nom, QString mime);
    [[nodiscard]] Partage &partage();
    [[nodiscard]] OuvreurUrl &ouvreurUrl();
    [[nodiscard]] ChargeurImages &chargeurImages();
    // The picture picker (the system's file dialog unless given).
    [[nodiscard]] SelecteurImage &selecteurImage();
    // The receipt actions over partage() and ouvreurUrl(), made on first read.
    [[nodiscard]] ActionsTicket &actionsTicketProvider();
    [[nodiscard]] QString versionTexteProvider() const;
    // The given clock, or the system's.
    [[nodiscard]] const Horloge &horlogeProvider() const;

private:
    void suivreBase();
    void suivreAgenceCourante();

    Surcharges m_s;
    std::unique_ptr<ClientApi> m_api;
    std::unique_ptr<ServiceDomaine> m_domaine;
    std::unique_ptr<MoteurSync> m_moteur;
    std::unique_ptr<EcrituresLocales> m_ecritures;
    std::unique_ptr<ControleurApp> m_phase;
    FournisseurMutable<std::optional<QString>> m_motifDeconnexion;
    FournisseurMutable<int> m_rafraichir;
    FournisseurVivant<bool> m_connecte;
    FournisseurVivant<qint64> m_enAttente;
    FournisseurVivant<QSet<QString>> m_droits;
    FournisseurVivant<std::optional<TauxLocal>> m_taux;
    FournisseurVivant<QList<AgenceResumee>> m_agences;
    FournisseurVivant<std::optional<QString>> m_agenceCourante;
    RequeteVivante *m_requeteAgenceCourante = nullptr;
    QList<AgenceResumee> m_agencesSuivies; // the agencies m_requeteAgenceCourante chooses among
    std::unique_ptr<ActionsTicket> m_actionsTicket;
};
