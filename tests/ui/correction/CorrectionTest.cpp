#include <QLabel>

#include <gtest/gtest.h>

#include "BancEcran.h"
#include "domaine/Statuts.h"
#include "donnees/requetes/RequetesVentes.h"
#include "donnees/sync/EcrituresLocales.h"
#include "donnees/sync/MoteurSync.h"
#include "ui/Toast.h"
#include "ui/ecrans/caisse/FeuillePanier.h"
#include "ui/ecrans/correction_vente/CorrectionVente.h"
#include "ui/ecrans/vente_detail/EcranVenteDetail.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/BoutonDegrade.h"
#include "ui/widgets/Puce.h"

// A payment as a failure message shows it.
void PrintTo(const Paiement &paiement, std::ostream *flux)
{
    *flux << paiement.montant << ' ' << paiement.devise.toStdString() << ' ' << paiement.mode.toStdString();
}

namespace
{

using Json = nlohmann::ordered_json;
using D = ServeurLocal::Demo;

const Taux taux2800(QStringLiteral("USD"), QStringLiteral("CDF"), Decimal(2800));

// ---- The sheet in edit mode ------------------------------------------------------------------------------------

// The cart sheet opened as the editor opens it, saving into a list instead of the server.
class FeuilleEdition_ : public TestEcran
{
protected:
    void SetUp() override
    {
        sessionOuverte({ { "nom", "Boutique Amani" }, { "devise_principale", "CDF" }, { "devise_secondaire", "USD" } });
        attendre(base().ecrireMeta(
            QStringLiteral("taux"), QStringLiteral(R"({"devise_base":"USD","devise_cotee":"CDF","taux":"2500"})")));
        navigateur().definirPremierePage(new QLabel(QStringLiteral("Vente")));
        racine().show();
    }
    // Two packs at 8 000 CDF paid 10 400 CDF and 2 USD at 2 800; today 1 USD is 2 500 CDF, so the cart shows 600 CDF
    // that the sale never owed.
    FeuillePanier *ouvrir(std::optional<QString> reglement)
    {
        auto panier = std::make_shared<Panier>(
            QStringLiteral("CDF"), Taux(QStringLiteral("USD"), QStringLiteral("CDF"), Decimal(2500)));
        panier->ajouter(ArticleVente{ .articleId = QStringLiteral("soda"),
                            .photo = std::nullopt,
                            .conditionnementId = QStringLiteral("pack"),
                            .nom = QStringLiteral("Soda"),
                            .conditionnement = QStringLiteral("Pack"),
                            .prixVente = 8500,
                            .devisePrix = QStringLiteral("CDF"),
                            .facteur = QStringLiteral("6") },
            Decimal(2));
        panier->changerPrix(0, 8000);
        panier->ajouterPaiement(10400, QStringLiteral("CDF"), QStringLiteral("especes"));
        panier->ajouterPaiement(200, QStringLiteral("USD"), QStringLiteral("especes"));
        ParametresPanier p;
        p.panier = panier;
        p.agenceId = QStringLiteral("a1");
        p.stocks = std::make_shared<const QHash<QString, Decimal>>();
        p.surVente = [](VenteLocale) {
        };
        p.libelleBouton = QStringLiteral("Enregistrer");
        p.reglement = std::move(reglement);
        p.resteDeConversion = 600;
        auto recus = m_recus;
        p.surValider = [recus](Panier panier, std::optional<QString>) -> QCoro::Task<> {
            recus->push_back(panier.paiements());
            return []() -> QCoro::Task<> {
                co_return;
            }();
        };
        auto *feuille = new FeuillePanier(fournisseurs(), std::move(p));
        m_ouverture.emplace(navigateur().ouvrirFeuille(feuille));
        EXPECT_TRUE(attendreQue([feuille] { return feuille->conditionnementsCharges(); }));
        return feuille;
    }
    std::shared_ptr<std::vector<QList<Paiement>>> m_recus = std::make_shared<std::vector<QList<Paiement>>>();
    std::optional<QCoro::Task<>> m_ouverture;
};

// A cash save leaves the rest made by today's rate unpaid while the sale's payments are all there; once one of them
// goes, or the cart grows, cash covers what is really due.
TEST_F(FeuilleEdition_, LeResteDuNouveauTauxNEstPasPayeEnEspeces)
{
    const Paiement cdf{ 10400, QStringLiteral("CDF"), QStringLiteral("especes") };
    const Paiement usd{ 200, QStringLiteral("USD"), QStringLiteral("especes") };
    struct Cas {
        const char *nom;
        const char *geste; // a control tapped before saving, or none
        QList<Paiement> attendus;
    };
    const Cas cas[] = {
        { "telleQuelle", nullptr, { cdf, usd } },
        { "unPaquetDePlus",
            "plus_0",
            { cdf, usd, Paiement{ 8000, QStringLiteral("CDF"), QStringLiteral("especes") } } },
        { "dollarsRetires",
            "retirerPaiement_1",
            { cdf, Paiement{ 5600, QStringLiteral("CDF"), QStringLiteral("especes") } } },
    };
    for (const Cas &c : cas) {
        ouvrir(QStringLiteral("comptant"));
        if (c.geste)
            cliquer(QString::fromLatin1(c.geste));
        cliquer(trouver<BoutonDegrade>(QStringLiteral("encaisser")));
        ASSERT_TRUE(attendreQue([&] { return navigateur().superpositionsOuvertes() == 0; })) << c.nom;
        ASSERT_FALSE(m_recus->empty()) << c.nom;
        EXPECT_EQ(m_recus->back(), c.attendus) << c.nom;
    }
}

// The sheet starts from the settlement it is given; the till gives none and starts from cash.
TEST_F(FeuilleEdition_, LaFeuilleCommenceParLeReglementDonne)
{
    const struct {
        const char *reglement;
        int segment;
    } cas[] = { { "credit", 2 }, { "avance", 1 }, { "comptant", 0 }, { nullptr, 0 } };
    for (const auto &c : cas) {
        ouvrir(c.reglement ? std::optional<QString>(QString::fromLatin1(c.reglement)) : std::nullopt);
        EXPECT_EQ(trouver<RangeePuces>(QStringLiteral("reglement"))->choix(), c.segment)
            << (c.reglement ? c.reglement : "aucun");
        navigateur().fermerSuperpositions();
        ASSERT_TRUE(attendreQue([&] { return navigateur().superpositionsOuvertes() == 0; }));
    }
}

// ---- Against the local company server --------------------------------------------------------------------------

// The demo company pulled from the local server, then one sale of the device pushed to it; its detail page shows
// the correction block.
class CorrectionServeur_ : public TestEcran
{
protected:
    void SetUp() override
    {
        avecServeurLocal();
        sessionOuverte({ { "nom", D::nom }, { "devise_principale", "CDF" }, { "devise_secondaire", "USD" } });
        synchroniser();
        ASSERT_TRUE(attendreQue([&] { return tauxDuJour() == QStringLiteral("2800"); })) << "no rate pulled";
    }
    QString tauxDuJour()
    {
        const auto taux = fournisseurs().tauxLocalProvider().valeurOu(std::nullopt);
        return taux ? taux->taux.taux().texte() : QString();
    }
    void synchroniser()
    {
        attendre(fournisseurs().moteurProvider().synchroniser());
    }
    // Two packs of soda at a price typed by hand and 1.5 kg of rice, with these payments, recorded on the device and
    // sent. 2 × 8 000 + 1.5 × 2 500 = 19 750 CDF.
    QString vendre(std::vector<Paiement> paiements, std::optional<QString> client)
    {
        auto panier = std::make_shared<Panier>(QStringLiteral("CDF"), taux2800);
        panier->ajouter(ArticleVente{ .articleId = QString::fromLatin1(D::articleSoda),
                            .photo = std::nullopt,
                            .conditionnementId = QString::fromLatin1(D::sodaPack6),
                            .nom = QStringLiteral("Soda"),
                            .conditionnement = QStringLiteral("Pack"),
                            .prixVente = 8500,
                            .devisePrix = QStringLiteral("CDF"),
                            .facteur = QStringLiteral("6") },
            Decimal(2));
        panier->changerPrix(0, 8000);
        panier->ajouter(ArticleVente{ .articleId = QString::fromLatin1(D::articleRiz),
                            .photo = std::nullopt,
                            .conditionnementId = QString::fromLatin1(D::rizKg),
                            .nom = QStringLiteral("Riz"),
                            .conditionnement = QStringLiteral("kg"),
                            .prixVente = 2500,
                            .devisePrix = QStringLiteral("CDF"),
                            .facteur = QStringLiteral("1") },
            *Decimal::lire(u"1.5"));
        for (const Paiement &p : paiements)
            panier->ajouterPaiement(p.montant, p.devise, p.mode);
        const VenteLocale vente = attendre(
            fournisseurs().ecrituresProvider().enregistrerVente(*panier, QString::fromLatin1(D::agence1), client));
        synchroniser();
        const QString id = vente.vente.id;
        EXPECT_NE(etat(id), QStringLiteral("locale"));
        return id;
    }
    QString etat(const QString &id)
    {
        return brut(QStringLiteral("SELECT etat FROM ventes WHERE id = '%1'").arg(id)).at(0).at(0);
    }
    QString champVente(const QString &id, const char *colonne)
    {
        return brut(QStringLiteral("SELECT %1 FROM ventes WHERE id = '%2'").arg(QString::fromLatin1(colonne), id))
            .at(0)
            .at(0);
    }
    // The sale's page, once its block offers both buttons.
    void ouvrirDetail(const QString &id)
    {
        montrer<EcranVenteDetail>(id);
        ASSERT_TRUE(attendreQue([&] { return boutonsActifs(); }, 10000));
    }
    bool boutonsActifs()
    {
        auto *modifier = chercher<Bouton>(QStringLiteral("modifierVente"));
        auto *annuler = chercher<Bouton>(QStringLiteral("annulerVente"));
        return modifier && annuler && modifier->isVisible() && modifier->isEnabled() && annuler->isEnabled();
    }
    FeuillePanier *ouvrirEditeur()
    {
        cliquer(QStringLiteral("modifierVente"));
        FeuillePanier *feuille = nullptr;
        EXPECT_TRUE(attendreQue([&] {
            for (FeuillePanier *f : racine().findChildren<FeuillePanier *>())
                feuille = f->isVisible() ? f : feuille;
            return feuille && feuille->conditionnementsCharges();
        }));
        return feuille;
    }
    void enregistrer()
    {
        cliquer(trouver<BoutonDegrade>(QStringLiteral("encaisser")));
    }
    QString message()
    {
        return navigateur().toast()->isVisible() ? navigateur().toast()->texte() : QString();
    }
    Json corpsEnvoye(const QString &id)
    {
        const auto requete = serveur().derniere("PUT", "ventes/" + id.toStdString());
        return requete ? requete->json() : Json();
    }
    static std::vector<std::string> cles(const Json &objet)
    {
        std::vector<std::string> resultat;
        for (const auto &[cle, valeur] : objet.items())
            resultat.push_back(cle);
        return resultat;
    }
};

// Saved unchanged, a sale keeps how it was settled and who it was sold to: nothing paid stays on credit (even with
// the customer missing from the device), a deposit stays a deposit, and a sale paid in dollars before a new rate
// gets no cash payment for the rest that rate makes.
TEST_F(CorrectionServeur_, EnregistreeTelleQuelleLaVenteGardeSonReglement)
{
    const QString amina = QString::fromLatin1(D::clientAmina);
    const Paiement acompte{ 5000, QStringLiteral("CDF"), QStringLiteral("especes") };
    const Paiement francs{ 14150, QStringLiteral("CDF"), QStringLiteral("especes") };
    const Paiement dollars{ 200, QStringLiteral("USD"), QStringLiteral("mobile_money") };
    struct Cas {
        const char *nom;
        std::vector<Paiement> paiements;
        bool avecClient;
        bool clientSurLAppareil;
        const char *nouveauTaux; // set on the server and pulled before the edit, or none
        const char *segment;
    };
    const Cas cas[] = {
        { "acompte", { acompte }, true, true, nullptr, "reglement_avance" },
        { "credit", {}, true, false, nullptr, "reglement_credit" },
        { "dollarsAvantUnNouveauTaux", { francs, dollars }, false, false, "2500", "reglement_comptant" },
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const std::optional<QString> client = c.avecClient ? std::optional<QString>(amina) : std::nullopt;
        const QString id = vendre(c.paiements, client);
        const QString resteAvant = champVente(id, "reste_du");
        if (!c.clientSurLAppareil)
            (void)brut(QStringLiteral("DELETE FROM clients WHERE id = '%1'").arg(amina));
        if (c.nouveauTaux) {
            serveur().changerTaux(c.nouveauTaux);
            synchroniser();
            ASSERT_TRUE(attendreQue([&] { return tauxDuJour() == QString::fromLatin1(c.nouveauTaux); }));
        }
        ouvrirDetail(id);
        ouvrirEditeur();
        EXPECT_TRUE(trouver<Puce>(QString::fromLatin1(c.segment))->isChecked());
        enregistrer();
        ASSERT_TRUE(attendreQue([&] { return message() == QStringLiteral("Correction enregistrée."); }, 15000));

        const Json corps = corpsEnvoye(id);
        EXPECT_EQ(cles(corps), (std::vector<std::string>{ "devise", "client_id", "lignes", "paiements" }));
        EXPECT_EQ(corps["devise"], "CDF");
        EXPECT_EQ(corps["client_id"], client ? Json(client->toStdString()) : Json(nullptr));
        ASSERT_EQ(corps["lignes"].size(), 2u);
        EXPECT_EQ(cles(corps["lignes"][0]),
            (std::vector<std::string>{ "article_id", "conditionnement_id", "quantite", "prix_unitaire" }));
        EXPECT_EQ(corps["lignes"][0],
            (Json{ { "article_id", D::articleSoda },
                { "conditionnement_id", D::sodaPack6 },
                { "quantite", "2" },
                { "prix_unitaire", 8000 } }));
        EXPECT_EQ(corps["lignes"][1]["quantite"], "1.5");
        EXPECT_EQ(corps["lignes"][1]["prix_unitaire"], 2500);
        Json paiements = Json::array();
        for (const Paiement &p : c.paiements)
            paiements.push_back(Json{
                { "montant", p.montant }, { "devise", p.devise.toStdString() }, { "mode", p.mode.toStdString() } });
        EXPECT_EQ(corps["paiements"], paiements);
        // The pulled sale owes what it owed.
        EXPECT_EQ(champVente(id, "reste_du"), resteAvant);
        EXPECT_TRUE(boutonsActifs());
        fermerFenetre();
    }
}

// From the save until the synchronisation after it ends, neither button can start anything from the stale rows.
TEST_F(CorrectionServeur_, LesBoutonsAttendentLaSynchronisationApresLEnregistrement)
{
    const QString id = vendre({ Paiement{ 19750, QStringLiteral("CDF"), QStringLiteral("especes") } }, std::nullopt);
    ouvrirDetail(id);
    ouvrirEditeur();
    auto retenue = serveur().retenir("GET", "sync/pull");
    enregistrer();
    ASSERT_TRUE(attendreQue([&] { return retenue->arrivee(); }, 10000));
    EXPECT_FALSE(serveur().requetes("PUT", "ventes/" + id.toStdString()).empty());
    EXPECT_FALSE(trouver<Bouton>(QStringLiteral("modifierVente"))->isEnabled());
    EXPECT_FALSE(trouver<Bouton>(QStringLiteral("annulerVente"))->isEnabled());
    EXPECT_NE(message(), QStringLiteral("Correction enregistrée."));
    retenue->liberer();
    ASSERT_TRUE(attendreQue([&] { return message() == QStringLiteral("Correction enregistrée."); }, 15000));
    EXPECT_TRUE(boutonsActifs());
}

// A line whose packaging or article the device no longer holds keeps the editor shut, in each language; nothing
// is sent and the block stays usable.
TEST_F(CorrectionServeur_, UneLigneAbsenteDeLAppareilRefuseLEditeur)
{
    const QString id = vendre({ Paiement{ 19750, QStringLiteral("CDF"), QStringLiteral("especes") } }, std::nullopt);
    (void)brut(QStringLiteral("DELETE FROM conditionnements WHERE id = '%1'").arg(QString::fromLatin1(D::rizKg)));
    ouvrirDetail(id);
    const struct {
        const char *langue, *texte;
    } cas[] = {
        { "fr", "Un article de cette vente n'est plus sur l'appareil. Synchronisez puis réessayez." },
        { "en", "An item of this sale is no longer on this device. Synchronise, then try again." },
        { "sw", "Bidhaa ya mauzo haya haipo tena kwenye kifaa hiki. Sawazisha kisha ujaribu tena." },
    };
    for (const auto &c : cas) {
        portee().definirLangue(QString::fromLatin1(c.langue));
        ASSERT_TRUE(attendreQue([&] { return boutonsActifs(); }));
        cliquer(QStringLiteral("modifierVente"));
        EXPECT_TRUE(attendreQue([&] { return message() == QString::fromUtf8(c.texte); })) << c.langue;
        EXPECT_EQ(navigateur().superpositionsOuvertes(), 0);
    }
    EXPECT_TRUE(attendreQue([&] { return boutonsActifs(); }));
    EXPECT_TRUE(serveur().requetes("PUT", "ventes/" + id.toStdString()).empty());
}

// Closing the editor without saving sends nothing and starts no synchronisation.
TEST_F(CorrectionServeur_, FermerLEditeurNEnvoieRien)
{
    const QString id = vendre({ Paiement{ 19750, QStringLiteral("CDF"), QStringLiteral("especes") } }, std::nullopt);
    ouvrirDetail(id);
    ouvrirEditeur();
    serveur().effacerRequetes();
    navigateur().fermerSuperpositions();
    EXPECT_TRUE(attendreQue([&] { return boutonsActifs(); }));
    EXPECT_TRUE(serveur().requetes().empty());
    EXPECT_EQ(message(), QString());
}

// A confirmed cancellation of a sale the server holds: after the synchronisation the sale is cancelled on the
// device, the message is shown and the block is gone.
TEST_F(CorrectionServeur_, UneAnnulationConfirmeeAnnuleLaVenteApresLaSynchronisation)
{
    const QString id = vendre({}, QString::fromLatin1(D::clientAmina));
    ouvrirDetail(id);
    cliquer(QStringLiteral("annulerVente"));
    ASSERT_TRUE(attendreQue([&] { return navigateur().superpositionsOuvertes() == 1; }));
    cliquer(QStringLiteral("confirmer"));
    ASSERT_TRUE(attendreQue([&] { return message() == QStringLiteral("Correction enregistrée."); }, 15000));
    EXPECT_EQ(serveur().requetes("POST", "ventes/" + id.toStdString() + "/annulation").size(), 1u);
    EXPECT_EQ(champVente(id, "statut"), QStringLiteral("annulee"));
    EXPECT_TRUE(attendreQue([&] { return !trouver(QStringLiteral("correctionVente"))->isVisible(); }));
}

// The synchronisation after a cancellation is the application's own: when it closes the session, the login screen
// comes back.
TEST_F(CorrectionServeur_, UneSynchroQuiFermeLaSessionRameneALaConnexion)
{
    const QString id = vendre({}, QString::fromLatin1(D::clientAmina));
    ouvrirDetail(id);
    revoquerAuProchainPull();
    cliquer(QStringLiteral("annulerVente"));
    ASSERT_TRUE(attendreQue([&] { return navigateur().superpositionsOuvertes() == 1; }));
    cliquer(QStringLiteral("confirmer"));
    EXPECT_TRUE(revenuALaConnexion());
    EXPECT_EQ(serveur().requetes("POST", "ventes/" + id.toStdString() + "/annulation").size(), 1u);
}

} // namespace
