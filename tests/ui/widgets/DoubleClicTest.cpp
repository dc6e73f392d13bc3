#include <QLineEdit>
#include <QListView>
#include <QSpinBox>
#include <QStringListModel>
#include <QTest>
#include <QToolButton>
#include <functional>

#include <gtest/gtest.h>

#include "SourisSysteme.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/Carte.h"
#include "ui/widgets/LigneListe.h"
#include "ui/widgets/ReglesWidgets.h"

namespace
{

// A window filled by a button; its first click leaves under the pointer what a case makes.
struct FenetreBouton {
    QWidget fenetre;
    Bouton *const premier = new Bouton(Bouton::Style::Plein, QStringLiteral("Démarrer la production"), &fenetre);
    int actionsPremier = 0;
    int actionsSecond = 0;

    FenetreBouton()
    {
        fenetre.resize(320, 240);
        premier->setGeometry(fenetre.rect());
        QObject::connect(premier, &QAbstractButton::clicked, premier, [this] { ++actionsPremier; });
    }
    // Lays `w` over the whole window, where the pointer is.
    template <class W> W *pardessus(W *w)
    {
        w->setParent(&fenetre);
        w->setGeometry(fenetre.rect());
        w->show();
        w->raise();
        return w;
    }
};

struct CasDoubleClic {
    const char *nom;
    // Connects to the first click what it changes under the pointer, and counts the actions of what is there then
    // in actionsSecond (unless it is the first button, whose actions are counted already).
    std::function<void(FenetreBouton &)> preparer;
};

void PrintTo(const CasDoubleClic &cas, std::ostream *flux)
{
    *flux << cas.nom;
}

class DoubleClic : public ::testing::TestWithParam<CasDoubleClic>
{
};

// A double click acts once: its second click, within the interval and at the same place, acts neither on the button
// just pressed, nor on one that changed in place, nor on a row, tile or button that the first click put under the
// pointer. A click of its own after the interval acts again.
TEST_P(DoubleClic, LeSecondClicNAgitSurRien)
{
    FenetreBouton f;
    GetParam().preparer(f);
    f.fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.fenetre));
    SourisSysteme souris;

    souris.cliquer(f.premier);
    EXPECT_EQ(f.actionsPremier, 1);
    souris.recliquer();
    EXPECT_EQ(f.actionsPremier, 1);
    EXPECT_EQ(f.actionsSecond, 0);

    souris.recliquer(SourisSysteme::apresLIntervalle());
    EXPECT_EQ(f.actionsPremier + f.actionsSecond, 2);
}

INSTANTIATE_TEST_SUITE_P(Regles,
    DoubleClic,
    ::testing::Values(CasDoubleClic{ "boutonPresse",
                          [](FenetreBouton &) {
                          } },
        CasDoubleClic{ "boutonChangeSurPlace",
            [](FenetreBouton &f) {
                // As a batch's start button becomes its close button: another text and another action.
                QObject::connect(f.premier, &QAbstractButton::clicked, f.premier, [&f] {
                    QObject::disconnect(f.premier, nullptr, f.premier, nullptr);
                    f.premier->setText(QStringLiteral("Clôturer le lot"));
                    QObject::connect(f.premier, &QAbstractButton::clicked, f.premier, [&f] { ++f.actionsSecond; });
                });
            } },
        CasDoubleClic{ "boutonApparu",
            [](FenetreBouton &f) {
                QObject::connect(f.premier, &QAbstractButton::clicked, &f.fenetre, [&f] {
                    auto *b = f.pardessus(new Bouton(Bouton::Style::Plein, QStringLiteral("Clôturer le lot")));
                    QObject::connect(b, &QAbstractButton::clicked, b, [&f] { ++f.actionsSecond; });
                });
            } },
        CasDoubleClic{ "boutonIconeApparu",
            [](FenetreBouton &f) {
                QObject::connect(f.premier, &QAbstractButton::clicked, &f.fenetre, [&f] {
                    auto *b = f.pardessus(new QToolButton);
                    QObject::connect(b, &QAbstractButton::clicked, b, [&f] { ++f.actionsSecond; });
                });
            } },
        CasDoubleClic{ "ligneApparue",
            [](FenetreBouton &f) {
                QObject::connect(f.premier, &QAbstractButton::clicked, &f.fenetre, [&f] {
                    auto *ligne = f.pardessus(new LigneListe(ContenuLigne{}));
                    QObject::connect(ligne, &LigneListe::touchee, ligne, [&f] { ++f.actionsSecond; });
                });
            } },
        CasDoubleClic{ "carteApparue",
            [](FenetreBouton &f) {
                QObject::connect(f.premier, &QAbstractButton::clicked, &f.fenetre, [&f] {
                    auto *carte = new Carte;
                    carte->definirTouchable(true);
                    f.pardessus(carte);
                    QObject::connect(carte, &Carte::touchee, carte, [&f] { ++f.actionsSecond; });
                });
            } },
        CasDoubleClic{ "lignesDUneVueApparues",
            [](FenetreBouton &f) {
                QObject::connect(f.premier, &QAbstractButton::clicked, &f.fenetre, [&f] {
                    auto *vue = new QListView;
                    auto *modele = new QStringListModel(vue);
                    QStringList lignes;
                    for (int i = 0; i < 40; ++i)
                        lignes.append(QStringLiteral("Profil %1").arg(i));
                    modele->setStringList(lignes);
                    vue->setModel(modele);
                    f.pardessus(vue);
                    for (const auto signal : { &QAbstractItemView::clicked, &QAbstractItemView::activated })
                        QObject::connect(vue, signal, vue, [&f] { ++f.actionsSecond; });
                });
            } }),
    [](const auto &info) { return std::string(info.param.nom); });

// Where a double click means something of its own it still does: a field selects the word under it, and a control
// that counts presses counts both clicks when it took the first; one that appeared under the pointer does not.
TEST(DoubleClicPermis, UnChampSelectionneUnMotEtUnPasCompteDeuxFois)
{
    QWidget fenetre;
    fenetre.resize(320, 240);
    auto *champ = new QLineEdit(QStringLiteral("Farine"), &fenetre);
    champ->setGeometry(0, 0, 320, 40);
    auto *nombre = new QSpinBox(&fenetre);
    nombre->setGeometry(0, 50, 320, 40);
    auto *plus = new QToolButton(&fenetre);
    plus->setGeometry(0, 100, 60, 60);
    ReglesWidgets::compterChaqueClic(plus);
    auto *moins = new QToolButton(&fenetre);
    moins->setGeometry(100, 100, 60, 60);
    ReglesWidgets::compterChaqueClic(moins);
    int pas = 0;
    QObject::connect(plus, &QAbstractButton::clicked, plus, [&] { ++pas; });
    // The last minus removes its row: the next row's minus comes under the pointer.
    auto *autreMoins = new QToolButton(&fenetre);
    autreMoins->hide();
    ReglesWidgets::compterChaqueClic(autreMoins);
    int autresPas = 0;
    QObject::connect(moins, &QAbstractButton::clicked, moins, [&] {
        moins->hide();
        autreMoins->setGeometry(moins->geometry());
        autreMoins->show();
    });
    QObject::connect(autreMoins, &QAbstractButton::clicked, autreMoins, [&] { ++autresPas; });
    fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
    SourisSysteme souris;

    souris.cliquer(champ);
    souris.recliquer();
    EXPECT_EQ(champ->selectedText(), QStringLiteral("Farine"));

    souris.cliquer(plus, SourisSysteme::apresLIntervalle());
    souris.recliquer();
    EXPECT_EQ(pas, 2);

    // The spin box's up arrow, at its right end, upper half.
    souris.cliquer(nombre, QPoint(nombre->width() - 6, nombre->height() / 4), SourisSysteme::apresLIntervalle());
    souris.recliquer();
    EXPECT_EQ(nombre->value(), 2);

    souris.cliquer(moins, SourisSysteme::apresLIntervalle());
    ASSERT_TRUE(autreMoins->isVisible());
    souris.recliquer();
    EXPECT_EQ(autresPas, 0);
}

}
