/*
 * Checks the list of batches: what it shows, in which order, how its filters and its live updates
 * work, and whether it fits a phone's width. Rows are inserted straight into the local database,
 * which lets a test fix creation times and statuses freely. The screen reads them on its own, and
 * the tests wait for the ids it displays to match. Card contents are read through the list model's
 * roles, because the cards are items of a QListView and not widgets that could be found by name.
 */
#include "ui/ecrans/production/EcranProduction.h"

#include <QListView>
#include <QScrollBar>

#include "BancProduction.h"
#include "ui/ecrans/production/DelegueLot.h"
#include "ui/ecrans/production/EcranFicheLot.h"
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
    // The fields that vary between test batches. A null number, total cost or obtained quantity
    // stands for a value not known yet, as in a batch still planned.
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
    // Writes the row without going through the writer, so even a status such as "suspendu" can be
    // stored. Product, target (10) and planned cost (16 500) are the same for all rows.
    void ajouter(const Ligne &l)
    {
        // A fixed start keeps the order of the list independent of the clock: minutes = 20 gives a
        // batch created at 08:20.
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
    // A part of a batch's card, read through the list's model.
    QString carte(const char *id, int role)
    {
        const QModelIndex index = trouver<EcranProduction>(u"EcranProduction"_qs)->indexLot(QString::fromLatin1(id));
        // A marker rather than an empty string, so that a missing batch is not mistaken for a card
        // with an empty part.
        return index.isValid() ? index.data(role).toString() : QStringLiteral("<absent>");
    }
};

TEST_F(EcranProduction_, ListeLesLotsDeLAgenceDuPlusRecentAuPlusAncienEtFiltreParStatut)
{
    ajouter({ "prevu", "A1", "prevision", 0, std::nullopt, std::nullopt, std::nullopt, R"({"unite":"Caisse"})" });
    ajouter({ "encours", "A1", "en_cours", 10, QStringLiteral("L-0007"), std::nullopt, std::nullopt, "{}" });
    ajouter({ "clos",
        "A1",
        "cloture",
        20,
        QStringLiteral("L-0008"),
        qint64(18250),
        QStringLiteral("120"),
        R"({"unite":"Caisse","unite_obtenue":"Pièce"})" });
    // Inserted after "clos" but created between "prevu" and "encours", so insertion order would
    // not pass for order by date.
    ajouter({ "bizarre", "A1", "suspendu", 5, std::nullopt, std::nullopt, std::nullopt, "{}" });
    // The most recent batch of all, but of another agency: without the agency filter it would head
    // the list.
    ajouter({ "ailleurs", "A2", "prevision", 30, std::nullopt, std::nullopt, std::nullopt, "{}" });
    auto *ecran = ouvrir();
    EXPECT_FALSE(ecran->filtreStatut());
    ASSERT_TRUE(attendreQue([&] { return ecran->lotsAffiches().size() == 4; }));
    EXPECT_EQ(ecran->lotsAffiches(), (QStringList{ u"clos"_qs, u"encours"_qs, u"bizarre"_qs, u"prevu"_qs }));
    EXPECT_TRUE(trouver(QStringLiteral("nouveauLot"))->isVisible());

    // The card: product, number or "Provisoire", pill, quantity, and the total cost once known.
    EXPECT_EQ(carte("prevu", Qt::DisplayRole), u"Pain"_qs);
    EXPECT_EQ(carte("prevu", DelegueLot::RoleNumero), u"Provisoire"_qs);
    EXPECT_EQ(carte("prevu", DelegueLot::RoleQuantite), u"10 Caisse visés"_qs);
    // No total cost yet, so the card falls back on the planned cost and its caption says so.
    EXPECT_EQ(carte("prevu", DelegueLot::RoleCout), u"16 500 FC"_qs);
    EXPECT_EQ(carte("prevu", DelegueLot::RoleLegendeCout), u"Coût prévu"_qs);
    EXPECT_EQ(carte("prevu", DelegueLot::RoleStatut), u"Prévision"_qs);
    EXPECT_EQ(carte("encours", DelegueLot::RoleNumero), u"L-0007"_qs);
    // The details hold no unit, which leaves an empty word between the two spaces.
    EXPECT_EQ(carte("encours", DelegueLot::RoleQuantite), u"10  visés"_qs);
    // Closed in pieces although planned in crates: read in the packaging it was counted in.
    EXPECT_EQ(carte("clos", DelegueLot::RoleQuantite), u"120 Pièce obtenus"_qs);
    EXPECT_EQ(carte("clos", DelegueLot::RoleCout), u"18 250 FC"_qs);
    EXPECT_EQ(carte("clos", DelegueLot::RoleLegendeCout), u"Coût total"_qs);
    EXPECT_EQ(carte("bizarre", DelegueLot::RoleStatut), u"Annulé"_qs);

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
    // Compares ids rather than sizes: three of the filters give one batch each, so a size alone
    // could match the previous filter's list.
    for (const auto &f : filtres) {
        cliquer(QString::fromLatin1(f.puce));
        ASSERT_TRUE(attendreQue([&] { return ecran->lotsAffiches() == f.attendus; })) << f.puce;
        // The empty message shows exactly when the filter leaves nothing, here for the cancelled
        // batches.
        EXPECT_EQ(trouver<EtatVide>(u"aucunLot"_qs)->isVisible(), f.attendus.isEmpty()) << f.puce;
    }
    EXPECT_EQ(trouver<EtatVide>(u"aucunLot"_qs)->titre()->text(), u"Aucun lot pour l'instant."_qs);
}

TEST_F(EcranProduction_, SuitLesEcrituresEtOuvreLaFicheDuLotTouche)
{
    auto *ecran = ouvrir();
    // Shown while the list loads too: the list's read is what is waited for.
    attendreBase();
    EXPECT_TRUE(attendreQue([&] { return trouver<EtatVide>(u"aucunLot"_qs)->isVisible(); }));
    // Inserted while the screen is open: the list must pick the row up without being reopened.
    ajouter({ "nouveau", "A1", "prevision", 0, std::nullopt, std::nullopt, std::nullopt, "{}" });
    ASSERT_TRUE(attendreQue([&] { return ecran->lotsAffiches() == QStringList{ u"nouveau"_qs }; }));
    EXPECT_FALSE(trouver<EtatVide>(u"aucunLot"_qs)->isVisible());
    auto *vue = trouver<QListView>(u"listeLots"_qs);
    // visualRect() is given in the viewport's coordinates, so the click goes to the viewport and
    // not to the view around it.
    QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, vue->visualRect(ecran->indexLot(u"nouveau"_qs)).center());
    ASSERT_TRUE(attendreQue([&] { return qobject_cast<EcranFicheLot *>(navigateur().pageCourante()); }));
    EXPECT_EQ(qobject_cast<EcranFicheLot *>(navigateur().pageCourante())->lotId(), u"nouveau"_qs);
}

// A phone's width: the cards and the chips stay inside the page, and nothing scrolls sideways, even with a long
// product name, a long amount and a long quantity.
TEST_F(EcranProduction_, LesCartesEtLesFiltresTiennentDansLaLargeurDuTelephone)
{
    article(
        u"long"_qs, u"Pain de mie complet aux céréales et graines de tournesol"_qs, u"produit_fini"_qs, u"pièce"_qs);
    ajouter({ "court", "A1", "prevision", 0, std::nullopt, std::nullopt, std::nullopt, R"({"unite":"Caisse"})" });
    ajouter({ "long",
        "A1",
        "cloture",
        1,
        QStringLiteral("L-2025-000123"),
        qint64(987654321000),
        QStringLiteral("1250.5"),
        R"({"unite":"Caisse","unite_obtenue":"Sachet familial"})" });
    // ajouter() gives every batch the product "pain", so the long name is attached afterwards.
    attendre(base().mettreAJour(base().lots(),
        Changement<Lot>().avec(&Lot::produitId, u"long"_qs),
        base().lots().col(&Lot::id).egal(u"long"_qs)));
    auto *ecran = ouvrir();
    ASSERT_TRUE(attendreQue([&] { return ecran->lotsAffiches().size() == 2; }));
    auto *vue = trouver<QListView>(u"listeLots"_qs);
    for (const int largeur : { 380, 440 }) {
        racine().resize(largeur, 800);
        ASSERT_TRUE(attendreQue([&] { return ecran->width() <= largeur && vue->viewport()->width() > 0; })) << largeur;
        // Lays the cards out at once for the new width. Otherwise the scroll bar's range and the
        // card rectangles could still be those of the previous size.
        vue->doItemsLayout();
        EXPECT_EQ(vue->horizontalScrollBar()->maximum(), 0) << largeur;
        for (const QString &id : ecran->lotsAffiches()) {
            const QRect carte = vue->visualRect(ecran->indexLot(id));
            EXPECT_GE(carte.left(), 0) << largeur << ' ' << id.toStdString();
            // QRect::right() is left + width - 1, so in a viewport 380 pixels wide the last column
            // allowed is 379.
            EXPECT_LE(carte.right(), vue->viewport()->width() - 1) << largeur << ' ' << id.toStdString();
        }
        for (QWidget *puce : trouver(u"filtresLots"_qs)->findChildren<Puce *>()) {
            // The chips sit in a nested container, so their corner is mapped to the page before
            // being compared with its width.
            const QRect dansLaPage(puce->mapTo(ecran, QPoint(0, 0)), puce->size());
            EXPECT_LE(dansLaPage.right(), ecran->width() - 1) << largeur << ' ' << puce->objectName().toStdString();
        }
    }
}

TEST_F(EcranProduction_, SansAgenceCouranteListeLesLotsDeToutesLesAgences)
{
    // With no agency on the device, there is none to wait for, so the list is shown directly
    // rather than through ouvrir().
    ecrireMeta(QStringLiteral("agences"), QStringLiteral("[]"));
    ajouter({ "ici", "A1", "prevision", 0, std::nullopt, std::nullopt, std::nullopt, "{}" });
    ajouter({ "la", "A2", "prevision", 1, std::nullopt, std::nullopt, std::nullopt, "{}" });
    auto *ecran = montrer<EcranProduction>();
    EXPECT_TRUE(attendreQue([&] { return ecran->lotsAffiches() == QStringList{ u"la"_qs, u"ici"_qs }; }));
}

}
