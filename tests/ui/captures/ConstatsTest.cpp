/*
 * Builds small windows that hold one known fault, or none, and checks that constater reports just
 * that. A table gives each case its name, builder, expected fault and permissions, and one
 * parameterised test runs the rows. Two further tests cover a window without text and the wording
 * of a finding, and a fixture opens dialogs through the navigator. A capture that reads elisions
 * keeps one order: show the window, clear the record, draw with releverTextes, then read the
 * record, which the whole process shares.
 */
#include "Constats.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "Attendre.h"
#include "Elisions.h"
#include "Releve.h"
#include "l10n/PorteeL.h"
#include "ui/Navigateur.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/DialogueConfirmation.h"

using namespace Qt::StringLiterals;

namespace
{

// A small window holding one fault, or the same window without it, and what the checks should find there.
struct CasVerification {
    // Also the end of the test's name, so it must be unique in the table and hold only letters,
    // digits or underscores.
    const char *nom;
    std::function<void(QWidget &fenetre)> construire;
    // Empty means that no finding at all is accepted, not that the outcome is open.
    std::optional<Faute> attendu;
    QList<Permis> permis = {};
};

const QString longTexte = u"Supprimer définitivement"_s;

// A field at the top of a taller form that scrolls in an area `hauteur` px high, in a window 120 px high.
void formulaireDefilant(QWidget &fenetre, int hauteur)
{
    auto *zone = new QScrollArea(&fenetre);
    auto *contenu = new QWidget;
    (new QLineEdit(u"Farine"_s, contenu))->setGeometry(4, 4, 100, 30);
    // Taller than both heights in use, so the form scrolls either way: an area of 50 px in the
    // window's 120 counts as too small, one of 85 does not. The width of 120 fits in the area's
    // 145 beside a vertical bar, which avoids a second finding for sideways scrolling.
    contenu->setMinimumSize(120, 300);
    zone->setWidget(contenu);
    zone->setGeometry(150, 0, 145, hauteur);
}

// Several rows differ from a neighbour in one measure or one permission: the same text is cut in a
// button 90 px wide and whole in one of 280. A row must not cause a second fault, since one
// finding or none is expected.
const CasVerification cas[] = {
    { "boutonDuKitTropEtroit",
        [](QWidget &f) { (new Bouton(Bouton::Style::Plein, longTexte, &f))->setGeometry(10, 10, 90, 40); },
        Faute::elide },
    { "boutonDuKitAssezLarge",
        [](QWidget &f) { (new Bouton(Bouton::Style::Plein, longTexte, &f))->setGeometry(10, 10, 280, 40); },
        std::nullopt },
    { "elisionPermise",
        [](QWidget &f) {
            auto *b = new Bouton(Bouton::Style::Plein, longTexte, &f);
            b->setObjectName(u"boutonEtroit"_s);
            b->setGeometry(10, 10, 90, 40);
        },
        std::nullopt,
        { Permis{ Faute::elide, "boutonEtroit", "for the test" } } },
    { "listeDeQtTropEtroite",
        [](QWidget &f) {
            auto *liste = new QListWidget(&f);
            liste->setTextElideMode(Qt::ElideRight);
            // Without a sideways bar the item has to be cut to the list's 120 px. Qt's own drawing
            // makes this ellipsis, not the kit's button, so the row shows that the record also
            // sees Qt's libraries.
            liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            liste->addItem(longTexte + u" et tout le reste"_s);
            liste->setGeometry(10, 10, 120, 80);
        },
        Faute::elide },
    { "texteQuiPorteSesPoints",
        [](QWidget &f) { (new QLabel(u"Chargement…"_s, &f))->setGeometry(10, 10, 200, 30); },
        std::nullopt },
    { "etiquetteRognee", [](QWidget &f) { (new QLabel(longTexte, &f))->setGeometry(10, 10, 60, 30); }, Faute::rogne },
    { "etiquetteCoupeeEnHauteur",
        [](QWidget &f) { (new QLabel(longTexte, &f))->setGeometry(10, 10, 280, 5); },
        Faute::rogne },
    { "enfantPlusLargeQueLaFenetre",
        [](QWidget &f) { (new QWidget(&f))->setGeometry(100, 10, 400, 30); },
        Faute::deborde },
    { "enfantPlusLargeQueSonParent",
        [](QWidget &f) {
            auto *parent = new QWidget(&f);
            // The child reaches x = 160, well inside the window's 300, so the edge it passes is
            // its parent's, at 110.
            parent->setGeometry(10, 10, 100, 50);
            (new QWidget(parent))->setGeometry(0, 0, 150, 20);
        },
        Faute::deborde },
    { "enfantCoupeEnHauteurParSonParent",
        [](QWidget &f) {
            auto *parent = new QWidget(&f);
            // The child ends at y = 102, inside the window's 120 but 22 px below its parent's
            // bottom at 80.
            parent->setGeometry(10, 50, 100, 30);
            (new QWidget(parent))->setGeometry(0, 0, 80, 52);
        },
        Faute::deborde },
    { "zoneQuiDefileDeCote",
        [](QWidget &f) {
            auto *zone = new QScrollArea(&f);
            auto *contenu = new QWidget;
            contenu->setMinimumSize(600, 40);
            zone->setWidget(contenu);
            zone->setGeometry(10, 10, 200, 80);
        },
        Faute::defileDeCote },
    { "defilementPermis",
        [](QWidget &f) {
            auto *zone = new QScrollArea(&f);
            zone->setObjectName(u"bande"_s);
            auto *contenu = new QWidget;
            contenu->setMinimumSize(600, 40);
            zone->setWidget(contenu);
            zone->setGeometry(10, 10, 200, 80);
        },
        std::nullopt,
        { Permis{ Faute::defileDeCote, "bande", "for the test" } } },
    // Fields: a frame that shows, a text that fits or is elided, a form with room before it scrolls.
    { "champAuCadreVisible",
        [](QWidget &f) { (new QLineEdit(u"Farine"_s, &f))->setGeometry(10, 10, 200, 40); },
        std::nullopt },
    { "champSansCadre",
        [](QWidget &f) {
            auto *champ = new QPlainTextEdit(&f);
            champ->setStyleSheet(u"QPlainTextEdit { border: none; background: palette(window); }"_s);
            champ->setGeometry(10, 10, 200, 60);
        },
        Faute::sansCadre },
    { "champAuBordCouvert",
        [](QWidget &f) {
            (new QLineEdit(u"Farine"_s, &f))->setGeometry(10, 10, 200, 40);
            // Made after the field, so it is stacked above it, and it covers x = 190 to 230 while
            // the field ends at 210. It fills its background because a plain widget would paint
            // nothing over the frame.
            auto *dessus = new QWidget(&f);
            dessus->setAutoFillBackground(true);
            dessus->setGeometry(190, 0, 40, 60);
        },
        Faute::sansCadre },
    { "listeTropEtroitePourSonTexte",
        [](QWidget &f) {
            auto *liste = new QComboBox(&f);
            liste->addItem(longTexte + u" et tout le reste"_s);
            liste->setGeometry(10, 10, 120, 40);
        },
        Faute::rogne },
    { "listeAssezLarge",
        [](QWidget &f) {
            auto *liste = new QComboBox(&f);
            liste->addItem(longTexte);
            liste->setGeometry(10, 10, 280, 40);
        },
        std::nullopt },
    { "formulaireQuiDefileDansPeuDePlace", [](QWidget &f) { formulaireDefilant(f, 50); }, Faute::defileEtroit },
    { "formulaireQuiDefileAvecDeLaPlace", [](QWidget &f) { formulaireDefilant(f, 85); }, std::nullopt },
};

class Verification : public ::testing::TestWithParam<CasVerification>
{
};

TEST_P(Verification, TrouveLaFauteEtRienDAutre)
{
    const CasVerification &c = GetParam();
    QWidget fenetre;
    fenetre.resize(300, 120);
    // Every window here writes something, as every screen does.
    (new QLabel(u"Écran"_s, &fenetre))->setGeometry(10, 90, 100, 25);
    // Comes before show(): a child added to a window already shown stays hidden until it is shown
    // itself, and would not be drawn.
    c.construire(fenetre);
    fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
    // Drops what earlier cases and the first paint after show() cut, which would otherwise count
    // as this window's.
    elisions::effacer();
    // Kept as a statement of its own: it draws the window and so fills the record that relevees()
    // reads below, and C++ does not fix the order in which a call's arguments are evaluated.
    const QList<TexteDessine> textes = releverTextes(&fenetre);
    const QList<Constat> constats = constater(&fenetre, textes, elisions::relevees(), c.permis);
    QStringList lus;
    for (const Constat &constat : constats)
        lus.append(constat.texte());
    if (c.attendu) {
        // Has to stop the test on a wrong count, as front() needs an element. The joined texts
        // show which findings came instead.
        ASSERT_EQ(constats.size(), 1) << lus.join(u'\n').toStdString();
        EXPECT_EQ(constats.front().genre, *c.attendu) << lus.join(u'\n').toStdString();
    } else {
        EXPECT_TRUE(constats.isEmpty()) << lus.join(u'\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fenetres, Verification, ::testing::ValuesIn(cas), [](const ::testing::TestParamInfo<CasVerification> &info) {
        return std::string(info.param.nom);
    });

TEST(Releve, UneFenetreQuiNEcritRienEstMuette)
{
    QWidget fenetre;
    fenetre.resize(300, 120);
    fenetre.show();
    const QList<TexteDessine> textes = releverTextes(&fenetre);
    const QList<Constat> constats = constater(&fenetre, textes, {}, {});
    ASSERT_EQ(constats.size(), 1);
    EXPECT_EQ(constats.front().genre, Faute::muet);
}

TEST(Releve, NommeLeTexteCoupeEtSonOriginal)
{
    QWidget fenetre;
    fenetre.resize(300, 120);
    (new Bouton(Bouton::Style::Plein, longTexte, &fenetre))->setGeometry(10, 10, 90, 40);
    fenetre.show();
    elisions::effacer();
    const QList<TexteDessine> textes = releverTextes(&fenetre);
    const QList<Constat> constats = constater(&fenetre, textes, elisions::relevees(), {});
    ASSERT_EQ(constats.size(), 1);
    EXPECT_TRUE(constats.front().detail.endsWith(u"pour « Supprimer définitivement »"_s))
        << constats.front().texte().toStdString();
    // The button has no object name here, so its class name is what a permission could match.
    EXPECT_TRUE(constats.front().noms.contains(u"Bouton"_s));
}

// A dialog over the window: its title must show; a question asked without a title shows its message instead.
class TitreDialogue : public ::testing::Test
{
protected:
    TitreDialogue()
    {
        m_fenetre.resize(380, 600);
        new PorteeL(&m_fenetre);
        auto *disposition = new QVBoxLayout(&m_fenetre);
        disposition->setContentsMargins(0, 0, 0, 0);
        // Gives the navigator, made without a parent, to the window, which deletes it with its
        // other children.
        disposition->addWidget(m_navigateur);
        m_navigateur->definirPremierePage(new QWidget);
        m_fenetre.show();
    }
    // Opens a dialog over the window, lets `apres` change it once it is visible, and returns what
    // the checks find. The message and button texts are fixed, so a test varies only the title and
    // what it hides.
    QList<Constat> ouvrir(const QString &titre, const std::function<void(DialogueConfirmation &)> &apres = {})
    {
        auto *dialogue = new DialogueConfirmation(titre, u"Le message."_s, u"Annuler"_s, u"Valider"_s);
        auto ouvert = m_navigateur->ouvrirDialogue(dialogue);
        EXPECT_TRUE(attendreQue([&] { return dialogue->isVisible(); }));
        if (apres)
            apres(*dialogue);
        // Hiding a label in `apres` posts a layout request; delivering it now settles the geometry
        // before the checks measure it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        elisions::effacer();
        const QList<TexteDessine> textes = releverTextes(&m_fenetre);
        return constater(&m_fenetre, textes, elisions::relevees(), {});
    }

    QWidget m_fenetre;
    Navigateur *m_navigateur = new Navigateur(nullptr);
};

TEST_F(TitreDialogue, UnTitreQuiSAfficheNeDonneRien)
{
    EXPECT_TRUE(ouvrir(u"Supprimer ?"_s).isEmpty());
}

TEST_F(TitreDialogue, UnTitreCacheEstTrouve)
{
    const QList<Constat> constats =
        ouvrir(u"Supprimer ?"_s, [](DialogueConfirmation &d) { d.findChild<QLabel *>(u"titre"_s)->hide(); });
    ASSERT_EQ(constats.size(), 1);
    EXPECT_EQ(constats.front().genre, Faute::sansTitre);
}

TEST_F(TitreDialogue, UneQuestionSansTitreMontreSonMessage)
{
    EXPECT_TRUE(ouvrir(QString()).isEmpty());
    const QList<Constat> constats =
        ouvrir(QString(), [](DialogueConfirmation &d) { d.findChild<QLabel *>(u"message"_s)->hide(); });
    // Other findings may come with it, but the missing title has to be the first.
    ASSERT_FALSE(constats.isEmpty());
    EXPECT_EQ(constats.front().genre, Faute::sansTitre);
}

}
