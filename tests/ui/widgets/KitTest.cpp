/*
 * Drives the widget kit through real widgets: most tests build them under a window, show it, send
 * synthetic clicks and keys, then read back state, focus, geometry or pixels. The parameterised
 * suites pair one test body with a table of cases, so covering another widget or width means
 * adding a row rather than a test. Coroutine tests start the task first, then answer it with a
 * key, a click or a finished promise, and spin the event loop until the result is there.
 * Visibility and focus are read after the window is shown, because Qt reports a child of an
 * unshown window as not visible.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QFuture>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPromise>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include "Attendre.h"
#include "ui/Navigateur.h"
#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/widgets/ActionOccupee.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/BoutonDegrade.h"
#include "ui/widgets/BoutonsDialogue.h"
#include "ui/widgets/CadreChamp.h"
#include "ui/widgets/CadreFeuille.h"
#include "ui/widgets/Carte.h"
#include "ui/widgets/ChampMontant.h"
#include "ui/widgets/ChampTexte.h"
#include "ui/widgets/DelegueLigneListe.h"
#include "ui/widgets/DialogueConfirmation.h"
#include "ui/widgets/DialogueSaisie.h"
#include "ui/widgets/EnTeteSection.h"
#include "ui/widgets/EtatVide.h"
#include "ui/widgets/LigneListe.h"
#include "ui/widgets/Pastille.h"
#include "ui/widgets/Puce.h"
#include "ui/widgets/RangeeEmpilable.h"

namespace
{

// Counts pixels whose alpha is above zero, so the half-transparent edges of a glyph count too. A
// null image has zero width and height and gives 0, the same as a fully transparent one.
int pixelsVisibles(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return n;
}

TEST(Icones, LePolicierDonneLesIconesParLeurNomMaterial)
{
    EXPECT_EQ(Icones::codePoint(u"storefront"), char32_t(0xEA12));
    EXPECT_EQ(Icones::codePoint(u"shopping_basket"), char32_t(0xE8CB));
    // An unknown name gives code point 0 instead of a substitute glyph; the pixmap drawn for the
    // same name further down must therefore come out blank.
    EXPECT_EQ(Icones::codePoint(u"pas_une_icone"), char32_t(0));
    EXPECT_FALSE(Icones::famille().isEmpty());
    // Size is in logical pixels and the last argument is the device pixel ratio: 24 at 1.0 gives a
    // 24 by 24 image, while 32 at 2.0 below gives 64 by 64.
    const QImage boutique = Icones::pixmap(u"storefront", 24, Qt::black, 1.0).toImage();
    EXPECT_EQ(boutique.size(), QSize(24, 24));
    // A floor of 40 pixels out of 576 shows that something was drawn without tying the test to the
    // exact shape of the glyph.
    EXPECT_GT(pixelsVisibles(boutique), 40);
    // The glyph takes the colour asked for.
    const QImage rouge = Icones::pixmap(u"person_add", 32, QColor(255, 0, 0), 2.0).toImage();
    EXPECT_EQ(rouge.size(), QSize(64, 64));
    // One fully opaque red pixel is enough. Edge pixels are blended by antialiasing, so the search
    // skips them until it meets the inside of a stroke, and the flag in both loop conditions stops
    // the scan there.
    bool trouve = false;
    for (int y = 0; y < rouge.height() && !trouve; ++y)
        for (int x = 0; x < rouge.width() && !trouve; ++x)
            trouve =
                qAlpha(rouge.pixel(x, y)) == 255 && qRed(rouge.pixel(x, y)) == 255 && qGreen(rouge.pixel(x, y)) == 0;
    EXPECT_TRUE(trouve);
    EXPECT_EQ(pixelsVisibles(Icones::pixmap(u"pas_une_icone", 24, Qt::black, 1.0).toImage()), 0);
    EXPECT_FALSE(Icones::icone(u"sync", 20, Qt::black).isNull());
}

// A shown window holding the widgets of one case.
struct Fenetre {
    // Parent of the widgets under test: they are created with plain new and deleted with it when
    // the fixture leaves scope.
    QWidget racine;
    Fenetre()
    {
        racine.resize(480, 360);
    }
    // Call it once the widgets are built: a child added to a window already on screen stays hidden
    // until it is shown itself. The fatal assertion needs a function returning void, so this work
    // cannot sit in the constructor.
    void montrer()
    {
        racine.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&racine));
    }
};

// Default state: what each widget shows before anything is done to it.
struct CasDefaut {
    // Used as the test's name suffix by the generator at the end of the suite, so it must be
    // unique there and hold no spaces or punctuation.
    const char *nom;
    // Builds the widget under the parent it receives. The test does not delete the result, so that
    // parent has to own it.
    std::function<QWidget *(QWidget *)> fabriquer;
    // Receives the pointer returned by the factory, after the window is exposed, and casts it back
    // to the concrete type; the two lambdas of a row must agree on that type.
    std::function<void(QWidget *)> verifier;
};

class EtatParDefaut : public ::testing::TestWithParam<CasDefaut>
{
};

// The order is build, show, check. Run before the window is shown, the checks that expect a part
// to be visible would fail, and those that expect it hidden would pass for the wrong reason.
TEST_P(EtatParDefaut, CommeAttendu)
{
    Fenetre f;
    QWidget *w = GetParam().fabriquer(&f.racine);
    f.montrer();
    GetParam().verifier(w);
}

INSTANTIATE_TEST_SUITE_P(Kit,
    EtatParDefaut,
    ::testing::Values(CasDefaut{ "ChampTexte",
                          [](QWidget *p) {
                              auto *c = new ChampTexte(QStringLiteral("email"), QStringLiteral("mail"), p);
                              c->definirObligatoire(true);
                              c->definirLibelle(QStringLiteral("Adresse e-mail"));
                              c->definirExemple(QStringLiteral("nom@exemple.com"));
                              return c;
                          },
                          [](QWidget *w) {
                              auto *c = static_cast<ChampTexte *>(w);
                              // The outer widget prefixes the name with "champ_" and the inner
                              // editor carries it bare, so a lookup by "email" lands on the line
                              // edit and not on its wrapper.
                              EXPECT_EQ(c->objectName(), QStringLiteral("champ_email"));
                              EXPECT_EQ(c->editeur()->objectName(), QStringLiteral("email"));
                              EXPECT_TRUE(c->texte().isEmpty());
                              EXPECT_EQ(c->editeur()->placeholderText(), QStringLiteral("nom@exemple.com"));
                              // The field was made mandatory before it got its label, yet the
                              // accessible name is the label alone, with no mark added to it.
                              EXPECT_EQ(c->editeur()->accessibleName(), QStringLiteral("Adresse e-mail"));
                              EXPECT_FALSE(c->erreur().has_value());
                              EXPECT_FALSE(c->cadre()->libelleErreur()->isVisible());
                              EXPECT_FALSE(c->cadre()->libelleAide()->isVisible());
                              EXPECT_TRUE(c->findChild<QLabel *>(QStringLiteral("icone"))->isVisible());
                              EXPECT_FALSE(c->masque());
                          } },
        CasDefaut{ "ChampMontant",
            [](QWidget *p) { return new ChampMontant(QStringLiteral("montant"), QStringLiteral("USD"), p); },
            [](QWidget *w) {
                auto *c = static_cast<ChampMontant *>(w);
                // An empty field means no amount, which callers must tell apart from an amount of
                // zero.
                EXPECT_FALSE(c->montant().has_value());
                EXPECT_EQ(c->findChild<QLabel *>(QStringLiteral("symbole"))->text(), QStringLiteral("$"));
                EXPECT_TRUE(c->champ()->editeur()->alignment().testFlag(Qt::AlignRight));
            } },
        CasDefaut{ "Bouton",
            [](QWidget *p) { return new Bouton(Bouton::Style::Plein, QStringLiteral("Valider"), p); },
            [](QWidget *w) {
                auto *b = static_cast<Bouton *>(w);
                EXPECT_TRUE(b->isEnabled());
                EXPECT_FALSE(b->occupe());
                EXPECT_EQ(b->focusPolicy(), Qt::StrongFocus);
                // A lower bound and not an equality: a larger font may make the button taller than
                // the kit's standard height.
                EXPECT_GE(b->sizeHint().height(), Hauteur::bouton);
            } },
        CasDefaut{ "BoutonDegradeSansAction",
            [](QWidget *p) { return new BoutonDegrade({}, QStringLiteral("Valider"), {}, p); },
            [](QWidget *w) {
                // The third constructor argument, the callback, is empty here, and that alone
                // leaves the button disabled. Its faded opacity then depends on the setting: 0.5
                // by default, 0.65 after definirPanneau(true), both compared exactly.
                auto *b = static_cast<BoutonDegrade *>(w);
                EXPECT_FALSE(b->isEnabled());
                EXPECT_EQ(b->opacite(), 0.5);
                b->definirPanneau(true);
                EXPECT_EQ(b->opacite(), 0.65);
            } },
        CasDefaut{ "Puces",
            [](QWidget *p) {
                auto *r = new RangeePuces(p);
                r->definirPuces({ { QStringLiteral("tous"), QStringLiteral("Tous") },
                    { QStringLiteral("ouverts"), QStringLiteral("Ouverts") } });
                return r;
            },
            [](QWidget *w) {
                auto *r = static_cast<RangeePuces *>(w);
                EXPECT_EQ(r->nombre(), 2);
                // The first chip is chosen as soon as the list is set, without a click. choix()
                // gives its index and cleChoisie() the key at that index, here 0 and "tous".
                EXPECT_EQ(r->choix(), 0);
                EXPECT_EQ(r->cleChoisie(), QStringLiteral("tous"));
                EXPECT_FALSE(r->puce(1)->isChecked());
            } },
        CasDefaut{ "EnTeteSection",
            [](QWidget *p) { return new EnTeteSection(QStringLiteral("Paramètres"), p); },
            [](QWidget *w) {
                // The title is upper-cased for display, accents included: "è" must become "È",
                // which an ASCII-only conversion would miss.
                EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("titreSection"))->text(), QStringLiteral("PARAMÈTRES"));
                // No button exists in the header until an action is given, so the lookup finds
                // nothing; compare EtatVide below, whose button exists but stays hidden.
                EXPECT_EQ(w->findChild<Bouton *>(), nullptr);
            } },
        CasDefaut{ "EtatVide",
            [](QWidget *p) {
                auto *e = new EtatVide(QStringLiteral("inbox"), p);
                e->definir(QStringLiteral("Aucune vente"), QStringLiteral("Les ventes du jour s'afficheront ici."));
                return e;
            },
            [](QWidget *w) {
                auto *e = static_cast<EtatVide *>(w);
                EXPECT_TRUE(e->titre()->isVisible());
                EXPECT_TRUE(e->message()->isVisible());
                EXPECT_FALSE(e->action()->isVisible());
                EXPECT_FALSE(e->findChild<QLabel *>(QStringLiteral("iconeVide"))->pixmap().isNull());
            } },
        CasDefaut{ "PastilleEtBadge",
            [](QWidget *p) {
                // The factory returns a single widget, so the two small ones share a container and
                // the check finds each by its type.
                auto *conteneur = new QWidget(p);
                new Pastille(QStringLiteral("Validée"), Pastille::Ton::Succes, conteneur);
                new Badge(QStringLiteral("3"), QColor(), conteneur);
                return conteneur;
            },
            [](QWidget *w) {
                auto *pastille = w->findChild<Pastille *>();
                EXPECT_EQ(pastille->texte(), QStringLiteral("Validée"));
                // Compared with the current theme and not with a literal colour, so the check
                // holds whichever theme is active.
                EXPECT_EQ(Pastille::couleurs(Pastille::Ton::Succes).first, themeCourant().succes.texte);
                // The hint must leave padding around the text: a width equal to the text's own
                // advance would fail.
                EXPECT_GT(pastille->sizeHint().width(), pastille->fontMetrics().horizontalAdvance(pastille->texte()));
                // A badge without a colour takes the attention colour.
                EXPECT_EQ(w->findChild<Badge *>()->couleur(), themeCourant().attention.couleur);
            } },
        CasDefaut{ "CadreFeuille",
            [](QWidget *p) { return new CadreFeuille(QStringLiteral("Client"), new QLabel(QStringLiteral("…")), p); },
            [](QWidget *w) {
                auto *c = static_cast<CadreFeuille *>(w);
                EXPECT_EQ(c->titre()->text(), QStringLiteral("Client"));
                // Without a footer the accessor returns a null pointer, so code using it has to
                // test it first.
                EXPECT_EQ(c->pied(), nullptr);
                EXPECT_FALSE(c->fermer()->icon().isNull());
            } }),
    [](const auto &info) { return std::string(info.param.nom); });

// Busy state: a busy button ignores clicks and keys, and takes them again once free.
struct CasOccupe {
    const char *nom;
    // The second argument points to the press counter, a local of the test. The button's handler
    // writes through it, so it has to stay alive for as long as presses are sent.
    std::function<QAbstractButton *(QWidget *, int *)> fabriquer;
    // QAbstractButton has no busy state, so each row casts to its own class to switch it on or
    // off.
    std::function<void(QAbstractButton *, bool)> occuper;
};

class EtatOccupe : public ::testing::TestWithParam<CasOccupe>
{
};

TEST_P(EtatOccupe, UnSecondAppuiNeFaitRien)
{
    Fenetre f;
    int appuis = 0;
    QAbstractButton *b = GetParam().fabriquer(&f.racine, &appuis);
    // No layout manages the button, so it gets an explicit size; the simulated mouse click aims at
    // the centre of that rectangle.
    b->setGeometry(10, 10, 240, 56);
    f.montrer();
    // Busy is set after the window is shown, as it would be by an action started from a visible
    // screen.
    GetParam().occuper(b, true);
    QTest::mouseClick(b, Qt::LeftButton);
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Return);
    QTest::keyClick(b, Qt::Key_Space);
    EXPECT_EQ(appuis, 0);
    GetParam().occuper(b, false);
    QTest::mouseClick(b, Qt::LeftButton);
    QTest::keyClick(b, Qt::Key_Return);
    // The two presses are the click and the Return sent after the release. If the three inputs
    // made while busy were queued instead of dropped, the counter would reach 5 here.
    EXPECT_EQ(appuis, 2);
}

INSTANTIATE_TEST_SUITE_P(Kit,
    EtatOccupe,
    ::testing::Values(CasOccupe{ "BoutonPlein",
                          [](QWidget *p, int *n) {
                              auto *b = new Bouton(Bouton::Style::Plein, QStringLiteral("Se connecter"), p);
                              QObject::connect(b, &Bouton::clicked, b, [n] { ++*n; });
                              return b;
                          },
                          [](QAbstractButton *b, bool o) {
                              static_cast<Bouton *>(b)->definirOccupe(o);
                          } },
        CasOccupe{ "BoutonContour",
            [](QWidget *p, int *n) {
                auto *b = new Bouton(Bouton::Style::Contour, QStringLiteral("Réessayer"), p);
                QObject::connect(b, &Bouton::clicked, b, [n] { ++*n; });
                return b;
            },
            [](QAbstractButton *b, bool o) {
                static_cast<Bouton *>(b)->definirOccupe(o);
            } },
        CasOccupe{ "BoutonDegrade",
            [](QWidget *p, int *n) {
                // This class takes its callback at construction, where Bouton is wired through its
                // clicked signal; built without one it would be disabled and the test would prove
                // nothing about the busy state.
                return new BoutonDegrade(
                    {}, QStringLiteral("Payer"), [n] { ++*n; }, p);
            },
            [](QAbstractButton *b, bool o) {
                static_cast<BoutonDegrade *>(b)->definirOccupe(o);
            } }),
    [](const auto &info) { return std::string(info.param.nom); });

// Error line: shown with its text, and gone again when cleared.
TEST(LigneErreur, ApparaitEtDisparaitSurChaqueChamp)
{
    Fenetre f;
    auto *texte = new ChampTexte(QStringLiteral("nom"), {}, &f.racine);
    auto *montant = new ChampMontant(QStringLiteral("montant"), QStringLiteral("CDF"), &f.racine);
    // The bare frame around a plain line edit shows that the error line works without ChampTexte
    // around it.
    auto *cadre = new CadreChamp(new QLineEdit, QStringLiteral("lock"), &f.racine);
    f.montrer();
    // Each entry hides a different route to the error setter: directly on the text field, through
    // the inner field for the amount, and on the frame itself. The name is printed when a check
    // fails.
    const std::vector<std::pair<const char *, std::function<void(const std::optional<QString> &)>>> champs = {
        { "texte",
            [&](const auto &e) {
                texte->definirErreur(e);
            } },
        { "montant",
            [&](const auto &e) {
                montant->champ()->definirErreur(e);
            } },
        { "cadre",
            [&](const auto &e) {
                cadre->definirErreur(e);
            } },
    };
    // Must keep the order of the table above: index i sets the error through one list and reads
    // its effect through the other.
    const std::vector<CadreChamp *> cadres = { texte->cadre(), montant->champ()->cadre(), cadre };
    for (std::size_t i = 0; i < champs.size(); ++i) {
        champs[i].second(QStringLiteral("Ce champ est obligatoire."));
        EXPECT_TRUE(cadres[i]->libelleErreur()->isVisible()) << champs[i].first;
        EXPECT_EQ(cadres[i]->libelleErreur()->text(), QStringLiteral("Ce champ est obligatoire.")) << champs[i].first;
        EXPECT_EQ(cadres[i]->erreur(), QStringLiteral("Ce champ est obligatoire.")) << champs[i].first;
        champs[i].second(std::nullopt);
        EXPECT_FALSE(cadres[i]->libelleErreur()->isVisible()) << champs[i].first;
        EXPECT_FALSE(cadres[i]->erreur().has_value()) << champs[i].first;
    }
}

TEST(ChampMontant, LitLeMontantExactEnUnitesMineures)
{
    Fenetre f;
    auto *champ = new ChampMontant(QStringLiteral("montant"), QStringLiteral("USD"), &f.racine);
    f.montrer();
    // Watches the change signal over the whole table, whatever the currency.
    QSignalSpy changements(champ, &ChampMontant::montantChange);
    // Expected values are in the currency's smallest unit. "12,5" in USD is read with the comma as
    // decimal mark and filled to two decimals, 12.50, hence 1250; the space in "1 234.56" only
    // groups digits. TZS takes no decimals here, so "1 000" stays 1000, and an empty field gives
    // no value.
    const struct {
        const char *devise;
        const char *tape;
        std::optional<std::int64_t> attendu;
    } cas[] = {
        { "USD", "12,5", 1250 },
        { "USD", "1 234.56", 123456 },
        { "USD", "", std::nullopt },
        { "TZS", "1 000", 1000 },
        { "USD", "12x", 12 * 100 }, // the letter is refused by the field
    };
    for (const auto &c : cas) {
        // The currency comes first because it decides how many minor units the typed digits stand
        // for; clearing then removes the text left by the previous row.
        champ->definirDevise(QString::fromLatin1(c.devise));
        champ->champ()->editeur()->clear();
        // Typed key by key so that the field can refuse a character as it arrives: for "12x" the
        // text stays "12" and the amount is 1200.
        QTest::keyClicks(champ->champ()->editeur(), QString::fromLatin1(c.tape));
        EXPECT_EQ(champ->montant(), c.attendu) << c.tape;
    }
    // The number of signals is left open, since one entry takes several keystrokes; what matters
    // is that typing announces changes.
    EXPECT_GT(changements.count(), 0);
    champ->definirDevise(QStringLiteral("USD"));
    // The setter takes minor units as well, so 150 is 1.50 dollars, and reading it back must give
    // the same integer after its trip through the displayed text.
    champ->definirMontant(150);
    EXPECT_EQ(champ->montant(), 150);
}

// Keyboard: what Return, Space and Tab do on each widget that takes the focus.
TEST(Clavier, ChaqueWidgetReagitAuClavierCommeAuClic)
{
    Fenetre f;
    auto *colonne = new QWidget(&f.racine);
    colonne->setGeometry(0, 0, 480, 360);
    auto *premier = new ChampTexte(QStringLiteral("premier"), {}, colonne);
    auto *dernier = new ChampTexte(QStringLiteral("dernier"), {}, colonne);
    ContenuLigne synchro;
    synchro.icone = QStringLiteral("sync");
    synchro.titre = QStringLiteral("Synchronisation");
    auto *ligne = new LigneListe(synchro, colonne);
    auto *carte = new Carte(colonne);
    auto *puces = new RangeePuces(colonne);
    premier->setGeometry(0, 0, 200, 80);
    dernier->setGeometry(0, 90, 200, 80);
    ligne->setGeometry(0, 180, 300, 64);
    carte->setGeometry(0, 250, 100, 50);
    puces->setGeometry(210, 0, 260, 40);
    // The loop further down needs focus and the touchee signal from this card, so it is made
    // touchable explicitly.
    carte->definirTouchable(true);
    puces->definirPuces({ { QStringLiteral("a"), QStringLiteral("A") }, { QStringLiteral("b"), QStringLiteral("B") } });
    // With no next field to go to, Return here submits; premier keeps the default and hands the
    // focus on.
    dernier->definirSuivant(false);
    QStringList valides;
    // The list is captured by reference and declared before the callback is set, so it collects
    // submissions for the rest of the test.
    dernier->definirSurValidation([&](const QString &t) { valides << t; });
    QSignalSpy ligneTouchee(ligne, &LigneListe::touchee);
    QSignalSpy carteTouchee(carte, &Carte::touchee);
    f.montrer();

    premier->setFocus();
    EXPECT_TRUE(premier->editeur()->hasFocus()); // the field passes the focus to its editor
    QTest::keyClicks(premier->editeur(), QStringLiteral("a"));
    QTest::keyClick(premier->editeur(), Qt::Key_Return);
    EXPECT_TRUE(dernier->editeur()->hasFocus()); // Return on a field that is not the last moves on
    QTest::keyClicks(dernier->editeur(), QStringLiteral("fin"));
    QTest::keyClick(dernier->editeur(), Qt::Key_Return);
    // Exactly one entry also proves that the earlier Return on the first field did not submit
    // anything here.
    EXPECT_EQ(valides, QStringList{ QStringLiteral("fin") }); // on the last it submits

    // compte reads a number that the key must raise by one. For the row and the card it is a
    // signal count; for the chip it is the chosen index, which works because the choice starts at
    // 0 and the target is chip 1.
    const struct {
        QWidget *cible;
        Qt::Key touche;
        std::function<int()> compte;
    } cas[] = {
        { ligne,
            Qt::Key_Return,
            [&] {
                return int(ligneTouchee.count());
            } },
        { ligne,
            Qt::Key_Space,
            [&] {
                return int(ligneTouchee.count());
            } },
        { carte,
            Qt::Key_Enter,
            [&] {
                return int(carteTouchee.count());
            } },
        { puces->puce(1),
            Qt::Key_Space,
            [&] {
                return puces->choix();
            } },
    };
    for (const auto &c : cas) {
        // Read afresh for each case, since both entries for the row share a spy: the first takes
        // it from 0 to 1, the second from 1 to 2.
        const int avant = c.compte();
        c.cible->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(c.cible->hasFocus());
        QTest::keyClick(c.cible, c.touche);
        EXPECT_EQ(c.compte(), avant + 1) << c.cible->metaObject()->className();
    }
}

// Draws the same content twice, once through the widget and once through the item delegate, and
// demands identical images, so a list view and a stand-alone row cannot drift apart.
TEST(DelegueLigneListe, PeintLaMemeLigneQueLeWidget)
{
    ContenuLigne contenu;
    contenu.icone = QStringLiteral("receipt_long");
    contenu.couleur = QColor(0x16, 0xA3, 0x4A);
    contenu.titre = QStringLiteral("Ventes");
    contenu.sousTitre = QStringLiteral("Les tickets du jour");
    contenu.fin = QStringLiteral("12 500 FC");
    LigneListe ligne(contenu);
    // The height depends on the width, because texts may wrap; the delegate's size hint must later
    // arrive at this same height.
    ligne.resize(360, PeintureLigne::hauteur(ligne.font(), contenu, 360));
    QImage attendu(ligne.size(), QImage::Format_ARGB32_Premultiplied);
    attendu.fill(Qt::white);
    // DrawChildren alone leaves out the widget's window background, so the white fill shows
    // through here just as it does under the delegate.
    ligne.render(&attendu, {}, {}, QWidget::DrawChildren);

    QStandardItemModel modele;
    // The title travels as the item's display text, while the other parts go through the
    // delegate's own roles.
    auto *item = new QStandardItem(contenu.titre);
    item->setData(contenu.icone, DelegueLigneListe::RoleIcone);
    item->setData(contenu.couleur, DelegueLigneListe::RoleCouleur);
    item->setData(contenu.sousTitre, DelegueLigneListe::RoleSousTitre);
    item->setData(contenu.fin, DelegueLigneListe::RoleFin);
    modele.appendRow(item);
    // Rebuilding the content from the roles must give an equal structure, including the fields
    // that were left at their defaults.
    EXPECT_EQ(DelegueLigneListe::contenu(modele.index(0, 0)), contenu);
    DelegueLigneListe delegue;
    // Filled by hand as a view would do it. The state is enabled only, neither selected nor
    // hovered, because either could add a highlight that the plain widget does not have.
    QStyleOptionViewItem option;
    option.rect = QRect(QPoint(0, 0), ligne.size());
    option.font = ligne.font();
    option.state = QStyle::State_Enabled;
    EXPECT_EQ(delegue.sizeHint(option, modele.index(0, 0)).height(), ligne.height());
    QImage peint(ligne.size(), QImage::Format_ARGB32_Premultiplied);
    peint.fill(Qt::white);
    {
        // The inner block ends the painter, so painting is finished before the two images are
        // compared.
        QPainter p(&peint);
        delegue.paint(&p, option, modele.index(0, 0));
    }
    EXPECT_EQ(peint, attendu);
}

// Bridges the awaited answer to a variable the test can poll. The outer optional says whether an
// answer came, the inner one holds the text, or nothing on cancel. Both pointers are used after
// the coroutine has been suspended, so the navigator and the variable must outlive it.
QCoro::Task<> saisir(Navigateur *nav, std::optional<std::optional<QString>> *reponse)
{
    QCoro::Task<std::optional<QString>> tache = DialogueSaisie::demander(nav,
        QStringLiteral("Renommer"),
        {},
        QStringLiteral("Nom"),
        QStringLiteral("Caisse 1"),
        QStringLiteral("Annuler"),
        QStringLiteral("Enregistrer"),
        [](const QString &t) {
            // The validator returns the message to show, or nothing to accept. Trimming first
            // means that a name made only of spaces is refused as well.
            return t.trimmed().isEmpty() ? std::optional(QStringLiteral("Nom requis.")) : std::nullopt;
        });
    *reponse = co_await tache;
}

TEST(DialogueSaisie, RetourRepondLeTexteEchapRienEtUnRefusGardeOuvert)
{
    Navigateur nav;
    nav.resize(600, 400);
    nav.definirPremierePage(new QLabel(QStringLiteral("accueil")));
    nav.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&nav));
    const struct {
        const char *tape; // replaces the selected initial text
        Qt::Key touche;
        std::optional<QString> attendu;
    } cas[] = {
        { "Caisse du fond", Qt::Key_Return, QStringLiteral("Caisse du fond") },
        { "Autre", Qt::Key_Escape, std::nullopt },
    };
    for (const auto &c : cas) {
        std::optional<std::optional<QString>> reponse;
        // The task starts running at once and comes back at its first wait, so the dialog can be
        // looked up on the next line. The returned task is dropped; the coroutine goes on and
        // delivers through the pointer.
        saisir(&nav, &reponse);
        auto *dialogue = nav.findChild<DialogueSaisie *>(QStringLiteral("dialogueSaisie"));
        ASSERT_NE(dialogue, nullptr);
        QLineEdit *editeur = dialogue->champ()->editeur();
        // Asks which widget has the focus inside its window instead of calling hasFocus(), which
        // would also require the window to be the active one.
        ASSERT_TRUE(QTest::qWaitFor([&] { return editeur->window()->focusWidget() == editeur; }));
        // The initial text must be selected in full, otherwise typing would add to it and the
        // first case would answer something longer than "Caisse du fond".
        EXPECT_EQ(editeur->selectedText(), QStringLiteral("Caisse 1"));
        QTest::keyClicks(editeur, QString::fromUtf8(c.tape));
        // Return goes to the editor, but Escape is sent straight to the widget named "dialogue".
        QTest::keyClick(
            c.touche == Qt::Key_Escape ? nav.findChild<QWidget *>(QStringLiteral("dialogue")) : editeur, c.touche);
        ASSERT_TRUE(QTest::qWaitFor([&] { return reponse.has_value(); }));
        EXPECT_EQ(*reponse, c.attendu) << c.tape;
        // The next round finds its dialog by name, so the previous one has to be gone from the
        // overlay before it opens.
        EXPECT_TRUE(QTest::qWaitFor([&] { return nav.superpositionsOuvertes() == 0; }));
    }

    std::optional<std::optional<QString>> reponse;
    saisir(&nav, &reponse);
    auto *dialogue = nav.findChild<DialogueSaisie *>(QStringLiteral("dialogueSaisie"));
    ASSERT_NE(dialogue, nullptr);
    // An empty field makes the validator answer "Nom requis.", so Return must leave the coroutine
    // waiting and put that message on the field.
    dialogue->champ()->editeur()->clear();
    QTest::keyClick(dialogue->champ()->editeur(), Qt::Key_Return);
    EXPECT_FALSE(reponse.has_value());
    EXPECT_EQ(dialogue->champ()->erreur(), QStringLiteral("Nom requis."));
    // Cancelling ends the pending question, so the coroutine finishes while the navigator and the
    // answer variable still exist.
    QTest::mouseClick(dialogue->boutons()->annuler(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reponse.has_value(); }));
    EXPECT_EQ(*reponse, std::nullopt);
}

// Every dialog's title stands in the kit's title type, whether the dialog got it when built or later: a label shown
// with its text before its font was set took its first font back when its dialog moved into the overlay, under the
// application's style sheet.
TEST(TitreDialogue, LeMemeStylePourTousLesDialogues)
{
    // Saves the application's style sheet when built and puts it back when destroyed. The sheet is
    // shared by the whole process, and a failed assertion leaves the test early, so a plain call
    // at the end would not be enough. Declared before the navigator, it restores the sheet after
    // the navigator is gone.
    struct Feuille {
        const QString avant = qApp->styleSheet();
        ~Feuille()
        {
            qApp->setStyleSheet(avant);
        }
    } const garde;
    // The rule says nothing about labels: having a sheet at all brings Qt's style-sheet handling
    // into play for the application's widgets, which is the condition to test.
    qApp->setStyleSheet(QStringLiteral("QPushButton { border-radius: 16px; }"));
    Navigateur nav;
    nav.resize(600, 400);
    nav.definirPremierePage(new QLabel(QStringLiteral("accueil")));
    nav.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&nav));
    // The dialogs are built without a parent, then moved into the overlay by the navigator; that
    // move is when a title could lose its font.
    const std::function<QWidget *()> dialogues[] = {
        [] {
            return new DialogueConfirmation(QStringLiteral("Annuler le lot"),
                QStringLiteral("Rien n'est perdu."),
                QStringLiteral("Non"),
                QStringLiteral("Oui"));
        },
        [] {
            return new DialogueSaisie(QStringLiteral("Nouvelle catégorie"),
                {},
                {},
                {},
                QStringLiteral("Annuler"),
                QStringLiteral("Enregistrer"));
        },
    };
    // Worked out from the application's font, so the expected size follows whatever font the
    // platform provides.
    const QFont attendue = police(QApplication::font(), Typo::Titre, QFont::Bold);
    for (const auto &dialogue : dialogues) {
        QWidget *ouvert = dialogue();
        // The result is kept but not awaited, because the test closes the dialog itself below.
        auto fin = nav.ouvrirDialogue(ouvert);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ouvert->isVisible(); }));
        const auto *titre = ouvert->findChild<QLabel *>(QStringLiteral("titre"));
        EXPECT_EQ(titre->font().weight(), QFont::Bold) << titre->text().toStdString();
        EXPECT_EQ(titre->font().pointSizeF(), attendue.pointSizeF()) << titre->text().toStdString();
        nav.fermer(ouvert);
        ASSERT_TRUE(QTest::qWaitFor([&] { return nav.superpositionsOuvertes() == 0; }));
    }
}
}

// The icon of a row sits on a square with rounded corners, or on a disc: the corner of its place is tinted only
// for the square, the centre's edge for both.
TEST(LigneListe, IconeSurUnCarreOuUnDisque)
{
    for (const bool ronde : { false, true }) {
        ContenuLigne contenu;
        contenu.icone = QStringLiteral("warning");
        contenu.couleur = QColor(0xDC, 0x26, 0x26);
        contenu.iconeRonde = ronde;
        contenu.titre = QStringLiteral("Huile");
        contenu.chevron = false;
        LigneListe ligne(contenu);
        ligne.resize(360, PeintureLigne::hauteur(ligne.font(), contenu, 360));
        QImage image(ligne.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        ligne.render(&image, {}, {}, QWidget::DrawChildren);
        // The icon's place: 40 pixels square after the row's left margin, centred on the row.
        const int haut = ligne.rect().center().y() - 20;
        // Four pixels in from both sides of the 40-pixel place lies 16 and 16 from its centre, a
        // distance of about 22.6. That is outside a disc of radius 20 but still on the square.
        const QPoint coin(Espace::l + 4, haut + 4);
        // Two pixels in at mid-height lies 18 from the centre, within the disc's radius of 20, so
        // both shapes tint it.
        const QPoint bord(Espace::l + 2, haut + 20);
        // Sampled in the left margin, so the two other points are compared with what the row
        // really painted and not with an assumed white.
        const QColor fond = image.pixelColor(Espace::l / 2, haut + 4); // the row's own background
        // Compares two booleans: the corner must differ from the background for the square and
        // must equal it for the disc.
        EXPECT_EQ(image.pixelColor(coin) != fond, !ronde) << (ronde ? "disc" : "square");
        EXPECT_NE(image.pixelColor(bord), fond) << (ronde ? "disc" : "square");
    }
}

// Texts are UTF-8 literals, decoded in the test; an empty one means that the row does not have
// that part.
struct CasLigneEtroite {
    const char *nom;
    const char *titre;
    const char *sousTitre;
    const char *fin;
    const char *badge;
    bool empilee; // the figure goes under the texts
};

class LigneEtroite : public ::testing::TestWithParam<CasLigneEtroite>
{
};

// At a phone's width a row keeps every text whole: a long name wraps, and a figure that cannot stand beside the
// texts goes under them; each part lies inside the row, whose height makes room for it, and none covers another.
TEST_P(LigneEtroite, GardeChaqueTexteEntier)
{
    const CasLigneEtroite &c = GetParam();
    ContenuLigne contenu;
    contenu.initiales = QStringLiteral("JB");
    contenu.titre = QString::fromUtf8(c.titre);
    contenu.sousTitre = QString::fromUtf8(c.sousTitre);
    contenu.fin = QString::fromUtf8(c.fin);
    contenu.badge = QString::fromUtf8(c.badge);
    const QFont police = QApplication::font();
    const int largeur = 348;
    // The height is asked for the same font, content and width that the layout then uses. No
    // widget is made: the measuring and placing functions are called directly.
    const QRect zone(0, 0, largeur, PeintureLigne::hauteur(police, contenu, largeur));
    const DispositionLigne d = PeintureLigne::disposer(zone, police, contenu);

    // The displayed strings must equal the given ones, so a text shortened with an ellipsis fails
    // even when its rectangle fits.
    EXPECT_EQ(d.titreAffiche, contenu.titre);
    EXPECT_EQ(d.sousTitreAffiche, contenu.sousTitre);
    EXPECT_EQ(d.finAffichee, contenu.fin);
    EXPECT_EQ(d.empilee, c.empilee);
    // Only parts that have text are collected, so the rectangle of an absent one cannot cause a
    // false overlap.
    QList<QRectF> parties{ d.titre };
    if (!contenu.sousTitre.isEmpty())
        parties.append(d.sousTitre);
    // Uses the measured width of the figure and not that of its rectangle: a text wider than the
    // space it was given then shows up as leaving the row or covering a neighbour.
    if (!contenu.fin.isEmpty())
        parties.append(
            QRectF(d.fin.left(), d.fin.top(), QFontMetrics(police).horizontalAdvance(contenu.fin), d.fin.height()));
    if (!contenu.badge.isEmpty())
        parties.append(d.badge);
    // The inner loop stops before i, so each pair is compared once; with three parts these are
    // 1-0, 2-0 and 2-1. Rectangles that merely touch along an edge do not intersect.
    for (qsizetype i = 0; i < parties.size(); ++i) {
        EXPECT_TRUE(QRectF(zone).contains(parties.at(i))) << "part " << i;
        for (qsizetype j = 0; j < i; ++j)
            EXPECT_FALSE(parties.at(i).intersects(parties.at(j))) << "parts " << j << " and " << i;
    }
    // However little the row holds, it does not go below the kit's standard row height.
    EXPECT_GE(zone.height(), Hauteur::ligne);
}

// Stacking is reached from both sides: NomLong has a long name, AvanceLongue a short name with a
// long figure. BadgeEtNomLong stacks with a badge and no figure, while SousTitreLong has nothing
// at its end and so stays unstacked.
INSTANTIATE_TEST_SUITE_P(Cas,
    LigneEtroite,
    ::testing::Values(CasLigneEtroite{ "Court", "Amina Kabila", "0990000101", "Anadaiwa 29 000 FC", "", false },
        CasLigneEtroite{ "NomLong",
            "Jean-Baptiste Mukendi wa Kalala, épicerie du marché Kintambo",
            "0812345678",
            "Anadaiwa 135 200 FC",
            "",
            true },
        CasLigneEtroite{ "AvanceLongue", "Baraka Moto", "0990000102", "7 500 FC (malipo ya awali)", "", true },
        CasLigneEtroite{ "SousTitreLong", "Vyote vimetumwa", "Usawazishaji wa mwisho: 05/03 09:00", "", "", false },
        CasLigneEtroite{ "BadgeEtNomLong",
            "Établissements Tshibangu et Fils, dépôt central de Kisangani",
            "0823456789",
            "",
            "Anadaiwa 1 250 000 FC",
            true }),
    [](const auto &info) { return std::string(info.param.nom); });

// Two labels that cannot stand whole side by side at this width stand one above the other, right-aligned, and the
// row asks for the height of both; with room they share one line again.
TEST(BoutonsDialogue, SEmpilentPlutotQueDeSeCouper)
{
    QWidget fenetre;
    auto *colonne = new QVBoxLayout(&fenetre);
    auto *boutons = new BoutonsDialogue(QStringLiteral("Annuler"), QStringLiteral("Supprimer définitivement"));
    colonne->addWidget(boutons);
    // The stretch absorbs the spare height of the window, leaving the row at the height it asks
    // for.
    colonne->addStretch(1);
    // The preferred width on one line is the threshold between the two arrangements. Window widths
    // are derived from it, so the test does not depend on the font.
    const int enLigne = boutons->sizeHint().width();
    // A button at least as wide as its own hint shows its label uncut.
    const auto entiers = [&] {
        return boutons->annuler()->width() >= boutons->annuler()->sizeHint().width()
            && boutons->action()->width() >= boutons->action()->sizeHint().width();
    };
    // Checks that the row reserved enough height: a second button pushed below its bottom edge
    // would fail.
    const auto dedans = [&](QWidget *b) {
        return boutons->rect().contains(b->geometry());
    };
    // The layout's margins come off this width too, so the row ends up more than 20 pixels short
    // of the line.
    fenetre.resize(enLigne - 20, 300);
    fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
    // Strictly above: the last pixel row of the first button comes before the first pixel row of
    // the second.
    const auto empiles = [&] {
        return boutons->annuler()->geometry().bottom() < boutons->action()->y();
    };
    // Layouts settle through posted events, so both the new width and the new arrangement are
    // waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return boutons->width() < enLigne && empiles(); }));
    EXPECT_TRUE(entiers());
    EXPECT_TRUE(dedans(boutons->annuler()) && dedans(boutons->action()));
    // QRect::right() is the last column inside the rectangle: in a row 300 wide, a button flush
    // with the right edge ends at 299.
    EXPECT_EQ(boutons->action()->geometry().right(), boutons->width() - 1);

    // The extra 60 pixels have to cover the layout's side margins for the row itself to reach the
    // one-line width.
    fenetre.resize(enLigne + 60, 300);
    ASSERT_TRUE(QTest::qWaitFor([&] { return boutons->width() >= enLigne && !empiles(); }));
    // Centres are compared and not tops, so the buttons may differ in height and still count as
    // sharing a line.
    EXPECT_EQ(boutons->annuler()->geometry().center().y(), boutons->action()->geometry().center().y());
    EXPECT_TRUE(entiers());
    EXPECT_LT(boutons->annuler()->x(), boutons->action()->x());
    EXPECT_EQ(boutons->action()->geometry().right(), boutons->width() - 1);
}

namespace
{

// What a screen's action and its redraws did; outlives the screen.
struct Journal {
    QList<bool> dessins; // the flag as each redraw saw it
    // Counts the calls that got past the guard; refused ones go to the counter below.
    int lancees = 0;
    int refusees = 0;
};

// A screen whose action waits for the test, then fails when told to.
class EcranAction final : public QWidget
{
public:
    explicit EcranAction(std::shared_ptr<Journal> journal)
        : m_journal(std::move(journal))
    {
    }

    // The guard works on this very variable: nothing else in the class writes it, yet it reads
    // true as soon as an action has started.
    bool occupe = false;

    // The parameters are taken by value, so they live in the coroutine's frame. The screen may be
    // deleted during the wait, which is why the code after co_await uses only locals and
    // parameters and no member.
    QCoro::Task<> agir(QFuture<void> fin, bool echouer, bool libererAvant)
    {
        // Created before the first wait, so the flag is up and one redraw done by the time the
        // caller gets control back. Its destructor lowers the flag again on every way out, the
        // exception included.
        ActionOccupee action(this, occupe, [this] { m_journal->dessins.append(occupe); });
        // A refused guard must leave the flag alone on its way out, since it belongs to the action
        // still running.
        if (action.refusee()) {
            ++m_journal->refusees;
            co_return;
        }
        ++m_journal->lancees;
        co_await fin;
        // Released early, the guard is still destroyed at the end of the function; the expected
        // list of redraws shows that this second release does nothing.
        if (libererAvant)
            action.liberer();
        if (echouer)
            throw std::runtime_error("échec de l'action");
    }

private:
    // Shared with the test, which can therefore still read the entries after deleting the screen.
    std::shared_ptr<Journal> m_journal;
};

struct CasAction {
    const char *nom;
    bool secondAppui;
    bool ecranFerme; // the screen goes while the action waits
    bool echouer;
    bool libererAvant;
    // The flag's value at each expected redraw: true when the action starts, false when it ends.
    QList<bool> dessins;
    int refusees;
};

class ActionOccupee_ : public ::testing::TestWithParam<CasAction>
{
};

TEST_P(ActionOccupee_, UnSecondAppuiNeFaitRienEtLeDrapeauRetombeToujours)
{
    const CasAction &cas = GetParam();
    auto journal = std::make_shared<Journal>();
    // Held by a unique_ptr so that it can be deleted in the middle of the test, while its action
    // is suspended.
    auto ecran = std::make_unique<EcranAction>(journal);
    QPromise<void> promesse;
    // The promise is started but not finished, so the coroutine has something to wait on until the
    // test decides otherwise.
    promesse.start();
    QCoro::Task<> action = ecran->agir(promesse.future(), cas.echouer, cas.libererAvant);
    EXPECT_TRUE(ecran->occupe);
    if (cas.secondAppui) {
        // The refused call has nothing to wait for and is complete when it returns. The flag must
        // still be up afterwards, because the first action holds it.
        QCoro::Task<> second = ecran->agir(promesse.future(), false, false);
        EXPECT_TRUE(second.isReady());
        EXPECT_TRUE(ecran->occupe);
    }
    if (cas.ecranFerme)
        ecran.reset();
    // Finishing the promise lets the action resume through the event loop, so the test then spins
    // the loop until the task is ready.
    promesse.finish();
    ASSERT_TRUE(attendreQue([&] { return action.isReady(); }));
    // With the screen deleted there is no flag left to read; the journal alone tells what
    // happened.
    if (ecran) {
        EXPECT_FALSE(ecran->occupe);
    }
    EXPECT_EQ(journal->lancees, 1);
    EXPECT_EQ(journal->refusees, cas.refusees);
    EXPECT_EQ(journal->dessins, cas.dessins);
}

// Both endings, normal and by exception, expect the same two redraws. The last row still counts
// one refusal, because its second press comes before the screen is deleted.
INSTANTIATE_TEST_SUITE_P(Kit,
    ActionOccupee_,
    ::testing::Values(CasAction{ "actionSeule", false, false, false, false, { true, false }, 0 },
        CasAction{ "secondAppuiPendantLAction", true, false, false, false, { true, false }, 1 },
        CasAction{ "echecDeLAction", false, false, true, false, { true, false }, 0 },
        CasAction{ "libereAvantLaFinUneSeuleFois", false, false, true, true, { true, false }, 0 },
        // The flag and the redraw belong to the deleted screen: nothing is written (ASan would see it).
        CasAction{ "ecranFermePendantLAction", true, true, false, false, { true }, 1 }),
    [](const auto &info) { return std::string(info.param.nom); });

struct CasRangee {
    const char *nom;
    int ecart; // the window's width against the line's
    bool secondMontre;
    bool empilee;
};

class RangeeEmpilable_ : public ::testing::TestWithParam<CasRangee>
{
};

// Two cards that share a line while it holds their preferred widths: narrower, they stand one above the other, each
// the row's whole width and whole in height, and the row takes the stack's height from its parent without
// widening the window; a hidden card leaves its line to the other.
TEST_P(RangeeEmpilable_, CoteACoteOuLUnSurLAutre)
{
    QWidget fenetre;
    auto *colonne = new QVBoxLayout(&fenetre);
    // Without margins the row is exactly as wide as the window, which makes the offset in each
    // case an exact distance from the threshold.
    colonne->setContentsMargins(0, 0, 0, 0);
    auto *rangee = new RangeeEmpilable;
    rangee->definirEspacement(Espace::m);
    auto *premiere = new Carte;
    premiere->ajouter(new QLabel(QStringLiteral("Ventes 2024 : 1 240 000 FC")));
    auto *seconde = new Carte;
    auto *texte = new QLabel(QStringLiteral("Une évolution assez longue pour passer à la ligne dans la pile"));
    texte->setWordWrap(true);
    seconde->ajouter(texte);
    rangee->ajouter(premiere, 1);
    rangee->ajouter(seconde, 1);
    colonne->addWidget(rangee);
    colonne->addStretch(1);
    // Measured before the second card may be hidden, so the threshold is the width of both cards
    // together even in the case that shows one.
    const int enLigne = rangee->sizeHint().width();
    seconde->setVisible(GetParam().secondMontre);
    fenetre.resize(enLigne + GetParam().ecart, 600);
    fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rangee->empilee() == GetParam().empilee; }));
    // The height follows the change of arrangement in a later layout pass, so it is waited for
    // separately before the geometry is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rangee->height() == rangee->heightForWidth(rangee->width()); }));

    // The window must keep the width it was given: with a line of 500 and an offset of -200 it
    // stays at 300, where a row insisting on its one-line width would have pushed it wider.
    EXPECT_EQ(fenetre.width(), enLigne + GetParam().ecart);
    for (Carte *carte : { premiere, seconde }) {
        if (carte->isHidden())
            continue;
        EXPECT_TRUE(rangee->rect().contains(carte->geometry())) << carte->geometry().bottom();
        // A wrapping label makes a card taller as it narrows, so a card whose height depends on
        // its width must get at least the height for the width it has; for the others the check
        // asks nothing.
        EXPECT_GE(carte->height(), carte->hasHeightForWidth() ? carte->heightForWidth(carte->width()) : 0);
        if (GetParam().empilee) {
            EXPECT_EQ(carte->width(), rangee->width());
        }
    }
    if (GetParam().secondMontre && GetParam().empilee) {
        EXPECT_LT(premiere->geometry().bottom(), seconde->y());
    }
    if (GetParam().secondMontre && !GetParam().empilee) {
        EXPECT_EQ(premiere->y(), seconde->y());
    }
}

// The limit belongs to the line: at offset 0 the cards stay side by side. In the last row the
// window is just as narrow as for "telephone", but a lone card has nothing to stack with.
INSTANTIATE_TEST_SUITE_P(Largeurs,
    RangeeEmpilable_,
    ::testing::Values(CasRangee{ "large", 40, true, false },
        CasRangee{ "justeAssez", 0, true, false },
        CasRangee{ "etroite", -40, true, true },
        CasRangee{ "telephone", -200, true, true },
        CasRangee{ "etroiteAvecUneSeule", -200, false, false }),
    [](const auto &info) { return std::string(info.param.nom); });

// Labels set while the row is hidden (a block that fills in before it shows) count once it shows: each button gets
// at least its preferred width, not the equal shares the row gave them empty at the same size.
TEST(RangeeEmpilable, DesLibellesChangesCacheeComptentAuRetour)
{
    QWidget fenetre;
    auto *colonne = new QVBoxLayout(&fenetre);
    colonne->setContentsMargins(0, 0, 0, 0);
    auto *rangee = new RangeeEmpilable;
    rangee->definirEspacement(Espace::m);
    // Both buttons start without text, so they have equal hints and get equal shares of the line.
    auto *court = new Bouton(Bouton::Style::Contour);
    auto *long_ = new Bouton(Bouton::Style::Contour);
    rangee->ajouter(court);
    rangee->ajouter(long_);
    colonne->addWidget(rangee);
    colonne->addStretch(1);
    fenetre.resize(400, 300);
    fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
    // Waits for a real first layout with equal, non-zero widths; the test is about this split
    // being replaced later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return court->width() > 0 && court->width() == long_->width(); }));
    rangee->hide();
    // The texts change while the row is hidden and its size stays the same, so no resize will come
    // to trigger a new split when it shows again.
    court->setText(QStringLiteral("Modifier"));
    long_->setText(QStringLiteral("Annuler la vente du jour"));
    // A precondition of the test: both labels must still fit on one line at this width, otherwise
    // the row would stack and the shares would not matter.
    ASSERT_LE(rangee->sizeHint().width(), rangee->width());
    rangee->show();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return court->width() >= court->sizeHint().width() && long_->width() >= long_->sizeHint().width();
    })) << court->width()
        << " " << long_->width();
    // The widths must have been won by sharing the line differently, not by stacking the buttons.
    EXPECT_FALSE(rangee->empilee());
}

} // namespace
