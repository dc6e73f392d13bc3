/*
 * Runs the rate screen against a test database and, where a test needs it, a local server, then
 * checks what the widgets show and which requests went out. A test sets connectivity or scripts
 * the server first, then calls `ouvrir`, which stores the session, the rate and the rights before
 * it builds the screen. `envoyer` plays the user's part, and the result is read back from the
 * card, the toast, the server's request log or the providers. The screen updates asynchronously,
 * so expected changes are awaited with `attendreQue`, while an absence is checked once the event
 * loop has had time to run.
 */
#include "ui/ecrans/taux/EcranTaux.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "BancEcran.h"
#include "ui/Toast.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/ChampTexte.h"
#include "ui/widgets/LibelleChamp.h"

namespace
{

using Json = nlohmann::ordered_json;
using D = ServeurLocal::Demo;

// The secondary currency goes on the left of the rate and the principal one on the right, so this
// company reads "1 USD = … CDF".
const Json entrepriseDeuxDevises{ { "devise_principale", "CDF" }, { "devise_secondaire", "USD" } };

// The rate screen over the bench: a stored rate (or none), the rights and the company map, with a real
// synchronisation against the local server when asked.
class EcranTaux_ : public TestEcran
{
protected:
    // Everything the screen reads is written before it is built, so its first values are already
    // those of the test. Tests that need a server or an offline start must arrange that before
    // this call.
    EcranTaux *ouvrir(const std::optional<QString> &taux,
        QSet<QString> droits = { QStringLiteral("gerer_taux") },
        const Json &entreprise = entrepriseDeuxDevises)
    {
        sessionOuverte(entreprise);
        // `nullopt` leaves the row out altogether, which is how a test gets the "no rate of the
        // day" state.
        if (taux)
            attendre(base().ecrireMeta(QStringLiteral("taux"), *taux));
        QStringList liste(droits.begin(), droits.end());
        // Builds the JSON array by hand: one right gives ["gerer_taux"]. The empty set needs its
        // own branch, since the quotes alone would give [""], a list holding one empty right.
        // Names are not escaped, so they must not contain quotes or backslashes.
        attendre(base().ecrireMeta(QStringLiteral("droits"),
            QStringLiteral("[")
                + (liste.isEmpty() ? QString()
                                   : QStringLiteral("\"") + liste.join(QStringLiteral("\",\"")) + QStringLiteral("\""))
                + QStringLiteral("]")));
        auto *ecran = montrer<EcranTaux>();
        // Rate, connectivity and rights arrive separately. Waiting for all three lets a test check
        // at once whether the button is enabled or the entry area visible, without reading a state
        // that is still loading.
        attendreQue([&] {
            return fournisseurs().tauxLocalProvider().valeur().has_value()
                && fournisseurs().connecteProvider().valeur().has_value()
                && fournisseurs().droitsProvider().valeur().has_value();
        });
        return ecran;
    }
    QString ligne()
    {
        return trouver<QLabel>(QStringLiteral("ligneTaux"))->text();
    }
    Bouton *bouton()
    {
        return trouver<Bouton>(QStringLiteral("enregistrer"));
    }
    ChampTexte *champTaux()
    {
        return trouver(QStringLiteral("saisie"))->findChild<ChampTexte *>();
    }
    QString message()
    {
        // An empty string means that no toast is visible, so a text left in a hidden toast does
        // not count as a message.
        return navigateur().toast()->isVisible() ? navigateur().toast()->texte() : QString();
    }
    // Types a rate and presses "Enregistrer".
    void envoyer(const QString &texte)
    {
        // Empties the field first so that a text kept from an earlier refused entry cannot mix
        // with the new one.
        champ(QStringLiteral("nouveauTaux"))->clear();
        taper(QStringLiteral("nouveauTaux"), texte);
        cliquer(bouton());
    }
};

struct CasAffichage {
    const char *nom;
    std::optional<const char *> taux; // the stored meta row
    Json entreprise;
    QString ligne;
    bool saisiLe;
    QString libelle;
};

class AffichageTaux : public EcranTaux_, public ::testing::WithParamInterface<CasAffichage>
{
};

TEST_P(AffichageTaux, MontreLeTauxStockeEtLesDevisesDuChamp)
{
    const CasAffichage &cas = GetParam();
    // Converts the text inside the optional and keeps `nullopt` as it is, so a case without a rate
    // writes no row.
    ouvrir(cas.taux ? std::optional<QString>(QString::fromUtf8(*cas.taux)) : std::nullopt,
        { QStringLiteral("gerer_taux") },
        cas.entreprise);
    EXPECT_TRUE(attendreQue([&] { return ligne() == cas.ligne; })) << ligne().toStdString();
    // Without a stored rate the field names the company's currencies.
    EXPECT_EQ(trouver<ChampTexte>(QStringLiteral("champ_nouveauTaux"))->libelle()->texte(), cas.libelle);
    auto *saisi = trouver<QLabel>(QStringLiteral("saisiLe"));
    EXPECT_EQ(saisi->isVisible(), cas.saisiLe);
    if (cas.saisiLe) {
        // Entered in UTC, shown in the device's local time.
        const QString attendu = QDateTime(QDate(2026, 3, 5), QTime(13, 45), Qt::UTC)
                                    .toLocalTime()
                                    .toString(QStringLiteral("dd/MM/yyyy HH:mm"));
        // Both sides go through the machine's time zone, so the test holds anywhere: at UTC+2 the
        // label reads 05/03/2026 15:45.
        EXPECT_EQ(saisi->text(), QStringLiteral("Saisi le ") + attendu);
    }
}

// The first two cases fix the number format: 2800 gets no thousands separator, and 2750.50 becomes
// "2750,5". The second also shows that the stored pair wins over the company's currencies, as the
// field says TZS although the company has CDF. With neither a rate nor currencies the field falls
// back to USD and CDF.
INSTANTIATE_TEST_SUITE_P(Taux,
    AffichageTaux,
    ::testing::Values(
        CasAffichage{ "entierNonGroupe",
            R"({"devise_base":"USD","devise_cotee":"CDF","taux":"2800","saisi_le":"2026-03-05T13:45:00Z"})",
            entrepriseDeuxDevises,
            QStringLiteral("1 USD = 2800 CDF"),
            true,
            QStringLiteral("Nouveau taux (1 USD = … CDF)") },
        CasAffichage{ "decimalSansZeroFinalNiDateDeSaisie",
            R"({"devise_base":"USD","devise_cotee":"TZS","taux":"2750.50"})",
            entrepriseDeuxDevises,
            QStringLiteral("1 USD = 2750,5 TZS"),
            false,
            QStringLiteral("Nouveau taux (1 USD = … TZS)") },
        CasAffichage{ "aucunTauxDevisesDeLEntreprise",
            std::nullopt,
            Json{ { "devise_principale", "TZS" }, { "devise_secondaire", "EUR" } },
            QStringLiteral("Aucun taux du jour : synchronisez d'abord."),
            false,
            QStringLiteral("Nouveau taux (1 EUR = … TZS)") },
        CasAffichage{ "aucunTauxNiDevises",
            std::nullopt,
            Json::object(),
            QStringLiteral("Aucun taux du jour : synchronisez d'abord."),
            false,
            QStringLiteral("Nouveau taux (1 USD = … CDF)") }),
    [](const auto &info) { return std::string(info.param.nom); });

TEST_F(EcranTaux_, SansLeDroitLaCarteSeule)
{
    // The empty set is stored as [], a list that is present but grants nothing.
    ouvrir(QStringLiteral(R"({"devise_base":"USD","devise_cotee":"CDF","taux":"2800"})"), {});
    EXPECT_TRUE(attendreQue([&] { return ligne() == QStringLiteral("1 USD = 2800 CDF"); }));
    EXPECT_FALSE(trouver(QStringLiteral("saisie"))->isVisible());
}

TEST_F(EcranTaux_, HorsLigneChampEtBoutonDesactives)
{
    // Must come before `ouvrir`, which waits for the first connectivity value and builds the
    // screen from it.
    connectiviteInitiale(false);
    ouvrir(QStringLiteral(R"({"devise_base":"USD","devise_cotee":"CDF","taux":"2800"})"));
    EXPECT_FALSE(champ(QStringLiteral("nouveauTaux"))->isEnabled());
    EXPECT_FALSE(bouton()->isEnabled());
    EXPECT_EQ(bouton()->text(), QStringLiteral("Disponible en ligne"));
    // The same screen has to react to the change: it is not reopened between the two states.
    connectivite().signaler(true);
    EXPECT_TRUE(attendreQue([&] { return bouton()->isEnabled(); }));
    EXPECT_EQ(bouton()->text(), QStringLiteral("Enregistrer"));
}

// The rate typed with a comma reaches the server in plain notation; the synchronisation after it stores the
// server's rate, which the card then shows, and the field is emptied.
TEST_F(EcranTaux_, EnvoieLeTauxPuisSynchronise)
{
    avecServeurLocal();
    ouvrir(QStringLiteral(R"({"devise_base":"USD","devise_cotee":"CDF","taux":"2800"})"));
    // Outer spaces are dropped, the comma becomes a point and the final zero goes, so " 2800,50 "
    // is sent as "2800.5" and shown as "2800,5".
    envoyer(QStringLiteral(" 2800,50 "));
    EXPECT_TRUE(attendreQue([&] { return ligne() == QStringLiteral("1 USD = 2800,5 CDF"); }, 15000))
        << ligne().toStdString();
    const auto requete = serveur().derniere("POST", "taux");
    ASSERT_TRUE(requete);
    EXPECT_EQ(requete->json(), (Json{ { "devise_base", "USD" }, { "devise_cotee", "CDF" }, { "taux", "2800.5" } }));
    EXPECT_EQ(serveur().requetes("POST", "taux").size(), 1U);
    // The field and the button are awaited separately because they may settle after the card has
    // changed.
    EXPECT_TRUE(attendreQue([&] { return champ(QStringLiteral("nouveauTaux"))->text().isEmpty(); }));
    EXPECT_TRUE(attendreQue([&] { return bouton()->isEnabled(); }));
    // The row stored at the start had no entry time, so a visible label shows that the card now
    // holds the server's row.
    EXPECT_TRUE(trouver<QLabel>(QStringLiteral("saisiLe"))->isVisible());
}

// A text that is not a number above 0 sends nothing and shows nothing.
TEST_F(EcranTaux_, SaisieIllisibleNulleOuNegativeNEnvoieRien)
{
    avecServeurLocal();
    ouvrir(QStringLiteral(R"({"devise_base":"USD","devise_cotee":"CDF","taux":"2800"})"));
    // Spaces are accepted around a number but not inside it, hence "2 800". "0,000" is well formed
    // and still refused because its value is zero.
    for (const char *texte : { "", "2 800", "abc", "0", "0,000", "-2800", "1e", "2800..5" }) {
        envoyer(QString::fromUtf8(texte));
        // Gives a wrongly started send or toast time to appear; without this pause the two checks
        // below could pass too early.
        laisserTourner(50);
        EXPECT_FALSE(bouton()->occupe()) << texte;
        EXPECT_EQ(message(), QString()) << texte;
    }
    EXPECT_TRUE(serveur().requetes("POST", "taux").empty());
}

struct CasRefus {
    const char *nom;
    ServeurLocal::Reponse reponse;
    QString message;
};

class RefusTaux : public EcranTaux_, public ::testing::WithParamInterface<CasRefus>
{
};

// A refusal or no answer shows the error's message; the field keeps its text and no synchronisation follows.
TEST_P(RefusTaux, MontreLeMessageEtGardeLaSaisie)
{
    avecServeurLocal().scripter("POST", "taux", GetParam().reponse);
    ouvrir(QStringLiteral(R"({"devise_base":"USD","devise_cotee":"CDF","taux":"2800"})"));
    // Drops whatever was requested during opening, so that a "sync/pull" found later can only come
    // after the refused rate.
    serveur().effacerRequetes();
    envoyer(QStringLiteral("2900"));
    EXPECT_TRUE(attendreQue([&] { return message() == GetParam().message; }, 15000)) << message().toStdString();
    EXPECT_TRUE(attendreQue([&] { return bouton()->isEnabled(); }));
    EXPECT_EQ(champ(QStringLiteral("nouveauTaux"))->text(), QStringLiteral("2900"));
    EXPECT_TRUE(serveur().requetes("GET", "sync/pull").empty());
    EXPECT_EQ(ligne(), QStringLiteral("1 USD = 2800 CDF"));
}

// A refusal shows the server's own sentence, while a cut connection brings no body and shows the
// application's sentence instead.
INSTANTIATE_TEST_SUITE_P(Taux,
    RefusTaux,
    ::testing::Values(CasRefus{ "refusDuServeur",
                          ServeurLocal::Reponse::erreur(422,
                              Json{ { "message", "Le taux doit être un nombre positif." },
                                  { "erreurs", { { "taux", { "Le taux doit être un nombre positif." } } } } }),
                          QStringLiteral("Le taux doit être un nombre positif.") },
        CasRefus{ "pasDeReponse", ServeurLocal::Reponse::coupure(2), QStringLiteral("Pas de connexion au serveur.") }),
    [](const auto &info) { return std::string(info.param.nom); });

// Two taps while the first rate is on its way send it once.
TEST_F(EcranTaux_, DeuxTapsUnSeulEnvoi)
{
    // Holding the answer keeps the first send in progress for as long as the test needs to press
    // again.
    auto retenue = avecServeurLocal().retenir("POST", "taux");
    ouvrir(QStringLiteral(R"({"devise_base":"USD","devise_cotee":"CDF","taux":"2800"})"));
    envoyer(QStringLiteral("2900"));
    ASSERT_TRUE(attendreQue([&] { return retenue->arrivee(); }, 10000));
    EXPECT_FALSE(bouton()->isEnabled());
    QTest::mouseClick(bouton(), Qt::LeftButton);
    retenue->liberer();
    // The new rate appears once the send and its synchronisation are over, so the count below is
    // taken after a second request would have had time to leave.
    EXPECT_TRUE(attendreQue([&] { return ligne() == QStringLiteral("1 USD = 2900 CDF"); }, 15000));
    EXPECT_EQ(serveur().requetes("POST", "taux").size(), 1U);
}

// The screen closed while its rate is on the way: the send and the synchronisation still end, nothing crashes.
TEST_F(EcranTaux_, FermeePendantLEnvoi)
{
    auto retenue = avecServeurLocal().retenir("POST", "taux");
    ouvrir(QStringLiteral(R"({"devise_base":"USD","devise_cotee":"CDF","taux":"2800"})"));
    envoyer(QStringLiteral("3100"));
    ASSERT_TRUE(attendreQue([&] { return retenue->arrivee(); }, 10000));
    fermerFenetre();
    retenue->liberer();
    EXPECT_TRUE(attendreQue(
        [&] {
            // The window is gone, so the result is read from the registry's provider, which
            // outlives it. `valeurOu` covers the time before a value is there.
            const auto taux = fournisseurs().tauxLocalProvider().valeurOu(std::nullopt);
            return taux && taux->taux.taux().texte() == QStringLiteral("3100");
        },
        15000));
}

}
