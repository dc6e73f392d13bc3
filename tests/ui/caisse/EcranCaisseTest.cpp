/*
 * Tests the till screen against a temporary database: what it shows without a rate or an agency,
 * the old-rate banner, search and scanning, filter chips, cards, and the cart. Most tests call
 * preparer to fill the database, then ouvrirCaisse, and then act through the field, the chips or
 * points on the grid. Loads are asynchronous, so a check usually waits for a visible result or for
 * articlesCharges before it reads the state. The expected ids, prices and stocks come from the
 * catalogue in BancCaisse, and a change there moves the numbers here.
 */
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "BancCaisse.h"
#include "domaine/Panier.h"
#include "ui/ecrans/caisse/DelegueCarteArticle.h"
#include "ui/ecrans/caisse/EcranVenteEnregistree.h"
#include "ui/widgets/ChampTexte.h"
#include "ui/widgets/LigneListe.h"
#include "ui/widgets/Puce.h"

namespace
{

using Json = nlohmann::ordered_json;

class Caisse : public BancCaisse
{
protected:
    QString message()
    {
        // A missing label and a hidden one both give an empty text, which the tests read as "no
        // message".
        auto *m = chercher<QLabel>(QStringLiteral("messageCaisse"));
        return m && m->isVisible() ? m->text() : QString();
    }
    QStringList puces()
    {
        QStringList libelles;
        auto *rangee = trouver<RangeePuces>(QStringLiteral("filtres"));
        // A hidden row gives an empty list even if it still holds chips; a row that does not exist
        // makes trouver throw.
        if (!rangee->isVisible())
            return libelles;
        for (int i = 0; i < rangee->nombre(); ++i)
            libelles.append(rangee->puce(i)->text());
        return libelles;
    }
    void chercherTexte(const QString &texte)
    {
        // Typing adds to what the field holds, so it is emptied first. With an empty text, the
        // clearing is the whole action.
        champ(QStringLiteral("recherche"))->clear();
        taper(QStringLiteral("recherche"), texte);
    }
    // The grid once the load of the text now in the field has landed.
    bool grilleDevient(std::initializer_list<const char *> liste)
    {
        // Order counts as well as content. A passing intermediate grid does not fail the test, it
        // only keeps the wait going.
        const QStringList attendu = textes(liste);
        return attendreQue([&] { return grille() == attendu; });
    }
};

// --- What the tab shows ---

struct CasPortes {
    // Becomes the suffix of the generated test name, so it must be unique and hold only letters,
    // digits or underscores.
    const char *nom;
    bool taux;
    bool agence;
    const char *message; // empty: the till itself
};

class PortesCaisse : public Caisse, public ::testing::WithParamInterface<CasPortes>
{
};

TEST_P(PortesCaisse, MessageSeulOuCaisse)
{
    const CasPortes &cas = GetParam();
    preparer(cas.taux ? std::optional<QString>(QString::fromLatin1(tauxParDefaut)) : std::nullopt, cas.agence);
    // Does not wait for articles, since the cases without a rate or an agency show a message
    // instead of the till.
    auto *ecran = ouvrirCaisse(false);
    const QString attendu = QString::fromUtf8(cas.message);
    // Both providers must have loaded first, and a loaded value may itself say that there is no
    // rate. Without this, the case that expects an empty message could match before anything was
    // read.
    EXPECT_TRUE(attendreQue([&] {
        return fournisseurs().tauxLocalProvider().valeur().has_value()
            && fournisseurs().agenceCouranteProvider().valeur().has_value() && message() == attendu;
    })) << message().toStdString();
    EXPECT_EQ(trouver(QStringLiteral("corpsCaisse"))->isVisible(), attendu.isEmpty());
    // No cart without a rate and an agency.
    EXPECT_EQ(ecran->panier() != nullptr, attendu.isEmpty());
    if (attendu.isEmpty()) {
        // The inactive "ancien" is left out and the rest come in name order.
        EXPECT_TRUE(attendreQue([&] { return grille() == textes({ "huile", "livraison", "riz", "savon" }); }));
        EXPECT_EQ(texteBoutonPanier(), QString());
        EXPECT_EQ(ecran->panier()->devise(), QStringLiteral("CDF"));
    }
}

// When both are missing, the message about the rate wins over the one about the agency.
INSTANTIATE_TEST_SUITE_P(Caisse,
    PortesCaisse,
    ::testing::Values(CasPortes{ "sansTaux", false, true, "Aucun taux du jour : synchronisez d'abord." },
        CasPortes{ "sansTauxNiAgence", false, false, "Aucun taux du jour : synchronisez d'abord." },
        CasPortes{ "tauxSansAgence", true, false, "Synchronisation" },
        CasPortes{ "tauxEtAgence", true, true, "" }),
    [](const auto &info) { return std::string(info.param.nom); });

struct CasBandeau {
    const char *nom;
    std::optional<qint64> saisiIlYA; // seconds before the fake clock's now; none: no entry time
    bool deuxDevises;
    bool visible;
};

class BandeauTaux : public Caisse, public ::testing::WithParamInterface<CasBandeau>
{
};

TEST_P(BandeauTaux, PlusDeVingtQuatreHeuresStrictement)
{
    const CasBandeau &cas = GetParam();
    Json taux{ { "devise_base", "USD" }, { "devise_cotee", "CDF" }, { "taux", "2800" } };
    // Counted back from the fake clock, so the age is exact: 86400 seconds keeps the banner hidden
    // and 86401 shows it. The ISO format keeps whole seconds, which suits that one-second step.
    if (cas.saisiIlYA)
        taux["saisi_le"] = horloge().maintenant().addSecs(-*cas.saisiIlYA).toUTC().toString(Qt::ISODate).toStdString();
    // Replaces the bench's default company, so the second currency is there only when the case
    // asks for it.
    Json entreprise{ { "devise_principale", "CDF" } };
    if (cas.deuxDevises)
        entreprise["devise_secondaire"] = "USD";
    preparer(QString::fromStdString(taux.dump()), true, entreprise);
    ouvrirCaisse();
    EXPECT_EQ(trouver(QStringLiteral("bandeauTauxAncien"))->isVisible(), cas.visible);
    if (cas.visible) {
        EXPECT_EQ(trouver<QLabel>(QStringLiteral("bandeauTauxAncien"))->text(),
            QStringLiteral("Taux du jour ancien : synchronisez ou mettez-le à jour."));
    }
}

// With a single currency even a rate three days old raises no banner, and neither does a rate
// without an entry time.
INSTANTIATE_TEST_SUITE_P(Caisse,
    BandeauTaux,
    ::testing::Values(CasBandeau{ "exactement24h", 24 * 3600, true, false },
        CasBandeau{ "uneSecondeDePlus", 24 * 3600 + 1, true, true },
        CasBandeau{ "uneSeuleDevise", 72 * 3600, false, false },
        CasBandeau{ "sansDateDeSaisie", std::nullopt, true, false }),
    [](const auto &info) { return std::string(info.param.nom); });

// --- Search, scan and filters ---

TEST_F(Caisse, ChaqueCaractereRecharge)
{
    preparer();
    ouvrirCaisse();
    // Capitals find "Riz", so case is ignored. "Ancien riz" holds the same letters but is
    // inactive.
    chercherTexte(QStringLiteral("RI"));
    EXPECT_TRUE(grilleDevient({ "riz" }));
    // Blanks only: every active article.
    chercherTexte(QStringLiteral("   "));
    EXPECT_TRUE(grilleDevient({ "huile", "livraison", "riz", "savon" }));
    // A reference matches as a whole, whatever the name.
    chercherTexte(QStringLiteral("DUP"));
    EXPECT_TRUE(grilleDevient({ "huile", "savon" }));
}

TEST_F(Caisse, UnCodeUniqueAjouteUneFoisEtVideLeChamp)
{
    preparer();
    auto *ecran = ouvrirCaisse();
    // The blanks around the code must not stop it from matching the reference "R-1".
    taper(QStringLiteral("recherche"), QStringLiteral(" R-1 "));
    touche(Qt::Key_Return);
    ASSERT_TRUE(attendreQue([&] { return ecran->panier()->lignes().size() == 1; }));
    // A scanned reference adds the base packaging, the kilo at 2500, and not the sack.
    EXPECT_EQ(ecran->panier()->lignes().at(0).article.conditionnementId, QStringLiteral("riz-kg"));
    EXPECT_EQ(ecran->panier()->lignes().at(0).quantite, Decimal(1));
    EXPECT_EQ(champ(QStringLiteral("recherche"))->text(), QString());
    EXPECT_TRUE(grilleDevient({ "huile", "livraison", "riz", "savon" }));
    EXPECT_EQ(texteBoutonPanier(), QStringLiteral("1 article  ·  2 500 FC"));

    // A code two articles share adds nothing.
    taper(QStringLiteral("recherche"), QStringLiteral("DUP"));
    // Waits for the load that typing caused, so the spy created next does not count it.
    EXPECT_TRUE(grilleDevient({ "huile", "savon" }));
    QSignalSpy charges(ecran, &EcranCaisse::articlesCharges);
    touche(Qt::Key_Return);
    // This load follows the Return key. Checking the cart before it would prove nothing, as the
    // lookup might still be running.
    EXPECT_TRUE(attendreQue([&] { return charges.count() >= 1; }));
    EXPECT_EQ(ecran->panier()->lignes().size(), 1);
    // The text stays, unlike after a code that matched one article, and the grid keeps showing the
    // two candidates.
    EXPECT_EQ(champ(QStringLiteral("recherche"))->text(), QStringLiteral("DUP"));
}

TEST_F(Caisse, UneReponseDepasseeNAtteintPasLaGrille)
{
    preparer();
    auto *ecran = ouvrirCaisse();
    QSignalSpy charges(ecran, &EcranCaisse::articlesCharges);
    // Two keystrokes before either answer lands, then a change of agency: only the last load shows.
    taper(QStringLiteral("recherche"), QStringLiteral("ri"));
    attendre(base().ecrireMeta(QStringLiteral("agence_courante"), QStringLiteral("a2")));
    ASSERT_TRUE(attendreQue([&] { return charges.count() >= 1 && grille() == textes({ "riz" }); }));
    // "riz" is found at both agencies, so the ids cannot tell whose answer landed. The stock can:
    // 30 at a1, 0 at a2.
    ASSERT_TRUE(attendreQue([&] { return ecran->articles().at(0).stock == QStringLiteral("0"); }));
    // Gives a late answer time to arrive, so that one wrongly applied would show in the checks
    // below.
    laisserTourner();
    // Every load applied was the agency's of its time and the field's text.
    for (const ArticleCaisse &a : ecran->articles())
        EXPECT_EQ(a.stock, QStringLiteral("0"));
    // Two keystrokes and the agency change ask for up to three loads; at least one must have been
    // dropped.
    EXPECT_LE(charges.count(), 2);
}

// Counts the paints of a widget.
class CompteurPeintures : public QObject
{
public:
    // The watched widget is the parent, so Qt deletes the counter with it.
    explicit CompteurPeintures(QWidget *cible)
        : QObject(cible)
    {
        cible->installEventFilter(this);
    }
    int nombre = 0;

protected:
    bool eventFilter(QObject *, QEvent *evenement) override
    {
        if (evenement->type() == QEvent::Paint)
            ++nombre;
        // Returning false passes the event on, so the widget still paints normally.
        return false;
    }
};

// The grid repaints when what its cards show changes, and only then: a keystroke whose load finds the same articles
// paints no card; another language's stock line repaints them.
TEST_F(Caisse, LaGrilleNeSeRepeintQueQuandSesCartesChangent)
{
    preparer();
    auto *ecran = ouvrirCaisse();
    chercherTexte(QStringLiteral("ri"));
    ASSERT_TRUE(grilleDevient({ "riz" }));
    // An item view paints its cards on the viewport, so that is the widget to watch.
    auto *peintures = new CompteurPeintures(ecran->grille()->viewport());
    laisserTourner();
    // Set to zero once the paints of the first search are done, so that they are not counted.
    peintures->nombre = 0;
    QSignalSpy charges(ecran, &EcranCaisse::articlesCharges);
    // Added to "ri" this makes "riz": a new text and a new load, but the same single article.
    taper(QStringLiteral("recherche"), QStringLiteral("z"));
    ASSERT_TRUE(attendreQue([&] { return charges.count() == 1; }));
    // Qt queues repaints, so a count of zero means something only after the event loop has run.
    laisserTourner();
    EXPECT_EQ(peintures->nombre, 0);
    portee().definirLangue(QStringLiteral("en"));
    EXPECT_TRUE(attendreQue([&] { return peintures->nombre > 0; }));
}

TEST_F(Caisse, PucesDesNatures)
{
    preparer();
    ouvrirCaisse();
    EXPECT_EQ(puces(), textes({ "Tous", "Marchandises", "Services" }));
    cliquer(QStringLiteral("filtre_service"));
    EXPECT_TRUE(grilleDevient({ "livraison" }));
    // One nature left: the row hides and its selection goes with it, so nothing on screen keeps narrowing.
    chercherTexte(QStringLiteral("liv"));
    // The grid already held only "livraison" because of the filter, so waiting on it would succeed
    // at once. articles() is the loaded list before filtering, and its size shows that the search
    // has landed.
    EXPECT_TRUE(attendreQue([&] { return m_caisse->articles().size() == 1; }));
    EXPECT_EQ(grille(), textes({ "livraison" }));
    EXPECT_EQ(puces(), QStringList());
    // "riz" is not a service, so it would stay hidden if the old selection still applied.
    chercherTexte(QStringLiteral("riz"));
    EXPECT_TRUE(grilleDevient({ "riz" }));
    chercherTexte(QString());
    EXPECT_TRUE(grilleDevient({ "huile", "livraison", "riz", "savon" }));
    EXPECT_EQ(puces(), textes({ "Tous", "Marchandises", "Services" }));
    EXPECT_TRUE(trouver<RangeePuces>(QStringLiteral("filtres"))->puce(0)->isChecked()) << "\"Tous\" is chosen again";
    // While the row shows, a selection keeps applying to every search.
    cliquer(QStringLiteral("filtre_service"));
    // The letter is also in "Huile" and "Riz"; only the filter keeps them out.
    chercherTexte(QStringLiteral("i"));
    EXPECT_TRUE(grilleDevient({ "livraison" }));
}

TEST_F(Caisse, PucesDesCategoriesQuandIlYEnA)
{
    preparer();
    (void)brut(QStringLiteral("INSERT INTO categories (id, nom) VALUES ('k2', 'Épicerie'), ('k1', 'Boissons');"
                              "UPDATE articles SET categorie_id = 'k2' WHERE id IN ('riz', 'huile');"));
    ouvrirCaisse();
    // Once there are categories, the chips show them instead of the natures. They are sorted by
    // name: "k2" was inserted first but comes last.
    EXPECT_TRUE(attendreQue([&] { return puces() == textes({ "Tous", "Boissons", "Épicerie" }); }));
    cliquer(QStringLiteral("filtre_k2"));
    EXPECT_TRUE(grilleDevient({ "huile", "riz" }));
    cliquer(QStringLiteral("filtre_k1"));
    // No article belongs to k1, yet its chip exists and leads to an empty grid.
    EXPECT_TRUE(grilleDevient({}));
}

TEST_F(Caisse, UneSeuleCategorieNiPuces)
{
    preparer();
    (void)brut(QStringLiteral("INSERT INTO categories (id, nom) VALUES ('k1', 'Boissons');"));
    ouvrirCaisse();
    // The catalogue still has two natures, but one category is enough to replace them, and a
    // single choice shows no row.
    EXPECT_EQ(puces(), QStringList());
}

// --- Cards and the cart ---

struct CasCarte {
    const char *nom;
    const char *nature;
    // None stands for an article without a stock row, which is not the same as a stock of zero.
    std::optional<const char *> stock;
    const char *ligneStock;
    bool rupture;
};

// Needs no bench, since the text comes from a static function given a hand-made article.
class LigneStockCarte : public ::testing::TestWithParam<CasCarte>
{
};

TEST_P(LigneStockCarte, RuptureOuQuantite)
{
    const CasCarte &cas = GetParam();
    ArticleCaisse article;
    article.article.nature = QString::fromLatin1(cas.nature);
    if (cas.stock)
        article.stock = QString::fromLatin1(*cas.stock);
    // Starts as the opposite of the expected value, so the test fails if the function leaves it
    // untouched.
    bool rupture = !cas.rupture;
    EXPECT_EQ(DelegueCarteArticle::texteStock(article, QStringLiteral("Stock : "), QStringLiteral("Rupture"), &rupture),
        QString::fromUtf8(cas.ligneStock));
    EXPECT_EQ(rupture, cas.rupture);
}

// Zero, negative and missing stock all count as out of stock for goods, while a service has no
// stock line at all. "12.500" loses its trailing zeros and takes a decimal comma.
INSTANTIATE_TEST_SUITE_P(Caisse,
    LigneStockCarte,
    ::testing::Values(CasCarte{ "positif", "marchandise", "12.500", "Stock : 12,5", false },
        CasCarte{ "zero", "marchandise", "0", "Rupture", true },
        CasCarte{ "negatif", "produit_fini", "-2", "Rupture", true },
        CasCarte{ "sansSolde", "marchandise", std::nullopt, "Rupture", true },
        CasCarte{ "service", "service", std::nullopt, "", false }),
    [](const auto &info) { return std::string(info.param.nom); });

TEST_F(Caisse, UnPrixEnDeviseInconnueSeDessineSansEchouer)
{
    preparer();
    (void)brut(QStringLiteral("UPDATE conditionnements SET devise_prix = 'XAF' WHERE id = 'savon-p';"));
    auto *ecran = ouvrirCaisse();
    // A separate delegate, given its session by hand, so that the price text can be read directly
    // instead of from a painted card.
    DelegueCarteArticle delegue(fournisseurs().chargeurImages());
    delegue.definirSession(QStringLiteral("demo"), QStringLiteral("CDF"));
    const auto &articles = ecran->articles();
    const auto savon =
        std::find_if(articles.begin(), articles.end(), [](const auto &a) { return a.article.id == u"savon"; });
    ASSERT_NE(savon, articles.end());
    // A currency the till does not know is written with its code after the amount.
    EXPECT_EQ(delegue.textePrix(*savon), QStringLiteral("500 XAF"));
    // The grid paints it; adding it, which needs a conversion, leaves the cart as it was.
    (void)ecran->grille()->viewport()->grab();
    toucherCarte(QStringLiteral("savon"));
    EXPECT_TRUE(ecran->panier()->estVide());
    EXPECT_EQ(texteBoutonPanier(), QString());
}

TEST_F(Caisse, UnToucherAjouteLaBaseUnSecondAugmenteLaQuantite)
{
    preparer();
    auto *ecran = ouvrirCaisse();
    toucherCarte(QStringLiteral("riz"));
    toucherCarte(QStringLiteral("riz"));
    ASSERT_EQ(ecran->panier()->lignes().size(), 1);
    EXPECT_EQ(ecran->panier()->lignes().at(0).quantite, Decimal(2));
    // Two touches give one line of quantity 2, so the count stays at one article while the amount
    // doubles to 5000.
    EXPECT_EQ(texteBoutonPanier(), QStringLiteral("1 article  ·  5 000 FC"));
    // Oil at 4000 and delivery at 3000 bring the 5000 of rice to 12000, on three lines.
    toucherCarte(QStringLiteral("huile"));
    toucherCarte(QStringLiteral("livraison"));
    // Lines, not quantities; a price without currency is in the main one.
    EXPECT_EQ(texteBoutonPanier(), QStringLiteral("3 articles  ·  12 000 FC"));
}

TEST_F(Caisse, ChoixDuConditionnement)
{
    preparer();
    auto *ecran = ouvrirCaisse();
    // Only articles with other packagings have the button.
    EXPECT_FALSE(ecran->zoneUnites(QStringLiteral("savon")).isValid());
    // The button is reached by its rectangle on the viewport, not by an object name as other
    // buttons are.
    const QRect unites = ecran->zoneUnites(QStringLiteral("riz"));
    ASSERT_TRUE(unites.isValid());
    QTest::mouseClick(ecran->grille()->viewport(), Qt::LeftButton, {}, unites.center());
    ASSERT_TRUE(attendreQue([&] { return chercher(QStringLiteral("choixConditionnement")) != nullptr; }));
    auto *sac = trouver<LigneListe>(QStringLiteral("conditionnement_riz-sac"));
    EXPECT_EQ(trouver<LigneListe>(QStringLiteral("conditionnement_riz-kg"))->contenu().titre,
        QStringLiteral("kg — 2 500 FC"));
    // Amounts are stored in the currency's smallest unit: 2200 in USD reads 22,00, while 2500 in
    // CDF has no decimals.
    EXPECT_EQ(sac->contenu().titre, QStringLiteral("sac — 22,00 $"));
    // "Prix" without action belongs to articles that have no other packaging, and rice has a sack.
    EXPECT_EQ(chercher(QStringLiteral("prixSansAction")), nullptr);
    cliquer(sac);
    ASSERT_TRUE(attendreQue([&] { return navigateur().superpositionsOuvertes() == 0; }));
    ASSERT_EQ(ecran->panier()->lignes().size(), 1);
    // 22 USD at 2800.
    EXPECT_EQ(ecran->panier()->total(), 61600);

    // A long press on an article with its base packaging only: that packaging and "Prix" without action.
    const QPoint centre = ecran->zoneCarte(QStringLiteral("savon")).center();
    // Pressed and held: the sheet has to open while the button is still down. The release comes
    // afterwards and must not count as a touch that adds the article.
    QTest::mousePress(ecran->grille()->viewport(), Qt::LeftButton, {}, centre);
    ASSERT_TRUE(attendreQue([&] { return navigateur().superpositionsOuvertes() == 1; }));
    QTest::mouseRelease(ecran->grille()->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(trouver<LigneListe>(QStringLiteral("prixSansAction"))->contenu().titre, QStringLiteral("Prix"));
    cliquer(trouver<LigneListe>(QStringLiteral("prixSansAction")));
    // The row does nothing, so the sheet stays open after the click.
    EXPECT_EQ(navigateur().superpositionsOuvertes(), 1);
    // The long press added nothing.
    EXPECT_EQ(ecran->panier()->lignes().size(), 1);
}

// The cart is repriced inside the rate's own change signal, before any later listener (an open sheet) hears it.
TEST_F(Caisse, NouveauTauxRepriceAvantLesAutresEcouteurs)
{
    preparer();
    auto *ecran = ouvrirCaisse();
    toucherCarte(QStringLiteral("riz"));
    QRect unites = ecran->zoneUnites(QStringLiteral("riz"));
    QTest::mouseClick(ecran->grille()->viewport(), Qt::LeftButton, {}, unites.center());
    ASSERT_TRUE(attendreQue([&] { return chercher(QStringLiteral("conditionnement_riz-sac")) != nullptr; }));
    cliquer(trouver<LigneListe>(QStringLiteral("conditionnement_riz-sac")));
    // One kilo at 2500 and one sack of 22 USD at 2800, together 64100.
    ASSERT_EQ(ecran->panier()->total(), 2500 + 61600);
    const ParametresPanier &parametres = ouvrirFeuille();
    ASSERT_EQ(parametres.panier, ecran->panier());

    std::optional<std::int64_t> vuParLaFeuille;
    QObject feuille;
    // Stands in for an open sheet. Qt calls direct connections in the order they were made, and
    // this one comes after the till's own, so the total read here must already be at the new rate.
    QObject::connect(&fournisseurs().tauxLocalProvider(), &SignalChangement::change, &feuille, [&] {
        if (fournisseurs().tauxLocalProvider().valeur())
            vuParLaFeuille = parametres.panier->total();
    });
    QSignalSpy modifie(ecran, &EcranCaisse::panierModifie);
    attendre(base().ecrireMeta(
        QStringLiteral("taux"), QStringLiteral(R"({"devise_base":"USD","devise_cotee":"CDF","taux":"3000"})")));
    ASSERT_TRUE(attendreQue([&] { return vuParLaFeuille.has_value(); }));
    // The sack becomes 22 × 3000 = 66000, while the kilo, priced in CDF, does not move.
    EXPECT_EQ(*vuParLaFeuille, 2500 + 66000);
    // The new rate must announce the cart as changed once, not once per line.
    EXPECT_EQ(modifie.count(), 1);
}

TEST_F(Caisse, ChangerDAgenceGardeLePanier)
{
    preparer();
    auto *ecran = ouvrirCaisse();
    toucherCarte(QStringLiteral("riz"));
    const QString id = ecran->panier()->id();
    attendre(base().ecrireMeta(QStringLiteral("agence_courante"), QStringLiteral("a2")));
    // Only "riz" has a stock row at a2, so "savon", last by name, goes from "0" to no stock. That
    // is the sign that the new agency's load has landed.
    ASSERT_TRUE(attendreQue([&] {
        return !ecran->articles().empty() && ecran->articles().back().article.id == u"savon"
            && !ecran->articles().back().stock;
    }));
    // The same id shows that the cart was kept and not rebuilt with the same line.
    EXPECT_EQ(ecran->panier()->id(), id);
    EXPECT_EQ(ecran->panier()->lignes().size(), 1);
    // The sheet must receive the agency current when it opens, not the one under which the cart
    // was started.
    EXPECT_EQ(ouvrirFeuille().agenceId, QStringLiteral("a2"));
}

} // namespace
