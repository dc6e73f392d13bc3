#include "donnees/requetes/TableauProprietaire.h"

#include <QLabel>

#include <gtest/gtest.h>

#include "BancEcran.h"
#include "ui/Toast.h"
#include "ui/ecrans/tableau/EcranTableauProprietaire.h"
#include "ui/widgets/BarreTitre.h"
#include "ui/widgets/Carte.h"

using namespace Qt::StringLiterals;

namespace
{

using Json = nlohmann::ordered_json;
using Reponse = ServeurLocal::Reponse;

// A scripted JSON answer, used by `fois` requests in a row, held until released when `retenue` is given.

const Json deuxEntreprises = Json::parse(R"([
    {"entreprise": {"nom": "Boutique Amani"}, "devise_principale": "USD", "ventes_jour_principal": 1250,
     "ventes_mois_principal": 98000.9, "creances": 123456, "dettes": 0, "alertes_ouvertes": 3},
    {"entreprise": {"nom": "Atelier Kivu"}, "devise_principale": "CDF", "creances": null, "dettes": 4500}
])");

// The owner's screen over the local server; the session's user is "u1".
class Proprietaire : public TestEcran
{
protected:
    EcranTableauProprietaire *ouvrir()
    {
        ecran = montrer<EcranTableauProprietaire>();
        return ecran;
    }
    void stocker(const Json &reponse, const QString &utilisateur = u"u1"_s)
    {
        attendre(base().ecrireMeta(cleTableauProprietaire(), ecrireTableauProprietaire(reponse, utilisateur)));
    }
    // Each card as its title and five values.
    QStringList cartes()
    {
        QStringList lignes;
        for (int i = 0;; ++i) {
            auto *carte = chercher<Carte>(u"entreprise_"_s + QString::number(i));
            if (!carte || !carte->isVisibleTo(ecran))
                break;
            QStringList valeurs{ carte->findChild<QLabel *>(u"nomEntreprise"_s)->text() };
            for (const char *cle : { "ventesJour", "ventesMois", "creances", "dettes", "alertes" })
                valeurs.append(carte->findChild<QLabel *>(QString::fromLatin1(cle))->text());
            lignes.append(valeurs.join(u" | "_s));
        }
        return lignes;
    }
    bool aucuneDonnee()
    {
        return trouver<QLabel>(u"aucuneDonnee"_s)->isVisibleTo(ecran);
    }

    EcranTableauProprietaire *ecran = nullptr;
};

const QStringList cartesAttendues{ u"Boutique Amani | 12,50 $ | 980,00 $ | 1 234,56 $ | 0,00 $ | 3"_s,
    u"Atelier Kivu | 0 FC | 0 FC | 0 FC | 4 500 FC | 0"_s };

TEST_F(Proprietaire, HorsLigneMontreLaReponseStockee)
{
    connectiviteInitiale(false);
    sessionOuverte();
    stocker(deuxEntreprises);
    ouvrir();
    EXPECT_TRUE(attendreQue([&] { return cartes() == cartesAttendues; })) << cartes().join(u'\n').toStdString();
    EXPECT_FALSE(aucuneDonnee());
    EXPECT_EQ(ecran->barre()->titre(), u"Tableau du propriétaire"_s);
}

TEST_F(Proprietaire, RienDeStockeAucuneDonnee)
{
    connectiviteInitiale(false);
    sessionOuverte();
    ouvrir();
    // The sentence shows before the stored answer is read too: that read is what is waited for.
    attendreBase();
    EXPECT_TRUE(attendreQue([&] { return aucuneDonnee(); }));
    EXPECT_EQ(trouver<QLabel>(u"aucuneDonnee"_s)->text(), u"Aucune donnée."_s);
    stocker(Json::array());
    attendreBase();
    laisserTourner(100);
    EXPECT_TRUE(aucuneDonnee());
}

// The store is not emptied between two users of one company: another user's figures stay hidden until a refresh of
// their own.
TEST_F(Proprietaire, CachéAUnAutreUtilisateur)
{
    avecServeurLocal().scripter("GET", "proprietaire/tableau-de-bord", reponseJson(deuxEntreprises));
    connectiviteInitiale(false);
    sessionOuverte();
    stocker(deuxEntreprises, u"u2"_s);
    ouvrir();
    attendreBase();
    laisserTourner(100);
    EXPECT_TRUE(aucuneDonnee());
    EXPECT_TRUE(cartes().isEmpty());
    connectivite().signaler(true);
    EXPECT_TRUE(attendreQue([&] { return fournisseurs().connecteProvider().valeurOu(false); }));
    cliquer(u"actualiser"_s);
    EXPECT_TRUE(attendreQue([&] { return cartes() == cartesAttendues; }, 15000)) << cartes().join(u'\n').toStdString();
}

// Opening asks the server once and stores its answer as this user's.
TEST_F(Proprietaire, OuvertureActualiseDepuisLeServeur)
{
    avecServeurLocal();
    sessionOuverte();
    ouvrir();
    EXPECT_TRUE(attendreQue([&] { return cartes().size() == 1; }, 15000));
    EXPECT_EQ(serveur().requetes("GET", "proprietaire/tableau-de-bord").size(), 1U);
    EXPECT_TRUE(attendreQue([&] { return !ecran->occupe(); }));
    const auto stocke = attendre(base().lireMeta(cleTableauProprietaire()));
    ASSERT_TRUE(stocke);
    EXPECT_TRUE(lireTableauProprietaire(stocke, u"u1"_s).has_value());
}

struct CasRefus {
    const char *nom;
    Reponse reponse;
};

class RefusProprietaire : public Proprietaire, public ::testing::WithParamInterface<CasRefus>
{
};

// A refusal, no answer or an answer that is not a list: nothing shown, the stored answer stays.
TEST_P(RefusProprietaire, GardeLaReponseStockee)
{
    avecServeurLocal().scripter("GET", "proprietaire/tableau-de-bord", GetParam().reponse);
    sessionOuverte();
    stocker(deuxEntreprises);
    ouvrir();
    EXPECT_TRUE(
        attendreQue([&] { return serveur().requetes("GET", "proprietaire/tableau-de-bord").size() >= 1; }, 15000));
    EXPECT_TRUE(attendreQue(
        [&] { return transport().terminees("GET", u"proprietaire/tableau-de-bord"_s) >= 1 && !ecran->occupe(); },
        15000));
    attendreBase();
    laisserTourner(100);
    EXPECT_EQ(cartes(), cartesAttendues);
    EXPECT_FALSE(navigateur().toast()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Refus,
    RefusProprietaire,
    ::testing::Values(CasRefus{ "refus", Reponse::erreur(403, Json{ { "message", "Interdit." } }) },
        CasRefus{ "erreurServeur", Reponse::erreur(500, Json::object()) },
        CasRefus{ "pasUneListe", reponseJson(Json{ { "entreprise", "x" } }) },
        CasRefus{ "coupure", Reponse::coupure(2) }),
    [](const auto &info) { return std::string(info.param.nom); });

// Entries with missing keys, a figure that is not a number or a currency the formatter does not know show what
// they can.
TEST_F(Proprietaire, EntreesIncompletesSansCasser)
{
    connectiviteInitiale(false);
    sessionOuverte();
    stocker(Json::parse(R"([
        {"entreprise": {"code": "x"}, "ventes_jour_principal": 100},
        {"entreprise": {"nom": "Euro"}, "devise_principale": "EUR", "ventes_jour_principal": 100, "alertes_ouvertes": "2"},
        {"entreprise": {"nom": "Texte"}, "devise_principale": "CDF", "ventes_jour_principal": "cent"},
        7
    ])"));
    ouvrir();
    EXPECT_TRUE(attendreQue([&] { return cartes().size() == 3; }));
    EXPECT_EQ(cartes(),
        (QStringList{
            u"— | — | — | — | — | 0"_s, u"Euro | — | — | — | — | 2"_s, u"Texte | — | 0 FC | 0 FC | 0 FC | 0"_s }));
}

// Closed while the answer travels: nothing of the screen is touched, and the answer is still kept for next time.
TEST_F(Proprietaire, FermeePendantLActualisation)
{
    auto retenue = avecServeurLocal().retenir("GET", "proprietaire/tableau-de-bord");
    sessionOuverte();
    ouvrir();
    ASSERT_TRUE(attendreQue([&] { return retenue->arrivee(); }, 15000));
    fermerFenetre();
    retenue->liberer();
    EXPECT_TRUE(attendreQue([&] { return attendre(base().lireMeta(cleTableauProprietaire())).has_value(); }, 15000));
}

} // namespace
