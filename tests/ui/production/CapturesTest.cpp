/*
 * Renders the production screens to PNG files, once per language, and checks only that the steps
 * between pictures succeed, not what the pictures show. The fixture prepares the data, the
 * language and a fixed window size. The test then writes three batches through the local writer,
 * walks from the list to the new-batch screen and to two batch sheets, and grabs the root widget
 * at each stop. Every stop first waits for a widget or a row count, because the pages fill
 * asynchronously and an early grab would show them half loaded.
 */
#include <QDir>

#include "BancProduction.h"
#include "donnees/sync/EcrituresLocales.h"
#include "ui/ecrans/production/EcranFicheLot.h"
#include "ui/ecrans/production/EcranNouveauLot.h"
#include "ui/ecrans/production/EcranProduction.h"
#include "ui/ecrans/production/ChoixConditionnement.h"

namespace
{

// Pictures of the production list, the new-batch screen and the batch sheet in French and Swahili, for a look by
// eye (run on demand with --gtest_also_run_disabled_tests; the folder is ZENDARO_CAPTURES or the working one).
class CapturesProduction : public BancProduction, public ::testing::WithParamInterface<const char *>
{
protected:
    void SetUp() override
    {
        preparer();
        boulangerie();
        attendreAgence();
        portee().definirLangue(QString::fromLatin1(GetParam()));
        racine().resize(440, 900);
    }
    // The language code is part of the file name, so the two runs give production_fr.png and
    // production_sw.png instead of overwriting each other. The folder must already exist: saving
    // does not create it, and the expectation then fails.
    void capturer(const char *nom)
    {
        laisserTourner(300);
        const QString dossier = qEnvironmentVariable("ZENDARO_CAPTURES", QStringLiteral("."));
        EXPECT_TRUE(racine().grab().save(
            dossier + u'/' + QString::fromLatin1(nom) + u'_' + QString::fromLatin1(GetParam()) + QStringLiteral(".png")));
    }
    // Creates a planned batch and returns its id once the write is done. Callers vary the target
    // and its packaging; the materials and the cost are the same for all three.
    QString lot(Decimal visee, std::optional<QString> conditionnement)
    {
        return attendre(fournisseurs().ecrituresProvider().creerLot(u"A1"_qs,
            { ChargeLot{ u"Braise"_qs, 5000, u"CDF"_qs } },
            std::move(conditionnement),
            { LigneLot{ u"farine"_qs, u"farine-sac"_qs, Decimal(2), 30000, u"CDF"_qs },
                LigneLot{ u"sucre"_qs, u"sucre-kg"_qs, Decimal(3), 1500, u"CDF"_qs } },
            u"pain"_qs,
            std::move(visee)));
    }
};

TEST_P(CapturesProduction, DISABLED_Ecrans)
{
    auto &e = fournisseurs().ecrituresProvider();
    const QString prevu = lot(Decimal(10), u"pain-caisse"_qs);
    const QString enCours = lot(Decimal(40), u"pain-piece"_qs);
    attendre(e.demarrerLot(enCours));
    attendre(e.consommerLot(enCours, { LigneConsommation{ u"farine"_qs, u"farine-sac"_qs, Decimal(1) } }));
    const QString clos = lot(Decimal(10), u"pain-caisse"_qs);
    attendre(e.demarrerLot(clos));
    // Planned as 10 crates but closed as 118 pieces, so this sheet has two different units to
    // show.
    attendre(e.cloturerLot(clos, { ChargeLot{ u"Transport"_qs, 2500, u"CDF"_qs } }, u"pain-piece"_qs, std::nullopt, Decimal(118)));
    (void)prevu;

    auto *liste = montrer<EcranProduction>();
    ASSERT_TRUE(attendreQue([&] { return liste->lotsAffiches().size() == 3; }));
    capturer("production");

    cliquer(u"nouveauLot"_qs);
    ASSERT_TRUE(attendreQue([&] { return chercher(u"produitLot_pain"_qs); }));
    auto *nouveau = qobject_cast<EcranNouveauLot *>(navigateur().pageCourante());
    ASSERT_TRUE(nouveau);
    cliquer(u"produitLot_pain"_qs);
    ASSERT_TRUE(attendreQue([&] { return nouveau->produit().has_value(); }));
    taper(u"quantiteVisee"_qs, u"12"_qs);
    capturer("nouveau_lot");
    // Leaves the new-batch screen without creating anything, so the list still holds three
    // batches.
    navigateur().retour();

    navigateur().pousser(new EcranFicheLot(fournisseurs(), enCours));
    ASSERT_TRUE(attendreQue([&] { return chercher(u"sectionConsommations"_qs); }));
    capturer("fiche_en_cours");
    navigateur().retour();
    navigateur().pousser(new EcranFicheLot(fournisseurs(), clos));
    ASSERT_TRUE(attendreQue([&] { return chercher(u"sectionChargesDuLot"_qs); }));
    capturer("fiche_cloture");
}

INSTANTIATE_TEST_SUITE_P(Langues, CapturesProduction, ::testing::Values("fr", "sw"));

}
