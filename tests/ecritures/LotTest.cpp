/*
 * Checks the life of a production batch: planned, started, fed with materials, then closed or
 * cancelled. Each step is driven through the writer and checked in up to three places: the batch
 * row with its JSON details, the stock, and the queued operation with its payload. LotTest seeds
 * the articles, packagings and rate that the figures rest on. RefusLotTest reuses it to bring a
 * batch to a given state and try a step that this state forbids, comparing snapshots to show that
 * nothing was written.
 */
#include "BancEcritures.h"

using nlohmann::ordered_json;

namespace
{

const QString pain = QStringLiteral("pain");

class LotTest : public BancEcritures
{
protected:
    // The base SetUp must come first, since it creates the store used here. The expected figures
    // depend on these seeds: 1 USD is 2800 CDF, a crate holds 12 loaves and a bag holds 50 units
    // of flour. No stock is set, so a test that needs some sets it itself.
    void SetUp() override
    {
        BancEcritures::SetUp();
        poserTaux(QStringLiteral("USD"), QStringLiteral("CDF"), "2800");
        ajouterArticle(pain, QStringLiteral("Pain"), QStringLiteral("produit_fini"));
        ajouterConditionnement(QStringLiteral("pain-caisse"), pain, QStringLiteral("Caisse"), "12");
        ajouterArticle(farine, QStringLiteral("Farine"), QStringLiteral("matiere"));
        ajouterConditionnement(QStringLiteral("farine-sac"), farine, QStringLiteral("Sac"), "50");
    }

    // 2.5 bags at 1000 FC and 5,00 $ of labour at 2800: 2500 + 14000.
    QString planifier(std::optional<QString> conditionnement = QStringLiteral("pain-caisse"))
    {
        // The quantity is given as "2.50" on purpose: the stored details and the payload must both
        // show "2.5", without the trailing zero.
        return attendre(m_ecritures->creerLot(agence,
            { ChargeLot{ QStringLiteral("Main d'œuvre"), 500, QStringLiteral("USD") } },
            conditionnement,
            { LigneLot{ farine, QStringLiteral("farine-sac"), dec("2.50"), 1000, QStringLiteral("CDF") } },
            pain,
            dec("10")));
    }
    // Leaves two operations in the queue, lot.creer then lot.demarrer, which counts and indexes in
    // the tests must allow for.
    QString demarre()
    {
        const QString id = planifier();
        attendre(m_ecritures->demarrerLot(id));
        return id;
    }
    // Reads the row again at each call, so a value kept from an earlier call does not follow later
    // writes. An unknown id throws.
    [[nodiscard]] ordered_json details(const QString &id)
    {
        return ordered_json::parse(lot(id).value().details.toStdString());
    }
    // Two bags of 50, so 100 units leave the stock at each use.
    static QList<LigneConsommation> deuxSacs()
    {
        return { LigneConsommation{ farine, QStringLiteral("farine-sac"), dec("2") } };
    }
};

TEST_F(LotTest, PlanifierCalculeLeCoutPrevuSansBougerLeStock)
{
    // The plan needs no stock: none was seeded, and the batch is accepted all the same.
    const QString id = planifier();

    const Lot l = lot(id).value();
    EXPECT_EQ(l.statut, QStringLiteral("prevision"));
    EXPECT_EQ(l.agenceId, agence);
    EXPECT_EQ(l.produitId, pain);
    EXPECT_EQ(l.conditionnementId, QStringLiteral("pain-caisse"));
    EXPECT_EQ(l.quantiteVisee, QStringLiteral("10"));
    EXPECT_EQ(l.coutPrevu, 16500);
    EXPECT_EQ(l.etat, QStringLiteral("locale"));
    EXPECT_EQ(l.numero, std::nullopt);
    EXPECT_EQ(l.quantiteObtenue, std::nullopt);
    EXPECT_EQ(l.coutTotal, std::nullopt);
    EXPECT_EQ(l.coutUnitaire, std::nullopt);
    // Compared in whole seconds, so the 250 ms of the test clock play no part here.
    EXPECT_EQ(l.creeLe.toSecsSinceEpoch(), m_maintenant.toSecsSinceEpoch());
    // Compared as text, so the order of the keys counts as well as the values. The details carry
    // names and computed amounts for display, such as 2.5 x 1000 = 2500. The labour line keeps its
    // own 500 in USD; only the total is converted.
    EXPECT_EQ(l.details.toStdString(),
        R"({"unite":"Caisse","lignes_prevues":[{"type":"matiere","article_id":"farine","article":"Farine",)"
        R"("conditionnement_id":"farine-sac","unite":"Sac","quantite":"2.5","prix_unitaire":1000,"montant":2500,)"
        R"("devise":"CDF"},{"type":"charge","libelle":"Main d'œuvre","montant":500,"devise":"USD"}],)"
        R"("consommations":[],"charges":[],"achats":[],"totaux":{"prevu":16500}})");
    // Still no row at all: planning must not even create one with zero.
    EXPECT_EQ(solde(agence, farine), std::nullopt);

    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type, QStringLiteral("lot.creer"));
    // The payload differs from the details: it carries ids but no article or packaging names, and
    // no computed cost. It does include the rate, so the conversion used for the plan travels with
    // the operation.
    EXPECT_EQ(payload(ops[0]).dump(),
        R"({"id":")" + id.toStdString()
            + R"(","agence_id":"A1","produit_id":"pain","conditionnement_id":"pain-caisse","quantite_visee":"10",)"
              R"("notes":null,"taux":{"devise_base":"USD","devise_cotee":"CDF","taux":"2800"},"lignes":[)"
              R"({"type":"matiere","article_id":"farine","conditionnement_id":"farine-sac","quantite":"2.5",)"
              R"("prix_unitaire":1000,"devise":"CDF"},)"
              R"({"type":"charge","libelle":"Main d'œuvre","montant":500,"devise":"USD"}]})");
}

TEST_F(LotTest, UneMatiereInconnueGardeSesNomsVides)
{
    // Neither the article "sel" nor its packaging was seeded. The plan is still accepted: the
    // missing names become null and the amount is 3 x 333 = 999. With no batch packaging, its unit
    // is null as well.
    const QString id = attendre(m_ecritures->creerLot(agence,
        {},
        std::nullopt,
        { LigneLot{ QStringLiteral("sel"), QStringLiteral("sel-boite"), dec("3"), 333, QStringLiteral("CDF") } },
        pain,
        dec("0.5")));
    const ordered_json d = details(id);
    EXPECT_EQ(d["unite"], nullptr);
    EXPECT_EQ(d["lignes_prevues"][0]["article"], nullptr);
    EXPECT_EQ(d["lignes_prevues"][0]["unite"], nullptr);
    EXPECT_EQ(d["lignes_prevues"][0]["montant"], 999);
    EXPECT_EQ(lot(id)->coutPrevu, 999);
    EXPECT_EQ(lot(id)->quantiteVisee, QStringLiteral("0.5"));
}

TEST_F(LotTest, VieDuLotJusquALaCloture)
{
    // The stock of flour goes from 500 to 400 after two bags of 50, then to 396.75 after 3.25
    // single units.
    poserSolde(agence, farine, "500");
    const QString id = demarre();
    EXPECT_EQ(lot(id)->statut, QStringLiteral("en_cours"));

    attendre(m_ecritures->consommerLot(id, deuxSacs()));
    EXPECT_EQ(solde(agence, farine), QStringLiteral("400"));
    // A packaging unknown here counts with the factor 1.
    attendre(m_ecritures->consommerLot(id,
        { LigneConsommation{ farine, QStringLiteral("inconnu"), dec("3.25") },
            LigneConsommation{ pain, std::nullopt, dec("1") } }));
    EXPECT_EQ(solde(agence, farine), QStringLiteral("396.75"));
    // Bread had no stock row, so using one loaf creates it at -1: consumption may take the stock
    // below zero. This -1 also counts in the figure checked after closing.
    EXPECT_EQ(solde(agence, pain), QStringLiteral("-1"));

    const ordered_json consommations = details(id)["consommations"];
    // One entry from the first call and two from the second: a later call appends to the list and
    // does not replace it.
    ASSERT_EQ(consommations.size(), 3u);
    // The amount in the main currency is null at this stage, and the date keeps the milliseconds
    // of the test clock.
    EXPECT_EQ(consommations[0].dump(),
        R"({"article_id":"farine","article":"Farine","conditionnement_id":"farine-sac","unite":"Sac",)"
        R"("quantite":"2","montant_principal":null,"date":"2025-03-01T08:30:00.250Z"})");
    // The unknown packaging keeps its id but has no name to show, so only the unit is null. The
    // third line was given no packaging, so there the id itself is null.
    EXPECT_EQ(consommations[1]["unite"], nullptr);
    EXPECT_EQ(consommations[1]["quantite"], "3.25");
    EXPECT_EQ(consommations[2]["conditionnement_id"], nullptr);

    attendre(m_ecritures->cloturerLot(id,
        { ChargeLot{ QStringLiteral("Gaz"), 3000, QStringLiteral("CDF") } },
        std::nullopt,
        QStringLiteral("2 pains brûlés"),
        dec("10")));
    const Lot l = lot(id).value();
    EXPECT_EQ(l.statut, QStringLiteral("cloture"));
    // The quantity obtained is stored in crates, as entered; only the stock movement is turned
    // into loaves: -1 + 10 x 12 = 119.
    EXPECT_EQ(l.quantiteObtenue, QStringLiteral("10"));
    // 10 crates of 12: the batch's own packaging.
    EXPECT_EQ(solde(agence, pain), QStringLiteral("119"));
    const ordered_json d = details(id);
    EXPECT_EQ(d["lignes_prevues"].size(), 2u);
    // Closing adds to the details and must keep what earlier steps put there: the planned lines,
    // the consumptions and the planned cost.
    EXPECT_EQ(d["consommations"], consommations);
    EXPECT_EQ(d["charges"].dump(), R"([{"libelle":"Gaz","montant":3000,"devise":"CDF"}])");
    EXPECT_EQ(d["pertes"], "2 pains brûlés");
    EXPECT_EQ(d["totaux"]["prevu"], 16500);

    const auto ops = operations();
    ASSERT_EQ(ops.size(), 5u);
    QStringList types;
    for (const Operation &op : ops)
        types.append(op.type);
    // The extra parentheses are needed: the commas inside the braces would otherwise split the
    // macro's arguments.
    EXPECT_EQ(types,
        (QStringList{ QStringLiteral("lot.creer"),
            QStringLiteral("lot.demarrer"),
            QStringLiteral("lot.consommer"),
            QStringLiteral("lot.consommer"),
            QStringLiteral("lot.cloturer") }));
    EXPECT_EQ(payload(ops[1]).dump(), R"({"id":")" + id.toStdString() + R"("})");
    const ordered_json c1 = payload(ops[2]);
    const ordered_json c2 = payload(ops[3]);
    // Each consumption gets an id of its own, distinct from the batch's, and refers to the batch
    // through lot_id. Two consumptions of one batch therefore stay separate operations.
    EXPECT_NE(c1["id"], c2["id"]);
    EXPECT_NE(c1["id"], id.toStdString());
    EXPECT_EQ(c1["lot_id"], id.toStdString());
    EXPECT_EQ(c2["lot_id"], id.toStdString());
    EXPECT_EQ(c1.dump(),
        R"({"id":)" + c1["id"].dump() + R"(,"lot_id":")" + id.toStdString()
            + R"(","agence_id":"A1","lignes":[{"article_id":"farine","conditionnement_id":"farine-sac","quantite":"2"}]})");
    // Closing was called without a packaging, yet the payload names "pain-caisse": the batch's own
    // is filled in before the operation is queued.
    EXPECT_EQ(payload(ops[4]).dump(),
        R"({"id":")" + id.toStdString()
            + R"(","agence_id":"A1","produit_id":"pain","quantite_obtenue":"10","conditionnement_id":"pain-caisse",)"
              R"("pertes":"2 pains brûlés","taux":{"devise_base":"USD","devise_cotee":"CDF","taux":"2800"},)"
              R"("charges":[{"libelle":"Gaz","montant":3000,"devise":"CDF"}]})");
}

// The packaging given at closing wins over the batch's, which serves only when none is given. It
// sets the factor applied to the stock, the id in the payload and whether the details store a
// separate unit.
TEST_F(LotTest, LeConditionnementDeClotureCompte)
{
    // Two kinds of empty matter in uniteObtenue: nullopt means that the key must be absent, while
    // a null JSON value means that it must be present and null.
    struct Cas {
        std::optional<QString> conditionnementLot;
        std::optional<QString> conditionnementCloture;
        const char *obtenu;
        const char *stock;
        std::optional<std::string> conditionnementPayload;
        // The packaging name stored for the obtained quantity when it differs from the batch's: absent, or a value.
        std::optional<ordered_json> uniteObtenue;
    };
    // Worked stock: no packaging gives 7.5 as is; 2 crates give 24; 3 of an unknown packaging
    // count as 3, although the batch was planned in crates; 4 and 5 crates give 48 and 60. Only
    // the second and third cases close in another packaging than the batch's, so only they store
    // unite_obtenue.
    const Cas cas[] = {
        { std::nullopt, std::nullopt, "7.5", "7.5", std::nullopt, std::nullopt },
        { std::nullopt, QStringLiteral("pain-caisse"), "2", "24", "pain-caisse", ordered_json("Caisse") },
        { QStringLiteral("pain-caisse"), QStringLiteral("inconnu"), "3", "3", "inconnu", ordered_json() },
        { QStringLiteral("pain-caisse"), QStringLiteral("pain-caisse"), "4", "48", "pain-caisse", std::nullopt },
        { QStringLiteral("pain-caisse"), std::nullopt, "5", "60", "pain-caisse", std::nullopt },
    };
    for (const Cas &c : cas) {
        // Empties the stock between cases, as the loop shares one database. Without it the second
        // case would read 31.5 (7.5 + 24) instead of 24.
        attendre(m_base->supprimer(m_base->soldes()));
        const QString id = planifier(c.conditionnementLot);
        attendre(m_ecritures->demarrerLot(id));
        attendre(m_ecritures->cloturerLot(id, {}, c.conditionnementCloture, std::nullopt, dec(c.obtenu)));
        EXPECT_EQ(solde(agence, pain), QString::fromLatin1(c.stock)) << c.obtenu;
        const ordered_json p = payload(operations().back());
        // A missing packaging must be present in the payload as null, hence the conversion of
        // nullopt to a null JSON value.
        EXPECT_EQ(p["conditionnement_id"],
            c.conditionnementPayload ? ordered_json(*c.conditionnementPayload) : ordered_json());
        EXPECT_EQ(p["pertes"], nullptr);
        EXPECT_EQ(p["charges"], ordered_json::array());
        EXPECT_EQ(details(id)["pertes"], nullptr);
        const ordered_json d = details(id);
        EXPECT_EQ(d.contains("unite_obtenue"), c.uniteObtenue.has_value()) << c.obtenu;
        if (c.uniteObtenue) {
            EXPECT_EQ(d["unite_obtenue"], *c.uniteObtenue) << c.obtenu;
        }
    }
}

TEST_F(LotTest, AnnulerTantQueRienNAEteConsomme)
{
    // Covers both states that allow cancelling: planned, and started with nothing consumed yet.
    const QString prevu = planifier();
    attendre(m_ecritures->annulerLot(prevu));
    EXPECT_EQ(lot(prevu)->statut, QStringLiteral("annule"));

    const QString enCours = demarre();
    attendre(m_ecritures->annulerLot(enCours));
    EXPECT_EQ(lot(enCours)->statut, QStringLiteral("annule"));
    EXPECT_EQ(payload(operations().back()).dump(), R"({"id":")" + enCours.toStdString() + R"("})");
    EXPECT_EQ(operations().back().type, QStringLiteral("lot.annuler"));
    // Cancelling moves no stock.
    EXPECT_EQ(solde(agence, farine), std::nullopt);
}

// The status and the details are read in the transaction that writes: quick successive calls see each other.
TEST_F(LotTest, DeuxConsommationsRapidesSontGardeesToutesLesDeux)
{
    poserSolde(agence, farine, "500");
    const QString id = demarre();
    // Both tasks are launched before either is waited for. If the second worked from details read
    // before the first had written, one entry would be lost. The stock shows both as well: 500 -
    // 100 - 7 = 393.
    auto premiere = m_ecritures->consommerLot(id, deuxSacs());
    auto seconde = m_ecritures->consommerLot(id, { LigneConsommation{ farine, std::nullopt, dec("7") } });
    attendre(std::move(premiere));
    attendre(std::move(seconde));
    const ordered_json consommations = details(id)["consommations"];
    ASSERT_EQ(consommations.size(), 2u);
    EXPECT_EQ(consommations[0]["quantite"], "2");
    EXPECT_EQ(consommations[1]["quantite"], "7");
    EXPECT_EQ(solde(agence, farine), QStringLiteral("393"));
}

TEST_F(LotTest, UneAnnulationQuiSuitUneConsommationEstRefusee)
{
    const QString id = demarre();
    // The cancellation is launched while the consumption is still pending, when the batch may yet
    // look unused. It must be judged on the state that the consumption leaves, so it is refused
    // and the batch stays started.
    auto consommation = m_ecritures->consommerLot(id, deuxSacs());
    auto annulation = m_ecritures->annulerLot(id);
    attendre(std::move(consommation));
    EXPECT_EQ(erreur<ErreurEtat>(std::move(annulation)),
        QStringLiteral("Des matières ont déjà été consommées : clôturez le lot."));
    EXPECT_EQ(lot(id)->statut, QStringLiteral("en_cours"));
    EXPECT_EQ(operations().back().type, QStringLiteral("lot.consommer"));
}

enum class Etape { Demarrer, Consommer, Cloturer, Annuler };
// These are situations to prepare, not stored statuses: Consomme is a started batch with one
// consumption, still "en_cours" in the row, and Absent has no row.
enum class EtatLot { Absent, Prevision, EnCours, Consomme, Cloture, Annule };

// One forbidden step, with the exact message expected. The name also becomes the suffix of the
// test's name, so it must be unique and hold only letters, digits and underscores.
struct CasRefus {
    const char *nom;
    EtatLot etat;
    Etape etape;
    const char *message;
};

// Printed by name: the default would dump the padding bytes.
void PrintTo(const CasRefus &cas, std::ostream *flux)
{
    *flux << cas.nom;
}

class RefusLotTest : public LotTest, public ::testing::WithParamInterface<CasRefus>
{
protected:
    // Brings a new batch to the wanted state through the writer's own steps, so the details and
    // the queue are those of real use. For Absent it returns an id that no batch has.
    QString preparer(EtatLot etat)
    {
        if (etat == EtatLot::Absent)
            return QStringLiteral("inconnu");
        const QString id = planifier();
        if (etat == EtatLot::Prevision)
            return id;
        if (etat == EtatLot::Annule) {
            attendre(m_ecritures->annulerLot(id));
            return id;
        }
        attendre(m_ecritures->demarrerLot(id));
        if (etat == EtatLot::Consomme)
            attendre(m_ecritures->consommerLot(id, deuxSacs()));
        // A batch can be closed with nothing consumed, so this path goes straight from started to
        // closed.
        if (etat == EtatLot::Cloture)
            attendre(m_ecritures->cloturerLot(id, {}, std::nullopt, std::nullopt, dec("1")));
        return id;
    }

    // Returns the task without waiting for it, so that the caller can catch the error it ends
    // with.
    QCoro::Task<> lancer(Etape etape, QString id)
    {
        switch (etape) {
        case Etape::Demarrer:
            return m_ecritures->demarrerLot(id);
        case Etape::Consommer:
            return m_ecritures->consommerLot(id, deuxSacs());
        case Etape::Cloturer:
            return m_ecritures->cloturerLot(id, {}, std::nullopt, std::nullopt, dec("1"));
        case Etape::Annuler:
            break;
        }
        // Cancelling is handled after the switch, so that the function returns a task on every
        // path.
        return m_ecritures->annulerLot(id);
    }
};

TEST_P(RefusLotTest, RienNEstEcrit)
{
    const CasRefus &cas = GetParam();
    const QString id = preparer(cas.etat);
    // Taken after the preparation, whose own writes must not count as a difference.
    const QString avant = instantane();
    EXPECT_EQ(erreur<ErreurEtat>(lancer(cas.etape, id)), QString::fromUtf8(cas.message));
    EXPECT_EQ(instantane(), avant);
}

constexpr char dejaDemarre[] = "Ce lot est déjà démarré, clôturé ou annulé.";
constexpr char pasDemarre[] = "Démarrez le lot avant de saisir les consommations.";
constexpr char pasEnCours[] = "Seul un lot en cours peut être clôturé.";
constexpr char dejaFini[] = "Ce lot est déjà clôturé ou annulé.";
constexpr char introuvable[] = "Lot introuvable.";

// The refused pairs of state and step. A step on an unknown batch gets the same message whichever
// step it is. The last argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(Lots,
    RefusLotTest,
    ::testing::Values(CasRefus{ "demarrerEnCours", EtatLot::EnCours, Etape::Demarrer, dejaDemarre },
        CasRefus{ "demarrerCloture", EtatLot::Cloture, Etape::Demarrer, dejaDemarre },
        CasRefus{ "demarrerAnnule", EtatLot::Annule, Etape::Demarrer, dejaDemarre },
        CasRefus{ "consommerPrevu", EtatLot::Prevision, Etape::Consommer, pasDemarre },
        CasRefus{ "consommerCloture", EtatLot::Cloture, Etape::Consommer, pasDemarre },
        CasRefus{ "consommerAnnule", EtatLot::Annule, Etape::Consommer, pasDemarre },
        CasRefus{ "cloturerPrevu", EtatLot::Prevision, Etape::Cloturer, pasEnCours },
        CasRefus{ "cloturerCloture", EtatLot::Cloture, Etape::Cloturer, pasEnCours },
        CasRefus{ "annulerCloture", EtatLot::Cloture, Etape::Annuler, dejaFini },
        CasRefus{ "annulerAnnule", EtatLot::Annule, Etape::Annuler, dejaFini },
        CasRefus{ "annulerConsomme",
            EtatLot::Consomme,
            Etape::Annuler,
            "Des matières ont déjà été consommées : clôturez le lot." },
        CasRefus{ "demarrerAbsent", EtatLot::Absent, Etape::Demarrer, introuvable },
        CasRefus{ "consommerAbsent", EtatLot::Absent, Etape::Consommer, introuvable },
        CasRefus{ "cloturerAbsent", EtatLot::Absent, Etape::Cloturer, introuvable },
        CasRefus{ "annulerAbsent", EtatLot::Absent, Etape::Annuler, introuvable }),
    [](const auto &info) { return std::string(info.param.nom); });

TEST_F(LotTest, LesEntreesInvalidesEtLeTauxManquant)
{
    // The batch is started, so closing and consuming would be allowed by its state: the refusals
    // below come from the arguments alone.
    const QString id = demarre();
    const QString avant = instantane();
    // Zero is refused like a negative quantity: the limit is strictly above zero.
    for (const char *quantite : { "0", "-1" }) {
        EXPECT_EQ(erreur<ErreurArgument>(m_ecritures->creerLot(agence, {}, std::nullopt, {}, pain, dec(quantite))),
            QStringLiteral("La quantité visée doit être positive."));
        EXPECT_EQ(erreur<ErreurArgument>(m_ecritures->cloturerLot(id, {}, std::nullopt, std::nullopt, dec(quantite))),
            QStringLiteral("La quantité obtenue doit être positive."));
    }
    EXPECT_EQ(erreur<ErreurArgument>(m_ecritures->consommerLot(id, {})), QStringLiteral("Aucune matière consommée."));
    EXPECT_EQ(instantane(), avant);

    // Planning and closing need the rate of the day; starting, consuming and cancelling do not.
    attendre(m_base->supprimer(m_base->meta()));
    // A new snapshot is needed, since emptying the meta table has itself changed the database.
    const QString sansTaux = instantane();
    const QString aucunTaux = QStringLiteral("Aucun taux du jour : synchronisez d'abord.");
    EXPECT_EQ(erreur<ErreurEtat>(m_ecritures->creerLot(agence, {}, std::nullopt, {}, pain, dec("1"))), aucunTaux);
    EXPECT_EQ(erreur<ErreurEtat>(m_ecritures->cloturerLot(id, {}, std::nullopt, std::nullopt, dec("1"))), aucunTaux);
    EXPECT_EQ(instantane(), sansTaux);
    attendre(m_ecritures->consommerLot(id, deuxSacs()));
    // A second batch is needed: the first is already started and has consumed flour, so it can be
    // neither started nor cancelled. Planning needs a rate, which is put back just for that and
    // removed again afterwards.
    const QString autre = [&] {
        poserTaux(QStringLiteral("USD"), QStringLiteral("CDF"), "2800");
        return planifier();
    }();
    attendre(m_base->supprimer(m_base->meta()));
    attendre(m_ecritures->demarrerLot(autre));
    attendre(m_ecritures->annulerLot(autre));
    EXPECT_EQ(lot(autre)->statut, QStringLiteral("annule"));
}

}
