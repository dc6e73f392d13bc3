#include <QLabel>
#include <QListView>

#include <gtest/gtest.h>

#include "BancCaisse.h"
#include "domaine/Decimal.h"
#include "donnees/sync/BilanSync.h"
#include "donnees/sync/MoteurSync.h"
#include "ui/ecrans/caisse/EcranVenteEnregistree.h"
#include "ui/tiers/ChoixTiers.h"
#include "ui/tiers/ModeleTiers.h"
#include "ui/widgets/BoutonDegrade.h"

namespace
{

// The whole road of a credit sale against the local company server: the demo owner's session and the first
// synchronisation bring the server's catalogue, customers and rate; the screens sell, the after-sale
// synchronisation sends the sale, and both sides must then agree on the number, the stock and the debt.
class VenteCreditServeur : public BancCaisse
{
protected:
    static std::string texte(const QString &s)
    {
        return s.toStdString();
    }
    static QString q(const char *s)
    {
        return QString::fromLatin1(s);
    }
    bool visible(const QString &nom)
    {
        QWidget *w = chercher(nom);
        return w && w->isVisible();
    }
    std::optional<Decimal> stockLocal(const QString &agence, const char *article)
    {
        const auto lignes =
            brut(QStringLiteral("SELECT quantite FROM soldes WHERE agence_id = '%1' AND article_id = '%2'")
                     .arg(agence, q(article)));
        return lignes.empty() ? std::nullopt : Decimal::lire(lignes.at(0).at(0));
    }
    std::optional<Decimal> stockServeur(const QString &agence, const char *article)
    {
        return Decimal::lire(QString::fromStdString(serveur().stock(texte(agence), article)));
    }
    qint64 detteLocale(const char *client)
    {
        return brut(QStringLiteral("SELECT solde_du FROM clients WHERE id = '%1'").arg(q(client)))
            .at(0)
            .at(0)
            .toLongLong();
    }
    int operationsEnAttente()
    {
        return brut(QStringLiteral("SELECT count(*) FROM operations WHERE statut = 'en_attente'")).at(0).at(0).toInt();
    }
};

TEST_F(VenteCreditServeur, UneVenteACreditEnDeuxConditionnementsArriveUneFoisAuServeur)
{
    avecServeurLocal();
    sessionOuverte({ { "nom", Demo::nom }, { "devise_principale", "CDF" }, { "devise_secondaire", "USD" } });
    const BilanSync premiere = attendre(fournisseurs().moteurProvider().synchroniser());
    ASSERT_TRUE(premiere.complete()) << texte(premiere.messageErreur());
    ASSERT_TRUE(
        attendreQue([&] { return fournisseurs().agenceCouranteProvider().valeurOu(std::nullopt).has_value(); }));
    const QString agence = *fournisseurs().agenceCouranteProvider().valeurOu(std::nullopt);

    const std::optional<Decimal> sodaAvant = stockServeur(agence, Demo::articleSoda);
    const std::optional<Decimal> rizAvant = stockServeur(agence, Demo::articleRiz);
    ASSERT_TRUE(sodaAvant && rizAvant);
    ASSERT_EQ(stockLocal(agence, Demo::articleSoda), sodaAvant);
    const std::int64_t detteAvant = serveur().detteClient(Demo::clientAmina);
    ASSERT_EQ(detteLocale(Demo::clientAmina), detteAvant);
    const std::size_t ventesAvant = serveur().etat().value("vente", ServeurLocal::Json::object()).size();

    // A pack of six sodas from the packaging chooser, a kilo of rice from its card.
    ouvrirCaisse();
    toucherCarte(q(Demo::articleSoda), Qt::RightButton);
    const QString pack = QStringLiteral("conditionnement_") + q(Demo::sodaPack6);
    ASSERT_TRUE(attendreQue([&] { return visible(pack); }));
    cliquer(pack);
    ASSERT_TRUE(attendreQue([&] { return navigateur().superpositionsOuvertes() == 0; }));
    toucherCarte(q(Demo::articleRiz));
    ASSERT_EQ(m_caisse->panier()->lignes().size(), 2);

    // On credit to Amina, from the sheet.
    ouvrirFeuille();
    cliquer(QStringLiteral("reglement_credit"));
    ASSERT_TRUE(attendreQue([&] {
        if (!visible(QStringLiteral("listeTiers")) && navigateur().superpositionsOuvertes() == 1)
            cliquer(QStringLiteral("choisirClient"));
        return visible(QStringLiteral("listeTiers"));
    }));
    auto *liste = trouver<QListView>(QStringLiteral("listeTiers"));
    const QModelIndex amina = trouver<FeuilleTiers>(QStringLiteral("feuilleTiers"))
                                  ->modele()
                                  ->indexDe(QStringLiteral("tiers_") + q(Demo::clientAmina));
    ASSERT_TRUE(amina.isValid());
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualRect(amina).center());
    ASSERT_TRUE(attendreQue([&] {
        return navigateur().superpositionsOuvertes() == 1
            && trouver<QLabel>(QStringLiteral("nomClientChoisi"))->text() == QStringLiteral("Amina Kabila");
    }));
    cliquer(trouver<BoutonDegrade>(QStringLiteral("encaisser")));

    ASSERT_TRUE(attendreQue([&] { return qobject_cast<EcranVenteEnregistree *>(navigateur().pageCourante()); }));
    const auto *page = qobject_cast<EcranVenteEnregistree *>(navigateur().pageCourante());
    const QString venteId = page->vente().vente.id;
    const QString numero = trouver<QLabel>(QStringLiteral("numeroVente"))->text();
    ASSERT_FALSE(numero.isEmpty());
    // 8 500 for the pack and 2 500 for the kilo, all of it owed.
    const std::int64_t total = 8500 + 2500;
    EXPECT_EQ(page->vente().vente.total, total);
    EXPECT_EQ(page->vente().vente.resteDu, total);

    // Online, the till synchronises after the sale: the outbox empties and the server's changes come back.
    ASSERT_TRUE(attendreQue([&] { return operationsEnAttente() == 0; }, 15000));
    ASSERT_TRUE(attendreQue([&] { return detteLocale(Demo::clientAmina) == detteAvant + total; }, 15000))
        << detteLocale(Demo::clientAmina);

    // The server holds the sale once, under the number the page showed.
    const ServeurLocal::Json ventes = serveur().etat().value("vente", ServeurLocal::Json::object());
    EXPECT_EQ(ventes.size(), ventesAvant + 1);
    ASSERT_TRUE(ventes.contains(texte(venteId)));
    EXPECT_EQ(ventes.at(texte(venteId)).value("numero", std::string()), texte(numero));
    // The pack takes six bottles; the debt grows by the sale, once.
    EXPECT_EQ(stockServeur(agence, Demo::articleSoda), *sodaAvant - Decimal(6));
    EXPECT_EQ(stockServeur(agence, Demo::articleRiz), *rizAvant - Decimal(1));
    EXPECT_EQ(serveur().detteClient(Demo::clientAmina), detteAvant + total);
    // And the device agrees.
    EXPECT_EQ(stockLocal(agence, Demo::articleSoda), *sodaAvant - Decimal(6));
    EXPECT_EQ(stockLocal(agence, Demo::articleRiz), *rizAvant - Decimal(1));
    EXPECT_EQ(brut(QStringLiteral("SELECT numero FROM ventes WHERE id = '%1'").arg(venteId)).at(0).at(0), numero);
}

} // namespace
