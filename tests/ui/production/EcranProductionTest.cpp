#include "ui/ecrans/production/EcranProduction.h"

#include "BancProduction.h"
#include "ui/ecrans/production/CarteLot.h"
#include "ui/ecrans/production/EcranFicheLot.h"
#include "ui/ecrans/production/PastilleStatut.h"
#include "ui/widgets/EtatVide.h"
#include "ui/widgets/Puce.h"

namespace
{

class EcranProduction_ : public BancProduction
{
protected:
    void SetUp() override
    {
        preparer();
        boulangerie();
    }
    struct Ligne {
        const char *id;
        const char *agence;
        const char *statut;
        int minutes; // after a fixed start
        std::optional<QString> numero;
        std::optional<qint64> coutTotal;
        std::optional<QString> obtenue;
        const char *details;
    };
    void ajouter(const Ligne &l)
    {
        const QDateTime debut(QDate(2025, 3, 1), QTime(8, 0));
        attendre(base().inserer(base().lots(),
            Changement<Lot>()
                .avec(&Lot::id, QString::fromLatin1(l.id))
                .avec(&Lot::agenceId, QString::fromLatin1(l.agence))
                .avec(&Lot::produitId, QStringLiteral("pain"))
                .avec(&Lot::statut, QString::fromLatin1(l.statut))
                .avec(&Lot::quantiteVisee, QStringLiteral("10"))
                .avec(&Lot::quantiteObtenue, l.obtenue)
                .avec(&Lot::numero, l.numero)
                .avec(&Lot::coutPrevu, qint64(16500))
                .avec(&Lot::coutTotal, l.coutTotal)
                .avec(&Lot::creeLe, debut.addSecs(l.minutes * 60))
                .avec(&Lot::etat, QStringLiteral("locale"))
                .avec(&Lot::details, QString::fromUtf8(l.details))));
    }
    EcranProduction *ouvrir()
    {
        auto *ecran = montrer<EcranProduction>();
        attendreAgence();
        return ecran;
    }
    CarteLot *carte(const char *id)
    {
        return trouver<CarteLot>(QStringLiteral("carteLot_") + QString::fromLatin1(id));
    }
};

TEST_F(EcranProduction_, ListeLesLotsDeLAgenceDuPlusRecentAuPlusAncienEtFiltreParStatut)
{
    ajouter({ "prevu", "A1", "prevision", 0, std::nullopt, std::nullopt, std::nullopt, R"({"unite":"Caisse"})" });
    ajouter({ "encours", "A1", "en_cours", 10, QStringLiteral("L-0007"), std::nullopt, std::nullopt, "{}" });
    ajouter({ "clos", "A1", "cloture", 20, QStringLiteral("L-0008"), qint64(18250), QStringLiteral("120"),
        R"({"unite":"Caisse","unite_obtenue":"Pièce"})" });
    ajouter({ "bizarre", "A1", "suspendu", 5, std::nullopt, std::nullopt, std::nullopt, "{}" });
    ajouter({ "ailleurs", "A2", "prevision", 30, std::nullopt, std::nullopt, std::nullopt, "{}" });
    auto *ecran = ouvrir();
    EXPECT_FALSE(ecran->filtreStatut());
    ASSERT_TRUE(attendreQue([&] { return ecran->lotsAffiches().size() == 4; }));
    EXPECT_EQ(ecran->lotsAffiches(), (QStringList{ u"clos"_qs, u"encours"_qs, u"bizarre"_qs, u"prevu"_qs }));
    EXPECT_TRUE(trouver(QStringLiteral("nouveauLot"))->isVisible());

    // The card: product, number or "Provisoire", pill, quantity, and the total cost once known.
    EXPECT_EQ(texte(carte("prevu"), u"nomProduit"_qs), u"Pain"_qs);
    EXPECT_EQ(texte(carte("prevu"), u"numeroLot"_qs), u"Provisoire"_qs);
    EXPECT_EQ(texte(carte("prevu"), u"quantiteLot"_qs), u"10 Caisse visés"_qs);
    EXPECT_EQ(texte(carte("prevu"), u"coutLot"_qs), u"16 500 FC"_qs);
    EXPECT_EQ(texte(carte("prevu"), u"legendeCout"_qs), u"Coût prévu"_qs);
    EXPECT_EQ(carte("prevu")->findChild<PastilleStatut *>()->libelle(), u"Prévision"_qs);
    EXPECT_EQ(texte(carte("encours"), u"numeroLot"_qs), u"L-0007"_qs);
    EXPECT_EQ(texte(carte("encours"), u"quantiteLot"_qs), u"10  visés"_qs);
    // Closed in pieces although planned in crates: read in the packaging it was counted in.
    EXPECT_EQ(texte(carte("clos"), u"quantiteLot"_qs), u"120 Pièce obtenus"_qs);
    EXPECT_EQ(texte(carte("clos"), u"coutLot"_qs), u"18 250 FC"_qs);
    EXPECT_EQ(texte(carte("clos"), u"legendeCout"_qs), u"Coût total"_qs);
    EXPECT_EQ(carte("bizarre")->findChild<PastilleStatut *>()->libelle(), u"Annulé"_qs);

    const struct {
        const char *puce;
        QStringList attendus;
    } filtres[] = {
        { "filtrePrevision", { u"prevu"_qs } },
        { "filtreEnCours", { u"encours"_qs } },
        { "filtreClotures", { u"clos"_qs } },
        // An unknown status reads "Annulé" but only "Tous" lists it.
        { "filtreAnnules", {} },
        { "filtreTous", { u"clos"_qs, u"encours"_qs, u"bizarre"_qs, u"prevu"_qs } },
    };
    for (const auto &f : filtres) {
        cliquer(QString::fromLatin1(f.puce));
        ASSERT_TRUE(attendreQue([&] { return ecran->lotsAffiches() == f.attendus; })) << f.puce;
        EXPECT_EQ(trouver<EtatVide>(u"aucunLot"_qs)->isVisible(), f.attendus.isEmpty()) << f.puce;
    }
    EXPECT_EQ(trouver<EtatVide>(u"aucunLot"_qs)->titre()->text(), u"Aucun lot pour l'instant."_qs);
}

TEST_F(EcranProduction_, SuitLesEcrituresEtOuvreLaFicheDuLotTouche)
{
    auto *ecran = ouvrir();
    EXPECT_TRUE(attendreQue([&] { return trouver<EtatVide>(u"aucunLot"_qs)->isVisible(); }));
    ajouter({ "nouveau", "A1", "prevision", 0, std::nullopt, std::nullopt, std::nullopt, "{}" });
    ASSERT_TRUE(attendreQue([&] { return ecran->lotsAffiches() == QStringList{ u"nouveau"_qs }; }));
    EXPECT_FALSE(trouver<EtatVide>(u"aucunLot"_qs)->isVisible());
    cliquer(carte("nouveau")->findChild<QWidget *>(u"carte"_qs));
    ASSERT_TRUE(attendreQue([&] { return qobject_cast<EcranFicheLot *>(navigateur().pageCourante()); }));
    EXPECT_EQ(qobject_cast<EcranFicheLot *>(navigateur().pageCourante())->lotId(), u"nouveau"_qs);
}

TEST_F(EcranProduction_, SansAgenceCouranteListeLesLotsDeToutesLesAgences)
{
    ecrireMeta(QStringLiteral("agences"), QStringLiteral("[]"));
    ajouter({ "ici", "A1", "prevision", 0, std::nullopt, std::nullopt, std::nullopt, "{}" });
    ajouter({ "la", "A2", "prevision", 1, std::nullopt, std::nullopt, std::nullopt, "{}" });
    auto *ecran = montrer<EcranProduction>();
    EXPECT_TRUE(attendreQue([&] { return ecran->lotsAffiches() == QStringList{ u"la"_qs, u"ici"_qs }; }));
}

}
