// The stock adjustment dialog and the movements screen at a phone's and a desktop's width, in the three
// languages: nothing reaches past the window or is cut by its parent, nothing scrolls sideways.
#include <QLabel>

#include <gtest/gtest.h>

#include "BancEcran.h"
#include "Geometrie.h"
#include "l10n/L.h"
#include "ui/ecrans/mouvements/EcranMouvements.h"
#include "ui/ecrans/stock/DialogueAjustement.h"
#include "ui/widgets/PageEcran.h"

using namespace Qt::StringLiterals;

namespace
{

struct CasLargeur {
    const char *langue;
    int largeur;
};

// Gives names such as "sw_1366". Both suites below use it, and the names stay unique because no
// pair of language and width is repeated.
std::string nomCas(const ::testing::TestParamInfo<CasLargeur> &info)
{
    return std::string(info.param.langue) + "_" + std::to_string(info.param.largeur);
}

// One list feeds both suites, so a language or width added here is tested on the dialog and on the
// movements screen alike.
const auto casLargeurs = ::testing::Values(CasLargeur{ "fr", 380 },
    CasLargeur{ "en", 380 },
    CasLargeur{ "sw", 380 },
    CasLargeur{ "fr", 1366 },
    CasLargeur{ "en", 1366 },
    CasLargeur{ "sw", 1366 });

// An empty page to open the dialog over. It has no text and no child widgets of its own, so an
// overflow found in the dialog test does not come from its content.
class PageSousDialogue final : public PageEcran
{
public:
    explicit PageSousDialogue(Fournisseurs &) { }

protected:
    void retranslate(const L &) override { }
};

class LargeurStock : public TestEcran, public ::testing::WithParamInterface<CasLargeur>
{
protected:
    // Called before the widgets under test are created, so they are built directly in the right
    // language and at the right width.
    void preparer()
    {
        portee().definirLangue(QString::fromLatin1(GetParam().langue));
        racine().resize(GetParam().largeur, 800);
    }
    QString suffixe() const
    {
        return QString::fromLatin1(GetParam().langue) + u'_' + QString::number(GetParam().largeur);
    }
};

using DialogueAjustementLargeur = LargeurStock;

// The suite name is an alias of LargeurStock, as is MouvementsLargeur further down. Both thus
// share preparer() and suffixe() while being instantiated and reported separately.
TEST_P(DialogueAjustementLargeur, LeChampEtSonUniteTiennentDansLeDialogue)
{
    preparer();
    montrer<PageSousDialogue>();
    auto *dialogue = new DialogueAjustement(L::of(&navigateur()), u"Riz long grain parfumé"_s, u"bouteille"_s);
    auto ouvert = navigateur().ouvrirDialogue(dialogue);
    ASSERT_TRUE(attendreQue([&] { return dialogue->isVisible(); }));
    Geometrie::disposer();
    Geometrie::enregistrerSiDemande(racine(), u"ajustement_"_s + suffixe());

    EXPECT_EQ(Geometrie::debordements(racine()), QStringList());
    auto *unite = trouver<QLabel>(u"uniteAjustement"_s);
    EXPECT_TRUE(Geometrie::texteEntier(*unite));
    // The unit label is mapped into the dialog's coordinates, because it could be whole in its own
    // parent and still reach past the dialog's edge.
    const QRect zoneUnite(unite->mapTo(dialogue, QPoint(0, 0)), unite->size());
    EXPECT_TRUE(dialogue->rect().contains(zoneUnite)) << zoneUnite.right() << " in " << dialogue->width();
}

INSTANTIATE_TEST_SUITE_P(Largeurs, DialogueAjustementLargeur, casLargeurs, nomCas);

using MouvementsLargeur = LargeurStock;

TEST_P(MouvementsLargeur, LesPucesDePeriodeTiennentDansLaLargeur)
{
    avecServeurLocal();
    sessionOuverte();
    preparer();
    auto *ecran = montrer<EcranMouvements>(u"article1"_s);
    // Not loading is also the state before the first request leaves, so the wait requires that the
    // server has received one too.
    ASSERT_TRUE(attendreQue([&] { return !ecran->chargement() && !serveur().requetes("GET", "mouvements").empty(); }));
    Geometrie::disposer();
    Geometrie::enregistrerSiDemande(racine(), u"mouvements_"_s + suffixe());

    EXPECT_EQ(Geometrie::debordements(racine()), QStringList());
    // The rows above an empty list stay together; the room left goes to the empty text.
    ASSERT_TRUE(trouver(u"aucunMouvement"_s)->isVisible());
    QWidget *types = trouver(u"types"_s);
    QWidget *periodes = trouver(u"periodes"_s);
    // y() is relative to the parent, so this comparison relies on the two rows having the same
    // one. The gap runs from the bottom of the type row to the top of the period row and may be 16
    // pixels at most.
    EXPECT_LE(periodes->y() - (types->y() + types->height()), 16);
    // Every period chip shows whole.
    for (const char *periode : { "tout", "jour", "7j", "mois", "autre" }) {
        // The "tout" chip can be looked up here because the screen was opened for an article;
        // without one it does not exist.
        QWidget *puce = trouver(u"periode_"_s + QString::fromLatin1(periode));
        const QRect zone(puce->mapTo(ecran, QPoint(0, 0)), puce->size());
        EXPECT_TRUE(ecran->rect().contains(zone)) << periode;
    }
}

INSTANTIATE_TEST_SUITE_P(Largeurs, MouvementsLargeur, casLargeurs, nomCas);

} // namespace
