#pragma once

#include <QStringList>
#include <memory>
#include <optional>

#include "donnees/api/ApiSync.h"
#include "donnees/api/FiltreMouvements.h"
#include "donnees/api/OptionsInscription.h"
#include "donnees/api/PageMouvements.h"
#include "donnees/api/TransportHttp.h"

class Session;

// The one client of the company's server. Every call reads the session (token, company code, device id, language)
// and the current server domain when its request is built, so a login, a log-out or a domain change applies to the
// next call. Calls start on the UI thread and may overlap; nothing is retried.
//
// Failures: every call throws one ErreurApi subclass when the server does not answer or answers with a status outside
// 200..299 (a redirect included), ReponseTropVolumineuse when the answer grows past its size limit (the request is
// aborted); ErreurFormatReponse when the answer has the wrong shape. Before anything is sent:
// std::invalid_argument when a company code is not one lower-case DNS label, std::logic_error for a call on the
// session's host while no company code is known, std::runtime_error when a file to upload cannot be read.
//
// Qt's HTTP stack sends a request once more by itself when a reused keep-alive connection closes before any byte of
// the answer; the client adds no retry of its own.
class ClientApi final : public ApiSync
{
public:
    // Without a transport, the real one with the standard time-outs (15 s to connect, 60 s of silence).
    explicit ClientApi(Session &session, std::unique_ptr<TransportHttp> transport = nullptr);
    ~ClientApi() override;
    Q_DISABLE_COPY_MOVE(ClientApi)

    // Session, profile and account.
    // On success the session keeps the code and the answer (Session::ouvrir) before the answer is returned.
    [[nodiscard]] QCoro::Task<nlohmann::ordered_json> connexion(QString code, QString identifiant, QString motDePasse);
    [[nodiscard]] QCoro::Task<nlohmann::ordered_json> apparence(QString code);
    [[nodiscard]] QCoro::Task<nlohmann::ordered_json> moi() override;
    QCoro::Task<nlohmann::ordered_json> supprimerCompte(QString motDePasse);

    // Synchronisation.
    [[nodiscard]] QCoro::Task<QList<ResultatOperation>> push(QList<OperationAEnvoyer> operations) override;
    [[nodiscard]] QCoro::Task<nlohmann::ordered_json> pull(QString curseur) override;

    // Configuration and sign-up, on the administration host.
    [[nodiscard]] QCoro::Task<nlohmann::ordered_json> configuration(QString domaine);
    [[nodiscard]] QCoro::Task<OptionsInscription> optionsInscription();
    [[nodiscard]] QCoro::Task<nlohmann::ordered_json> inscrire(nlohmann::ordered_json inscription);

    // Company.
    [[nodiscard]] QCoro::Task<nlohmann::ordered_json> entreprise();
    [[nodiscard]] QCoro::Task<nlohmann::ordered_json> modifierEntreprise(
        QStringList couleurs, QString langue, std::optional<QString> cheminLogo, QString nom, bool supprimerLogo);

    // Products and stock. `champs` is an object walked in its order; null values are not sent.
    QCoro::Task<nlohmann::ordered_json> enregistrerArticle(
        nlohmann::ordered_json champs, std::optional<QString> id, std::optional<QString> cheminPhoto);
    QCoro::Task<nlohmann::ordered_json> ajuster(QString agenceId, QString articleId, QString motif, QString quantite);

    // Movements, statistics and dashboards.
    [[nodiscard]] QCoro::Task<PageMouvements> mouvements(FiltreMouvements filtre, int page);
    // The file is written to `sortie` as it arrives (it may be larger than any answer held in memory); `sortie` stays
    // open until the task ends. What was written before a failure is the caller's to discard.
    QCoro::Task<> exporterMouvements(FiltreMouvements filtre, QString format, QIODevice *sortie);
    [[nodiscard]] QCoro::Task<nlohmann::ordered_json> statistiques(QList<int> annees, int moisDu, int moisAu);
    [[nodiscard]] QCoro::Task<nlohmann::ordered_json> tableauProprietaire(); // an array

    // Exchange rate.
    QCoro::Task<nlohmann::ordered_json> saisirTaux(QString deviseBase, QString deviseCotee, QString taux);

    // Users.
    [[nodiscard]] QCoro::Task<nlohmann::ordered_json> utilisateurs();
    QCoro::Task<nlohmann::ordered_json> ajouterUtilisateur(nlohmann::ordered_json utilisateur);
    QCoro::Task<nlohmann::ordered_json> modifierUtilisateur(QString id, QStringList agences, QString roleId);
    QCoro::Task<nlohmann::ordered_json> retirerUtilisateur(QString id);

    // Categories.
    QCoro::Task<nlohmann::ordered_json> creerCategorie(QString nom);
    QCoro::Task<nlohmann::ordered_json> renommerCategorie(QString id, QString nom);
    QCoro::Task<nlohmann::ordered_json> supprimerCategorie(QString id);

    // Purchases and sales.
    [[nodiscard]] QCoro::Task<nlohmann::ordered_json> achat(QString id);
    QCoro::Task<nlohmann::ordered_json> modifierAchat(QString id, nlohmann::ordered_json achat);
    QCoro::Task<nlohmann::ordered_json> annulerAchat(QString id);
    QCoro::Task<nlohmann::ordered_json> modifierVente(QString id, nlohmann::ordered_json vente);
    QCoro::Task<nlohmann::ordered_json> annulerVente(QString id);

private:
    // The address of a path (already encoded, ids through a percent-encoding helper), on the session's host unless
    // another sub-domain (and domain) is named.
    [[nodiscard]] QUrl url(const QString &chemin,
        const std::optional<QString> &sousDomaine = std::nullopt,
        const std::optional<QString> &surDomaine = std::nullopt) const;
    void intercepter(RequeteHttp &requete) const;
    [[nodiscard]] QCoro::Task<QByteArray> appel(RequeteHttp requete);
    [[nodiscard]] QCoro::Task<nlohmann::ordered_json> appelJson(RequeteHttp requete);
    [[nodiscard]] QCoro::Task<nlohmann::ordered_json> appelObjet(RequeteHttp requete);

    Session &m_session;
    std::unique_ptr<TransportHttp> m_transport;
};
