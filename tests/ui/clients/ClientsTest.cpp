/*
 * Drives the customers screens through their widgets against a local store, from the balance
 * wording up to a customer's page. Most fixtures open a session with CDF and USD, put rows in the
 * store, show a screen, then type and click by object name. The screens read the store
 * asynchronously, so results are mostly polled for rather than read at once. What a screen wrote
 * is checked with raw SQL, both in the business table and in the operations table that queues work
 * for the server. Amounts are integers in the currency's smallest displayed unit: 250 is 2,50 $ in
 * USD, but 250 FC in CDF.
 */
#include <QLabel>
#include <QListView>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "BancEcran.h"
#include "ui/Toast.h"
#include "ui/ecrans/caisse/CreerClientRapide.h"
#include "ui/ecrans/clients/EcranClient.h"
#include "ui/ecrans/clients/EcranClients.h"
#include "ui/ecrans/clients/LibelleSolde.h"
#include "ui/ecrans/clients/SaisiePaiement.h"
#include "ui/theme/Style.h"
#include "ui/widgets/DelegueLigneListe.h"
#include "ui/widgets/Puce.h"

namespace
{

using Json = nlohmann::ordered_json;

const Json deuxDevises{ { "devise_principale", "CDF" }, { "devise_secondaire", "USD" } };
// One dollar is 2 800 francs. It is stored as text under the "taux" meta key, and only by the test
// that converts a payment; the test without a rate depends on it being absent.
const QString tauxDuJour = QStringLiteral(R"({"devise_base":"USD","devise_cotee":"CDF","taux":"2800"})");

// The sign picks both the words and the colour: zero is settled and carries no colour, a positive
// balance is a debt, a negative one is money paid in advance and is shown without its minus sign.
TEST(LibelleSolde_, TexteEtCouleurSelonLeSigne)
{
    const auto l = lookupL(QLocale(QStringLiteral("fr")));
    const ThemeEntreprise &theme = themeCourant();
    struct Cas {
        qint64 solde;
        const char *devise;
        const char *texte;
        std::optional<QColor> couleur;
    };
    // The smallest qint64 has no positive counterpart in the same type, so the amount cannot be
    // obtained by simply negating the balance: the expected digits are one above the largest
    // qint64.
    const Cas cas[] = {
        { 0, "CDF", "À jour", std::nullopt },
        { -5000, "CDF", "5 000 FC (avance)", theme.succes.couleur },
        { 12500, "CDF", "Doit 12 500 FC", theme.danger.couleur },
        { 250, "USD", "Doit 2,50 $", theme.danger.couleur },
        { std::numeric_limits<qint64>::min(), "CDF", "9 223 372 036 854 775 808 FC (avance)", theme.succes.couleur },
        // A currency sent by the server that the formatter does not know still shows.
        { 700, "XYZ", "Doit 700 XYZ", theme.danger.couleur },
    };
    for (const Cas &c : cas) {
        const LibelleSolde libelle = libelleSolde(*l, c.solde, QString::fromLatin1(c.devise));
        EXPECT_EQ(libelle.texte, QString::fromUtf8(c.texte)) << c.solde;
        EXPECT_EQ(libelle.couleur, c.couleur) << c.solde;
    }
    // The wording follows the language passed in, so Swahili is checked with a settled balance and
    // a debt.
    const auto sw = lookupL(QLocale(QStringLiteral("sw")));
    EXPECT_EQ(libelleSolde(*sw, 0, QStringLiteral("CDF")).texte, QStringLiteral("Hana deni"));
    EXPECT_EQ(libelleSolde(*sw, 100, QStringLiteral("CDF")).texte, QStringLiteral("Anadaiwa 100 FC"));
}

class Clients_ : public TestEcran
{
protected:
    // Writes the row straight into the store, bypassing the local writer, so nothing is queued in
    // operations. The payment tests count the rows of that table and rely on this. A positive
    // balance is what the customer owes.
    void client(const QString &id, const QString &nom, std::optional<QString> telephone, qint64 solde = 0)
    {
        attendre(base().inserer(base().clients(),
            Changement<Client>()
                .avec(&Client::id, id)
                .avec(&Client::nom, nom)
                .avec(&Client::telephone, std::move(telephone))
                .avec(&Client::soldeDu, solde)));
    }
    EcranClients *liste()
    {
        sessionOuverte(deuxDevises);
        auto *ecran = montrer<EcranClients>(EcranClients::CreationClient([this](QWidget *) -> QCoro::Task<> {
            ++creations;
            co_return;
        }));
        return ecran;
    }
    // Names in the order the list shows them. A hidden list counts as empty whatever its model
    // still holds, which is how a search without a match compares equal to an empty expectation.
    QStringList noms()
    {
        QStringList resultat;
        auto *vue = trouver<QListView>(QStringLiteral("listeClients"));
        if (!vue->isVisible())
            return resultat;
        for (int i = 0; i < vue->model()->rowCount(); ++i)
            resultat << vue->model()->index(i, 0).data().toString();
        return resultat;
    }
    // Polls until names and order both match, because the list catches up with the store and the
    // search field after the call that changed them has returned.
    bool listeEst(const QStringList &attendus)
    {
        return attendreQue([&] { return noms() == attendus; });
    }
    int creations = 0;
};

TEST_F(Clients_, RechercheParNomSansCasseOuParTelephoneApresRognage)
{
    client(QStringLiteral("c1"), QStringLiteral("Éloïse Kabamba"), QStringLiteral("+243 81 555 0101"));
    client(QStringLiteral("c2"), QStringLiteral("amani"), std::nullopt, 12500);
    client(QStringLiteral("c3"), QStringLiteral("Bosco"), QStringLiteral("0999 777"));
    liste();
    // The order follows character codes, not a dictionary: capital B comes before small a, and É
    // comes after both.
    ASSERT_TRUE(listeEst({ QStringLiteral("Bosco"), QStringLiteral("amani"), QStringLiteral("Éloïse Kabamba") }));

    struct Cas {
        const char *saisie;
        QStringList attendus;
    };
    // Covers accented capitals against small letters, a fragment of a name, spaces around the text
    // and digits found inside a phone number. Customer c2 has no phone, so a missing number must
    // not disturb the search. The case without a match stays last: the checks after the loop need
    // the empty list it leaves.
    const Cas cas[] = {
        { "ÉLOÏSE", { QStringLiteral("Éloïse Kabamba") } },
        { "AMA", { QStringLiteral("amani") } },
        { "  bosco  ", { QStringLiteral("Bosco") } },
        { "555", { QStringLiteral("Éloïse Kabamba") } },
        { "zzz", {} },
    };
    for (const Cas &c : cas) {
        champ(QStringLiteral("rechercheClients"))->clear();
        taper(QStringLiteral("rechercheClients"), QString::fromUtf8(c.saisie));
        EXPECT_TRUE(listeEst(c.attendus)) << c.saisie << " -> " << noms().join(u',').toStdString();
    }
    EXPECT_TRUE(trouver<QLabel>(QStringLiteral("aucunClient"))->isVisible());
    EXPECT_EQ(trouver<QLabel>(QStringLiteral("aucunClient"))->text(), QStringLiteral("Aucun client."));
}

TEST_F(Clients_, LaLigneMontreLeSoldeEnCouleur)
{
    client(QStringLiteral("c1"), QStringLiteral("Amani"), QStringLiteral("0811"), 12500);
    liste();
    ASSERT_TRUE(listeEst({ QStringLiteral("Amani") }));
    // Row 0 is Amani, the only customer. The delegate draws the row from these roles, so reading
    // them checks the text and colour without comparing pixels.
    const QModelIndex index = trouver<QListView>(QStringLiteral("listeClients"))->model()->index(0, 0);
    EXPECT_EQ(index.data(DelegueLigneListe::RoleFin).toString(), QStringLiteral("Doit 12 500 FC"));
    EXPECT_EQ(index.data(DelegueLigneListe::RoleCouleurFin).value<QColor>(), themeCourant().danger.couleur);
    EXPECT_EQ(index.data(DelegueLigneListe::RoleSousTitre).toString(), QStringLiteral("0811"));

    // A balance changed elsewhere (a payment, a pull) shows without a refresh by hand.
    attendre(base().mettreAJour(base().clients(),
        Changement<Client>().avec(&Client::soldeDu, qint64(-500)),
        base().clients().col(&Client::id).egal(QStringLiteral("c1"))));
    // The index is fetched again at each poll, since a model index is not meant to be kept across
    // a change of the model.
    EXPECT_TRUE(attendreQue([&] {
        return trouver<QListView>(QStringLiteral("listeClients"))->model()->index(0, 0).data(DelegueLigneListe::RoleFin)
            == QStringLiteral("500 FC (avance)");
    }));
}

TEST_F(Clients_, TroisCentsAuPlusLaRechercheAtteintLesAutres)
{
    // Numbers are padded to three digits so that text order equals numeric order: 000 to 304 are
    // stored, and the 300 rows shown end at 299. Client 304 is therefore not among the loaded
    // rows, and finding it proves that the search goes back to the store instead of filtering what
    // is displayed.
    for (int i = 0; i < 305; ++i)
        client(QStringLiteral("c%1").arg(i), QStringLiteral("Client %1").arg(i, 3, 10, QLatin1Char('0')), std::nullopt);
    liste();
    ASSERT_TRUE(attendreQue([&] { return noms().size() == 300; }));
    EXPECT_EQ(noms().back(), QStringLiteral("Client 299"));
    taper(QStringLiteral("rechercheClients"), QStringLiteral("304"));
    EXPECT_TRUE(listeEst({ QStringLiteral("Client 304") }));
}

TEST_F(Clients_, NouveauClientLanceLaCreationRapideEtUnToucherOuvreLeClient)
{
    client(QStringLiteral("c1"), QStringLiteral("Amani"), std::nullopt);
    liste();
    ASSERT_TRUE(listeEst({ QStringLiteral("Amani") }));
    cliquer(QStringLiteral("nouveauClient"));
    EXPECT_EQ(creations, 1);

    auto *vue = trouver<QListView>(QStringLiteral("listeClients"));
    // An item view receives its mouse events on the viewport, and visualRect gives coordinates in
    // that same viewport.
    QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, vue->visualRect(vue->model()->index(0, 0)).center());
    ASSERT_TRUE(attendreQue([&] { return qobject_cast<EcranClient *>(navigateur().pageCourante()) != nullptr; }));
    // The page becomes current before its name is sure to be loaded, hence a second wait and the
    // null check.
    EXPECT_TRUE(attendreQue([&] {
        auto *nom = navigateur().pageCourante()->findChild<QLabel *>(QStringLiteral("nomClient"));
        return nom && nom->isVisible() && nom->text() == QStringLiteral("Amani");
    }));
}

// The customers screen as the "Plus" page makes it, with the real quick creation: the form, then the local writer,
// which stores the customer and queues it for the server. "Annuler" writes nothing.
TEST_F(Clients_, LaCreationRapidePasseParLeFormulaireEtLEcrivain)
{
    sessionOuverte(deuxDevises);
    // "No customer" shows before the first read: the store must hold its tables before the raw reads below.
    attendre(base().lireMeta(QStringLiteral("schema")));
    Fournisseurs *f = &fournisseurs();
    montrer<EcranClients>(EcranClients::CreationClient([f](QWidget *contexte) { return nouveauClient(contexte, f); }));
    racine().show();
    // The label shows while the list loads too: the list's first read is what is waited for.
    attendreBase();
    ASSERT_TRUE(attendreQue([&] { return trouver<QLabel>(QStringLiteral("aucunClient"))->isVisible(); }));
    // Looks the field up again at each poll and accepts a null result, because the form does not
    // exist until some time after the click.
    const auto formulaireOuvert = [&] {
        return attendreQue([&] {
            QWidget *nom = chercher(QStringLiteral("nomClient"));
            return nom && nom->isVisible();
        });
    };

    cliquer(QStringLiteral("nouveauClient"));
    ASSERT_TRUE(formulaireOuvert());
    taper(QStringLiteral("nomClient"), QStringLiteral("Zed"));
    cliquer(QStringLiteral("annulerTiers"));
    ASSERT_TRUE(attendreQue([&] { return navigateur().superpositionsOuvertes() == 0; }));
    // Lets pending work run before the table is read. Without it, a write started by the cancelled
    // form could land after the check and go unnoticed.
    laisserTourner();
    EXPECT_TRUE(brut(QStringLiteral("SELECT id FROM clients")).empty());

    cliquer(QStringLiteral("nouveauClient"));
    ASSERT_TRUE(formulaireOuvert());
    // Name and phone are typed with outer spaces; the list, the stored row and the queued payload
    // must all hold them trimmed.
    taper(QStringLiteral("nomClient"), QStringLiteral("  Chantal Mbuyi "));
    taper(QStringLiteral("telClient"), QStringLiteral(" +243 81 222 3333 "));
    cliquer(QStringLiteral("enregistrerTiers"));
    // Seeing the name in the list means the row is stored, so the raw reads below need no wait of
    // their own.
    ASSERT_TRUE(listeEst({ QStringLiteral("Chantal Mbuyi") }));
    EXPECT_EQ(brut(QStringLiteral("SELECT nom, telephone, solde_du FROM clients")),
        (std::vector<std::vector<QString>>{
            { QStringLiteral("Chantal Mbuyi"), QStringLiteral("+243 81 222 3333"), QStringLiteral("0") } }));
    // The join on the payload's id proves that the queued operation carries the same id as the
    // local row; with two different ids the query would return nothing.
    EXPECT_EQ(brut(QStringLiteral("SELECT o.type, o.statut, json_extract(o.payload, '$.nom'), "
                                  "json_extract(o.payload, '$.telephone') FROM operations o JOIN clients c "
                                  "ON json_extract(o.payload, '$.id') = c.id")),
        (std::vector<std::vector<QString>>{ { QStringLiteral("client.creer"),
            QStringLiteral("en_attente"),
            QStringLiteral("Chantal Mbuyi"),
            QStringLiteral("+243 81 222 3333") } }));
}

// The payment dialog on its own: the currencies, the amount read in the chosen one, the mode.
class Paiement_ : public TestEcran
{
protected:
    // Outlives the fixture: a dialog still open when the test ends answers while the bench closes.
    struct Issue {
        std::optional<PaiementSaisi> resultat;
        // Tells a dialog still waiting from one that was cancelled: in both cases the result is
        // empty.
        bool fini = false;
    };
    std::shared_ptr<Issue> issue = std::make_shared<Issue>();
    // Shortcuts into the shared object. Members are initialised in declaration order, so the
    // pointer has to stay declared above these references.
    std::optional<PaiementSaisi> &resultat = issue->resultat;
    bool &fini = issue->fini;

    // Shows a page to carry the dialog, starts the question without waiting for its answer, then
    // returns once the dialog is visible. The result is null when no dialog was found in time, so
    // callers assert on it first.
    DialoguePaiement *ouvrir(QStringList devises)
    {
        sessionOuverte(deuxDevises);
        auto *page = montrer<EcranClients>(EcranClients::CreationClient());
        // Awaiting here would block the test, since the task ends only when the dialog is
        // answered. It is kept in a member while the test taps and types.
        ouverture = std::make_unique<QCoro::Task<>>(lancer(page, std::move(devises), issue));
        DialoguePaiement *dialogue = nullptr;
        attendreQue([&] { return (dialogue = racine().findChild<DialoguePaiement *>()) && dialogue->isVisible(); });
        return dialogue;
    }
    // Static, with parameters taken by value: the coroutine's frame owns its copies and its share
    // of the result, and never reaches for the fixture.
    static QCoro::Task<> lancer(QWidget *page, QStringList devises, std::shared_ptr<Issue> issue)
    {
        issue->resultat = co_await saisirPaiement(page, std::move(devises));
        issue->fini = true;
    }
    std::unique_ptr<QCoro::Task<>> ouverture;
};

// The first currency given comes first and is the one checked; cash is the mode chosen at the
// start.
TEST_F(Paiement_, UneDeviseUnePuceDeuxDevisesLaPrincipaleDAbord)
{
    DialoguePaiement *dialogue = ouvrir({ QStringLiteral("CDF"), QStringLiteral("USD") });
    ASSERT_NE(dialogue, nullptr);
    const auto puces = dialogue->findChildren<Puce *>();
    ASSERT_EQ(puces.size(), 2);
    EXPECT_EQ(puces[0]->objectName(), QStringLiteral("devise_CDF"));
    EXPECT_TRUE(puces[0]->isChecked());
    EXPECT_EQ(puces[1]->objectName(), QStringLiteral("devise_USD"));
    EXPECT_TRUE(dialogue->findChild<QRadioButton *>(QStringLiteral("mode_especes"))->isChecked());
    // The title, set after the dialog's texts were prepared, shows; the dialog has no message.
    auto *titre = dialogue->findChild<QLabel *>(QStringLiteral("titre"));
    ASSERT_NE(titre, nullptr);
    EXPECT_TRUE(titre->isVisible());
    EXPECT_EQ(titre->text(), QStringLiteral("Encaisser un paiement"));
    EXPECT_FALSE(dialogue->findChild<QLabel *>(QStringLiteral("message"))->isVisible());
}

TEST_F(Paiement_, LeMontantEstLuDansLaDeviseChoisie)
{
    DialoguePaiement *dialogue = ouvrir({ QStringLiteral("CDF"), QStringLiteral("USD") });
    ASSERT_NE(dialogue, nullptr);
    struct Cas {
        const char *devise;
        const char *saisie;
        std::optional<qint64> montant;
    };
    // The same "2,5" is 250 cents in dollars, but rounds to 3 in francs, which are counted whole.
    // A space between thousands is accepted. An empty, zero, negative or non-numeric text gives no
    // payment at all.
    const Cas cas[] = {
        { "USD", "2,5", 250 },
        { "CDF", "2,5", 3 },
        { "CDF", "1 000", 1000 },
        { "USD", "", std::nullopt },
        { "USD", "0", std::nullopt },
        { "USD", "-3", std::nullopt },
        { "USD", "abc", std::nullopt },
    };
    for (const Cas &c : cas) {
        QLineEdit *montant = champ(QStringLiteral("montantReglement"));
        montant->clear();
        taper(montant, QString::fromUtf8(c.saisie));
        // The chip changes after typing: the text stays and is read in the new currency.
        cliquer(QStringLiteral("devise_") + QString::fromLatin1(c.devise));
        const std::optional<PaiementSaisi> saisie = dialogue->saisie();
        EXPECT_EQ(saisie.has_value(), c.montant.has_value()) << c.devise << ' ' << c.saisie;
        // Both sides are tested before being read, as an unexpected empty value has only been
        // reported above and the loop goes on.
        if (saisie && c.montant) {
            EXPECT_EQ(saisie->montant, *c.montant) << c.devise << ' ' << c.saisie;
            EXPECT_EQ(saisie->devise, QString::fromLatin1(c.devise));
        }
        EXPECT_EQ(montant->text(), QString::fromUtf8(c.saisie));
    }
}

TEST_F(Paiement_, EnregistrerNeFermeQuAvecUnMontantPositif)
{
    DialoguePaiement *dialogue = ouvrir({ QStringLiteral("USD") });
    ASSERT_NE(dialogue, nullptr);
    // No amount has been typed yet, so confirming must leave the dialog open and the caller
    // without an answer.
    cliquer(QStringLiteral("confirmer"));
    EXPECT_FALSE(fini);
    EXPECT_TRUE(dialogue->isVisible());

    taper(QStringLiteral("montantReglement"), QStringLiteral("12"));
    // On the round mark, where a user taps a choice.
    auto *mode = trouver<QRadioButton>(QStringLiteral("mode_mobile_money"));
    QTest::mouseClick(mode, Qt::LeftButton, {}, QPoint(mode->height() / 2, mode->height() / 2));
    cliquer(QStringLiteral("confirmer"));
    ASSERT_TRUE(attendreQue([&] { return fini; }));
    // 12 dollars come back as 1 200 cents, with the mode that was tapped.
    EXPECT_EQ(resultat, (PaiementSaisi{ QStringLiteral("USD"), QStringLiteral("mobile_money"), 1200 }));
}

TEST_F(Paiement_, AnnulerNeDonneRien)
{
    ASSERT_NE(ouvrir({ QStringLiteral("USD") }), nullptr);
    taper(QStringLiteral("montantReglement"), QStringLiteral("12"));
    cliquer(QStringLiteral("annuler"));
    // The result is empty from the start, so waiting for the answer is what gives the next check
    // its meaning.
    ASSERT_TRUE(attendreQue([&] { return fini; }));
    EXPECT_FALSE(resultat.has_value());
}

// One customer's page over the real store and writer.
class Client_ : public Clients_
{
protected:
    EcranClient *page(const QString &id)
    {
        sessionOuverte(deuxDevises);
        auto *ecran = montrer<EcranClient>(id);
        return ecran;
    }
    // Empty while the label is hidden, so waiting for a text also waits for the page to show it.
    QString solde()
    {
        auto *label = trouver<QLabel>(QStringLiteral("soldeClient"));
        return label->isVisible() ? label->text() : QString();
    }
    DialoguePaiement *dialogue()
    {
        DialoguePaiement *d = nullptr;
        attendreQue([&] { return (d = racine().findChild<DialoguePaiement *>()) && d->isVisible(); });
        return d;
    }
};

TEST_F(Client_, UnPaiementPlusGrandQueLaDetteDevientUneAvance)
{
    client(QStringLiteral("c1"), QStringLiteral("Amani"), QStringLiteral("0811"), 5000);
    attendre(base().ecrireMeta(QStringLiteral("taux"), tauxDuJour));
    page(QStringLiteral("c1"));
    ASSERT_TRUE(attendreQue([&] { return solde() == QStringLiteral("Doit 5 000 FC"); }));

    cliquer(QStringLiteral("encaisserPaiement"));
    ASSERT_NE(dialogue(), nullptr);
    cliquer(QStringLiteral("devise_USD"));
    taper(QStringLiteral("montantReglement"), QStringLiteral("2,5"));
    cliquer(QStringLiteral("confirmer"));

    // 2.50 USD at 2 800 is 7 000 FC: 2 000 FC paid in advance.
    EXPECT_TRUE(attendreQue([&] { return solde() == QStringLiteral("2 000 FC (avance)"); }));
    // The payment is kept as it was made, 250 cents in USD; the conversion to francs affects only
    // the balance.
    const auto lignes = brut(QStringLiteral("SELECT montant, devise FROM reglements_clients"));
    ASSERT_EQ(lignes.size(), 1u);
    EXPECT_EQ(lignes[0], (std::vector<QString>{ QStringLiteral("250"), QStringLiteral("USD") }));
    const auto operations = brut(QStringLiteral("SELECT type, json_extract(payload, '$.mode') FROM operations"));
    ASSERT_EQ(operations.size(), 1u);
    EXPECT_EQ(
        operations[0], (std::vector<QString>{ QStringLiteral("reglement_client.creer"), QStringLiteral("especes") }));
}

// Without a rate the payment is refused as a whole, even though the currency is left as the dialog
// opened it. The toast is awaited first, so the empty tables and the unchanged balance are read
// after the refusal.
TEST_F(Client_, SansTauxRienNEstEcritEtLeMessageLeDit)
{
    client(QStringLiteral("c1"), QStringLiteral("Amani"), std::nullopt, 5000);
    page(QStringLiteral("c1"));
    ASSERT_TRUE(attendreQue([&] { return solde() == QStringLiteral("Doit 5 000 FC"); }));
    // A customer without a phone gets no phone line.
    EXPECT_FALSE(trouver<QLabel>(QStringLiteral("telephoneClient"))->isVisible());

    cliquer(QStringLiteral("encaisserPaiement"));
    ASSERT_NE(dialogue(), nullptr);
    taper(QStringLiteral("montantReglement"), QStringLiteral("1000"));
    cliquer(QStringLiteral("confirmer"));
    EXPECT_TRUE(attendreQue(
        [&] { return navigateur().toast()->texte() == QStringLiteral("Aucun taux du jour : synchronisez d'abord."); }));
    EXPECT_TRUE(brut(QStringLiteral("SELECT id FROM reglements_clients")).empty());
    EXPECT_TRUE(brut(QStringLiteral("SELECT id FROM operations")).empty());
    EXPECT_EQ(solde(), QStringLiteral("Doit 5 000 FC"));
}

TEST_F(Client_, LeCorpsSeVideQuandLeClientDisparait)
{
    client(QStringLiteral("c1"), QStringLiteral("Amani"), std::nullopt);
    page(QStringLiteral("c1"));
    // Waits for the loaded page first: a body not yet shown would otherwise satisfy the last check
    // before the customer is even deleted.
    ASSERT_TRUE(attendreQue([&] { return solde() == QStringLiteral("À jour"); }));
    attendre(base().supprimer(base().clients(), base().clients().col(&Client::id).egal(QStringLiteral("c1"))));
    EXPECT_TRUE(attendreQue([&] { return !trouver<QWidget>(QStringLiteral("corpsClient"))->isVisible(); }));
}

}
