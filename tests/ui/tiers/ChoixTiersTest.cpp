/*
 * Drives the customer chooser and the quick creation form as a user would, with clicks, typing and
 * keys. ouvrir starts the chooser as a coroutine and returns while it still waits for an answer;
 * suivre stores that answer in the fixture, and resultat waits for it. In between, the tests read
 * the rows through the model's roles and click them in the list view. A chooser has to finish
 * before the next one opens, because they share the same result fields. The last suite measures
 * the layout at a phone's width in three languages.
 */
#include "ui/tiers/ChoixTiers.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QToolButton>

#include <gtest/gtest.h>

#include "BancEcran.h"
#include "Geometrie.h"
#include "donnees/sync/EcrituresLocales.h"
#include "l10n/L.h"
#include "ui/tiers/ModeleTiers.h"
#include "ui/tiers/SaisieTiers.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/ContenuLigne.h"
#include "ui/widgets/DelegueLigneListe.h"

namespace
{
// Three customers: accents, a phone with spaces, one without a phone.
QList<ElementTiers> clients()
{
    // The optional fields are the phone, the badge text and the badge colour. c3 leaves all three
    // out, so it covers the fallback subtitle and a row without a badge.
    return {
        { QStringLiteral("c1"),
            QStringLiteral("Éclair Mabiala"),
            QStringLiteral("+243 812 345 678"),
            QStringLiteral("À jour"),
            QColor(0x15803D) },
        { QStringLiteral("c2"),
            QStringLiteral("Jean Kabila"),
            QStringLiteral("0998877665"),
            QStringLiteral("Doit 5 000 FC"),
            QColor(0xB91C1C) },
        { QStringLiteral("c3"), QStringLiteral("Marie Ngoy"), std::nullopt, std::nullopt, std::nullopt },
    };
}

class ChoixTiersTest : public TestEcran
{
public:
    // A chooser still open would answer after this fixture is gone, into its fields.
    void TearDown() override
    {
        // Closing the overlays makes choisirTiers return, and the wait lets suivre finish writing
        // through its pointers while the fields still exist.
        if (m_tache && !m_fini) {
            navigateur().fermerSuperpositions();
            EXPECT_TRUE(attendreQue([this] { return m_fini; }));
        }
    }

    // A plain page under the sheet; the chooser is opened from it as the cart sheet would.
    QWidget *page()
    {
        // Built on first use and then reused, so a test may call page() as often as it likes and
        // the window keeps one first page.
        if (!m_page) {
            m_page = new QLabel(QStringLiteral("Panier"));
            navigateur().definirPremierePage(m_page);
            racine().show();
        }
        return m_page;
    }

    // With no choisi the "Sans client" row is the selected one. Calling this also creates and
    // shows the page, since the wording is looked up from it.
    ParametresChoixTiers parametres(std::optional<QString> choisi = std::nullopt)
    {
        ParametresChoixTiers p = ParametresChoixTiers::clients(L::of(page()));
        p.elements = clients();
        p.choisi = std::move(choisi);
        return p;
    }

    // Opens the chooser and lets it run while the test drives it.
    void ouvrir(ParametresChoixTiers p)
    {
        // Reset before each opening: a leftover m_fini from an earlier chooser would make resultat
        // return at once with the old answer.
        m_resultat.reset();
        m_fini = false;
        // The task is kept in the fixture because the chooser outlives this call. It runs until it
        // needs the user, then the event loop takes over in the wait below.
        m_tache = suivre(choisirTiers(page(), std::move(p)), &m_resultat, &m_fini);
        ASSERT_TRUE(attendreQue([this] { return chercher<QListView>(QStringLiteral("listeTiers")) != nullptr; }));
    }
    // Takes the task by value so that it lives in the coroutine's frame across the suspension. The
    // result is written before the flag, because whoever sees the flag reads the result straight
    // away.
    static QCoro::Task<> suivre(QCoro::Task<std::optional<QString>> tache, std::optional<QString> *sortie, bool *fini)
    {
        *sortie = co_await std::move(tache);
        *fini = true;
    }
    // Returns nothing both when the chooser was closed without a choice and when the wait timed
    // out; the EXPECT tells the second case apart.
    std::optional<QString> resultat()
    {
        EXPECT_TRUE(attendreQue([this] { return m_fini; }));
        return m_resultat;
    }

    ModeleTiers *modele()
    {
        // Looked up on each call because each opening builds a new sheet. It needs an open
        // chooser.
        return trouver<FeuilleTiers>(QStringLiteral("feuilleTiers"))->modele();
    }
    // The keys of the rows shown, heading excluded.
    QStringList cles()
    {
        // Walks the model, not the view, so rows scrolled out of sight are included.
        QStringList c;
        for (int i = 0; i < modele()->rowCount(); ++i) {
            if (!modele()->index(i).data(ModeleTiers::RoleEntete).toBool())
                c << modele()->index(i).data(ModeleTiers::RoleCle).toString();
        }
        return c;
    }
    QString entete()
    {
        // The heading sits at a fixed row whatever the filter leaves, so it can be read without a
        // search.
        return modele()->index(ModeleTiers::ligneEntete).data().toString();
    }
    void cliquerLigne(const QString &cle)
    {
        auto *liste = trouver<QListView>(QStringLiteral("listeTiers"));
        const QModelIndex i = modele()->indexDe(cle);
        ASSERT_TRUE(i.isValid()) << cle.toStdString();
        // Scrolling comes first, because a row outside the viewport has a rectangle there that a
        // click could not reach.
        liste->scrollTo(i);
        // Item views receive mouse events on their viewport, and visualRect is in viewport
        // coordinates, so the click must go there and not to the list itself.
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualRect(i).center());
    }

    QLabel *m_page = nullptr;
    // Three states: an id, an empty string for "Sans client", or nothing when the chooser was left
    // without a choice.
    std::optional<QString> m_resultat;
    bool m_fini = false;
    std::optional<QCoro::Task<>> m_tache;
};

TEST_F(ChoixTiersTest, ShowsTheNoneRowSelectedTheHeadingAndEveryCustomerInOrder)
{
    ouvrir(parametres());
    EXPECT_EQ(trouver<QLabel>(QStringLiteral("titreFeuille"))->text(), QStringLiteral("Client"));
    EXPECT_EQ(champ(QStringLiteral("rechercheTiers"))->text(), QString());
    EXPECT_EQ(trouver<QToolButton>(QStringLiteral("fermer"))->toolTip(), QStringLiteral("Annuler"));
    EXPECT_TRUE(trouver(QStringLiteral("tiersNouveau"))->isVisible());
    EXPECT_EQ(cles(),
        (QStringList{ QStringLiteral("tiersAucun"),
            QStringLiteral("tiers_c1"),
            QStringLiteral("tiers_c2"),
            QStringLiteral("tiers_c3") }));
    // The count covers customers only; the "Sans client" row is not part of it.
    EXPECT_EQ(entete(), QStringLiteral("Clients (3)"));
    const QModelIndex aucun = modele()->indexDe(QStringLiteral("tiersAucun"));
    EXPECT_EQ(aucun.data().toString(), QStringLiteral("Sans client"));
    EXPECT_EQ(aucun.data(DelegueLigneListe::RoleSousTitre).toString(), QStringLiteral("Vente au comptoir"));
    EXPECT_TRUE(aucun.data(ModeleTiers::RoleChoisi).toBool());
    EXPECT_TRUE(aucun.data(ModeleTiers::RoleCoche).toBool());
    const QModelIndex c3 = modele()->indexDe(QStringLiteral("tiers_c3"));
    EXPECT_EQ(c3.data(DelegueLigneListe::RoleInitiales).toString(), QStringLiteral("MN"));
    EXPECT_EQ(c3.data(DelegueLigneListe::RoleSousTitre).toString(), QStringLiteral("Pas de téléphone"));
    EXPECT_FALSE(c3.data(ModeleTiers::RoleChoisi).toBool());
    const QModelIndex c2 = modele()->indexDe(QStringLiteral("tiers_c2"));
    EXPECT_EQ(c2.data(DelegueLigneListe::RoleBadge).toString(), QStringLiteral("Doit 5 000 FC"));
    EXPECT_EQ(c2.data(DelegueLigneListe::RoleCouleurBadge).value<QColor>(), QColor(0xB91C1C));
}

TEST_F(ChoixTiersTest, MarksTheChosenPartyOnlyWhenItIsListed)
{
    ouvrir(parametres(QStringLiteral("c2")));
    EXPECT_FALSE(modele()->indexDe(QStringLiteral("tiersAucun")).data(ModeleTiers::RoleChoisi).toBool());
    EXPECT_FALSE(modele()->indexDe(QStringLiteral("tiersAucun")).data(ModeleTiers::RoleCoche).toBool());
    EXPECT_TRUE(modele()->indexDe(QStringLiteral("tiers_c2")).data(ModeleTiers::RoleChoisi).toBool());
    // The first chooser must have answered before the second opens, since both write to m_resultat
    // and m_fini.
    navigateur().fermerSuperpositions();
    ASSERT_TRUE(attendreQue([this] { return m_fini; }));

    // An id missing from the list marks no row at all. Falling back to "Sans client" would show a
    // choice that was not made.
    ouvrir(parametres(QStringLiteral("inconnu")));
    for (int i = 0; i < modele()->rowCount(); ++i)
        EXPECT_FALSE(modele()->index(i).data(ModeleTiers::RoleChoisi).toBool()) << i;
}

TEST_F(ChoixTiersTest, SearchFiltersByFoldedNameOrPhoneWithoutSpaces)
{
    // trouves holds the ids expected to remain, in list order. The "Sans client" row is added for
    // each case, as no search hides it.
    struct Cas {
        const char *recherche;
        std::vector<const char *> trouves;
    };
    // Names match as one continuous piece of text whatever the case, and phones match with spaces
    // removed on both sides: "99 887" becomes 99887, found in 0998877665. Spaces around the search
    // are ignored, so a search of spaces alone filters nothing.
    const Cas cas[] = {
        { "éclair", { "c1" } },
        { "ÉCLAIR", { "c1" } },
        { "   ", { "c1", "c2", "c3" } },
        { "ir ma", { "c1" } }, // across the space between two words
        { "éc ma", {} }, // the starts of two words are not one piece of text
        { "812345", { "c1" } }, // stored with spaces
        { "99 887", { "c2" } }, // typed in groups
        { " ngoy ", { "c3" } },
        { "a", { "c1", "c2", "c3" } },
        { "zzz", {} },
    };
    // One chooser serves all the cases, so each search must start again from the full list: after
    // " ngoy " leaves one customer, "a" has to bring back all three.
    ouvrir(parametres());
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.recherche);
        QLineEdit *recherche = champ(QStringLiteral("rechercheTiers"));
        recherche->clear();
        taper(recherche, QString::fromUtf8(c.recherche));
        QStringList attendues{ QStringLiteral("tiersAucun") };
        for (const char *id : c.trouves)
            attendues << QStringLiteral("tiers_") + QLatin1String(id);
        EXPECT_EQ(cles(), attendues);
        // The heading follows the filter, down to "Clients (0)" when nothing matches.
        EXPECT_EQ(entete(), QStringLiteral("Clients (%1)").arg(c.trouves.size()));
    }
}

TEST_F(ChoixTiersTest, KeepsItsThreeResultsApart)
{
    // geste is what the user does once the chooser is open. attendu keeps an empty string, meaning
    // no customer was picked on purpose, apart from nullopt, meaning the user backed out; a caller
    // that merged them would drop the current customer on a cancel.
    struct Cas {
        const char *nom;
        std::function<void(ChoixTiersTest &)> geste;
        std::optional<QString> attendu;
    };
    const Cas cas[] = {
        { "a customer", [](ChoixTiersTest &t) { t.cliquerLigne(QStringLiteral("tiers_c2")); }, QStringLiteral("c2") },
        { "a customer after a search",
            [](ChoixTiersTest &t) {
                t.taper(QStringLiteral("rechercheTiers"), QStringLiteral("marie"));
                t.cliquerLigne(QStringLiteral("tiers_c3"));
            },
            QStringLiteral("c3") },
        { "none", [](ChoixTiersTest &t) { t.cliquerLigne(QStringLiteral("tiersAucun")); }, QString() },
        { "the heading does nothing, then close",
            [](ChoixTiersTest &t) {
                auto *liste = t.trouver<QListView>(QStringLiteral("listeTiers"));
                QTest::mouseClick(liste->viewport(),
                    Qt::LeftButton,
                    {},
                    liste->visualRect(t.modele()->index(ModeleTiers::ligneEntete)).center());
                // The click on the heading must not have ended the chooser; the close button then
                // ends it with nothing.
                EXPECT_FALSE(t.m_fini);
                t.cliquer(QStringLiteral("fermer"));
            },
            std::nullopt },
        { "Escape", [](ChoixTiersTest &) { touche(Qt::Key_Escape); }, std::nullopt },
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // c1 is preselected and is the answer of no case, so handing back the earlier choice by
        // mistake would fail.
        ouvrir(parametres(QStringLiteral("c1")));
        c.geste(*this);
        EXPECT_EQ(resultat(), c.attendu);
        // The answer can arrive before the sheet has gone. The next ouvrir finds its list by name
        // and could otherwise settle for the outgoing one.
        EXPECT_TRUE(attendreQue([this] { return navigateur().superpositionsOuvertes() == 0; }));
    }
}

// The customers' creation as the cart sheet gives it: the quick form, then the customer written on the device.
QCoro::Task<std::optional<QString>> creerClient(QWidget *feuille, EcrituresLocales *ecritures)
{
    auto saisie = saisirTiers(feuille, ParametresSaisieTiers::client(L::of(feuille)));
    const std::optional<TiersSaisi> tiers = co_await std::move(saisie);
    // Giving up the form writes nothing, and the empty answer tells the chooser to stay open.
    if (!tiers)
        co_return std::nullopt;
    auto creation = ecritures->creerClient(tiers->nom, tiers->telephone);
    co_return co_await std::move(creation);
}

TEST_F(ChoixTiersTest, CreatesACustomerOfflineAndGivesItsId)
{
    sessionOuverte();
    ParametresChoixTiers p = parametres();
    EcrituresLocales *ecritures = &fournisseurs().ecrituresProvider();
    // The lambda is not a coroutine itself: it passes the pointer on as an argument, which
    // creerClient keeps in its own frame. The pointer therefore stays usable after the call,
    // without relying on the lambda's captures.
    p.surNouveau = [ecritures](QWidget *feuille) {
        return creerClient(feuille, ecritures);
    };
    ouvrir(std::move(p));
    taper(QStringLiteral("rechercheTiers"), QStringLiteral("awa"));

    // Giving up the form leaves the chooser as it was.
    cliquer(QStringLiteral("tiersNouveau"));
    ASSERT_TRUE(attendreQue([this] { return chercher(QStringLiteral("nomClient")) != nullptr; }));
    cliquer(QStringLiteral("annulerTiers"));
    // Two overlays were open, the chooser and the form on top of it; one left means only the form
    // closed.
    ASSERT_TRUE(attendreQue([this] { return navigateur().superpositionsOuvertes() == 1; }));
    EXPECT_FALSE(m_fini);
    EXPECT_EQ(champ(QStringLiteral("rechercheTiers"))->text(), QStringLiteral("awa"));
    // "Nouveau" stays busy until the given-up creation has returned.
    ASSERT_TRUE(attendreQue([this] { return !trouver<Bouton>(QStringLiteral("tiersNouveau"))->occupe(); }));

    cliquer(QStringLiteral("tiersNouveau"));
    // The form given up above may still be there, hidden, until the event loop deletes it.
    ASSERT_TRUE(attendreQue([this] {
        QWidget *nom = chercher(QStringLiteral("nomClient"));
        return nom && nom->isVisible();
    }));
    EXPECT_EQ(QApplication::focusWidget(), champ(QStringLiteral("nomClient")));
    taper(QStringLiteral("nomClient"), QStringLiteral("  Awa Diop "));
    taper(QStringLiteral("telClient"), QStringLiteral(" +243 81 000 "));
    cliquer(QStringLiteral("enregistrerTiers"));
    // Saving the form ends the chooser as well, with the new id as its answer and without a click
    // on a row.
    const std::optional<QString> id = resultat();
    ASSERT_TRUE(id && !id->isEmpty());
    EXPECT_EQ(navigateur().superpositionsOuvertes(), 0);

    const auto lignes = brut(QStringLiteral("SELECT id, nom, telephone, solde_du FROM clients"));
    ASSERT_EQ(lignes.size(), 1u);
    // Name and phone are stored trimmed, and a new customer starts with a balance of 0.
    EXPECT_EQ(lignes[0],
        (std::vector<QString>{ *id, QStringLiteral("Awa Diop"), QStringLiteral("+243 81 000"), QStringLiteral("0") }));
    // The write must also leave one waiting operation, and its payload has to carry the same id as
    // the local row, or the two would describe different customers.
    const auto operations = brut(QStringLiteral("SELECT type, payload, statut FROM operations"));
    ASSERT_EQ(operations.size(), 1u);
    EXPECT_EQ(operations[0][0], QStringLiteral("client.creer"));
    EXPECT_TRUE(operations[0][1].contains(*id)) << operations[0][1].toStdString();
    EXPECT_TRUE(operations[0][1].contains(QStringLiteral("Awa Diop")));
    EXPECT_EQ(operations[0][2], QStringLiteral("en_attente"));
}

TEST_F(ChoixTiersTest, TheQuickFormRefusesABlankNameAndTrimsWhatItGives)
{
    // attendu is what the form finally answers, whether it was saved or given up.
    struct Cas {
        const char *nom;
        const char *telephone;
        bool enregistre; // closed by "Enregistrer"
        std::optional<TiersSaisi> attendu;
    };
    // A name made of spaces counts as missing, even with a phone. A phone made of spaces becomes
    // no phone instead of an empty string, and spaces inside a number are kept: " 0812 000 " gives
    // "0812 000".
    const Cas cas[] = {
        { "", "0812", false, std::nullopt },
        { "   ", "", false, std::nullopt },
        { "  Kasongo Frères  ", "   ", true, TiersSaisi{ QStringLiteral("Kasongo Frères"), std::nullopt } },
        { "Bintu", " 0812 000 ", true, TiersSaisi{ QStringLiteral("Bintu"), QStringLiteral("0812 000") } },
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Two levels of optional: the outer one says whether the form has answered, the inner one
        // what it gave. A single level could not tell a form still open from one given up.
        std::optional<std::optional<TiersSaisi>> sortie;
        auto tache = recevoir(saisirTiers(page(), ParametresSaisieTiers::fournisseur(L::of(page()))), &sortie);
        ASSERT_TRUE(attendreQue([this] { return chercher(QStringLiteral("nomFournisseur")) != nullptr; }));
        EXPECT_EQ(trouver<QLabel>(QStringLiteral("titreFeuille"))->text(), QStringLiteral("Nouveau fournisseur"));
        taper(QStringLiteral("nomFournisseur"), QString::fromUtf8(c.nom));
        taper(QStringLiteral("telFournisseur"), QString::fromUtf8(c.telephone));
        cliquer(QStringLiteral("enregistrerTiers"));
        if (!c.enregistre) {
            // Still open, without a message; only "Annuler" ends it, with nothing.
            EXPECT_FALSE(sortie.has_value());
            // The refused save must leave the form as the one open overlay.
            EXPECT_EQ(navigateur().superpositionsOuvertes(), 1);
            cliquer(QStringLiteral("annulerTiers"));
        }
        // sortie is local to this round and the task writes to it, so the form has to answer
        // before the round ends.
        ASSERT_TRUE(attendreQue([&sortie] { return sortie.has_value(); }));
        EXPECT_EQ(*sortie, c.attendu);
        // The next round looks for its name field by the same object name, so the old form must be
        // gone first.
        ASSERT_TRUE(attendreQue([this] { return navigateur().superpositionsOuvertes() == 0; }));
    }
}

// dette is a long badge text in the case's language, there to compete with the name for the width
// of the row. langue also serves as the test name.
struct CasChoixEtroit {
    const char *langue;
    const char *dette;
};

class ChoixTiersEtroit : public ChoixTiersTest, public ::testing::WithParamInterface<CasChoixEtroit>
{
};

// At a phone's width the chooser opens tall enough for several customers, a debt badge leaves the name whole and
// the search field its hint; nothing reaches past the window.
TEST_P(ChoixTiersEtroit, PlusieursClientsEtLeursNomsEntiers)
{
    racine().resize(380, 800);
    // Set before parametres is called, because the chooser's wording is looked up there.
    portee().definirLangue(QString::fromLatin1(GetParam().langue));
    ParametresChoixTiers p = parametres();
    // Eight similar customers, more than the five whole rows asked for below. Their ids start with
    // d, which the loop uses to tell them from the other rows.
    p.elements.clear();
    for (int i = 0; i < 8; ++i)
        p.elements.append({ QStringLiteral("d%1").arg(i),
            QStringLiteral("Amina Diallo %1").arg(i),
            QStringLiteral("+243 812 345 67%1").arg(i),
            QString::fromUtf8(GetParam().dette),
            QColor(0xB91C1C) });
    ouvrir(std::move(p));
    auto *liste = trouver<QListView>(QStringLiteral("listeTiers"));
    // Runs before anything is measured, since the row rectangles and widths read below depend on
    // the layout.
    Geometrie::disposer();
    Geometrie::enregistrerSiDemande(
        racine(), QStringLiteral("choix_clients_%1_380").arg(QLatin1String(GetParam().langue)));

    EXPECT_EQ(Geometrie::debordements(racine()), QStringList());
    int entieres = 0;
    for (int ligne = 0; ligne < modele()->rowCount(); ++ligne) {
        const QModelIndex i = modele()->index(ligne);
        const QRect zone = liste->visualRect(i);
        // Counts a row only if all of it lies inside the viewport, so one cut at the edge is left
        // out. The "Sans client" row counts, the heading does not.
        if (liste->viewport()->rect().contains(zone) && !i.data(ModeleTiers::RoleEntete).toBool())
            ++entieres;
        if (!i.data(ModeleTiers::RoleId).toString().startsWith(u'd'))
            continue;
        const ContenuLigne contenu = DelegueLigneListe::contenu(i);
        // Computes the row's layout directly instead of reading pixels, so rows below the visible
        // part are checked as well. The rectangle loses 2 px at the top and at the bottom but
        // keeps its width, which is what decides whether the name is cut.
        const DispositionLigne d = PeintureLigne::disposer(zone.adjusted(0, 2, 0, -2), liste->font(), contenu);
        // titreAffiche is the title as it would be drawn; any difference from the full title means
        // the badge took some of its room.
        EXPECT_EQ(d.titreAffiche, contenu.titre);
    }
    // With "Sans client" among them, five whole rows mean at least four customers in view without
    // scrolling.
    EXPECT_GE(entieres, 5) << "rows shown whole in a list " << liste->height() << " px high";
    // The search field leaves room for its whole hint.
    auto *recherche = trouver<QLineEdit>(QStringLiteral("rechercheTiers"));
    // 16 px of the field are set aside, so a field 300 px wide has 284 px for the hint.
    EXPECT_LE(recherche->fontMetrics().horizontalAdvance(recherche->placeholderText()), recherche->width() - 16)
        << recherche->placeholderText().toStdString();
}

// The amount is the same in each language, so the cases differ by the words before it, the Swahili
// one being the longest.
INSTANTIATE_TEST_SUITE_P(Langues,
    ChoixTiersEtroit,
    ::testing::Values(CasChoixEtroit{ "fr", "Doit 1 250 000 FC" },
        CasChoixEtroit{ "en", "Owes 1 250 000 FC" },
        CasChoixEtroit{ "sw", "Anadaiwa 1 250 000 FC" }),
    [](const auto &info) { return std::string(info.param.langue); });

} // namespace
