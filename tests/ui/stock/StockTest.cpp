/*
 * Tests the stock screen from its threshold rule up to a saved adjustment. The rule is checked as
 * a plain function, the views and the button over a store filled by hand, and the dialog against a
 * local server. The screen follows the store, so tests write to it and then poll with attendreQue
 * until the models show the change. An adjustment travels from the dialog to the server and
 * returns to the list through a synchronisation; the server's request log shows which of these
 * steps took place.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

#include "BancEcran.h"
#include "domaine/StatutStock.h"
#include "donnees/sync/MoteurSync.h"
#include "ui/Toast.h"
#include "ui/ecrans/stock/DelegueStock.h"
#include "ui/ecrans/stock/DialogueAjustement.h"
#include "ui/ecrans/stock/EcranStock.h"
#include "ui/ecrans/stock/ModeleStock.h"
#include "ui/widgets/ChampTexte.h"
#include "ui/widgets/DelegueLigneListe.h"
#include "ui/widgets/Puce.h"

namespace
{

// Builds an active article. The unit "kg" shows up in the balance texts expected below, and the
// default nature is one that receives a stock status.
Article article(
    const QString &id, const QString &nom, std::optional<QString> seuil, const QString &nature = u"marchandise"_qs)
{
    Article a{};
    a.id = id;
    a.nom = nom;
    a.nature = nature;
    a.uniteBase = QStringLiteral("kg");
    a.seuilAlerte = std::move(seuil);
    a.actif = true;
    return a;
}

Solde solde(const QString &agence, const QString &articleId, const QString &quantite)
{
    return Solde{ agence, articleId, quantite };
}

// The filter "Sous le seuil" keeps a balance strictly below a threshold that reads; the stock status calls a balance
// at the threshold low. Both are checked on the same rows so the difference cannot slip.
struct CasSeuil {
    // Used as the suffix of the test name, so it must be unique and made of letters, digits or
    // underscores.
    const char *nom;
    std::optional<QString> seuil;
    QString quantite;
    bool sousLeSeuil;
    // Held beside the filter's answer because the two disagree on some rows, for instance when
    // balance and threshold are equal.
    std::optional<StatutStock> statut;
};

class FiltreSousLeSeuil : public ::testing::TestWithParam<CasSeuil>
{
};

TEST_P(FiltreSousLeSeuil, GardeSeulementUnSoldeStrictementSousUnSeuilLisible)
{
    const CasSeuil &cas = GetParam();
    const Article a = article(u"x"_qs, u"X"_qs, cas.seuil);
    EXPECT_EQ(ModeleStock::sousLeSeuil(a, solde(u"a1"_qs, u"x"_qs, cas.quantite)), cas.sousLeSeuil);
    EXPECT_EQ(statutStock(a, std::optional<QString>(cas.quantite)), cas.statut);
}

INSTANTIATE_TEST_SUITE_P(Stock,
    FiltreSousLeSeuil,
    ::testing::Values(CasSeuil{ "egalAuSeuil", u"5"_qs, u"5"_qs, false, StatutStock::faible },
        CasSeuil{ "egalAuSeuilEcritAutrement", u"5.00"_qs, u"5"_qs, false, StatutStock::faible },
        CasSeuil{ "sousLeSeuil", u"5"_qs, u"4.5"_qs, true, StatutStock::faible },
        CasSeuil{ "auDessus", u"5"_qs, u"5.01"_qs, false, StatutStock::suffisant },
        CasSeuil{ "zero", u"5"_qs, u"0"_qs, true, StatutStock::rupture },
        CasSeuil{ "negatif", u"5"_qs, u"-2"_qs, true, StatutStock::rupture },
        CasSeuil{ "sansSeuil", std::nullopt, u"0"_qs, false, StatutStock::rupture },
        CasSeuil{ "seuilVide", u""_qs, u"-1"_qs, false, StatutStock::rupture },
        CasSeuil{ "seuilIlisible", u"cinq"_qs, u"1"_qs, false, StatutStock::suffisant },
        CasSeuil{ "soldeIlisible", u"5"_qs, u"abc"_qs, false, StatutStock::rupture }),
    [](const auto &info) { return std::string(info.param.nom); });

// These ids must match the agencies that SetUp writes, since balances and discrepancies are
// attached to an agency by id.
const QString a1 = u"a1"_qs;
const QString a2 = u"a2"_qs;

// The screen over a store seeded by hand: two agencies, balances of the first, one of the second, and a discrepancy
// of the second agency for an article the device does not know.
class Stock_ : public TestEcran
{
protected:
    void SetUp() override
    {
        // No current agency is written here, so the screen opens on the first of this list; a test
        // switches by writing "agence_courante".
        ecrireMeta("agences", QStringLiteral(R"([{"id":"a1","nom":"Gombe"},{"id":"a2","nom":"Limete"}])"));
        ecrireMeta("droits", QStringLiteral(R"(["ajuster_stock"])"));
        // The first agency's four rows cover different cases: Riz exactly at its threshold, Sel
        // below it, Huile negative with no threshold, and Blé at zero. Just Sel passes the filter.
        // Adding a fifth balance to this agency would break the default row count in ouvrir.
        ajouter(article(u"riz"_qs, u"Riz"_qs, u"5"_qs), solde(a1, u"riz"_qs, u"5"_qs));
        ajouter(article(u"sel"_qs, u"Sel"_qs, u"5"_qs), solde(a1, u"sel"_qs, u"4.5"_qs));
        ajouter(article(u"huile"_qs, u"Huile"_qs, std::nullopt), solde(a1, u"huile"_qs, u"-2"_qs));
        ajouter(article(u"ble"_qs, u"Blé"_qs, u""_qs), solde(a1, u"ble"_qs, u"0"_qs));
        ajouter(article(u"mais"_qs, u"Maïs"_qs, u"3"_qs), solde(a2, u"mais"_qs, u"1.250"_qs));
        attendre(base().insererOuMettreAJour(
            base().alertes(), Changement<Alerte>(Alerte{ u"e1"_qs, a2, u"inconnu"_qs, u"-2.50"_qs })));
        attendre(base().insererOuMettreAJour(
            base().alertes(), Changement<Alerte>(Alerte{ u"e2"_qs, a2, u"mais"_qs, u"3"_qs })));
    }
    // Waits for the write to finish. It also serves while the screen is open, to check that the
    // screen reacts to a changed value.
    void ecrireMeta(const char *cle, const QString &valeur)
    {
        attendre(base().ecrireMeta(QString::fromLatin1(cle), valeur));
    }
    void ajouter(const Article &a, const Solde &s)
    {
        attendre(base().insererOuMettreAJour(base().articles(), Changement<Article>(a)));
        attendre(base().insererOuMettreAJour(base().soldes(), Changement<Solde>(s)));
    }
    // Shows the screen and waits until its model holds the expected number of rows, by default the
    // first agency's four, so that tests do not read a half-loaded list.
    EcranStock *ouvrir(int lignes = 4)
    {
        auto *ecran = montrer<EcranStock>();
        // EXPECT rather than ASSERT, because gtest's fatal assertions can be used in void
        // functions only; after a timeout the screen is still returned.
        EXPECT_TRUE(attendreQue([&] { return ecran->modele()->rowCount() == lignes; }));
        return ecran;
    }
    static QStringList noms(QAbstractItemModel *modele)
    {
        QStringList liste;
        for (int i = 0; i < modele->rowCount(); ++i)
            liste.append(modele->index(i, 0).data().toString());
        return liste;
    }
    // Gives an empty text when the label is hidden, so comparing the result with a message checks
    // its visibility as well.
    QString texteVide()
    {
        QLabel *vide = trouver<QLabel>(u"videStock"_qs);
        return vide->isVisible() ? vide->text() : QString();
    }
};

TEST_F(Stock_, MontreLesTroisVuesDeLAgenceCourante)
{
    auto *ecran = ouvrir();
    EXPECT_EQ(ecran->vue(), EcranStock::Vue::tous);
    EXPECT_EQ(trouver<RangeePuces>(u"vues"_qs)->puce(0)->text(), u"Tous"_qs);
    // The order is by name, not by insertion, and the row numbers used below rely on it: 0 is Blé
    // and 1 is Huile.
    EXPECT_EQ(noms(ecran->modele()), (QStringList{ u"Blé"_qs, u"Huile"_qs, u"Riz"_qs, u"Sel"_qs }));
    EXPECT_EQ(ecran->modele()->index(1).data(ModeleStock::RoleSolde).toString(), u"-2 kg"_qs);
    EXPECT_TRUE(ecran->modele()->index(1).data(ModeleStock::RoleNegatif).toBool());
    // Blé stands at exactly 0, which is not marked negative.
    EXPECT_FALSE(ecran->modele()->index(0).data(ModeleStock::RoleNegatif).toBool());
    EXPECT_TRUE(ecran->liste()->isVisible());

    // Of the four rows, 4.5 against 5 is the one strictly below a threshold. Riz at 5 against 5
    // stays out, and so does Huile at -2, which has no threshold to fall under.
    cliquer(u"sousLeSeuil"_qs);
    EXPECT_EQ(ecran->vue(), EcranStock::Vue::sousLeSeuil);
    EXPECT_EQ(noms(ecran->modele()), QStringList{ u"Sel"_qs });

    // The first agency has no discrepancy.
    cliquer(u"ecarts"_qs);
    EXPECT_FALSE(ecran->listeEcarts()->isVisible());
    EXPECT_FALSE(ecran->liste()->isVisible());
    EXPECT_EQ(texteVide(), u"Aucune donnée."_qs);
}

TEST_F(Stock_, UnChangementDAgenceMontreSesSoldesEtSesEcartsAvecLIdDUnArticleInconnu)
{
    auto *ecran = ouvrir();
    cliquer(u"ecarts"_qs);
    // The switch is made through the store, not the screen, and with the discrepancies view
    // already open, so that view has to refresh in place.
    ecrireMeta("agence_courante", a2);
    ASSERT_TRUE(attendreQue([&] { return ecran->modeleEcarts()->rowCount() == 2; }));
    // The names are awaited apart from the row count, because a row can show the article's id
    // until its name is known. For the article absent from the store the id remains, here
    // "inconnu".
    ASSERT_TRUE(attendreQue([&] { return noms(ecran->modeleEcarts()) == QStringList({ u"inconnu"_qs, u"Maïs"_qs }); }));
    // Stored decimals are shown with a comma and without trailing zeros: -2.50 reads "-2,5", and
    // further down 1.250 reads "1,25 kg".
    EXPECT_EQ(ecran->modeleEcarts()->item(0)->data(DelegueLigneListe::RoleSousTitre).toString(), u"-2,5"_qs);
    EXPECT_TRUE(ecran->listeEcarts()->isVisible());
    cliquer(u"tous"_qs);
    ASSERT_TRUE(attendreQue([&] { return noms(ecran->modele()) == QStringList{ u"Maïs"_qs }; }));
    EXPECT_EQ(ecran->modele()->index(0).data(ModeleStock::RoleSolde).toString(), u"1,25 kg"_qs);
    // Maïs stays in the filtered view because 1.25 is below its threshold of 3.
    cliquer(u"sousLeSeuil"_qs);
    EXPECT_EQ(noms(ecran->modele()), QStringList{ u"Maïs"_qs });
}

TEST_F(Stock_, SansAgenceChaqueVueDitAucunArticle)
{
    // Replaces the seeded agencies before the screen opens; the balances remain in the store but
    // belong to no listed agency. The screen is shown with montrer because ouvrir would wait for
    // four rows. The message differs from the "Aucune donnée." of an agency whose view is empty.
    ecrireMeta("agences", u"[]"_qs);
    auto *ecran = montrer<EcranStock>();
    for (const char *vue : { "tous", "sousLeSeuil", "ecarts" }) {
        SCOPED_TRACE(vue);
        cliquer(QString::fromLatin1(vue));
        EXPECT_EQ(texteVide(), u"Aucun article."_qs);
        EXPECT_FALSE(ecran->liste()->isVisible());
    }
    // The right to adjust is still granted by SetUp, so it is the lack of an agency that keeps the
    // button inactive.
    EXPECT_FALSE(ecran->delegue()->boutonActif());
}

// The button follows the right and the connection; offline it says why it is disabled.
struct CasBouton {
    const char *nom;
    // JSON list stored as the user's rights, replacing the one SetUp wrote.
    const char *droits;
    bool connecte;
    bool visible;
    bool actif;
    // Compared just when the button is visible, so a row without the right can leave it blank.
    const char *libelle;
};

// Takes WithParamInterface instead of TestWithParam because Stock_ already derives from
// testing::Test, which must not be inherited twice.
class BoutonAjuster : public Stock_, public ::testing::WithParamInterface<CasBouton>
{
};

TEST_P(BoutonAjuster, SelonLeDroitEtLaConnexion)
{
    const CasBouton &cas = GetParam();
    ecrireMeta("droits", QString::fromLatin1(cas.droits));
    auto *ecran = ouvrir();
    // Signalled after the screen is open, so the button must follow a change of connection and not
    // just the state at start-up.
    connectivite().signaler(cas.connecte);
    ASSERT_TRUE(attendreQue([&] {
        return ecran->delegue()->boutonVisible() == cas.visible && ecran->delegue()->boutonActif() == cas.actif
            && (!cas.visible || ecran->delegue()->libelleBouton() == QString::fromUtf8(cas.libelle));
    }));
    // Without the right the row reserves no button area at all; offline the area stays and carries
    // the explanation.
    EXPECT_EQ(ecran->zoneBouton(0).isEmpty(), !cas.visible);
    if (cas.visible) {
        EXPECT_EQ(ecran->delegue()->libelleBouton(), QString::fromUtf8(cas.libelle));
        // A tap on a disabled button opens nothing.
        QTest::mouseClick(ecran->liste()->viewport(), Qt::LeftButton, {}, ecran->zoneBouton(0).center());
        // The dialog must open exactly when the button is active. In the offline row the click
        // lands on a visible button and no dialog appears.
        EXPECT_EQ(chercher(u"dialogueAjustement"_qs) != nullptr, cas.actif);
    }
}

INSTANTIATE_TEST_SUITE_P(Stock,
    BoutonAjuster,
    ::testing::Values(CasBouton{ "droitEnLigne", R"(["ajuster_stock"])", true, true, true, "Ajuster" },
        CasBouton{ "droitHorsLigne", R"(["ajuster_stock"])", false, true, false, "Disponible en ligne" },
        CasBouton{ "sansDroit", R"(["vendre"])", true, false, false, "" }),
    [](const auto &info) { return std::string(info.param.nom); });

// Twenty thousand balances stay painted rows: the view holds no widget per row.
TEST_F(Stock_, UneLongueListeNeCreeAucunWidgetParLigne)
{
    auto *ecran = ouvrir();
    // Counted with the four seeded rows on screen, as the baseline for the comparison at the end.
    const qsizetype avant = ecran->findChildren<QWidget *>().size();
    // One transaction groups the 2000 articles and their balances; with the 4 seeded rows the
    // model must reach 2004.
    attendre(base().transaction([](Transaction &t) {
        for (int i = 0; i < 2000; ++i) {
            const QString id = u"art"_qs + QString::number(i);
            t.insererOuMettreAJour(
                t.schema().articles(), Changement<Article>(article(id, u"Article "_qs + QString::number(i), u"10"_qs)));
            // Balances run from 0 to 19 against a threshold of 10, so the rows carry a mix of
            // statuses.
            t.insererOuMettreAJour(t.schema().soldes(), Changement<Solde>(solde(a1, id, QString::number(i % 20))));
        }
    }));
    ASSERT_TRUE(attendreQue([&] { return ecran->modele()->rowCount() == 2004; }));
    // Jumping to the end and processing events makes the view lay out and paint far rows before
    // the widgets are counted again.
    ecran->liste()->scrollToBottom();
    QCoreApplication::processEvents();
    EXPECT_EQ(ecran->findChildren<QWidget *>().size(), avant);
}

}

namespace
{

// Ids of the local server's demo data, needed to check the request body and to ask the server for
// the resulting balance.
const QString agence1 = QString::fromLatin1(ServeurLocal::Demo::agence1);
const QString riz = QString::fromLatin1(ServeurLocal::Demo::articleRiz);

// The screen over the demo company's first agency, pulled from the local server by a first synchronisation.
class Ajustement_ : public TestEcran
{
protected:
    // The order matters: server and session come before the synchronisation that fills the store.
    // The request log is cleared after it, so a test that finds a pull knows its own action caused
    // it. A fatal failure here keeps the test body from running.
    void SetUp() override
    {
        avecServeurLocal();
        sessionOuverte();
        attendre(fournisseurs().moteurProvider().synchroniser());
        serveur().effacerRequetes();
        ecran = montrer<EcranStock>();
        ASSERT_TRUE(attendreQue([&] { return rang(u"Riz parfumé"_qs) >= 0 && ecran->delegue()->boutonActif(); }));
    }
    // Looks the row up by its shown name and returns -1 when it is absent. Callers ask again
    // instead of keeping the number, since a synchronisation can reorder the list.
    int rang(const QString &nom)
    {
        for (int i = 0; i < ecran->modele()->rowCount(); ++i) {
            if (ecran->modele()->index(i).data().toString() == nom)
                return i;
        }
        return -1;
    }
    // An absent row gives an empty text instead of an error, so the function can be polled while
    // the list is reloading.
    QString soldeDe(const QString &nom)
    {
        const int r = rang(nom);
        return r < 0 ? QString() : ecran->modele()->index(r).data(ModeleStock::RoleSolde).toString();
    }
    // Opens the dialog of the named row, types the quantity, picks the reason and saves.
    void ajuster(const QString &nom, const QString &quantite, const QString &motif)
    {
        // The button is painted in the row, not a widget, so the click goes to viewport
        // coordinates; the row must first be scrolled into view for them to be valid.
        ecran->liste()->scrollTo(ecran->modele()->index(rang(nom)));
        QTest::mouseClick(ecran->liste()->viewport(), Qt::LeftButton, {}, ecran->zoneBouton(rang(nom)).center());
        // A timeout here ends this helper but not the calling test, because a fatal assertion
        // returns from the current function alone.
        ASSERT_TRUE(attendreQue([&] { return chercher<QLineEdit>(u"quantiteAjustement"_qs) != nullptr; }));
        taper(champ(u"quantiteAjustement"_qs), quantite);
        auto *motifs = trouver<QComboBox>(u"motifAjustement"_qs);
        // The reason is picked by its stored code, not its label, so the tests do not depend on
        // the wording or the position in the list.
        motifs->setCurrentIndex(motifs->findData(motif));
        cliquer(u"confirmer"_qs);
    }
    bool dialogueOuvert()
    {
        return navigateur().superpositionsOuvertes() > 0;
    }
    EcranStock *ecran = nullptr;
};

TEST_F(Ajustement_, LeDialogueNommeLArticleEtOffreLesMotifsDansLOrdre)
{
    ecran->liste()->scrollTo(ecran->modele()->index(rang(u"Riz parfumé"_qs)));
    QTest::mouseClick(
        ecran->liste()->viewport(), Qt::LeftButton, {}, ecran->zoneBouton(rang(u"Riz parfumé"_qs)).center());
    ASSERT_TRUE(attendreQue([&] { return chercher(u"dialogueAjustement"_qs) != nullptr; }));
    EXPECT_EQ(trouver(u"dialogueAjustement"_qs)->findChild<QLabel *>(u"titre"_qs)->text(), u"Ajuster — Riz parfumé"_qs);
    EXPECT_EQ(trouver<QLabel>(u"uniteAjustement"_qs)->text(), u"kg"_qs);
    auto *motifs = trouver<QComboBox>(u"motifAjustement"_qs);
    QStringList codes, libelles;
    for (int i = 0; i < motifs->count(); ++i) {
        codes.append(motifs->itemData(i).toString());
        libelles.append(motifs->itemText(i));
    }
    // Order is part of the check: codes and labels are compared as whole lists, and the first
    // code, "inventaire", is also the one preselected.
    EXPECT_EQ(codes, (QStringList{ u"inventaire"_qs, u"casse"_qs, u"perte"_qs, u"peremption"_qs, u"correction"_qs }));
    EXPECT_EQ(
        libelles, (QStringList{ u"Inventaire"_qs, u"Casse"_qs, u"Perte"_qs, u"Péremption"_qs, u"Correction"_qs }));
    EXPECT_EQ(motifs->currentData().toString(), u"inventaire"_qs);
    cliquer(u"annuler"_qs);
    ASSERT_TRUE(attendreQue([&] { return !dialogueOuvert(); }));
    // Lets the event loop run before concluding that nothing was sent; a request still on its way
    // would otherwise go unnoticed.
    laisserTourner();
    EXPECT_TRUE(serveur().requetes("POST", "stock/ajustements").empty());
}

struct CasQuantite {
    const char *nom;
    // Typed into the field as it stands, spaces and comma included.
    const char *saisie;
    const char *motif;
    std::optional<const char *> envoye; // the quantity sent; none when nothing is sent
    bool resteOuvert; // the dialog refuses the text with a message
};

class QuantiteAjustement : public Ajustement_, public ::testing::WithParamInterface<CasQuantite>
{
};

// Follows one of three outcomes. Unreadable text keeps the dialog open with a message and sends
// nothing; a zero closes it without sending; any other number is sent once and followed by a
// synchronisation.
TEST_P(QuantiteAjustement, EnvoieLeTexteDecimalPuisSynchronise)
{
    const CasQuantite &cas = GetParam();
    ajuster(u"Riz parfumé"_qs, QString::fromUtf8(cas.saisie), QString::fromLatin1(cas.motif));
    if (cas.resteOuvert) {
        laisserTourner();
        EXPECT_TRUE(dialogueOuvert());
        EXPECT_EQ(trouver<ChampTexte>(u"champ_quantiteAjustement"_qs)->erreur(),
            u"Saisissez une quantité, par exemple 3 ou -2,5."_qs);
        EXPECT_TRUE(serveur().requetes("POST", "stock/ajustements").empty());
        return;
    }
    ASSERT_TRUE(attendreQue([&] { return !dialogueOuvert(); }));
    // A zero adjustment changes nothing, so the dialog closes as if saved, yet neither an
    // adjustment nor a pull may reach the server.
    if (!cas.envoye) {
        laisserTourner();
        EXPECT_TRUE(serveur().requetes("POST", "stock/ajustements").empty());
        EXPECT_TRUE(serveur().requetes("GET", "sync/pull").empty() && serveur().requetes("POST", "sync/pull").empty());
        return;
    }
    // The dialog can close before the request has reached the server, so the request is awaited
    // separately.
    ASSERT_TRUE(attendreQue([&] { return !serveur().requetes("POST", "stock/ajustements").empty(); }));
    const auto requetes = serveur().requetes("POST", "stock/ajustements");
    ASSERT_EQ(requetes.size(), 1u);
    // The quantity is expected as JSON text with a decimal point, such as "-3.5"; a JSON number of
    // the same value would not match.
    EXPECT_EQ(requetes[0].json(),
        (nlohmann::ordered_json{ { "agence_id", agence1.toStdString() },
            { "article_id", riz.toStdString() },
            { "quantite", *cas.envoye },
            { "motif", cas.motif } }));
    // The new balance comes back through the synchronisation that follows.
    const QString attendu =
        QString::fromStdString(serveur().stock(agence1.toStdString(), riz.toStdString())).replace(u'.', u',')
        + u" kg"_qs;
    // 75,5 kg is the balance before the adjustment. If the server's figure had not moved, the wait
    // below would succeed at once on the old text and prove nothing.
    EXPECT_NE(attendu, u"75,5 kg"_qs);
    EXPECT_TRUE(attendreQue([&] { return soldeDe(u"Riz parfumé"_qs) == attendu; }))
        << soldeDe(u"Riz parfumé"_qs).toStdString();
}

// Input is normalised before sending: "-3,5" becomes "-3.5", " 12 " loses its spaces, "2,500"
// becomes "2.5" and "1e1" becomes "10". Both "0" and "0,0" count as zero and send nothing. "trois"
// and "1,2,3" are not numbers and are refused in the dialog.
INSTANTIATE_TEST_SUITE_P(Stock,
    QuantiteAjustement,
    ::testing::Values(CasQuantite{ "virgule", "-3,5", "perte", "-3.5", false },
        CasQuantite{ "entreeBlancs", " 12 ", "inventaire", "12", false },
        CasQuantite{ "zerosDeFin", "2,500", "casse", "2.5", false },
        CasQuantite{ "exposant", "1e1", "peremption", "10", false },
        CasQuantite{ "correction", "-1", "correction", "-1", false },
        CasQuantite{ "zero", "0", "inventaire", std::nullopt, false },
        CasQuantite{ "zeroDecimal", "0,0", "perte", std::nullopt, false },
        CasQuantite{ "illisible", "trois", "perte", std::nullopt, true },
        CasQuantite{ "deuxVirgules", "1,2,3", "perte", std::nullopt, true },
        CasQuantite{ "vide", "", "perte", std::nullopt, true }),
    [](const auto &info) { return std::string(info.param.nom); });

struct CasEchec {
    const char *nom;
    // The answer the local server is told to give to the adjustment request instead of its normal
    // one.
    ServeurLocal::Reponse reponse;
    const char *message;
};

class EchecAjustement : public Ajustement_, public ::testing::WithParamInterface<CasEchec>
{
};

TEST_P(EchecAjustement, MontreLeMessageDeLErreurSansSynchroniser)
{
    // Must be scripted before the dialog is confirmed, as the request leaves on that click.
    serveur().scripter("POST", "stock/ajustements", GetParam().reponse);
    ajuster(u"Riz parfumé"_qs, u"2"_qs, u"inventaire"_qs);
    EXPECT_TRUE(attendreQue([&] { return navigateur().toast()->texte() == QString::fromUtf8(GetParam().message); }));
    laisserTourner();
    // Both verbs are checked because a pull could be logged under either. After a failure there
    // must be no synchronisation, and the list keeps its earlier balance.
    EXPECT_TRUE(serveur().requetes("GET", "sync/pull").empty() && serveur().requetes("POST", "sync/pull").empty());
    EXPECT_EQ(soldeDe(u"Riz parfumé"_qs), u"75,5 kg"_qs);
}

// A refusal shows the sentence the server sent with the 422, while a cut connection has no body to
// quote and shows the application's own sentence.
INSTANTIATE_TEST_SUITE_P(Stock,
    EchecAjustement,
    ::testing::Values(CasEchec{ "refus",
                          ServeurLocal::Reponse::erreur(422, { { "message", "Stock verrouillé pour inventaire." } }),
                          "Stock verrouillé pour inventaire." },
        // The error's own sentence, not the screens' longer one.
        CasEchec{ "sansReponse", ServeurLocal::Reponse::coupure(2), "Pas de connexion au serveur." }),
    [](const auto &info) { return std::string(info.param.nom); });

}

namespace
{

// At a phone width in French and Swahili: every row's button lies inside the list, clear of the balance text.
class StockEtroit : public Ajustement_, public ::testing::WithParamInterface<const char *>
{
};

// The button's width depends on its label, so the layout is measured in two languages at a window
// width of 380.
TEST_P(StockEtroit, LesBoutonsTiennentDansLaLargeur)
{
    portee().definirLangue(QString::fromLatin1(GetParam()));
    racine().resize(380, 640);
    // The rows are laid out again after the resize.
    ASSERT_TRUE(attendreQue([&] {
        // Waits until the viewport has shrunk and the first row spans it exactly; before that, the
        // button areas would still be measured on the old width.
        return ecran->liste()->viewport()->width() < 380
            && ecran->liste()->visualRect(ecran->modele()->index(0)).width() == ecran->liste()->viewport()->width();
    }));
    for (int i = 0; i < ecran->modele()->rowCount(); ++i) {
        const QRect bouton = ecran->zoneBouton(i);
        const QRect ligne = ecran->liste()->visualRect(ecran->modele()->index(i));
        // Tests a strip one pixel high along the button's top, so the width must fit while a
        // button cut by the lower edge of the list does not fail.
        EXPECT_TRUE(ecran->liste()->viewport()->rect().contains(QRect(bouton.left(), bouton.top(), bouton.width(), 1)))
            << i;
        // The left third of the row is kept free for text: in a row 360 wide starting at 0, the
        // button must begin beyond 120.
        EXPECT_GT(bouton.left(), ligne.left() + ligne.width() / 3) << i;
    }
}

// No name generator is given, so the tests are numbered: 0 is French and 1 is Swahili.
INSTANTIATE_TEST_SUITE_P(Langues, StockEtroit, ::testing::Values("fr", "sw"));

}
