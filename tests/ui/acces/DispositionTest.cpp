/*
 * Opens the login and sign-up screens at fixed sizes in each language and checks the geometry of
 * their widgets. The language is stored before the start, then the window is resized and the
 * pending layout events are run, since positions read earlier could be stale. Positions are then
 * converted to the coordinates of the column that holds the controls and compared with its bounds.
 * The login test also compares neighbouring controls and samples a picture of the window.
 */
#include <QCheckBox>
#include <QImage>
#include <QPushButton>

#include "EnvironnementAcces.h"
#include "ui/ecrans/acces/ChoixLangue.h"
#include "ui/widgets/BoutonDegrade.h"

namespace
{

// The login screen in each language at a phone width and at a desktop width: every control of the column lies
// inside the column, none overlaps the next one, and one-line texts are not cut.
struct Cadre {
    const char *langue;
    // With the language, forms the test name, such as "fr380", so each pair must be unique.
    int largeur;
    int hauteur;
};

class DispositionConnexion : public EnvironnementAcces, public ::testing::WithParamInterface<Cadre>
{
};

TEST_P(DispositionConnexion, RienNeSeChevaucheNiNEstCoupe)
{
    const Cadre cadre = GetParam();
    // Must come before demarrer(), so that the language is already there when the application
    // starts. The stored user holds nothing else: for Swahili the text is {"langue":"sw"}.
    m_cles.insert(
        QStringLiteral("utilisateur"), QStringLiteral("{\"langue\":\"%1\"}").arg(QLatin1String(cadre.langue)));
    demarrer(Phase::connexion);
    m_racine->resize(cadre.largeur, cadre.hauteur);
    QWidget *page = m_racine->navigateur()->premierePage();
    ASSERT_TRUE(attendre([this] { return requetes("GET", "configuration") >= 1; }));
    // Layouts settle through posted events: run them all, nothing more.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();

    // Listed from top to bottom, because the loop compares each control with the one before it. A
    // control standing beside another does not belong here.
    const QStringList ordre{ QStringLiteral("titre"),
        QStringLiteral("sousTitre"),
        QStringLiteral("champ_code"),
        QStringLiteral("champ_identifiant"),
        QStringLiteral("champ_motDePasse"),
        QStringLiteral("seSouvenir"),
        QStringLiteral("seConnecter"),
        QStringLiteral("nouveau"),
        QStringLiteral("invitation"),
        QStringLiteral("ouvrirInscription") };
    QWidget *colonne = page->findChild<QWidget *>(QStringLiteral("titre"))->parentWidget();
    // An empty QRect has its bottom at -1, so the first control passes the overlap check even at
    // the very top of the column.
    QRect precedent;
    for (const QString &nom : ordre) {
        auto *w = page->findChild<QWidget *>(nom);
        ASSERT_NE(w, nullptr) << nom.toStdString();
        // Controls may sit at different depths, and geometry() would be relative to their direct
        // parent. Mapping to the column gives them all one origin.
        const QRect g(w->mapTo(colonne, QPoint(0, 0)), w->size());
        EXPECT_TRUE(colonne->rect().contains(g))
            << nom.toStdString() << " " << g.y() << "+" << g.height() << " in " << colonne->height() << " " << g.x()
            << "+" << g.width() << " in " << colonne->width();
        EXPECT_GE(g.top(), precedent.bottom()) << nom.toStdString() << " overlaps the control above it";
        // A layout short of room can squeeze a widget below the height its content needs without
        // any overlap, so this is checked apart.
        EXPECT_GE(w->height(), w->minimumSizeHint().height()) << nom.toStdString();
        precedent = g;
    }
    // One-line texts keep their whole width.
    for (const char *nom : { "seSouvenir", "motDePasseOublie", "ouvrirInscription" }) {
        auto *w = page->findChild<QAbstractButton *>(QString::fromLatin1(nom));
        EXPECT_GE(w->width(), w->sizeHint().width()) << nom;
    }
    auto *seSouvenir = page->findChild<QWidget *>(QStringLiteral("seSouvenir"));
    auto *oublie = page->findChild<QWidget *>(QStringLiteral("motDePasseOublie"));
    const QRect a(seSouvenir->mapTo(colonne, QPoint(0, 0)), seSouvenir->size());
    const QRect b(oublie->mapTo(colonne, QPoint(0, 0)), oublie->size());
    // The forgotten-password link is not in the list above; it is compared with the checkbox on
    // both axes, as two controls may share a row.
    EXPECT_FALSE(a.intersects(b));
    // The language chooser fits its band, scaled down rather than wrapped or cut.
    auto *choix = page->findChild<ChoixLangue *>(QStringLiteral("choixLangue"));
    for (const auto &langue : ChoixLangue::langues()) {
        auto *bouton = choix->findChild<QWidget *>(QStringLiteral("langue_") + QLatin1String(langue.code));
        EXPECT_TRUE(choix->rect().contains(bouton->geometry())) << langue.code;
    }

    const QImage image = m_racine->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // Every seventh pixel in both directions is enough: a blank window would give one colour or
    // very few, while text, borders and the gradient button give many.
    QSet<QRgb> couleurs;
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            couleurs.insert(image.pixel(x, y));
    EXPECT_GT(couleurs.size(), 20) << "the screen is drawn";
}

INSTANTIATE_TEST_SUITE_P(Acces,
    DispositionConnexion,
    ::testing::Values(Cadre{ "fr", 380, 1200 },
        Cadre{ "en", 380, 1200 },
        Cadre{ "sw", 380, 1200 },
        Cadre{ "fr", 1000, 1200 },
        Cadre{ "en", 1000, 1200 },
        Cadre{ "sw", 1000, 1200 }),
    [](const auto &info) { return std::string(info.param.langue) + std::to_string(info.param.largeur); });

}

namespace
{

// The sign-up form at a phone width in each language: its cards and button stay inside the column.
class DispositionInscription : public EnvironnementAcces, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(DispositionInscription, CartesDansLaColonne)
{
    m_cles.insert(QStringLiteral("utilisateur"), QStringLiteral("{\"langue\":\"%1\"}").arg(QLatin1String(GetParam())));
    demarrer(Phase::connexion);
    // Taller than in the login test, which leaves room for the longer form.
    m_racine->resize(380, 2000);
    cliquer(trouver(QStringLiteral("ouvrirInscription")));
    // The click opens the form asynchronously, and measuring it before it is visible would read
    // sizes not yet laid out.
    ASSERT_TRUE(attendre([this] { return trouver(QStringLiteral("formulaire"))->isVisible(); }));
    // Layouts settle through posted events: run them all, nothing more.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // The form is searched for in the current page, whereas the login test takes the navigator's
    // first one.
    QWidget *page = m_racine->navigateur()->pageCourante();
    QWidget *colonne = page->findChild<QWidget *>(QStringLiteral("formulaire"))->parentWidget();
    for (const char *nom : { "carteEntreprise", "carteProprietaire", "envoyerInscription", "dejaUnCompte" }) {
        auto *w = page->findChild<QWidget *>(QString::fromLatin1(nom));
        const QRect g(w->mapTo(colonne, QPoint(0, 0)), w->size());
        EXPECT_TRUE(colonne->rect().contains(g)) << nom;
    }
}

// Without a name function googletest numbers the cases: 0 is French, 1 English and 2 Swahili.
INSTANTIATE_TEST_SUITE_P(Acces, DispositionInscription, ::testing::Values("fr", "en", "sw"));

}
