/*
 * Follows one batch through its sheet, from planning to closing, and checks the screen against the
 * database, the stock and the queued operations. The main fixture writes a planned batch and keeps
 * its id, which every helper uses; consumption needs a started batch, so tests call demarrer()
 * before consommation(). The sheet redraws when the batch row changes, so tests wait for a state
 * instead of assuming it after a click. One derived fixture replays double clicks with a simulated
 * pointer. The last fixture runs the same life against a local server and compares the figures
 * that come back after synchronisation.
 */
#include <QComboBox>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSignalSpy>

#include "BancProduction.h"
#include "Geometrie.h"
#include "SourisSysteme.h"
#include "donnees/sync/EcrituresLocales.h"
#include "donnees/sync/MoteurSync.h"
#include "ui/Toast.h"
#include "ui/ecrans/production/ChoixConditionnement.h"
#include "ui/ecrans/production/ChoixMatieres.h"
#include "ui/ecrans/production/DialogueCharge.h"
#include "ui/ecrans/production/EcranFicheLot.h"
#include "ui/ecrans/production/FeuilleCloture.h"
#include "ui/ecrans/production/FeuilleConsommation.h"
#include "ui/ecrans/production/ListeCharges.h"
#include "ui/ecrans/production/PastilleStatut.h"
#include "ui/widgets/BarreTitre.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/BoutonDegrade.h"
#include "ui/widgets/ChampTexte.h"
#include "ui/widgets/LibelleChamp.h"

namespace
{

using Json = nlohmann::ordered_json;

// A batch of bread planned in crates: 2 bags of flour at 30 000 FC, 3 kg of sugar at 1 500 FC (planned twice), and
// 5 000 FC of charcoal.
class FicheLot_ : public BancProduction
{
protected:
    void SetUp() override
    {
        preparer();
        boulangerie();
        attendreAgence();
        // The planned cost is 5 000 + 2 x 30 000 + 3 x 1 500 + 1 x 1 500 = 71 000 FC. One sugar
        // line has a packaging and the other has none, so both forms reach the sheet.
        m_id = attendre(fournisseurs().ecrituresProvider().creerLot(u"A1"_qs,
            { ChargeLot{ u"Braise"_qs, 5000, u"CDF"_qs } },
            u"pain-caisse"_qs,
            { LigneLot{ u"farine"_qs, u"farine-sac"_qs, Decimal(2), 30000, u"CDF"_qs },
                LigneLot{ u"sucre"_qs, std::nullopt, Decimal(3), 1500, u"CDF"_qs },
                LigneLot{ u"sucre"_qs, u"sucre-kg"_qs, Decimal(1), 1500, u"CDF"_qs } },
            u"pain"_qs,
            Decimal(10)));
    }
    // Waits for the batch and for its header: the first can be loaded before the second is drawn.
    EcranFicheLot *ouvrir()
    {
        auto *fiche = montrer<EcranFicheLot>(m_id);
        EXPECT_TRUE(attendreQue([&] { return fiche->lot().has_value() && chercher(u"enteteLot"_qs); }));
        return fiche;
    }
    // Read from the database, not from the page, so it tells what was really written. The batch
    // must exist, as the result is dereferenced unchecked.
    QString statut()
    {
        return lot(m_id)->statut;
    }
    // Which action buttons show, in the bar's order.
    QStringList actions()
    {
        QStringList visibles;
        for (const char *cle : { "annulerLot", "demarrerLot", "consommerLot", "cloturerLot" }) {
            // A button that is missing and one that is hidden both count as not shown.
            if (QWidget *w = chercher(QString::fromLatin1(cle)); w && w->isVisible())
                visibles.append(QString::fromLatin1(cle));
        }
        return visibles;
    }
    // The status pill over the header's gradient.
    QString statutEntete()
    {
        auto *pastille = trouver(u"enteteLot"_qs)->findChild<PastilleStatut *>(u"statutLot"_qs);
        return pastille ? pastille->libelle() : QStringLiteral("<absent>");
    }
    // A failed ASSERT in here ends this helper but not the calling test, which goes on with a
    // batch that is not started.
    void demarrer(EcranFicheLot *fiche)
    {
        cliquer(u"demarrerLot"_qs);
        ASSERT_TRUE(attendreQue([&] { return fiche->lot() && fiche->lot()->statut == u"en_cours"_qs; }));
    }
    // The sheet opens before its lines are loaded, hence the wait on charge(). GoogleTest's ASSERT
    // macros need a function returning void, so this one uses EXPECT and callers check the
    // pointer, which is null if the sheet did not open.
    FeuilleConsommation *consommation()
    {
        cliquer(u"consommerLot"_qs);
        FeuilleConsommation *feuille = nullptr;
        EXPECT_TRUE(attendreQue([&] {
            feuille = chercher<FeuilleConsommation>(u"feuilleConsommation"_qs);
            return feuille && feuille->charge();
        }));
        return feuille;
    }
    // Ready once the packaging list is filled: the callers read or change the chosen packaging at
    // once.
    FeuilleCloture *cloture()
    {
        cliquer(u"cloturerLot"_qs);
        FeuilleCloture *feuille = nullptr;
        EXPECT_TRUE(attendreQue([&] {
            feuille = chercher<FeuilleCloture>(u"feuilleCloture"_qs);
            return feuille && feuille->conditionnement()->liste()->count() > 0;
        }));
        return feuille;
    }
    QString m_id;
};

TEST_F(FicheLot_, UnLotPrevuMontreSesChiffresSesSectionsEtSesDeuxActions)
{
    auto *fiche = ouvrir();
    EXPECT_EQ(fiche->barre() ? texte(fiche->barre(), u"titre"_qs) : QString(), u"Provisoire"_qs);
    EXPECT_EQ(statutEntete(), u"Prévision"_qs);
    EXPECT_TRUE(attendreQue([&] { return texte(u"enteteLot"_qs, u"nomProduit"_qs) == u"Pain"_qs; }));
    EXPECT_EQ(figure("figureQuantiteVisee"), u"10 Caisse"_qs);
    // A dash stands for what the batch cannot know yet. The unit cost goes further: its figure is
    // not created at all.
    EXPECT_EQ(figure("figureQuantiteObtenue"), u"—"_qs);
    EXPECT_EQ(figure("figureCoutPrevu"), u"71 000 FC"_qs);
    EXPECT_EQ(figure("figureCoutTotal"), u"—"_qs);
    EXPECT_FALSE(chercher(u"figureCoutRevient"_qs));
    const std::vector<QStringList> matieres = rangees("sectionMatieresPrevues");
    // The two sugar lines stay apart here, whereas the consumption sheet merges them into one
    // entry.
    ASSERT_EQ(matieres.size(), 3u);
    EXPECT_EQ(matieres[0], (QStringList{ u"Farine"_qs, u"2 Sac"_qs, u"60 000 FC"_qs }));
    // This line has no packaging, so its unit is empty and the text ends with the separating
    // space.
    EXPECT_EQ(matieres[1], (QStringList{ u"Sucre"_qs, u"3 "_qs, u"4 500 FC"_qs }));
    EXPECT_EQ(
        rangees("sectionChargesPrevues"), (std::vector<QStringList>{ { u"Braise"_qs, QString(), u"5 000 FC"_qs } }));
    for (const char *vide : { "sectionConsommations", "sectionChargesDuLot", "sectionAchats" })
        EXPECT_FALSE(chercher(QString::fromLatin1(vide))) << vide;
    // The batch has not been synchronised, which this note tells the user.
    EXPECT_TRUE(chercher(u"noteLocale"_qs)->isVisible());
    EXPECT_EQ(actions(), (QStringList{ u"annulerLot"_qs, u"demarrerLot"_qs }));
}

// The planned materials arrive after the consumption sheet opens: the sheet grows to show them rather than
// keeping the height of its empty start, at a phone's width.
TEST_F(FicheLot_, LaFeuilleDeConsommationGranditAvecSesLignes)
{
    racine().resize(380, 800);
    auto *fiche = ouvrir();
    demarrer(fiche);
    FeuilleConsommation *feuille = consommation();
    ASSERT_TRUE(feuille);
    Geometrie::disposer();
    Geometrie::enregistrerSiDemande(racine(), u"consommation_fr_380"_qs);

    QWidget *lignes = trouver(u"lignesConsommation"_qs);
    // In a QScrollArea the content's parent is the viewport, and the viewport's parent is the area
    // itself. The assertion below pins that nesting, so a changed layout fails there instead of
    // measuring the wrong widget.
    QWidget *vue = lignes->parentWidget()->parentWidget();
    ASSERT_TRUE(qobject_cast<QScrollArea *>(vue->parentWidget()));
    // The lines are mapped to the viewport's coordinates: they are contained only if they can all
    // be seen without scrolling.
    const QRect zone(lignes->mapTo(vue, QPoint(0, 0)), lignes->size());
    EXPECT_TRUE(vue->rect().contains(zone))
        << "lines end at " << zone.bottom() << " in a view " << vue->height() << " px high";
    EXPECT_EQ(Geometrie::debordements(racine()), QStringList());
}

// A double click's first click on `nom` puts "Clôturer le lot" under the pointer: the second click, once it is there,
// does not press it; a click of its own afterwards opens the closing sheet.
class DoubleClicFicheLot : public FicheLot_
{
protected:
    // Expects a page where clicking `nom` ends up showing the closing button in the same place.
    // The pointer is not moved between the clicks, as with a real double click.
    void doubleCliquerSansCloturer(const QString &nom)
    {
        SourisSysteme souris;
        souris.cliquer(trouver(nom));
        ASSERT_TRUE(attendreQue([&] { return souris.pointe(chercher(u"cloturerLot"_qs)); }));
        // The spy is attached once the button is there, and counts its presses. The missing sheet
        // alone would prove less, as a sheet can open some time after the press.
        QSignalSpy cloturer(trouver<QAbstractButton>(u"cloturerLot"_qs), &QAbstractButton::clicked);
        souris.recliquer();
        EXPECT_EQ(cloturer.count(), 0);
        EXPECT_FALSE(chercher<FeuilleCloture>(u"feuilleCloture"_qs));

        // Past the double-click interval this is a click in its own right, which shows that the
        // button was not simply dead.
        souris.recliquer(SourisSysteme::apresLIntervalle());
        EXPECT_EQ(cloturer.count(), 1);
        EXPECT_TRUE(attendreQue([&] { return chercher<FeuilleCloture>(u"feuilleCloture"_qs); }));
    }
};

TEST_F(DoubleClicFicheLot, SurDemarrerLeLotDemarreSansOuvrirLaCloture)
{
    auto *fiche = ouvrir();
    doubleCliquerSansCloturer(u"demarrerLot"_qs);
    // The first click did its work: the batch is started even though the second one was ignored.
    EXPECT_EQ(fiche->lot()->statut, u"en_cours"_qs);
}

TEST_F(DoubleClicFicheLot, SurEnregistrerLaConsommationUneSeuleFoisSansOuvrirLaCloture)
{
    demarrer(ouvrir());
    ASSERT_TRUE(consommation());
    taper(u"consommation_farine"_qs, u"1"_qs);
    doubleCliquerSansCloturer(u"validerConsommation"_qs);
    // The second click must not save the same bag of flour twice either.
    EXPECT_EQ(operations().count(u"lot.consommer"_qs), 1);
}

TEST_F(FicheLot_, LaVieDuLotSuitLesEcranesJusquALaCloture)
{
    auto *fiche = ouvrir();
    demarrer(fiche);
    // The sheet follows the batch row, redrawn when the write's change arrives.
    EXPECT_TRUE(attendreQue([&] { return statutEntete() == u"En cours"_qs; }));
    EXPECT_EQ(actions(), (QStringList{ u"consommerLot"_qs, u"cloturerLot"_qs }));

    // One line per planned material, in its planned packaging; the sugar planned twice gives one line.
    FeuilleConsommation *feuille = consommation();
    ASSERT_TRUE(feuille);
    EXPECT_EQ(feuille->articles(), (QStringList{ u"farine"_qs, u"sucre"_qs }));
    // The label names the unit to type in: bags for the flour, but kg for the sugar, whose first
    // planned line has no packaging. The stock below is in the article's base unit, so 500 kg of
    // flour is 10 bags.
    EXPECT_EQ(trouver<ChampTexte>(u"champ_consommation_farine"_qs)->libelle()->texte(), u"Sac"_qs);
    EXPECT_EQ(trouver<ChampTexte>(u"champ_consommation_sucre"_qs)->libelle()->texte(), u"kg"_qs);
    EXPECT_TRUE(attendreQue([&] { return texte(u"ligne_farine"_qs, u"stock"_qs) == u"Stock : 500 kg"_qs; }));
    EXPECT_EQ(texte(u"ligne_sucre"_qs, u"stock"_qs), u"Stock : 0 kg"_qs);

    // Nothing positive, then a quantity that does not read: nothing is written.
    taper(u"consommation_sucre"_qs, u"0"_qs);
    cliquer(u"validerConsommation"_qs);
    EXPECT_EQ(feuille->erreur(), u"Saisissez au moins une quantité consommée."_qs);
    // "1 000" is refused as a quantity, although the amount fields accept such a space. The sugar
    // still holds 0, and the flour's error is the one reported.
    for (const QString &illisible : { u"2 kg"_qs, u"1 000"_qs, u"-2"_qs }) {
        champ(u"consommation_farine"_qs)->clear();
        taper(u"consommation_farine"_qs, illisible);
        cliquer(u"validerConsommation"_qs);
        EXPECT_EQ(feuille->erreur(), u"Quantité illisible pour Farine : saisissez un nombre supérieur à 0."_qs)
            << illisible.toStdString();
    }
    // Leaves time for a write started by mistake to finish, so that the two checks below would
    // catch it.
    laisserTourner();
    EXPECT_EQ(operations().count(u"lot.consommer"_qs), 0);
    EXPECT_EQ(stock(u"farine"_qs), u"500"_qs);

    // A bag is 50 kg; the empty sugar line is left out.
    champ(u"consommation_farine"_qs)->clear();
    // 1.5 bags x 50 kg = 75 kg, which takes the stock from 500 to 425.
    taper(u"consommation_farine"_qs, u"1,5"_qs);
    champ(u"consommation_sucre"_qs)->clear();
    cliquer(u"validerConsommation"_qs);
    ASSERT_TRUE(attendreQue([&] { return !chercher<FeuilleConsommation>(u"feuilleConsommation"_qs); }));
    EXPECT_EQ(stock(u"farine"_qs), u"425"_qs);
    EXPECT_EQ(operations().count(u"lot.consommer"_qs), 1);
    ASSERT_TRUE(attendreQue([&] { return rangees("sectionConsommations").size() == 1; }));
    EXPECT_EQ(rangees("sectionConsommations")[0][0], u"Farine"_qs);
    // Only the start is compared, as the rest of the text depends on when the line was written.
    EXPECT_TRUE(rangees("sectionConsommations")[0][1].startsWith(u"1,5 Sac · "_qs));
    // The device does not price a consumption itself: the cost waits for the synchronisation.
    EXPECT_EQ(rangees("sectionConsommations")[0][2], u"à la synchro"_qs);

    // Closed in pieces although planned in crates: the stock rises by 120, and 120 pieces show.
    FeuilleCloture *fermeture = cloture();
    ASSERT_TRUE(fermeture);
    EXPECT_EQ(fermeture->conditionnement()->liste()->currentText(), u"Caisse"_qs);
    EXPECT_FALSE(trouver(u"noteServices"_qs)->isVisible());
    // Without a quantity the sheet stays open with its message, and the same sheet is then filled
    // in.
    cliquer(u"validerCloture"_qs);
    EXPECT_EQ(fermeture->erreur(), u"Saisissez la quantité obtenue."_qs);
    fermeture->conditionnement()->liste()->setCurrentText(u"Pièce"_qs);
    taper(u"quantiteObtenue"_qs, u"120"_qs);
    cliquer(u"ajouterCharge"_qs);
    ASSERT_TRUE(attendreQue([&] { return chercher<DialogueCharge>(u"dialogueCharge"_qs); }));
    taper(u"libelleCharge"_qs, u"Transport"_qs);
    taper(u"montantCharge"_qs, u"2 500"_qs);
    cliquer(u"confirmer"_qs);
    ASSERT_TRUE(attendreQue([&] { return fermeture->charges()->charges().size() == 1; }));
    // The surrounding spaces are there to be trimmed; the stored details hold the text without
    // them.
    trouver<QPlainTextEdit>(u"pertes"_qs)->setPlainText(u"  3 pains brûlés  "_qs);
    cliquer(u"validerCloture"_qs);
    ASSERT_TRUE(attendreQue([&] { return !chercher<FeuilleCloture>(u"feuilleCloture"_qs); }));

    const Lot clos = lot(m_id).value();
    EXPECT_EQ(clos.statut, u"cloture"_qs);
    EXPECT_EQ(clos.quantiteObtenue, u"120"_qs);
    EXPECT_EQ(stock(u"pain"_qs), u"120"_qs);
    const Json details = Json::parse(clos.details.toStdString());
    // ordered_json keeps the keys in the order they were stored, so comparing the dump fixes that
    // order as well as the values.
    EXPECT_EQ(details["charges"].dump(), R"([{"libelle":"Transport","montant":2500,"devise":"CDF"}])");
    EXPECT_EQ(details["pertes"], "3 pains brûlés");
    ASSERT_TRUE(attendreQue([&] { return figure("figureQuantiteObtenue") == u"120 Pièce"_qs; }));
    EXPECT_EQ(figure("figureQuantiteVisee"), u"10 Caisse"_qs);
    EXPECT_EQ(figure("figureCoutTotal"), u"à la synchro"_qs);
    EXPECT_EQ(
        rangees("sectionChargesDuLot"), (std::vector<QStringList>{ { u"Transport"_qs, QString(), u"2 500 FC"_qs } }));
    // A closed batch offers no further action.
    EXPECT_TRUE(actions().isEmpty());
    EXPECT_EQ(
        operations(), (QStringList{ u"lot.creer"_qs, u"lot.demarrer"_qs, u"lot.consommer"_qs, u"lot.cloturer"_qs }));
}

TEST_F(FicheLot_, UnDeuxiemeAppuiPendantUneEcritureNeFaitRien)
{
    auto *fiche = ouvrir();
    // Cancel: one question, one write.
    auto premiere = fiche->annuler();
    auto seconde = fiche->annuler();
    ASSERT_TRUE(attendreQue([&] { return navigateur().superpositionsOuvertes() == 1; }));
    laisserTourner();
    EXPECT_EQ(navigateur().superpositionsOuvertes(), 1);
    cliquer(u"confirmer"_qs);
    ASSERT_TRUE(attendreQue([&] { return statut() == u"annule"_qs; }));
    laisserTourner();
    EXPECT_EQ(operations().count(u"lot.annuler"_qs), 1);
    // The second call is dropped in silence: a refusal by the writer would have shown a toast.
    EXPECT_FALSE(navigateur().toast()->isVisible());
    EXPECT_TRUE(attendreQue([&] { return actions().isEmpty(); }));
}

TEST_F(FicheLot_, UneDoubleValidationNEcritQuUneConsommationEtUneCloture)
{
    auto *fiche = ouvrir();
    demarrer(fiche);
    FeuilleConsommation *feuille = consommation();
    ASSERT_TRUE(feuille);
    taper(u"consommation_sucre"_qs, u"2"_qs);
    // Two validations in a row, as from an impatient user. The operation count and the stock both
    // tell whether the second one got through.
    auto c1 = feuille->valider();
    auto c2 = feuille->valider();
    ASSERT_TRUE(attendreQue([&] { return !chercher<FeuilleConsommation>(u"feuilleConsommation"_qs); }));
    laisserTourner();
    EXPECT_EQ(operations().count(u"lot.consommer"_qs), 1);
    // No sugar was in stock, so consuming 2 kg leaves -2: a shortage does not block the entry. A
    // double write would give -4.
    EXPECT_EQ(stock(u"sucre"_qs), u"-2"_qs);

    FeuilleCloture *fermeture = cloture();
    ASSERT_TRUE(fermeture);
    taper(u"quantiteObtenue"_qs, u"2,5"_qs);
    auto f1 = fermeture->valider();
    auto f2 = fermeture->valider();
    ASSERT_TRUE(attendreQue([&] { return statut() == u"cloture"_qs; }));
    laisserTourner();
    EXPECT_EQ(operations().count(u"lot.cloturer"_qs), 1);
    // 2.5 crates of 12.
    EXPECT_EQ(stock(u"pain"_qs), u"30"_qs);
    EXPECT_EQ(lot(m_id)->quantiteObtenue, u"2.5"_qs);
    // Closed in the packaging it was planned in, so no separate unit is stored for the obtained
    // quantity.
    EXPECT_FALSE(Json::parse(lot(m_id)->details.toStdString()).contains("unite_obtenue"));
}

TEST_F(FicheLot_, LesRefusDuRedacteurSAffichentSansRienChanger)
{
    auto *fiche = ouvrir();
    // Dismissing the question changes nothing.
    cliquer(u"annulerLot"_qs);
    ASSERT_TRUE(attendreQue([&] { return navigateur().superpositionsOuvertes() == 1; }));
    // The question's own dismiss button, not the page's annulerLot clicked just above.
    cliquer(u"annuler"_qs);
    ASSERT_TRUE(attendreQue([&] { return navigateur().superpositionsOuvertes() == 0; }));
    laisserTourner();
    EXPECT_EQ(statut(), u"prevision"_qs);

    // Started behind the page's back: the second start is refused with the writer's sentence.
    attendre(fournisseurs().ecrituresProvider().demarrerLot(m_id));
    // Calls the method rather than clicking, since the start button goes away once the page learns
    // of the new status.
    attendre(fiche->demarrer());
    EXPECT_EQ(navigateur().toast()->texte(), u"Ce lot est déjà démarré, clôturé ou annulé."_qs);
    EXPECT_EQ(operations().count(u"lot.demarrer"_qs), 1);

    // A consumption sheet opened before a cancellation elsewhere keeps its fields and shows why.
    ASSERT_TRUE(attendreQue([&] { return actions().contains(u"consommerLot"_qs); }));
    FeuilleConsommation *feuille = consommation();
    ASSERT_TRUE(feuille);
    // Changes the status in the table without queuing an operation. The sheet is already open by
    // then, so the refusal has to come from the writer when the entry is validated.
    attendre(base().transaction([id = m_id](Transaction &t) {
        const auto &lots = t.schema().lots();
        t.mettreAJour(lots, Changement<Lot>().avec(&Lot::statut, u"cloture"_qs), lots.col(&Lot::id).egal(id));
    }));
    taper(u"consommation_farine"_qs, u"1"_qs);
    cliquer(u"validerConsommation"_qs);
    ASSERT_TRUE(attendreQue([&] { return feuille->erreur().has_value(); }));
    EXPECT_EQ(feuille->erreur(), u"Démarrez le lot avant de saisir les consommations."_qs);
    // The typed quantity survives the refusal, so the user does not lose the entry.
    EXPECT_EQ(champ(u"consommation_farine"_qs)->text(), u"1"_qs);
    EXPECT_EQ(stock(u"farine"_qs), u"500"_qs);
}

TEST_F(FicheLot_, LesChiffresDuServeurRemplacentLesAttentes)
{
    // Puts the row in the state a synchronisation leaves, with "serveur" as its state and the
    // server's figures in its details, so that the display can be tested without a server. It is
    // written before the page opens.
    attendre(base().transaction([id = m_id](Transaction &t) {
        const auto &lots = t.schema().lots();
        Json details = Json::parse(R"({"unite":"Caisse","lignes_prevues":[],"charges":[],
            "consommations":[{"article":"Farine","quantite":"2","unite":"Sac","montant_principal":60000,
                              "date":"2025-03-01T08:30:00Z"}],
            "achats":[{"numero":"A-12","total_principal":7000,"produits":"Emballages"}],
            "totaux":{"consomme":60000,"services_achetes":7000},"produit":{"unite_base":"pièce"}})");
        t.mettreAJour(lots,
            Changement<Lot>()
                .avec(&Lot::statut, u"en_cours"_qs)
                .avec(&Lot::numero, std::optional(u"L-0042"_qs))
                .avec(&Lot::coutTotal, std::optional<qint64>(91000))
                .avec(&Lot::coutUnitaire, std::optional(u"758.335"_qs))
                .avec(&Lot::etat, u"serveur"_qs)
                .avec(&Lot::details, QString::fromStdString(details.dump())),
            lots.col(&Lot::id).egal(id));
    }));
    auto *fiche = ouvrir();
    EXPECT_EQ(texte(fiche->barre(), u"titre"_qs), u"L-0042"_qs);
    EXPECT_EQ(figure("figureCoutTotal"), u"91 000 FC"_qs);
    // The stored 758.335 is shown to the whole franc, and the unit comes from the product's
    // unite_base in the details.
    EXPECT_EQ(figure("figureCoutRevient"), u"758 FC / pièce"_qs);
    // The stored time is UTC and the sheet shows local time. The expected text goes through the
    // same conversion, so the test holds in any time zone. The Total row repeats totaux.consomme.
    EXPECT_EQ(rangees("sectionConsommations"),
        (std::vector<QStringList>{
            { u"Farine"_qs,
                u"2 Sac · "_qs
                    + QDateTime(QDate(2025, 3, 1), QTime(8, 30), Qt::UTC).toLocalTime().toString(u"dd/MM HH:mm"_qs),
                u"60 000 FC"_qs },
            { u"Total"_qs, QString(), u"60 000 FC"_qs } }));
    EXPECT_EQ(rangees("sectionAchats"), (std::vector<QStringList>{ { u"A-12"_qs, u"Emballages"_qs, u"7 000 FC"_qs } }));
    EXPECT_FALSE(chercher(u"noteLocale"_qs));

    FeuilleCloture *fermeture = cloture();
    ASSERT_TRUE(fermeture);
    // Shown because services_achetes is 7 000. For the batch of the full-life test, which has no
    // purchases, the same note stays hidden.
    EXPECT_TRUE(trouver(u"noteServices"_qs)->isVisible());
    EXPECT_EQ(texte(fermeture, u"noteServices"_qs),
        u"Déjà compté via les achats rattachés : 7 000 FC (ne le ressaisissez pas)."_qs);
}

// The batch's whole life on the device, then one synchronisation with the local company server: the sheet shows the
// server's version, with the planned lines, the consumption and the costs the device left to it.
class FicheLotServeur : public BancProduction
{
protected:
    static QString q(const char *texte)
    {
        return QString::fromUtf8(texte);
    }
};

TEST_F(FicheLotServeur, ApresLaSynchroLaFicheMontreLesLignesPrevuesLesConsommationsEtLesCouts)
{
    using D = ServeurLocal::Demo;
    avecServeurLocal();
    sessionOuverte();
    MoteurSync &moteur = fournisseurs().moteurProvider();
    // Synchronises before any batch is written, so that the second pass has just this batch's
    // writes to send.
    ASSERT_TRUE(attendre(moteur.synchroniser()).complete());
    EcrituresLocales &e = fournisseurs().ecrituresProvider();
    // Planned cost: 30 000 for one bag of flour, 200 g x 10 FC = 2 000 for the yeast and 5 000 for
    // the charcoal, 37 000 FC in all.
    const QString id = attendre(e.creerLot(q(D::agence1),
        { ChargeLot{ u"Braise"_qs, 5000, u"CDF"_qs } },
        q(D::painPanier10),
        { LigneLot{ q(D::articleFarine), q(D::farineSac50), Decimal(1), 30000, u"CDF"_qs },
            LigneLot{ q(D::articleLevure), std::nullopt, Decimal(200), 10, u"CDF"_qs } },
        q(D::articlePain),
        Decimal(2)));
    attendre(e.demarrerLot(id));
    attendre(e.consommerLot(id,
        { LigneConsommation{ q(D::articleFarine), q(D::farineSac50), *Decimal::lire(u"0.5"_qs) },
            LigneConsommation{ q(D::articleLevure), std::nullopt, Decimal(150) } }));
    // No packaging is given at closing, so the 2 are counted in the planned one, the basket of 10.
    attendre(
        e.cloturerLot(id, { ChargeLot{ u"Transport"_qs, 2500, u"CDF"_qs } }, std::nullopt, std::nullopt, Decimal(2)));
    const BilanSync bilan = attendre(moteur.synchroniser());
    ASSERT_TRUE(bilan.complete()) << bilan.messageErreur().toStdString();
    // One operation for each step: create, start, consume, close.
    ASSERT_EQ(bilan.envoyees(), 4);

    auto *fiche = montrer<EcranFicheLot>(id);
    // Also waits for the "serveur" state, because the figures below come from the server and a
    // local version would still lack the costs.
    ASSERT_TRUE(
        attendreQue([&] { return fiche->lot() && fiche->lot()->etat == u"serveur"_qs && chercher(u"enteteLot"_qs); }));
    EXPECT_EQ(texte(fiche->barre(), u"titre"_qs), u"LOT-000001"_qs);
    EXPECT_EQ(figure("figureQuantiteVisee"), u"2 Panier de 10"_qs);
    EXPECT_EQ(figure("figureQuantiteObtenue"), u"2 Panier de 10"_qs);
    EXPECT_EQ(figure("figureCoutPrevu"), u"37 000 FC"_qs);
    // 15 000 FC of flour (half a bag planned at 30 000) and 1 500 FC of yeast, 2 500 FC of transport; 20 loaves.
    EXPECT_EQ(figure("figureCoutTotal"), u"19 000 FC"_qs);
    // 15 000 + 1 500 + 2 500 = 19 000 FC over 2 x 10 loaves gives 950 each. The 5 000 FC of
    // charcoal is left out: it was planned but not entered as a cost at closing.
    EXPECT_EQ(figure("figureCoutRevient"), u"950 FC / pièce"_qs);
    // The yeast has no packaging, yet its unit is shown here: the server's version brings it,
    // where a line still local ends with an empty unit.
    EXPECT_EQ(rangees("sectionMatieresPrevues"),
        (std::vector<QStringList>{ { u"Farine de blé"_qs, u"1 Sac de 50 kg"_qs, u"30 000 FC"_qs },
            { u"Levure"_qs, u"200 g"_qs, u"2 000 FC"_qs } }));
    EXPECT_EQ(
        rangees("sectionChargesPrevues"), (std::vector<QStringList>{ { u"Braise"_qs, QString(), u"5 000 FC"_qs } }));
    const std::vector<QStringList> consommations = rangees("sectionConsommations");
    // Two consumptions and the Total row, which adds 15 000 and 1 500.
    ASSERT_EQ(consommations.size(), 3u);
    EXPECT_EQ(consommations[0][0], u"Farine de blé"_qs);
    EXPECT_TRUE(consommations[0][1].startsWith(u"0,5 Sac de 50 kg · "_qs)) << consommations[0][1].toStdString();
    EXPECT_EQ(consommations[0][2], u"15 000 FC"_qs);
    EXPECT_EQ(consommations[1][0], u"Levure"_qs);
    EXPECT_TRUE(consommations[1][1].startsWith(u"150 g · "_qs)) << consommations[1][1].toStdString();
    EXPECT_EQ(consommations[1][2], u"1 500 FC"_qs);
    EXPECT_EQ(consommations[2], (QStringList{ u"Total"_qs, QString(), u"16 500 FC"_qs }));
    EXPECT_EQ(
        rangees("sectionChargesDuLot"), (std::vector<QStringList>{ { u"Transport"_qs, QString(), u"2 500 FC"_qs } }));
    EXPECT_FALSE(chercher(u"noteLocale"_qs));
}

}
