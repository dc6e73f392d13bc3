#include <gtest/gtest.h>

#include "BancAchat.h"
#include "donnees/api/ClientApi.h"
#include "donnees/sync/EcrituresLocales.h"
#include "donnees/sync/MoteurSync.h"
#include "ui/ecrans/achats/EcranNouvelAchat.h"
#include "ui/ecrans/achats/FeuilleLigneAchat.h"
#include "ui/widgets/Bouton.h"

using nlohmann::ordered_json;

namespace
{

using D = ServeurLocal::Demo;

QString q(const char *texte)
{
    return QString::fromLatin1(texte);
}

// The demo company on the local server: a purchase of rice bought for a planned batch of bread, from the
// wholesaler, recorded on the device and pushed, then edited from the server's copy.
class NouvelAchatServeur : public BancAchat
{
protected:
    void SetUp() override
    {
        avecServeurLocal();
        sessionOuverte({ { "devise_principale", "CDF" }, { "devise_secondaire", "USD" } });
        attendre(fournisseurs().moteurProvider().synchroniser());
        attendre(base().ecrireMeta(u"agence_courante"_qs, q(D::agence1)));
        attendre(
            base().ecrireMeta(u"taux"_qs, u"{\"devise_base\":\"USD\",\"devise_cotee\":\"CDF\",\"taux\":\"2800\"}"_qs));
        EcrituresLocales &e = fournisseurs().ecrituresProvider();
        m_lot = attendre(e.creerLot(q(D::agence1), {}, std::nullopt, {}, q(D::articlePain), Decimal(10)));
        m_achat = attendre(e.enregistrerAchat(q(D::agence1),
            q(D::fournisseurGros),
            { LigneAchat{ q(D::articleRiz), q(D::rizKg), Decimal(3), 2500, u"CDF"_qs } },
            m_lot,
            { Paiement{ 7500, u"CDF"_qs, u"especes"_qs } }));
        attendre(fournisseurs().moteurProvider().synchroniser());
        m_copie = attendre(fournisseurs().apiProvider().achat(m_achat));
        ASSERT_EQ(m_copie["lot_id"], m_lot.toStdString());
        // The supplier is not on this device any more: the edit must still send it.
        (void)attendre(base().supprimer(base().fournisseurs()));
        montrer<PageVide>();
        m_ecran = new EcranNouvelAchat(fournisseurs(), m_copie);
        recevoir(navigateur().pousser(m_ecran.data()), &m_ferme);
        ASSERT_TRUE(attendreQue([&] { return m_ecran->pret(); }));
        serveur().effacerRequetes();
    }
    // A screen still shown closes while `m_ferme`, which receives its result, still exists.
    void TearDown() override
    {
        if (!m_ferme) {
            navigateur().retirerJusquAuPremier();
            EXPECT_TRUE(attendreQue([&] { return m_ferme.has_value(); }));
        }
    }
    [[nodiscard]] std::string chemin() const
    {
        return "/api/v1/achats/" + m_achat.toStdString();
    }

    QString m_lot;
    QString m_achat;
    ordered_json m_copie;
    QPointer<EcranNouvelAchat> m_ecran;
    std::optional<std::optional<bool>> m_ferme;
};

// The edit sends the copy's supplier and batch unchanged, the lines as they stand and the settlement chosen; a
// second tap while the request runs sends nothing more.
TEST_F(NouvelAchatServeur, LaModificationEnvoieFournisseurLotEtReglementChoisi)
{
    EXPECT_FALSE(trouver<Bouton>(u"enregistrerAchat"_qs)->isEnabled());
    cliquerQuandPret(u"reglementAchat_credit"_qs);
    auto retenue = serveur().retenir("PUT", chemin());
    cliquer(u"enregistrerAchat"_qs);
    ASSERT_EQ(m_ecran->reglement(), u"credit"_qs);
    ASSERT_TRUE(attendreQue([&] { return m_ecran->occupe(); }));
    ASSERT_TRUE(attendreQue([&] { return retenue->arrivee(); }, 10000));
    EXPECT_TRUE(m_ecran->occupe());
    cliquer(u"enregistrerAchat"_qs);
    retenue->liberer();
    ASSERT_TRUE(attendreQue([&] { return m_ferme.has_value(); }, 10000));
    EXPECT_EQ(*m_ferme, std::optional(true));
    const auto envois = serveur().requetes("PUT", chemin());
    ASSERT_EQ(envois.size(), 1U);
    const ordered_json attendu{ { "fournisseur_id", D::fournisseurGros },
        { "lot_id", m_lot.toStdString() },
        { "lignes",
            ordered_json::array({ ordered_json{ { "article_id", D::articleRiz },
                { "conditionnement_id", D::rizKg },
                { "quantite", "3" },
                { "prix_unitaire", 2500 },
                { "devise", "CDF" } } }) },
        { "paiements", ordered_json::array() } };
    EXPECT_EQ(envois.front().json().dump(), attendu.dump());
    // Then a synchronisation brings the change back.
    EXPECT_FALSE(serveur().requetes("GET", "/api/v1/sync/pull").empty());
}

// The synchronisation after the edit is the application's own: when it closes the session, the login screen comes
// back.
TEST_F(NouvelAchatServeur, UneSynchroQuiFermeLaSessionRameneALaConnexion)
{
    cliquerQuandPret(u"reglementAchat_comptant"_qs);
    revoquerAuProchainPull();
    cliquer(u"enregistrerAchat"_qs);
    EXPECT_TRUE(revenuALaConnexion());
    EXPECT_EQ(serveur().requetes("PUT", chemin()).size(), 1U);
}

TEST_F(NouvelAchatServeur, SansReseauLeMessageDeConnexionEtLaSaisieReste)
{
    serveur().scripter("PUT", chemin(), ServeurLocal::Reponse::coupure(2));
    cliquerQuandPret(u"reglementAchat_comptant"_qs);
    cliquer(u"enregistrerAchat"_qs);
    ASSERT_TRUE(attendreQue([&] { return m_ecran->erreur().has_value(); }, 10000));
    EXPECT_EQ(*m_ecran->erreur(), u"Pas de connexion au serveur. Vérifiez internet."_qs);
    EXPECT_FALSE(m_ecran->occupe());
    EXPECT_FALSE(m_ferme.has_value());
    EXPECT_EQ(m_ecran->lignes().size(), 1);
}

}
