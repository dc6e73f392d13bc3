#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <functional>

#include <gtest/gtest.h>

#include "Geometrie.h"
#include "l10n/PorteeL.h"
#include "ui/theme/Style.h"
#include "ui/widgets/BoutonIcone.h"
#include "ui/widgets/CadreFeuille.h"
#include "ui/widgets/LibelleMasquable.h"
#include "ui/widgets/ReglesWidgets.h"

namespace
{

// A wheel turn from the system (a spontaneous event, which Qt hands on to the parents when ignored) over the middle
// of `cible`, one notch towards the user.
void molette(QWidget *cible)
{
    const QPointF ici = QRectF(cible->rect()).center();
    QWheelEvent roue(ici,
        cible->mapToGlobal(ici),
        QPoint(),
        QPoint(0, -120),
        Qt::NoButton,
        Qt::NoModifier,
        Qt::NoScrollPhase,
        false,
        Qt::MouseEventNotSynthesized);
    QSpontaneKeyEvent::setSpontaneous(&roue);
    qApp->notify(cible, &roue);
}

// A page taller than its window, scrolled to its top, with a field near the top and a line edit that holds the
// focus at first.
struct PageDefilante {
    QScrollArea zone;
    QWidget *contenu = new QWidget;
    QLineEdit *autre = new QLineEdit(contenu);

    explicit PageDefilante(QWidget *champ)
    {
        auto *colonne = new QVBoxLayout(contenu);
        colonne->addWidget(autre);
        champ->setParent(contenu);
        colonne->addWidget(champ);
        colonne->addSpacing(2000);
        zone.setWidget(contenu);
        zone.setWidgetResizable(true);
        zone.resize(320, 400);
    }
    int defilement() const
    {
        return zone.verticalScrollBar()->value();
    }
};

struct CasMolette {
    const char *nom;
    std::function<QWidget *()> fabriquer;
    std::function<QString(QWidget *)> valeur;
};

class Molette : public ::testing::TestWithParam<CasMolette>
{
};

// Passing over a drop-down or a spin box while scrolling a page moves the page and leaves the value alone; once
// the user chose the field (it has the focus), the wheel changes its value as usual.
TEST_P(Molette, SurUnChampSansFocusDefileLaPageSansChangerLaValeur)
{
    const CasMolette &cas = GetParam();
    QWidget *champ = cas.fabriquer();
    PageDefilante page(champ);
    page.zone.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page.zone));
    page.autre->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.autre->hasFocus(); }));
    const QString avant = cas.valeur(champ);

    molette(champ);
    EXPECT_EQ(cas.valeur(champ), avant);
    EXPECT_GT(page.defilement(), 0);
    EXPECT_FALSE(champ->hasFocus()) << "a wheel gives no focus";

    page.zone.verticalScrollBar()->setValue(0);
    champ->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return champ->hasFocus(); }));
    molette(champ);
    EXPECT_NE(cas.valeur(champ), avant);
    EXPECT_EQ(page.defilement(), 0);
}

INSTANTIATE_TEST_SUITE_P(Regles,
    Molette,
    ::testing::Values(
        CasMolette{ "listeDeroulante",
            [] {
                auto *liste = new QComboBox;
                liste->addItems({ QStringLiteral("Français"), QStringLiteral("English"), QStringLiteral("Kiswahili") });
                return liste;
            },
            [](QWidget *w) {
                return static_cast<QComboBox *>(w)->currentText();
            } },
        CasMolette{ "listeModifiable",
            [] {
                auto *liste = new QComboBox;
                liste->setEditable(true);
                liste->addItems({ QStringLiteral("Boissons"), QStringLiteral("Savons") });
                return liste;
            },
            [](QWidget *w) {
                return static_cast<QComboBox *>(w)->currentText();
            } },
        CasMolette{ "nombre",
            [] {
                auto *nombre = new QSpinBox;
                nombre->setRange(0, 100);
                nombre->setValue(5);
                return nombre;
            },
            [](QWidget *w) {
                return QString::number(static_cast<QSpinBox *>(w)->value());
            } },
        CasMolette{ "date",
            [] { return new QDateEdit(QDate(2024, 3, 5)); },
            [](QWidget *w) {
                return static_cast<QDateEdit *>(w)->date().toString(Qt::ISODate);
            } }),
    [](const auto &info) { return std::string(info.param.nom); });

QImage dessin(QLabel &libelle)
{
    libelle.resize(libelle.sizeHint());
    return libelle.grab().toImage();
}

// A name typed by a user or sent by the server is drawn as it was written, tags and entities included: a label
// left to Qt's guess draws exactly what a plain-text label draws. A label that asks for markup still gets it.
TEST(TexteBrut, UnNomSAfficheTelQuIlAEteSaisi)
{
    for (const QString &nom : { QStringLiteral("Savon <b>Lux</b>"), QStringLiteral("Farine &lt;bio&gt;") }) {
        QWidget fenetre;
        auto *colonne = new QVBoxLayout(&fenetre);
        auto *devine = new QLabel(nom);
        auto *brut = new QLabel(nom);
        brut->setTextFormat(Qt::PlainText);
        auto *riche = new QLabel(nom);
        riche->setTextFormat(Qt::RichText);
        for (QLabel *l : { devine, brut, riche })
            colonne->addWidget(l);
        fenetre.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
        EXPECT_EQ(devine->textFormat(), Qt::PlainText) << nom.toStdString();
        EXPECT_EQ(devine->text(), nom);
        EXPECT_EQ(dessin(*devine), dessin(*brut)) << nom.toStdString();
        EXPECT_EQ(riche->textFormat(), Qt::RichText);
        EXPECT_NE(dessin(*riche), dessin(*brut)) << nom.toStdString();
    }
}

// A dialog's title or message set after the dialog was shown appears at once; emptied, it takes no room.
TEST(LibelleMasquable, VisibleDesQuIlPorteUnTexte)
{
    QWidget fenetre;
    auto *colonne = new QVBoxLayout(&fenetre);
    auto *titre = new LibelleMasquable(&fenetre);
    auto *message = new LibelleMasquable(QStringLiteral("Déjà là"), &fenetre);
    colonne->addWidget(titre);
    colonne->addWidget(message);
    fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
    EXPECT_FALSE(titre->isVisible());
    EXPECT_TRUE(message->isVisible());

    titre->setText(QStringLiteral("Supprimer votre compte ?"));
    message->clear();
    EXPECT_TRUE(titre->isVisible());
    EXPECT_FALSE(message->isVisible());
    titre->setText(QString());
    EXPECT_FALSE(titre->isVisible());
}

// A button that shows only an icon has one text: its tooltip and the name a screen reader says. A sheet's close
// button is named "Fermer" in the sheet's language unless the sheet gives it its own text.
TEST(BoutonIcone, UnTexteSertDInfoBulleEtDeNomAccessible)
{
    QWidget fenetre;
    auto *portee = new PorteeL(&fenetre);
    auto *colonne = new QVBoxLayout(&fenetre);
    auto *bouton = boutonIcone(
        QStringLiteral("supprimer_c1"), QStringLiteral("delete"), Qt::red, QStringLiteral("Supprimer"), &fenetre);
    auto *feuille = new CadreFeuille(QStringLiteral("Clôture"), new QWidget, &fenetre);
    auto *autre = new CadreFeuille(QStringLiteral("Panier"), new QWidget, &fenetre);
    libellerBoutonIcone(autre->fermer(), QStringLiteral("Annuler"));
    for (QWidget *w :
        { static_cast<QWidget *>(bouton), static_cast<QWidget *>(feuille), static_cast<QWidget *>(autre) })
        colonne->addWidget(w);
    fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));

    EXPECT_EQ(bouton->toolTip(), QStringLiteral("Supprimer"));
    EXPECT_EQ(bouton->accessibleName(), QStringLiteral("Supprimer"));
    libellerBoutonIcone(bouton, QStringLiteral("Delete"));
    EXPECT_EQ(bouton->toolTip(), QStringLiteral("Delete"));
    EXPECT_EQ(bouton->accessibleName(), QStringLiteral("Delete"));

    EXPECT_EQ(feuille->fermer()->accessibleName(), QStringLiteral("Fermer"));
    EXPECT_EQ(feuille->fermer()->toolTip(), QStringLiteral("Fermer"));
    portee->definirLangue(QStringLiteral("sw"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return feuille->fermer()->accessibleName() == u"Funga"; }));
    EXPECT_EQ(autre->fermer()->accessibleName(), QStringLiteral("Annuler"));
}

// The other tests of this program run without the application's theme: a test that applies it takes it back.
struct ThemeTemporaire {
    const ThemeEntreprise theme = themeCourant();
    const QPalette palette = qApp->palette();
    const QString feuille = qApp->styleSheet();
    ~ThemeTemporaire()
    {
        definirThemeCourant(theme);
        qApp->setStyleSheet(feuille);
        qApp->setPalette(palette);
    }
};

// Drop-downs as drawn with the theme, light and dark: a closed one shows a frame on its four sides, and the open
// list draws the text of every row, the current one included (it was a blank row). With ZENDARO_CAPTURES set to a
// folder, both are written there as PNG files.
TEST(ListeDeroulante, DessineeAvecSonCadreEtSaLigneCourante)
{
    const ThemeTemporaire garde;
    for (const bool sombre : { false, true }) {
        const ThemeEntreprise theme = themeEntreprise({}, sombre);
        appliquerTheme(theme);
        QWidget fenetre;
        fenetre.resize(360, 420);
        auto *colonne = new QVBoxLayout(&fenetre);
        auto *liste = new QComboBox(&fenetre);
        liste->addItems({ QStringLiteral("Casse"),
            QStringLiteral("Inventaire"),
            QStringLiteral("Perte"),
            QStringLiteral("Autre") });
        liste->setCurrentIndex(1);
        colonne->addWidget(liste);
        colonne->addStretch(1);
        fenetre.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));

        const QImage fermee = liste->grab().toImage();
        const int milieuY = fermee.height() / 2;
        const int milieuX = fermee.width() / 2;
        // Each side of the frame: some pixel near the edge differs from the inside of the field.
        const QColor dedans = fermee.pixelColor(milieuX / 2, 4 + milieuY / 2);
        const auto bordVisible = [&](QPoint depart, QPoint pas) {
            for (int i = 0; i < 4; ++i) {
                const QColor c = fermee.pixelColor(depart + pas * i);
                if (qAbs(c.lightness() - dedans.lightness()) > 12)
                    return true;
            }
            return false;
        };
        EXPECT_TRUE(bordVisible({ 0, milieuY }, { 1, 0 })) << "left, dark " << sombre;
        EXPECT_TRUE(bordVisible({ fermee.width() - 1, milieuY }, { -1, 0 })) << "right, dark " << sombre;
        EXPECT_TRUE(bordVisible({ milieuX, 0 }, { 0, 1 })) << "top, dark " << sombre;
        EXPECT_TRUE(bordVisible({ milieuX, fermee.height() - 1 }, { 0, -1 })) << "bottom, dark " << sombre;
        // The arrow, at the right end of the field.
        int fleche = 0;
        for (int y = milieuY - 6; y <= milieuY + 6; ++y)
            for (int x = fermee.width() - 32; x < fermee.width() - 8; ++x)
                fleche += qAbs(fermee.pixelColor(x, y).lightness() - dedans.lightness()) > 40 ? 1 : 0;
        EXPECT_GT(fleche, 10) << "arrow, dark " << sombre;

        liste->showPopup();
        QAbstractItemView *vue = liste->view();
        ASSERT_TRUE(QTest::qWaitFor([&] { return vue->isVisible(); }));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(vue->window()));
        const QImage ouverte = vue->viewport()->grab().toImage();
        for (int ligne = 0; ligne < liste->count(); ++ligne) {
            const QRect zone = vue->visualRect(vue->model()->index(ligne, 0)).intersected(ouverte.rect());
            ASSERT_FALSE(zone.isEmpty()) << ligne;
            // The row's background is its most common colour; its text is drawn in a colour far from it.
            QHash<QRgb, int> compte;
            for (int y = zone.top(); y <= zone.bottom(); ++y)
                for (int x = zone.left(); x <= zone.right(); ++x)
                    ++compte[ouverte.pixel(x, y)];
            QRgb fond = 0;
            for (auto it = compte.cbegin(); it != compte.cend(); ++it)
                if (it.value() > compte.value(fond))
                    fond = it.key();
            int encre = 0;
            for (auto it = compte.cbegin(); it != compte.cend(); ++it) {
                if (qAbs(QColor(it.key()).lightness() - QColor(fond).lightness()) > 120)
                    encre += it.value();
            }
            EXPECT_GT(encre, 20) << liste->itemText(ligne).toStdString() << ", dark " << sombre;
        }
        const QString suffixe = sombre ? QStringLiteral("sombre") : QStringLiteral("clair");
        Geometrie::enregistrerSiDemande(fenetre, QStringLiteral("liste_fermee_") + suffixe);
        Geometrie::enregistrerSiDemande(*vue->viewport(), QStringLiteral("liste_ouverte_") + suffixe);
        liste->hidePopup();
    }
}

}
