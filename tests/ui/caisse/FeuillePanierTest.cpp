/*
 * Drives the cart sheet as a cashier would, by clicks and typing on controls found by object name,
 * then checks the labels, the cart object, the database rows and the sales handed back to the
 * opener. Each test builds a cart, wraps it in parameters and opens the sheet over a plain page.
 * The test and the sheet share the same cart, so edits made on screen can be read directly from
 * it. Checkout is asynchronous: tests start it, then wait for the sheet to close, for an error or
 * for the reported sale.
 */
#include "ui/ecrans/caisse/FeuillePanier.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollArea>
#include <QToolButton>

#include <gtest/gtest.h>

#include "BancEcran.h"
#include "SourisSysteme.h"
#include "domaine/Erreurs.h"
#include "domaine/Format.h"
#include "donnees/api/ErreurApi.h"
#include "donnees/requetes/RequetesPanier.h"
#include "ui/theme/Style.h"
#include "ui/tiers/ChoixTiers.h"
#include "ui/tiers/ModeleTiers.h"
#include "ui/widgets/BoutonDegrade.h"
#include "ui/widgets/DelegueLigneListe.h"
#include "ui/widgets/Puce.h"

namespace
{

// A catalogue in USD (second currency CDF at 2 800): rice sold by the kilo, the half bag of 6 and the bag of 12
// (stored in this order so that text order and number order differ), soap by the piece, a haircut paid in CDF, and
// a packaging priced in a currency this version does not know.
const QString donnees = QStringLiteral(R"(
INSERT INTO meta (cle, valeur) VALUES
  ('taux', '{"devise_base":"USD","devise_cotee":"CDF","taux":"2800","saisi_le":"2025-03-01T08:00:00Z"}');
INSERT INTO articles (id, nom, nature, unite_base, actif) VALUES
  ('riz', 'Riz', 'marchandise', 'kg', 1), ('savon', 'Savon', 'marchandise', 'pièce', 1),
  ('coupe', 'Coupe', 'service', 'séance', 1);
INSERT INTO conditionnements (id, article_id, nom, facteur, prix_vente, devise_prix, est_unite_base) VALUES
  ('riz-sac', 'riz', 'Sac', '12', 1500, 'USD', 0),
  ('riz-kg', 'riz', 'Kg', '1', 150, 'USD', 1),
  ('riz-demi', 'riz', 'Demi-sac', '6.0', 800, NULL, 0),
  ('riz-xyz', 'riz', 'Import', '50', 500, 'XYZ', 0),
  ('savon-p', 'savon', 'Pièce', '1', 1000, 'USD', 1),
  ('coupe-s', 'coupe', 'Séance', '1', 5600, 'CDF', 1);
INSERT INTO clients (id, nom, telephone, solde_du) VALUES
  ('c1', 'Amina Diallo', '+243 81 000 1111', 0), ('c2', 'Baraka', NULL, 5500);
)");

// Gives the cart the same prices, factors and currencies as the rows inserted in the database, so
// the two must be changed together. The packagings riz-demi and riz-xyz are left out: tests reach
// them only through the chips that the sheet loads from the database.
ArticleVente article(const QString &conditionnementId)
{
    struct Ligne {
        const char *id, *articleId, *nom, *conditionnement, *facteur;
        std::int64_t prix;
        const char *devise;
        bool stockable;
    };
    static const Ligne catalogue[] = {
        { "riz-kg", "riz", "Riz", "Kg", "1", 150, "USD", true },
        { "riz-sac", "riz", "Riz", "Sac", "12", 1500, "USD", true },
        { "savon-p", "savon", "Savon", "Pièce", "1", 1000, "USD", true },
        { "coupe-s", "coupe", "Coupe", "Séance", "1", 5600, "CDF", false },
    };
    for (const Ligne &l : catalogue) {
        if (conditionnementId == QLatin1String(l.id))
            return ArticleVente{ .articleId = QString::fromUtf8(l.articleId),
                .photo = std::nullopt,
                .conditionnementId = conditionnementId,
                .nom = QString::fromUtf8(l.nom),
                .conditionnement = QString::fromUtf8(l.conditionnement),
                .prixVente = l.prix,
                .devisePrix = QString::fromUtf8(l.devise),
                .facteur = QString::fromUtf8(l.facteur),
                .stockable = l.stockable };
    }
    // A mistyped id stops the test here instead of putting an empty article in the cart.
    throw std::logic_error("no such packaging");
}

// Rows as brut() gives them.
std::vector<std::vector<QString>> lignes(std::initializer_list<std::initializer_list<const char *>> rangees)
{
    // Values are compared as text, so an amount of 1000 is written "1000" in the expected rows.
    std::vector<std::vector<QString>> resultat;
    for (const auto &rangee : rangees) {
        resultat.emplace_back();
        for (const char *valeur : rangee)
            resultat.back().push_back(QString::fromUtf8(valeur));
    }
    return resultat;
}

// Takes cents: usd(1150) is the text of 11,50 $. Expected texts go through the application's own
// formatter, so these tests check which amount is shown and not how it is punctuated.
QString usd(std::int64_t m)
{
    return Format::montant(m, QStringLiteral("USD"));
}

// Common ground of the sheet's tests: a shop in USD with CDF as second currency, a filled
// catalogue and a page to open sheets over. The parameterised fixtures below derive from it.
class FeuillePanier_ : public TestEcran
{
protected:
    void SetUp() override
    {
        sessionOuverte({ { "nom", "Boutique Amani" }, { "devise_principale", "USD" }, { "devise_secondaire", "CDF" } });
        // Awaits a first read, so that the database has answered before the raw inserts run.
        attendre(base().lireMeta(QStringLiteral("schema")));
        (void)brut(donnees);
        page();
    }

    QWidget *page()
    {
        // Created once and reused afterwards, so a repeated call does not replace the first page
        // under an open sheet.
        if (!m_page) {
            m_page = new QLabel(QStringLiteral("Caisse"));
            navigateur().definirPremierePage(m_page);
            racine().show();
        }
        return m_page;
    }

    // A cart of these packagings and quantities, at the stored rate (or another one).
    static std::shared_ptr<Panier> panier(
        std::initializer_list<std::pair<const char *, int>> lignes, const char *taux = "2800")
    {
        // The rate text is dereferenced without a check, so it must be a readable decimal such as
        // "2800" or "7.3".
        auto p = std::make_shared<Panier>(QStringLiteral("USD"),
            Taux(QStringLiteral("USD"), QStringLiteral("CDF"), *Decimal::lire(QString::fromLatin1(taux))));
        for (const auto &[id, quantite] : lignes)
            p->ajouter(article(QString::fromUtf8(id)), Decimal(quantite));
        return p;
    }

    // Builds what the sheet needs to sell from this cart. An empty stock map means the default of
    // 100 for rice and soap, not "no stock known"; a test that wants no stock has to replace the
    // map in the returned value.
    ParametresPanier parametres(std::shared_ptr<Panier> p, QHash<QString, Decimal> stocks = {})
    {
        if (stocks.isEmpty())
            stocks = { { QStringLiteral("riz"), Decimal(100) }, { QStringLiteral("savon"), Decimal(100) } };
        ParametresPanier parametres;
        parametres.panier = std::move(p);
        parametres.agenceId = QStringLiteral("a1");
        parametres.stocks = std::make_shared<const QHash<QString, Decimal>>(std::move(stocks));
        // Each completed sale lands in the fixture's list, which lets tests tell a sale that was
        // reported from one that was merely written.
        parametres.surVente = [this](VenteLocale vente) {
            ventes.push_back(std::move(vente));
        };
        return parametres;
    }

    // Opens the sheet and returns once its packagings are loaded. They arrive asynchronously, so
    // chips read any earlier could be missing. The opening task is kept in the fixture, and
    // opening another sheet replaces it.
    FeuillePanier *ouvrir(ParametresPanier p)
    {
        auto *feuille = new FeuillePanier(fournisseurs(), std::move(p));
        m_ouverture.emplace(navigateur().ouvrirFeuille(feuille));
        EXPECT_TRUE(attendreQue([feuille] { return feuille->conditionnementsCharges(); }));
        return feuille;
    }
    // Waits for every overlay to go, not just the sheet, so a dialog left open makes it fail.
    bool fermee()
    {
        return attendreQue([this] { return navigateur().superpositionsOuvertes() == 0; });
    }

    // Reads the text whether or not the label is shown; tests that care about visibility ask for
    // it separately.
    QString texte(const QString &nom)
    {
        return trouver<QLabel>(nom)->text();
    }
    bool visible(const QString &nom)
    {
        // A control that does not exist counts as not visible, so this can be asked before an
        // overlay is built.
        QWidget *w = chercher(nom);
        return w && w->isVisible();
    }
    // The chips of a line, in the order shown.
    QStringList puces(int ligne)
    {
        QStringList noms;
        const QString debut = QStringLiteral("cond_%1_").arg(ligne);
        for (Puce *p : racine().findChildren<Puce *>()) {
            if (p->isVisible() && p->objectName().startsWith(debut))
                noms.append(p->objectName().mid(debut.size()));
        }
        return noms;
    }
    // Types an amount and adds it in whatever currency and mode are selected at that moment.
    // Clearing first removes anything a refused entry may have left in the field.
    void payer(const QString &montant)
    {
        QLineEdit *champ = this->champ(QStringLiteral("montantPaiement"));
        champ->clear();
        taper(champ, montant);
        cliquer(QStringLiteral("ajouterPaiement"));
    }
    // Only starts the checkout. The caller decides what to wait for, since it may end in a closed
    // sheet or in a message.
    void encaisser()
    {
        cliquer(trouver<BoutonDegrade>(QStringLiteral("encaisser")));
    }
    qsizetype nombreVentes()
    {
        return static_cast<qsizetype>(brut(QStringLiteral("SELECT id FROM ventes")).size());
    }
    // A control of the overlay just opened (a closed one may linger, hidden, until the event loop deletes it).
    bool apparu(const QString &nom)
    {
        return attendreQue([this, nom] { return visible(nom); });
    }
    // Taps the customer tile until the chooser shows: a tap while the previous answer is still being read is
    // ignored, and nothing on the screen tells when that read ends.
    void ouvrirChoix()
    {
        // The tap is repeated inside the wait, but only while the sheet is the sole overlay, so no
        // tap is sent once another overlay has opened.
        EXPECT_TRUE(attendreQue([this] {
            if (!visible(QStringLiteral("listeTiers")) && navigateur().superpositionsOuvertes() == 1)
                cliquer(QStringLiteral("choisirClient"));
            return visible(QStringLiteral("listeTiers"));
        }));
    }
    // Picks a row of the customer chooser opened from the sheet; the tile then names `attendu`.
    void choisirDansLeChoix(const QString &cle, const QString &attendu)
    {
        ouvrirChoix();
        // The helper above records a failure without stopping, so this check ends the selection
        // before the list is looked up.
        ASSERT_TRUE(visible(QStringLiteral("listeTiers")));
        auto *liste = trouver<QListView>(QStringLiteral("listeTiers"));
        auto *modele = trouver<FeuilleTiers>(QStringLiteral("feuilleTiers"))->modele();
        const QModelIndex i = modele->indexDe(cle);
        ASSERT_TRUE(i.isValid());
        // Item views receive mouse events on their viewport, and visualRect() uses the viewport's
        // coordinates. The row must therefore be within the visible part of the list.
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualRect(i).center());
        // Two waits are needed: the chooser closes first, and the tile may take the new name
        // later.
        ASSERT_TRUE(attendreQue([this] { return navigateur().superpositionsOuvertes() == 1; }));
        ASSERT_TRUE(attendreQue([this, attendu] { return texte(QStringLiteral("nomClientChoisi")) == attendu; }))
            << texte(QStringLiteral("nomClientChoisi")).toStdString();
    }

    // Sales received through the callback, in order of arrival.
    std::vector<VenteLocale> ventes;
    QLabel *m_page = nullptr;
    // Empty until the first sheet is opened.
    std::optional<QCoro::Task<>> m_ouverture;
};

TEST_F(FeuillePanier_, ShowsItsLinesWithPackagingsByNumberStockAndTotals)
{
    ouvrir(parametres(panier({ { "riz-kg", 2 }, { "coupe-s", 1 } })));
    EXPECT_EQ(texte(QStringLiteral("titreFeuille")), QStringLiteral("Panier"));
    // Counts lines and not units: 2 kg of rice and one haircut are 2 articles.
    EXPECT_EQ(texte(QStringLiteral("sousTitreFeuille")), QStringLiteral("2 articles"));
    EXPECT_TRUE(visible(QStringLiteral("annulerPanier")));
    EXPECT_EQ(trouver<QToolButton>(QStringLiteral("fermer"))->toolTip(), QStringLiteral("Annuler"));
    EXPECT_FALSE(visible(QStringLiteral("panierVide")));

    // By factor as a number: 1, 6.0, 12, 50 (the text order would put 12 first).
    EXPECT_EQ(puces(0),
        (QStringList{ QStringLiteral("riz-kg"),
            QStringLiteral("riz-demi"),
            QStringLiteral("riz-sac"),
            QStringLiteral("riz-xyz") }));
    EXPECT_TRUE(trouver<Puce>(QStringLiteral("cond_0_riz-kg"))->isChecked());
    EXPECT_FALSE(trouver<Puce>(QStringLiteral("cond_0_riz-sac"))->isChecked());
    EXPECT_EQ(trouver<Puce>(QStringLiteral("cond_0_riz-sac"))->text(), QStringLiteral("Sac · ") + usd(1500));
    // No currency on the packaging: the cart's. An unknown one: the plain amount and its code.
    EXPECT_EQ(trouver<Puce>(QStringLiteral("cond_0_riz-demi"))->text(), QStringLiteral("Demi-sac · ") + usd(800));
    EXPECT_EQ(trouver<Puce>(QStringLiteral("cond_0_riz-xyz"))->text(), QStringLiteral("Import · 500 XYZ"));
    EXPECT_TRUE(puces(1).isEmpty()) << "a single packaging shows no chips";

    // The quantity is followed by the name of the base packaging, Kg, and not by the unit kg
    // stored with the article.
    EXPECT_EQ(texte(QStringLiteral("stock_0")), QStringLiteral("Stock : 100 Kg"));
    EXPECT_EQ(texte(QStringLiteral("stock_1")), QStringLiteral("Séance")) << "a service shows its packaging";
    EXPECT_FALSE(visible(QStringLiteral("stockInsuffisant_1")));
    // 5 600 FC at 2 800 make 2,00 $.
    EXPECT_EQ(texte(QStringLiteral("montantLigne_0")), usd(300));
    EXPECT_EQ(texte(QStringLiteral("montantLigne_1")), usd(200));
    EXPECT_EQ(texte(QStringLiteral("prix_0")), usd(150)) << "without the right the price is plain text";
    EXPECT_EQ(texte(QStringLiteral("quantite_0")), QStringLiteral("2"));
    // Rice gives 2 × 1,50 = 3,00 $ and the haircut 2,00 $, so 5,00 $ in all. At 2 800 this is the
    // 14 000 FC expected on the next line.
    EXPECT_EQ(texte(QStringLiteral("totalPanier")), usd(500));
    EXPECT_EQ(texte(QStringLiteral("soit")), QStringLiteral("Soit ") + Format::montant(14000, QStringLiteral("CDF")));
    EXPECT_FALSE(visible(QStringLiteral("recu")));
    EXPECT_FALSE(visible(QStringLiteral("aRendre")));
    EXPECT_FALSE(visible(QStringLiteral("resteDu"))) << "no balance band in cash settlement";
    EXPECT_EQ(texte(QStringLiteral("nomClientChoisi")), QStringLiteral("Sans client"));
    EXPECT_TRUE(trouver<Puce>(QStringLiteral("reglement_comptant"))->isChecked());
    EXPECT_TRUE(visible(QStringLiteral("devise_USD")));
    EXPECT_TRUE(visible(QStringLiteral("devise_CDF")));
    EXPECT_EQ(trouver<QComboBox>(QStringLiteral("modePaiement"))->currentText(), QStringLiteral("Espèces"));
    EXPECT_TRUE(trouver<BoutonDegrade>(QStringLiteral("encaisser"))->isEnabled());
    EXPECT_EQ(trouver<BoutonDegrade>(QStringLiteral("encaisser"))->text(), QStringLiteral("Encaisser"));
}

// One article in a unit and a bag of 12: 1 bag and 3 units ask for 15 base units.
class AlerteStock_ : public FeuillePanier_, public ::testing::WithParamInterface<std::pair<int, bool>>
{
};

TEST_P(AlerteStock_, WarnsOnEveryLineOfTheArticleWhenAllPackagingsTogetherExceedTheStock)
{
    const auto [stock, alerte] = GetParam();
    ouvrir(parametres(panier({ { "riz-sac", 1 }, { "riz-kg", 3 }, { "savon-p", 1 } }),
        { { QStringLiteral("riz"), Decimal(stock) }, { QStringLiteral("savon"), Decimal(100) } }));
    EXPECT_EQ(visible(QStringLiteral("stockInsuffisant_0")), alerte);
    EXPECT_EQ(visible(QStringLiteral("stockInsuffisant_1")), alerte);
    EXPECT_FALSE(visible(QStringLiteral("stockInsuffisant_2")));
    if (alerte) {
        EXPECT_EQ(texte(QStringLiteral("stockInsuffisant_1")), QStringLiteral("Stock insuffisant : Riz"));
    }
}

// The two values sit on either side of the limit: a stock equal to the need of 15 gives no
// warning.
INSTANTIATE_TEST_SUITE_P(Stocks, AlerteStock_, ::testing::Values(std::pair{ 14, true }, std::pair{ 15, false }));

// A quick double tap on a quantity's plus or minus counts both taps, as a double click on any other button would not.
TEST_F(FeuillePanier_, ADoubleTapOnAQuantityStepsTwice)
{
    auto p = panier({ { "riz-kg", 2 } });
    ouvrir(parametres(p));
    SourisSysteme souris;
    souris.cliquer(trouver(QStringLiteral("plus_0")));
    souris.recliquer();
    // Both taps count: 2 becomes 4. If the second were swallowed as a double click, the quantity
    // would stop at 3.
    EXPECT_EQ(p->lignes().at(0).quantite, Decimal(4));
    souris.cliquer(trouver(QStringLiteral("moins_0")), SourisSysteme::apresLIntervalle());
    souris.recliquer();
    EXPECT_EQ(p->lignes().at(0).quantite, Decimal(2));
}

// Follows one cart through each kind of edit and reads the shared object after every click. No
// wait is needed, because edits apply at once.
TEST_F(FeuillePanier_, EditsQuantitiesPackagingsAndLinesInTheCartItWasGiven)
{
    auto p = panier({ { "riz-kg", 2 }, { "riz-sac", 1 } });
    ouvrir(parametres(p));

    cliquer(QStringLiteral("plus_1"));
    EXPECT_EQ(p->lignes().at(1).quantite, Decimal(2));
    EXPECT_EQ(texte(QStringLiteral("quantite_1")), QStringLiteral("2"));
    // The unit line moves to bags at the bag's price and merges with the bag line.
    cliquer(QStringLiteral("cond_0_riz-sac"));
    ASSERT_EQ(p->lignes().size(), 1);
    EXPECT_EQ(p->lignes().at(0).article.conditionnementId, QStringLiteral("riz-sac"));
    // Changing the packaging keeps the number and not the weight: the 2 of the kilo line become 2
    // bags, which join the 2 bags already there. Four bags at 15,00 $ make the 60,00 $ below.
    EXPECT_EQ(p->lignes().at(0).quantite, Decimal(4));
    EXPECT_EQ(texte(QStringLiteral("montantLigne_0")), usd(6000));
    EXPECT_EQ(texte(QStringLiteral("sousTitreFeuille")), QStringLiteral("1 article"));

    // A packaging priced in an unknown currency cannot be converted: the cart stays as it was and says why.
    cliquer(QStringLiteral("cond_0_riz-xyz"));
    // The refused change leaves the line untouched, with both its packaging and its price.
    EXPECT_EQ(p->lignes().at(0).article.conditionnementId, QStringLiteral("riz-sac"));
    EXPECT_TRUE(visible(QStringLiteral("erreurPanier")));
    EXPECT_TRUE(texte(QStringLiteral("erreurPanier")).contains(QStringLiteral("XYZ")))
        << texte(QStringLiteral("erreurPanier")).toStdString();

    cliquer(QStringLiteral("moins_0"));
    EXPECT_EQ(p->lignes().at(0).quantite, Decimal(3));
    cliquer(QStringLiteral("retirerLigne_0"));
    EXPECT_TRUE(p->estVide());
    EXPECT_TRUE(visible(QStringLiteral("panierVide")));
    EXPECT_EQ(texte(QStringLiteral("panierVide")), QStringLiteral("Le panier est vide."));
    EXPECT_EQ(texte(QStringLiteral("sousTitreFeuille")), QStringLiteral("0 articles"));
    EXPECT_FALSE(visible(QStringLiteral("annulerPanier")));
    // An empty cart cannot be checked out, so the button is disabled as soon as the last line
    // goes.
    EXPECT_FALSE(trouver<BoutonDegrade>(QStringLiteral("encaisser"))->isEnabled());
    EXPECT_EQ(navigateur().superpositionsOuvertes(), 1) << "the sheet stays open";
}

TEST_F(FeuillePanier_, WithThePriceRightATypedPriceReplacesTheLinePriceAndSurvivesARepricing)
{
    (void)brut(QStringLiteral(R"(INSERT INTO meta (cle, valeur) VALUES ('droits', '["vendre","modifier_prix"]');)"));
    auto p = panier({ { "riz-kg", 2 }, { "savon-p", 1 } });
    ouvrir(parametres(p));
    // The right is read asynchronously, and the editable field takes the place of the plain price
    // only once it is known.
    ASSERT_TRUE(attendreQue([this] { return chercher<QLineEdit>(QStringLiteral("prix_0")) != nullptr; }));
    QLineEdit *prix = champ(QStringLiteral("prix_0"));
    // The field shows a plain number to edit, without currency or trailing zero: 150 cents read
    // 1.5.
    EXPECT_EQ(prix->text(), QStringLiteral("1.5"));

    prix->selectAll();
    taper(prix, QStringLiteral("1 500,5"));
    // Spaces between digits and a decimal comma are both accepted: "1 500,5" is 1500.5, stored as
    // 150050 cents. With a quantity of 2, the line comes to 300100.
    EXPECT_EQ(p->lignes().at(0).prixUnitaire, 150050);
    EXPECT_TRUE(p->lignes().at(0).prixModifie);
    EXPECT_EQ(prix->text(), QStringLiteral("1 500,5")) << "the text being typed is left alone";
    EXPECT_EQ(texte(QStringLiteral("montantLigne_0")), usd(300100));
    // Text that is no longer a number leaves the last valid price in the cart.
    taper(prix, QStringLiteral("abc"));
    EXPECT_EQ(p->lignes().at(0).prixUnitaire, 150050);

    // Removing the line above keeps the field (and what it shows) with its own line.
    cliquer(QStringLiteral("retirerLigne_1"));
    // Compares the widgets themselves: the field must be the same object after the redraw, or the
    // text and cursor of someone typing would be lost.
    EXPECT_EQ(champ(QStringLiteral("prix_0")), prix);
}

TEST_F(FeuillePanier_, RedrawsWhenTheOpenerRepricesTheCartOnANewRate)
{
    auto p = panier({ { "coupe-s", 1 } });
    // As the till does: a new rate of the day reprices its cart.
    QObject::connect(&fournisseurs().tauxLocalProvider(), &SignalChangement::change, &racine(), [this, p] {
        // A rate that is absent is skipped, so the cart keeps the one it has.
        if (const auto taux = fournisseurs().tauxLocalProvider().valeurOu(std::nullopt))
            p->changerTaux(taux->taux);
    });
    ouvrir(parametres(p));
    EXPECT_EQ(texte(QStringLiteral("totalPanier")), usd(200));
    attendre(base().ecrireMeta(QStringLiteral("taux"),
        QStringLiteral(
            R"({"devise_base":"USD","devise_cotee":"CDF","taux":"2000","saisi_le":"2025-03-02T08:00:00Z"})")));
    // The haircut costs 5 600 FC: 2,00 $ at 2 800, then 2,80 $ at 2 000. The change travels from
    // the database through the rate provider to the cart, hence the wait.
    EXPECT_TRUE(attendreQue([this] { return texte(QStringLiteral("totalPanier")) == usd(280); }))
        << texte(QStringLiteral("totalPanier")).toStdString();
    EXPECT_EQ(texte(QStringLiteral("montantLigne_0")), usd(280));
}

TEST_F(FeuillePanier_, APaymentInACurrencyTheRateCannotConvertNeverBreaksTheDrawing)
{
    auto p = panier({ { "savon-p", 1 } });
    // Put straight into the cart before the sheet opens, so the first drawing already has to cope
    // with it.
    p->ajouterPaiement(300, QStringLiteral("XYZ"), QStringLiteral("especes"));
    ouvrir(parametres(p));
    EXPECT_EQ(texte(QStringLiteral("totalPanier")), usd(1000));
    EXPECT_EQ(texte(QStringLiteral("paiementTexte_0")), QStringLiteral("300 XYZ · Espèces"));
    // No received amount can be worked out when one payment has no conversion, so the band is
    // hidden while the total and the payment itself stay readable.
    EXPECT_FALSE(visible(QStringLiteral("recu")));
    // Checkout needs the conversion and fails: the message appears, no sale is written and the
    // sheet stays open with the cart.
    encaisser();
    EXPECT_TRUE(attendreQue([this] { return visible(QStringLiteral("erreurPanier")); }));
    EXPECT_EQ(nombreVentes(), 0);
    EXPECT_EQ(navigateur().superpositionsOuvertes(), 1);
}

TEST_F(FeuillePanier_, ACashSaleInTheMainCurrencyIsPaidInFullInCashAndHandedToTheOpener)
{
    auto p = panier({ { "savon-p", 1 } });
    ouvrir(parametres(p));
    // The payment currency and mode chosen for typed payments do not change the automatic cash payment.
    cliquer(QStringLiteral("devise_CDF"));
    encaisser();
    ASSERT_TRUE(fermee());
    ASSERT_EQ(ventes.size(), 1u);
    EXPECT_EQ(ventes[0].vente.total, 1000);
    EXPECT_EQ(ventes[0].vente.rendu, 0);
    EXPECT_EQ(ventes[0].vente.resteDu, 0);
    // The sale takes its id from the cart. This is what allows a repeated checkout of the same
    // cart to be recognised.
    EXPECT_EQ(ventes[0].vente.id, p->id());
    // With no typed payment, a cash sale records one payment equal to the total, in the main
    // currency and in cash, although CDF was selected just before.
    EXPECT_EQ(brut(QStringLiteral("SELECT montant, devise, mode FROM vente_paiements")),
        lignes({ { "1000", "USD", "especes" } }));
    // The sale also queues exactly one operation.
    EXPECT_EQ(brut(QStringLiteral("SELECT type FROM operations")), lignes({ { "vente.creer" } }));
}

TEST_F(FeuillePanier_, ASalePaidInBothCurrenciesShowsAndRecordsTheChange)
{
    auto p = panier({ { "savon-p", 1 } });
    ouvrir(parametres(p));
    cliquer(QStringLiteral("devise_CDF"));
    auto *modes = trouver<QComboBox>(QStringLiteral("modePaiement"));
    modes->setCurrentIndex(1);
    // Changing the index in code does not emit activated(), which Qt keeps for a choice made by
    // the user, so the signal is sent by hand.
    Q_EMIT modes->activated(1);
    payer(QStringLiteral("28 000"));
    cliquer(QStringLiteral("devise_USD"));
    payer(QStringLiteral("10"));
    // Each payment keeps its own currency: 28 000 stays as typed because CDF has no decimals here,
    // while 10 in USD becomes 1000 cents.
    EXPECT_EQ(p->paiements(),
        (QList<Paiement>{ { 28000, QStringLiteral("CDF"), QStringLiteral("mobile_money") },
            { 1000, QStringLiteral("USD"), QStringLiteral("mobile_money") } }));
    EXPECT_EQ(champ(QStringLiteral("montantPaiement"))->text(), QString());
    // 28 000 FC at 2 800 are 10,00 $, which with the other 10,00 $ make 20,00 $ received. The cart
    // costs 10,00 $, so 10,00 $ go back.
    EXPECT_EQ(texte(QStringLiteral("recuMontant")), usd(2000));
    EXPECT_EQ(texte(QStringLiteral("aRendreLibelle")), QStringLiteral("À rendre"));
    EXPECT_EQ(texte(QStringLiteral("aRendreMontant")), usd(1000));
    // Not a number, or nothing positive: nothing added, nothing said.
    payer(QStringLiteral("dix"));
    payer(QStringLiteral("0"));
    EXPECT_EQ(p->paiements().size(), 2);
    EXPECT_FALSE(visible(QStringLiteral("erreurPanier")));

    encaisser();
    ASSERT_TRUE(fermee());
    ASSERT_EQ(ventes.size(), 1u);
    EXPECT_EQ(ventes[0].vente.rendu, 1000);
    // Sorted by currency so the comparison does not depend on the order in which rows are
    // returned.
    EXPECT_EQ(brut(QStringLiteral("SELECT montant, devise, mode FROM vente_paiements ORDER BY devise")),
        lignes({ { "28000", "CDF", "mobile_money" }, { "1000", "USD", "mobile_money" } }));
}

// The change and balance bands as drawn: their own tint and a dark text that reads on it, as the totals panel
// gives them (not the lighter texts of the state pills).
struct CasBande {
    // Serves three purposes: object name of the band, start of the name of its amount label
    // (aRendre gives aRendreMontant) and name of the test case.
    const char *cle;
    const char *reglement;
    const char *paiement; // typed in USD; empty for none
    QRgb fond;
    QRgb texte;
};

class BandeTotaux_ : public FeuillePanier_, public ::testing::WithParamInterface<CasBande>
{
};

TEST_P(BandeTotaux_, IsDrawnInItsTintWithItsDarkText)
{
    const CasBande &cas = GetParam();
    ouvrir(parametres(panier({ { "savon-p", 1 } })));
    cliquer(QString::fromLatin1(cas.reglement));
    if (*cas.paiement)
        payer(QString::fromLatin1(cas.paiement));
    const QString cle = QString::fromLatin1(cas.cle);
    ASSERT_TRUE(apparu(cle));
    // Laying out a widget can post a new request for its parent, so several passes let nested
    // layouts settle before the picture is taken.
    for (int passe = 0; passe < 4; ++passe)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QWidget *bande = trouver<QWidget>(cle);
    const QImage image = bande->grab().toImage();
    // The picture is in device pixels while widget geometry is in logical ones, so every
    // coordinate is multiplied by this ratio. At a ratio of 2, logical x = 10 is column 20.
    const qreal echelle = image.devicePixelRatio();
    // Inside the band's left padding, clear of the rounded corners and of the text.
    EXPECT_EQ(QColor(image.pixel(int(Espace::m / 2 * echelle), image.height() / 2)), QColor(cas.fond));
    // The heavy amount has pixels of exactly the text colour; none of another strong colour.
    const QRect zone(trouver<QLabel>(cle + QStringLiteral("Montant"))->geometry());
    // The label's geometry is relative to its parent, so the scan is right as long as the label
    // sits directly in the band. Smoothed edges blend with the background; only fully covered
    // pixels have the exact colour, and one is enough.
    int pleins = 0;
    // QRect::bottom() and right() give the last pixel inside, so 1 is added before scaling to
    // cover that pixel entirely.
    for (int y = int(zone.top() * echelle); y < int((zone.bottom() + 1) * echelle); ++y)
        for (int x = int(zone.left() * echelle); x < int((zone.right() + 1) * echelle); ++x)
            pleins += image.pixel(x, y) == cas.texte ? 1 : 0;
    EXPECT_GT(pleins, 0) << "no pixel of " << QColor(cas.texte).name().toStdString();
}

// Paying 20 $ for a 10 $ cart brings up the change band. A deposit without any payment owes the
// full 10 $ and brings up the balance band.
INSTANTIATE_TEST_SUITE_P(FeuillePanier,
    BandeTotaux_,
    ::testing::Values(CasBande{ "aRendre", "reglement_comptant", "20", qRgb(0xDC, 0xFC, 0xE7), qRgb(0x14, 0x53, 0x2D) },
        CasBande{ "resteDu", "reglement_avance", "", qRgb(0xFF, 0xE4, 0xE1), qRgb(0x7F, 0x1D, 0x1D) }),
    [](const auto &info) { return std::string(info.param.cle); });

TEST_F(FeuillePanier_, ADepositWithoutACustomerIsRefusedAndNothingIsWrittenUntilOneIsChosen)
{
    auto p = panier({ { "savon-p", 1 } });
    ouvrir(parametres(p));
    cliquer(QStringLiteral("reglement_avance"));
    EXPECT_EQ(texte(QStringLiteral("resteDuMontant")), usd(1000)) << "a deposit with no payment owes the whole total";
    payer(QStringLiteral("4"));
    // 10,00 $ less the 4,00 $ deposit leaves 6,00 $.
    EXPECT_EQ(texte(QStringLiteral("resteDuMontant")), usd(600));
    encaisser();
    EXPECT_EQ(texte(QStringLiteral("erreurPanier")), QStringLiteral("Choisissez un client pour une vente à crédit."));
    EXPECT_EQ(nombreVentes(), 0);
    // The refusal comes before any write, so neither a sale nor a queued operation exists.
    EXPECT_TRUE(brut(QStringLiteral("SELECT id FROM operations")).empty());
    // The deposit typed before the refusal stays in the cart, so the cashier has only the customer
    // left to choose.
    EXPECT_EQ(p->paiements().size(), 1);

    // Choosing another settlement clears the message.
    cliquer(QStringLiteral("reglement_comptant"));
    EXPECT_FALSE(visible(QStringLiteral("erreurPanier")));
    cliquer(QStringLiteral("reglement_avance"));

    choisirDansLeChoix(QStringLiteral("tiers_c2"), QStringLiteral("Baraka"));
    encaisser();
    ASSERT_TRUE(fermee());
    ASSERT_EQ(ventes.size(), 1u);
    EXPECT_EQ(ventes[0].vente.resteDu, 600);
    EXPECT_EQ(ventes[0].vente.clientId, QStringLiteral("c2"));
    // The 6,00 $ still due are added to what the customer already owed: 5500 + 600 = 6100.
    EXPECT_EQ(brut(QStringLiteral("SELECT solde_du FROM clients WHERE id = 'c2'")), lignes({ { "6100" } }));
}

TEST_F(FeuillePanier_, OnCreditTypedPaymentsAreRemovedBeforeTheCustomerRuleAndStayRemoved)
{
    auto p = panier({ { "savon-p", 1 } });
    ouvrir(parametres(p));
    payer(QStringLiteral("3"));
    payer(QStringLiteral("2"));
    cliquer(QStringLiteral("reglement_credit"));
    // A sale on credit takes no payment, so the entry field disappears while the payments already
    // typed remain listed.
    EXPECT_FALSE(visible(QStringLiteral("montantPaiement")));
    EXPECT_TRUE(visible(QStringLiteral("retirerPaiement_1"))) << "payments stay listed until the checkout";
    encaisser();
    EXPECT_EQ(texte(QStringLiteral("erreurPanier")), QStringLiteral("Choisissez un client pour une vente à crédit."));
    // The payments are gone even though the checkout was refused for lack of a customer. Adding
    // the customer afterwards does not bring them back.
    EXPECT_TRUE(p->paiements().isEmpty());
    EXPECT_FALSE(visible(QStringLiteral("retirerPaiement_0")));
    EXPECT_EQ(nombreVentes(), 0);

    choisirDansLeChoix(QStringLiteral("tiers_c1"), QStringLiteral("Amina Diallo"));
    encaisser();
    ASSERT_TRUE(fermee());
    ASSERT_EQ(ventes.size(), 1u);
    // With the 5,00 $ of payments removed, the whole 10,00 $ is owed.
    EXPECT_EQ(ventes[0].vente.resteDu, 1000);
    EXPECT_TRUE(brut(QStringLiteral("SELECT id FROM vente_paiements")).empty());
}

// The chooser can end in three ways that must not be confused: dismissed (keep the current
// customer), the "none" row (clear it) or a customer (replace it).
TEST_F(FeuillePanier_, TheCustomerChooserShowsBalancesAndItsThreeAnswersDoDifferentThings)
{
    ParametresPanier params = parametres(panier({ { "savon-p", 1 } }));
    // A customer given by the opener is selected from the start.
    params.client = Client{ QStringLiteral("c1"), QStringLiteral("Amina Diallo"), std::nullopt, 0 };
    ouvrir(std::move(params));
    EXPECT_EQ(texte(QStringLiteral("nomClientChoisi")), QStringLiteral("Amina Diallo"));

    ouvrirChoix();
    auto *modele = trouver<FeuilleTiers>(QStringLiteral("feuilleTiers"))->modele();
    EXPECT_TRUE(modele->indexDe(QStringLiteral("tiers_c1")).data(ModeleTiers::RoleChoisi).toBool());
    EXPECT_EQ(modele->indexDe(QStringLiteral("tiers_c1")).data(DelegueLigneListe::RoleBadge).toString(),
        QStringLiteral("À jour"));
    // The badge comes from the stored balance: 5500 cents are shown as owed, while a balance of
    // zero reads as up to date.
    EXPECT_EQ(modele->indexDe(QStringLiteral("tiers_c2")).data(DelegueLigneListe::RoleBadge).toString(),
        QStringLiteral("Doit ") + usd(5500));
    EXPECT_EQ(modele->index(ModeleTiers::ligneEntete).data().toString(), QStringLiteral("Clients (2)"));
    // Dismissed: the customer stays.
    touche(Qt::Key_Escape);
    ASSERT_TRUE(attendreQue([this] { return navigateur().superpositionsOuvertes() == 1; }));
    EXPECT_EQ(texte(QStringLiteral("nomClientChoisi")), QStringLiteral("Amina Diallo"));
    // The "none" row: no customer.
    choisirDansLeChoix(QStringLiteral("tiersAucun"), QStringLiteral("Sans client"));

    // A customer created from the chooser becomes the sale's customer.
    ouvrirChoix();
    cliquer(QStringLiteral("tiersNouveau"));
    ASSERT_TRUE(apparu(QStringLiteral("nomClient")));
    taper(QStringLiteral("nomClient"), QStringLiteral("Chantal Mbuyi"));
    cliquer(QStringLiteral("enregistrerTiers"));
    // Saving the new customer selects it at once, with no need to pick it from the list.
    ASSERT_TRUE(
        attendreQue([this] { return texte(QStringLiteral("nomClientChoisi")) == QStringLiteral("Chantal Mbuyi"); }));
    EXPECT_EQ(brut(QStringLiteral("SELECT nom FROM clients WHERE nom = 'Chantal Mbuyi'")).size(), 1u);
}

// Past the first page of the chooser (500 by name), a customer is found by a part of the name or of the phone
// typed in the chooser's search, and chosen.
TEST_F(FeuillePanier_, EveryCustomerIsFoundByNameOrPhonePastTheFirstPage)
{
    (void)brut(QStringLiteral(R"(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 700)
INSERT INTO clients (id, nom, telephone, solde_du)
  SELECT 'k' || i, printf('Client %03d', i), printf('+243 99 %03d %04d', i, i), 0 FROM n;
)"));
    ouvrir(parametres(panier({ { "savon-p", 1 } })));
    // The first search differs in case from "Client 700". The second groups the phone digits
    // differently from the stored +243 99 700 0700, so it matches only if spacing is ignored: both
    // contain 997000700.
    for (const char *recherche : { "ENT 700", "99 7000 700" }) {
        SCOPED_TRACE(recherche);
        ouvrirChoix();
        auto *feuille = trouver<FeuilleTiers>(QStringLiteral("feuilleTiers"));
        ModeleTiers *modele = feuille->modele();
        EXPECT_EQ(modele->nombreAffiches(), 500);
        // There are 702 customers. By name, Amina and Baraka come before the numbered ones, so the
        // first 500 rows end at Client 498 and number 700 lies beyond them.
        EXPECT_FALSE(modele->indexDe(QStringLiteral("tiers_k700")).isValid());
        taper(QStringLiteral("rechercheTiers"), QString::fromLatin1(recherche));
        ASSERT_TRUE(attendreQue([&] { return modele->indexDe(QStringLiteral("tiers_k700")).isValid(); }));
        // The search must go back to the database, since filtering the 500 loaded rows could not
        // find this customer.
        EXPECT_EQ(modele->nombreAffiches(), 1);
        EXPECT_EQ(modele->index(ModeleTiers::ligneEntete).data().toString(), QStringLiteral("Clients (1)"));
        auto *liste = trouver<QListView>(QStringLiteral("listeTiers"));
        QTest::mouseClick(liste->viewport(),
            Qt::LeftButton,
            {},
            liste->visualRect(modele->indexDe(QStringLiteral("tiers_k700"))).center());
        ASSERT_TRUE(
            attendreQue([this] { return texte(QStringLiteral("nomClientChoisi")) == QStringLiteral("Client 700"); }));
        // Resets the tile, otherwise the second round would find "Client 700" already there and
        // its wait would prove nothing.
        choisirDansLeChoix(QStringLiteral("tiersAucun"), QStringLiteral("Sans client"));
    }
}

// "Payer le reste" in CDF: the smallest amount whose value in USD covers the rest after rounding. The cart is
// 11,50 $; a USD payment typed first leaves the rest.
struct CasReste {
    // Kept as text because a rate such as 7.3 has no exact binary value.
    const char *taux;
    // An empty text means no payment is made first, leaving the whole total as the rest.
    const char *paiementUsd;
    std::int64_t attendu; // CDF added
};

class PayerLeReste_ : public FeuillePanier_, public ::testing::WithParamInterface<CasReste>
{
};

TEST_P(PayerLeReste_, AddsTheSmallestAmountInTheChosenCurrencyThatCoversTheRest)
{
    const CasReste &c = GetParam();
    // One kilo at 1,50 $ and one soap at 10,00 $ make the 11,50 $ total, with the rate of the case
    // in place of 2 800.
    auto p = panier({ { "riz-kg", 1 }, { "savon-p", 1 } }, c.taux);
    ouvrir(parametres(p));
    cliquer(QStringLiteral("reglement_avance"));
    const bool avecUsd = *c.paiementUsd != 0;
    if (avecUsd)
        payer(QString::fromUtf8(c.paiementUsd));
    cliquer(QStringLiteral("devise_CDF"));
    cliquer(QStringLiteral("payerReste"));
    ASSERT_EQ(p->paiements().size(), avecUsd ? 2 : 1);
    EXPECT_EQ(p->paiements().last(), (Paiement{ c.attendu, QStringLiteral("CDF"), QStringLiteral("especes") }));
    // The added amount may exceed the rest by a rounding difference, yet the balance stops at
    // zero. For example 74 FC at 7.3 are about 10,14 $ against a rest of 10,01 $.
    EXPECT_EQ(p->resteDu(), 0);
    EXPECT_EQ(champ(QStringLiteral("montantPaiement"))->text(), QString());
    // Nothing is due any more: a second tap adds nothing.
    cliquer(QStringLiteral("payerReste"));
    EXPECT_EQ(p->paiements().size(), avecUsd ? 2 : 1);
}

// The first case needs no rounding: 11,50 × 2 800 = 32 200 FC. The other two differ by one cent of
// prior payment, just enough to move the answer by one franc.
INSTANTIATE_TEST_SUITE_P(Taux,
    PayerLeReste_,
    ::testing::Values(CasReste{ "2800", "", 32200 },
        // 10,00 $ at 7.3: 73 FC exactly.
        CasReste{ "7.3", "1.50", 73 },
        // 10,01 $ at 7.3 convert to 73.073, rounded 73 FC, which come back as 10,00 $: one more franc.
        CasReste{ "7.3", "1.49", 74 }));

TEST_F(FeuillePanier_, TheSameCartCheckedOutTwiceRecordsOneSale)
{
    auto p = panier({ { "savon-p", 2 } });
    ouvrir(parametres(p));
    // A second tap while the first checkout runs does nothing.
    encaisser();
    // Sent right after the first tap, before the event loop can finish the write.
    QTest::mouseClick(trouver<BoutonDegrade>(QStringLiteral("encaisser")), Qt::LeftButton);
    ASSERT_TRUE(fermee());
    // Waited for separately, as the sheet may close before the sale has been handed over.
    ASSERT_TRUE(attendreQue([this] { return !ventes.empty(); }));

    // An opener that kept the cart: the writer gives back the recorded sale and writes nothing.
    ouvrir(parametres(p));
    encaisser();
    ASSERT_TRUE(fermee());
    ASSERT_EQ(ventes.size(), 2u);
    // Both the id and the number are those of the first sale, so no second number is used up for
    // the same cart.
    EXPECT_EQ(ventes[1].vente.id, ventes[0].vente.id);
    EXPECT_EQ(ventes[1].vente.numero, ventes[0].vente.numero);
    EXPECT_EQ(nombreVentes(), 1);
    EXPECT_EQ(brut(QStringLiteral("SELECT id FROM vente_paiements")).size(), 1u);
}

TEST_F(FeuillePanier_, ASaleRecordedWhileTheSheetClosedStillReachesTheOpenerThenANewCartSells)
{
    auto premier = panier({ { "savon-p", 1 } });
    ouvrir(parametres(premier));
    encaisser();
    // Closed by the user while the write waits on the database.
    navigateur().fermerSuperpositions();
    // The report must not depend on the sheet still being there, or the opener would keep a cart
    // that has already been sold.
    ASSERT_TRUE(attendreQue([this] { return ventes.size() == 1; }));
    EXPECT_EQ(ventes[0].vente.id, premier->id());

    auto second = panier({ { "riz-kg", 1 } });
    ouvrir(parametres(second));
    encaisser();
    ASSERT_TRUE(fermee());
    ASSERT_TRUE(attendreQue([this] { return ventes.size() == 2; }));
    EXPECT_EQ(ventes[1].vente.id, second->id());
    // The second cart has its own id and receives its own number.
    EXPECT_NE(ventes[1].vente.numero, ventes[0].vente.numero);
    EXPECT_EQ(nombreVentes(), 2);
    // A duplicate report would arrive later without any sign to wait for, so the loop is given a
    // moment before the final count.
    laisserTourner(50);
    EXPECT_EQ(ventes.size(), 2u) << "each sale reported once";
}

// Covers both answers to the confirmation, then the case where the question must not be asked at
// all.
TEST_F(FeuillePanier_, CancellingTheCartAsksFirstAndIsRefusedWhileACheckoutRuns)
{
    auto p = panier({ { "savon-p", 1 }, { "riz-kg", 1 } });
    ouvrir(parametres(p));
    cliquer(QStringLiteral("annulerPanier"));
    ASSERT_TRUE(apparu(QStringLiteral("confirmerViderPanier")));
    EXPECT_EQ(texte(QStringLiteral("titre")), QStringLiteral("Annuler le panier ?"));
    // The question gives the number of lines and the total: 10,00 $ of soap and 1,50 $ of rice
    // make 11,50 $.
    EXPECT_EQ(texte(QStringLiteral("message")),
        QStringLiteral("Les 2 articles (") + usd(1150)
            + QStringLiteral(") seront retirés du panier. Rien n'est enregistré ni vendu."));
    cliquer(QStringLiteral("annuler"));
    // Declining closes the dialog alone; the count of 1 is the sheet itself.
    ASSERT_TRUE(attendreQue([this] { return navigateur().superpositionsOuvertes() == 1; }));
    EXPECT_EQ(p->lignes().size(), 2);

    cliquer(QStringLiteral("annulerPanier"));
    ASSERT_TRUE(apparu(QStringLiteral("confirmerViderPanier")));
    cliquer(QStringLiteral("confirmerViderPanier"));
    // Confirming closes both the dialog and the sheet, and empties lines and payments together.
    ASSERT_TRUE(fermee());
    EXPECT_TRUE(p->estVide());
    EXPECT_TRUE(p->paiements().isEmpty());

    // While a checkout runs the cart may be sold already: the button does nothing.
    auto vendu = panier({ { "savon-p", 1 } });
    ouvrir(parametres(vendu));
    encaisser();
    QTest::mouseClick(trouver(QStringLiteral("annulerPanier")), Qt::LeftButton);
    EXPECT_FALSE(visible(QStringLiteral("confirmerViderPanier")));
    ASSERT_TRUE(attendreQue([this] { return ventes.size() == 1; }));
    // The sheet leaves the lines in place after a sale. Clearing or replacing the cart is up to
    // the opener.
    EXPECT_FALSE(vendu->estVide());
}

// Edit mode: the online correction's action replaces the recording.
TEST_F(FeuillePanier_, InEditModeTheCheckoutAwaitsTheGivenActionAndClosesOnlyWhenItSucceeds)
{
    // Shared between the test and the action: the test sets whether the next call fails, and the
    // action notes how many lines and which customer it received.
    struct Appel {
        std::vector<std::pair<qsizetype, std::optional<QString>>> recus;
        bool echouer = true;
    };
    auto appel = std::make_shared<Appel>();
    ParametresPanier params = parametres(panier({ { "savon-p", 1 } }), {});
    // Replaced here because an empty map passed to the helper would have given the default stocks.
    params.stocks = std::make_shared<const QHash<QString, Decimal>>();
    params.client = Client{ QStringLiteral("c2"), QStringLiteral("Baraka"), std::nullopt, 5500 };
    params.libelleBouton = QStringLiteral("Enregistrer");
    // The outer lambda is not a coroutine; it starts an inner one and passes everything as
    // arguments. Coroutine arguments are copied or moved into its frame, whereas captures live in
    // the lambda object and could disappear while the task is suspended.
    params.surValider = [appel](Panier p, std::optional<QString> client) -> QCoro::Task<> {
        return [](std::shared_ptr<Appel> a, Panier p, std::optional<QString> c) -> QCoro::Task<> {
            // Recorded before the possible failure, so a failed attempt counts as well.
            a->recus.emplace_back(p.lignes().size(), c);
            if (a->echouer)
                throw ErreurReseau();
            co_return;
        }(appel, std::move(p), std::move(client));
    };
    ouvrir(std::move(params));
    EXPECT_FALSE(visible(QStringLiteral("annulerPanier")));
    EXPECT_EQ(trouver<BoutonDegrade>(QStringLiteral("encaisser"))->text(), QStringLiteral("Enregistrer"));
    // No stock is known for the article: no stock line and no warning.
    EXPECT_FALSE(visible(QStringLiteral("stockInsuffisant_0")));

    encaisser();
    ASSERT_TRUE(attendreQue([this] { return visible(QStringLiteral("erreurPanier")); }));
    EXPECT_EQ(texte(QStringLiteral("erreurPanier")), QStringLiteral("Pas de connexion au serveur. Vérifiez internet."));
    // After a failure the sheet stays open with its cart, so the same button can be tapped again.
    EXPECT_EQ(navigateur().superpositionsOuvertes(), 1);

    appel->echouer = false;
    encaisser();
    ASSERT_TRUE(fermee());
    // One call failed and one succeeded: each tap ran the action once, with no automatic retry.
    ASSERT_EQ(appel->recus.size(), 2u);
    EXPECT_EQ(appel->recus[1], (std::pair<qsizetype, std::optional<QString>>{ 1, QStringLiteral("c2") }));
    // In this mode nothing is reported as a new sale and nothing is written to the local sales
    // table.
    EXPECT_TRUE(ventes.empty());
    EXPECT_EQ(nombreVentes(), 0);
}

// At a phone's width, in the language with the longest words, no control of the sheet reaches past its right edge:
// the settlement chips, the payment controls and a customer's long name wrap or shrink instead of being cut.
TEST_F(FeuillePanier_, AtPhoneWidthNothingStandsOutOfTheSheet)
{
    racine().resize(380, 800);
    // Without and with the price right (a price field beside the quantity buttons).
    for (const bool prixLibre : { false, true }) {
        // The right is stored in the database and stays there for the rest of the test, so the
        // round without it has to come first.
        if (prixLibre)
            attendre(base().ecrireMeta(QStringLiteral("droits"), QStringLiteral(R"(["vendre","modifier_prix"])")));
        for (const QString &langue : { QStringLiteral("fr"), QStringLiteral("sw") }) {
            SCOPED_TRACE(langue.toStdString() + (prixLibre ? " with the price right" : ""));
            portee().definirLangue(langue);
            auto p = panier({ { "riz-kg", 3 } });
            // A payment is added so that its row, with its remove button, is measured too.
            p->ajouterPaiement(1000, QStringLiteral("USD"), QStringLiteral("mobile_money"));
            ParametresPanier params = parametres(p);
            params.client = Client{ QStringLiteral("c9"),
                QStringLiteral("Jean-Baptiste Mukendi wa Kalala, épicerie du marché Kintambo"),
                std::nullopt,
                0 };
            FeuillePanier *feuille = ouvrir(std::move(params));
            if (prixLibre) {
                ASSERT_TRUE(attendreQue([this] { return chercher<QLineEdit>(QStringLiteral("prix_0")) != nullptr; }));
            }
            for (int passe = 0; passe < 4; ++passe)
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            // The sheet's body scrolls up and down only: what lies past its viewport's right edge is cut.
            QWidget *vue = feuille->findChild<QScrollArea *>()->viewport();
            // Compares positions and not sizes: a widget may be narrow enough and still be pushed
            // past the edge by its neighbours.
            for (QWidget *w : feuille->findChild<QScrollArea *>()->widget()->findChildren<QWidget *>()) {
                // Hidden controls and those with no width take no room on screen, and their stale
                // geometry would give false failures.
                if (!w->isVisibleTo(feuille) || w->width() == 0)
                    continue;
                const QRect g(w->mapTo(vue, QPoint(0, 0)), w->size());
                EXPECT_LE(g.right(), vue->width())
                    << w->objectName().toStdString() << " " << w->metaObject()->className();
            }
            // A chip narrower than its label would cut the label.
            for (Puce *puce : feuille->findChildren<Puce *>()) {
                if (puce->isVisibleTo(feuille)) {
                    EXPECT_GE(puce->width(), puce->sizeHint().width()) << puce->objectName().toStdString();
                }
            }
            // Each round must close its sheet before the next opens, or lookups by name could find
            // controls of the previous one.
            navigateur().fermerSuperpositions();
            ASSERT_TRUE(fermee());
        }
    }
}

// A screen reader names every button that shows only an icon (close, minus and plus, remove a line or a payment)
// by the same text as its tooltip, in the sheet's language.
TEST_F(FeuillePanier_, EveryIconOnlyButtonHasTheNameOfItsTooltip)
{
    portee().definirLangue(QStringLiteral("en"));
    auto p = panier({ { "riz-kg", 2 }, { "savon-p", 1 } });
    // Without a payment there would be no button to remove one, and its name would go untested.
    p->ajouterPaiement(300, QStringLiteral("USD"), QStringLiteral("especes"));
    auto *feuille = ouvrir(parametres(p));
    int sansTexte = 0;
    for (QAbstractButton *bouton : feuille->findChildren<QAbstractButton *>()) {
        // A button with text is announced by that text already, so only visible ones without text
        // are examined.
        if (!bouton->isVisible() || !bouton->text().isEmpty())
            continue;
        ++sansTexte;
        EXPECT_FALSE(bouton->accessibleName().isEmpty()) << bouton->objectName().toStdString();
        EXPECT_EQ(bouton->accessibleName(), bouton->toolTip()) << bouton->objectName().toStdString();
    }
    // One close button, three for each of the two lines and one for the payment make 8. The
    // minimum also keeps the loop from passing because it found no button.
    EXPECT_GE(sansTexte, 8); // close, and per line: remove, minus, plus; one payment
    EXPECT_EQ(trouver(QStringLiteral("fermer"))->accessibleName(), QStringLiteral("Cancel"));
    EXPECT_EQ(trouver(QStringLiteral("moins_0"))->accessibleName(), QStringLiteral("Decrease the quantity"));
    EXPECT_EQ(trouver(QStringLiteral("retirerPaiement_0"))->accessibleName(), QStringLiteral("Remove the payment"));
}

} // namespace
