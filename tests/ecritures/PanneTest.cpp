/*
 * Proves that a write which fails part-way leaves the database as it was. A trigger created
 * through the raw connection makes one of the store's statements abort, and snapshots taken before
 * and after must match. The free functions give ten writes one signature, so a single
 * parameterised test runs them all against the two batches that the fixture prepares. A second
 * test places the failure at several points inside a sale, which touches several tables.
 */
#include "BancEcritures.h"
#include "donnees/base/ErreurBase.h"

namespace
{

// Each write, run against a batch that is planned and one that is started.
using Ecriture = QCoro::Task<> (*)(EcrituresLocales *, QString prevu, QString enCours);

struct CasPanne {
    const char *nom;
    Ecriture ecriture;
};

// Printed by name: the default would dump the padding bytes.
void PrintTo(const CasPanne &cas, std::ostream *flux)
{
    *flux << cas.nom;
}

// The two batch ids are ignored, here as in the other writes that need none; they only fit the
// common signature. Three packages at 1000 with 1000 paid leave a balance owed, so the sale also
// updates the debt of client c1.
QCoro::Task<> vente(EcrituresLocales *e, QString, QString)
{
    ArticleVente article;
    article.articleId = QStringLiteral("farine");
    article.conditionnementId = QStringLiteral("farine-sac");
    article.facteur = QStringLiteral("50");
    article.prixVente = 1000;
    Panier panier(QStringLiteral("CDF"), Taux(QStringLiteral("USD"), QStringLiteral("CDF"), Decimal(2800)));
    panier.ajouter(article, Decimal(3));
    panier.ajouterPaiement(1000, QStringLiteral("CDF"), QStringLiteral("especes"));
    co_await e->enregistrerVente(panier, agence, QStringLiteral("c1"));
}

QCoro::Task<> client(EcrituresLocales *e, QString, QString)
{
    co_await e->creerClient(QStringLiteral("Zoé"), QStringLiteral("0990"));
}

QCoro::Task<> fournisseur(EcrituresLocales *e, QString, QString)
{
    co_await e->creerFournisseur(QStringLiteral("Grossiste"), std::nullopt);
}

QCoro::Task<> reglement(EcrituresLocales *e, QString, QString)
{
    co_await e->encaisserClient(QStringLiteral("c1"), 500, QStringLiteral("USD"), QStringLiteral("especes"));
}

QCoro::Task<> achat(EcrituresLocales *e, QString, QString)
{
    // Built outside the awaited expression: GCC 12 cannot keep a braced list alive across co_await.
    QList<LigneAchat> lignes;
    lignes.append(
        LigneAchat{ QStringLiteral("farine"), QStringLiteral("farine-sac"), Decimal(2), 900, QStringLiteral("USD") });
    co_await e->enregistrerAchat(agence, QStringLiteral("f1"), lignes, std::nullopt, QList<Paiement>());
}

QCoro::Task<> creerLot(EcrituresLocales *e, QString, QString)
{
    // Named lists again, for the reason given in the purchase above.
    QList<ChargeLot> charges;
    charges.append(ChargeLot{ QStringLiteral("Gaz"), 100, QStringLiteral("USD") });
    QList<LigneLot> matieres;
    matieres.append(LigneLot{ QStringLiteral("farine"), std::nullopt, Decimal(1), 100, QStringLiteral("CDF") });
    co_await e->creerLot(agence, charges, std::nullopt, matieres, QStringLiteral("pain"), Decimal(4));
}

// Takes the planned batch, as a batch already started would be refused for its state and the
// injected failure never reached.
QCoro::Task<> demarrerLot(EcrituresLocales *e, QString prevu, QString)
{
    co_await e->demarrerLot(prevu);
}

// Takes the started batch, the only state that accepts a consumption; closing has the same need.
QCoro::Task<> consommerLot(EcrituresLocales *e, QString, QString enCours)
{
    QList<LigneConsommation> lignes;
    lignes.append(LigneConsommation{ QStringLiteral("farine"), std::nullopt, Decimal(5) });
    co_await e->consommerLot(enCours, lignes);
}

QCoro::Task<> cloturerLot(EcrituresLocales *e, QString, QString enCours)
{
    co_await e->cloturerLot(enCours, QList<ChargeLot>(), std::nullopt, std::nullopt, Decimal(9));
}

QCoro::Task<> annulerLot(EcrituresLocales *e, QString prevu, QString)
{
    co_await e->annulerLot(prevu);
}

class BancPanne : public BancEcritures
{
protected:
    void SetUp() override
    {
        BancEcritures::SetUp();
        poserTaux(QStringLiteral("USD"), QStringLiteral("CDF"), "2800");
        ajouterClient(QStringLiteral("c1"), 7000);
        ajouterArticle(QStringLiteral("farine"), QStringLiteral("Farine"), QStringLiteral("matiere"));
        ajouterConditionnement(QStringLiteral("farine-sac"), QStringLiteral("farine"), QStringLiteral("Sac"), "50");
        // The stock row must exist beforehand: the sale then updates it, which is what the trigger
        // on updates of soldes waits for.
        poserSolde(agence, QStringLiteral("farine"), "1000");
        // Gives the sale counter of prefix V7 a starting value, which the sale test later replaces
        // with an unreadable one.
        attendre(m_base->ecrireMeta(QStringLiteral("sequence_vente:V7"), QStringLiteral("41")));
        // Both batches have no lines, and their product "pain" is not among the articles: planning
        // accepts this, and the failure tests need only their status.
        m_prevu = attendre(m_ecritures->creerLot(agence, {}, std::nullopt, {}, QStringLiteral("pain"), Decimal(1)));
        m_enCours = attendre(m_ecritures->creerLot(agence, {}, std::nullopt, {}, QStringLiteral("pain"), Decimal(1)));
        attendre(m_ecritures->demarrerLot(m_enCours));
    }

    QString m_prevu;
    QString m_enCours;
};

class PanneTest : public BancPanne, public ::testing::WithParamInterface<CasPanne>
{
protected:
    // The write fails with the store's error and leaves every table as it was; once the cause is gone the same
    // write succeeds, so no transaction was left open.
    void verifierPanne(const QString &declencheur, const QString &retrait)
    {
        // The trigger is part of the file's schema, so it also fires for the store's connection,
        // though another one created it.
        executerBrut(declencheur);
        const QString avant = instantane();
        EXPECT_THROW(attendre(GetParam().ecriture(m_ecritures.get(), m_prevu, m_enCours)), ErreurBase);
        EXPECT_EQ(instantane(), avant);
        executerBrut(retrait);
        const auto nombre = operations().size();
        // The same batches serve again. Starting or cancelling would be refused here if the failed
        // attempt had left its new status behind, so this second run also checks the rollback.
        attendre(GetParam().ecriture(m_ecritures.get(), m_prevu, m_enCours));
        // Exactly one more operation: each write queues one, and the failed attempt left none.
        EXPECT_EQ(operations().size(), nombre + 1);
    }
};

// The outbox row is the last insert of every write: everything before it must go with it.
TEST_P(PanneTest, UneFileQuiRefuseLOperationAnnuleTout)
{
    // RAISE(ABORT) undoes only the statement that fires it. The earlier statements of the write
    // vanish only if the store rolls back its whole transaction, which is what the snapshots
    // check.
    verifierPanne(QStringLiteral("CREATE TRIGGER panne BEFORE INSERT ON operations BEGIN "
                                 "SELECT RAISE(ABORT, 'panne'); END"),
        QStringLiteral("DROP TRIGGER panne"));
}

INSTANTIATE_TEST_SUITE_P(Ecritures,
    PanneTest,
    ::testing::Values(CasPanne{ "vente", &vente },
        CasPanne{ "client", &client },
        CasPanne{ "fournisseur", &fournisseur },
        CasPanne{ "reglement", &reglement },
        CasPanne{ "achat", &achat },
        CasPanne{ "creerLot", &creerLot },
        CasPanne{ "demarrerLot", &demarrerLot },
        CasPanne{ "consommerLot", &consommerLot },
        CasPanne{ "cloturerLot", &cloturerLot },
        CasPanne{ "annulerLot", &annulerLot }),
    [](const auto &info) { return std::string(info.param.nom); });

// A separate fixture without a parameter, so that its test can be a plain TEST_F.
class PanneVenteTest : public BancPanne
{
};

// Failures in the middle of a sale: a payment row refused after the lines, a stock write refused after the
// payments, a corrupt sale counter before anything.
TEST_F(PanneVenteTest, AuMilieuDUneVente)
{
    // The last two fire on UPDATE, so they rely on the stock row and the client that the fixture
    // has seeded.
    const QString declencheurs[] = {
        QStringLiteral("CREATE TRIGGER panne BEFORE INSERT ON vente_paiements BEGIN SELECT RAISE(ABORT, 'x'); END"),
        QStringLiteral("CREATE TRIGGER panne BEFORE UPDATE ON soldes BEGIN SELECT RAISE(ABORT, 'x'); END"),
        QStringLiteral("CREATE TRIGGER panne BEFORE UPDATE ON clients BEGIN SELECT RAISE(ABORT, 'x'); END"),
    };
    for (const QString &declencheur : declencheurs) {
        executerBrut(declencheur);
        const QString avant = instantane();
        EXPECT_THROW(attendre(vente(m_ecritures.get(), {}, {})), ErreurBase) << declencheur.toStdString();
        EXPECT_EQ(instantane(), avant) << declencheur.toStdString();
        // The triggers share one name, so each must be dropped before the next can be created.
        executerBrut(QStringLiteral("DROP TRIGGER panne"));
    }
    // "4x" is not a whole number, so the next sale number cannot be derived from it. No trigger is
    // left at this point: the error comes from the counter alone.
    attendre(m_base->ecrireMeta(QStringLiteral("sequence_vente:V7"), QStringLiteral("4x")));
    const QString avant = instantane();
    EXPECT_THROW(attendre(vente(m_ecritures.get(), {}, {})), ErreurBase);
    EXPECT_EQ(instantane(), avant);
}

}
