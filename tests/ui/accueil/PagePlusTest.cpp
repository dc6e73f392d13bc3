/*
 * Checks what the "Plus" page lists, what its lines say and which pages they open. Most tests use
 * the PagePlus_ fixture: they write rows or meta values to its database, or publish rights and
 * counts to its providers, then read the lines through element(), sousTitre() and badge(). Those
 * helpers need montrer() to have been called, since the page does not exist before. Database
 * changes reach the page through the event loop and are waited for, while published values are
 * mostly read at once.
 */
#include "ui/ecrans/plus/PagePlus.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "Attendre.h"
#include "Factices.h"
#include "Geometrie.h"
#include "ui/widgets/LigneListe.h"

namespace
{

// The default company of the fixture. Its second currency is what brings the rate line, and its
// first colour is the one expected behind the user's initials.
const nlohmann::ordered_json deuxDevises{ { "nom", "Boutique Amani" },
    { "devise_principale", "USD" },
    { "devise_secondaire", "CDF" },
    { "theme", { { "couleurs", { "#0F766E", "#F59E0B" } } } } };

// The "Plus" page shown as the first page of a window over a real database.
class PagePlus_ : public ::testing::Test
{
protected:
    // The company is a parameter so that a derived fixture can start from another one; it must be
    // known before the context is built.
    explicit PagePlus_(nlohmann::ordered_json entreprise = deuxDevises)
        : c(true, std::move(entreprise))
    {
    }

    PagePlus *montrer()
    {
        page = new PagePlus(*c.fournisseurs);
        c.navigateur->definirPremierePage(page);
        c.racine->resize(800, 1400);
        c.racine->show();
        // The entries are filled in after the page is shown, so a test that read them straight
        // away could find an empty list.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !page->entrees().isEmpty(); }, 5000));
        return page;
    }

    // The widget of that name the page shows: the page keeps what it hides for when it shows it again.
    QWidget *element(const char *nom) const
    {
        // Several widgets can share a name, some of them hidden. isVisibleTo() judges visibility
        // relative to the page, so the answer does not depend on whether the page itself is on
        // screen.
        for (QWidget *e : page->findChildren<QWidget *>(QString::fromLatin1(nom))) {
            if (e->isVisibleTo(page))
                return e;
        }
        return nullptr;
    }
    // Reads the second line of an entry whichever way it is made: a text of its own for an entry
    // not shown, the label of a card, or the content of a list line. A widget that is none of
    // these gives an empty string.
    QString sousTitre(const char *nom) const
    {
        QWidget *e = element(nom);
        if (!e)
            return QStringLiteral("<absent>");
        if (auto *label = e->findChild<QLabel *>(QStringLiteral("sousTitre")))
            return label->text();
        // A LigneListe holds its texts in its content instead of in child labels, so they are read
        // from there.
        auto *ligne = qobject_cast<LigneListe *>(e);
        return ligne ? ligne->contenu().sousTitre : QString();
    }
    // The badge's text and colour, or none when the chevron shows.
    std::optional<std::pair<QString, QString>> badge(const char *nom) const
    {
        // The name must be that of a list line currently shown: unlike sousTitre(), there is no
        // answer here for an absent entry.
        const ContenuLigne &contenu = qobject_cast<LigneListe *>(element(nom))->contenu();
        if (contenu.badge.isEmpty())
            return std::nullopt;
        // QColor::name() gives lower-case hexadecimal, which is why the expected colours are
        // written in lower case.
        return std::make_pair(contenu.badge, contenu.couleurBadge.name());
    }
    // Returns once the write is finished. The leading :: reaches the global function, which the
    // member template of the same name hides inside this class.
    void ecrireMeta(const char *cle, const QString &valeur)
    {
        ::attendre(c.base->ecrireMeta(QString::fromLatin1(cle), valeur));
    }
    // Tries the condition repeatedly for up to five seconds while events run, so the condition
    // must bear being called several times.
    template <class F> bool attendre(F condition)
    {
        return QTest::qWaitFor(condition, 5000);
    }

    ContexteAccueil c;
    // Null until montrer() is called; the page is then handed to the navigator and never deleted
    // here.
    PagePlus *page = nullptr;
};

// A company and a set of rights, with the names of the entries they must give, in the order of the
// page.
struct CasEntrees {
    const char *nom;
    nlohmann::ordered_json entreprise;
    QSet<QString> droits;
    QStringList entrees;
};

class EntreesParDroits : public ::testing::TestWithParam<CasEntrees>
{
};

// Builds its own context instead of using the PagePlus_ fixture, because the company changes with
// each case.
TEST_P(EntreesParDroits, SuiventLesDroitsLeTypeEtLesDevises)
{
    ContexteAccueil c(true, GetParam().entreprise);
    c.fournisseurs->droitsProvider().publier(GetParam().droits);
    auto *page = new PagePlus(*c.fournisseurs);
    c.navigateur->definirPremierePage(page);
    c.racine->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->entrees().isEmpty(); }, 5000));
    // Comparing whole lists checks the order too, and that no extra entry slips in.
    EXPECT_EQ(page->entrees(), GetParam().entrees);
}

// What a user without any right sees in a company with two currencies. The test on changing rights
// uses this list again.
const QStringList sansDroit{ QStringLiteral("ventes"),
    QStringLiteral("stock"),
    QStringLiteral("clients"),
    QStringLiteral("statistiques"),
    QStringLiteral("synchronisation"),
    QStringLiteral("taux"),
    QStringLiteral("profil") };

// With a single currency the rate entry goes away. The right to produce adds the movements only in
// a production company, where the home screen gives their tab to production; the shop holding the
// same right does not list them. User management brings two entries, the users and the company.
// The two workshops have no currency at all, hence no rate either.
INSTANTIATE_TEST_SUITE_P(Plus,
    EntreesParDroits,
    ::testing::Values(CasEntrees{ "aucunDroitDeuxDevises", deuxDevises, {}, sansDroit },
        CasEntrees{ "aucunDroitUneDevise",
            { { "devise_principale", "USD" } },
            {},
            { QStringLiteral("ventes"),
                QStringLiteral("stock"),
                QStringLiteral("clients"),
                QStringLiteral("statistiques"),
                QStringLiteral("synchronisation"),
                QStringLiteral("profil") } },
        CasEntrees{ "tousLesDroitsBoutique",
            deuxDevises,
            { QStringLiteral("acheter"),
                QStringLiteral("gerer_categories"),
                QStringLiteral("produire"),
                QStringLiteral("voir_rapports"),
                QStringLiteral("gerer_utilisateurs") },
            { QStringLiteral("ventes"),
                QStringLiteral("achats"),
                QStringLiteral("stock"),
                QStringLiteral("categories"),
                QStringLiteral("clients"),
                QStringLiteral("statistiques"),
                QStringLiteral("tableauProprietaire"),
                QStringLiteral("synchronisation"),
                QStringLiteral("taux"),
                QStringLiteral("utilisateurs"),
                QStringLiteral("monEntreprise"),
                QStringLiteral("profil") } },
        CasEntrees{ "atelierQuiProduit",
            { { "type", "production" } },
            { QStringLiteral("produire") },
            { QStringLiteral("ventes"),
                QStringLiteral("stock"),
                QStringLiteral("clients"),
                QStringLiteral("mouvements"),
                QStringLiteral("statistiques"),
                QStringLiteral("synchronisation"),
                QStringLiteral("profil") } },
        CasEntrees{ "atelierSansDroit",
            { { "type", "production" } },
            { QStringLiteral("gerer_utilisateurs") },
            { QStringLiteral("ventes"),
                QStringLiteral("stock"),
                QStringLiteral("clients"),
                QStringLiteral("statistiques"),
                QStringLiteral("synchronisation"),
                QStringLiteral("utilisateurs"),
                QStringLiteral("monEntreprise"),
                QStringLiteral("profil") } }),
    [](const auto &info) { return std::string(info.param.nom); });

TEST_F(PagePlus_, SansAgenceAucunTicketNiBadgeNiLigneDAgence)
{
    montrer();
    EXPECT_EQ(sousTitre("ventes"), QStringLiteral("Aucun ticket"));
    EXPECT_FALSE(badge("stock").has_value());
    // With no current agency the name is not merely empty: its widget must not be shown at all.
    EXPECT_EQ(element("nomAgence"), nullptr);
    // element() returns a plain QWidget, so the text is read as a property, without needing to
    // know the class of the widget.
    EXPECT_EQ(element("nomUtilisateur")->property("text").toString(), QStringLiteral("Amina Diallo"));
    EXPECT_EQ(element("nomEntreprise")->property("text").toString(), QStringLiteral("Boutique Amani"));
    EXPECT_EQ(element("carteProfil")->property("initiales").toString(), QStringLiteral("AD"));
    // The first colour of the company's theme, #0F766E, in lower case.
    EXPECT_EQ(element("carteProfil")->property("couleurInitiales").toString(), QStringLiteral("#0f766e"));
}

TEST_F(PagePlus_, TicketsDuJourValidesEtAlertesDeStockDeLAgenceCourante)
{
    ecrireMeta("agences", QStringLiteral(R"([{"id":"a1","nom":"Gombe"},{"id":"a2","nom":"Limete"}])"));
    ecrireMeta("agence_courante", QStringLiteral("a2"));
    // The current agency must have reached its provider before the page is built, because its name
    // is read below without waiting.
    ASSERT_TRUE(attendre(
        [&] { return c.fournisseurs->agenceCouranteProvider().valeurOu(std::nullopt) == QStringLiteral("a2"); }));
    montrer();
    EXPECT_EQ(element("nomAgence")->property("text").toString(), QStringLiteral("Limete"));

    // The dates come from the context's clock, so that "today" means the same day for the sales
    // and for the page.
    const QDateTime maintenant = c.horloge.maintenant();
    Base &base = *c.base;
    // Inserts a fully paid sale of 100; only the agency, the status and the time vary, as these
    // decide whether it counts.
    auto vente = [&](const char *id, const char *agence, const char *statut, QDateTime quand) {
        QCoro::waitFor(base.inserer(base.ventes(),
            Changement<Vente>()
                .avec(&Vente::id, QString::fromLatin1(id))
                .avec(&Vente::numero, QString::fromLatin1(id))
                .avec(&Vente::agenceId, QString::fromLatin1(agence))
                .avec(&Vente::devise, QStringLiteral("USD"))
                .avec(&Vente::total, 100)
                .avec(&Vente::paye, 100)
                .avec(&Vente::rendu, 0)
                .avec(&Vente::resteDu, 0)
                .avec(&Vente::venduLe, quand)
                .avec(&Vente::etat, QStringLiteral("locale"))
                .avec(&Vente::statut, QString::fromLatin1(statut))));
    };
    vente("v1", "a2", "validee", maintenant);
    // A single sale also checks the singular wording before the plural one.
    EXPECT_TRUE(attendre([&] { return sousTitre("ventes") == QStringLiteral("1 ticket"); }));
    // An hour earlier still counts as today, which requires the clock to stand at 01:00 or later.
    vente("v2", "a2", "validee", maintenant.addSecs(-3600));
    // This sale and the next two each fail exactly one condition: v3 is cancelled, v4 belongs to
    // the other agency, v5 dates from the day before. Only v1 and v2 remain, hence 2 tickets.
    vente("v3", "a2", "annulee", maintenant);
    vente("v4", "a1", "validee", maintenant);
    vente("v5", "a2", "validee", maintenant.addDays(-1));
    EXPECT_TRUE(attendre([&] { return sousTitre("ventes") == QStringLiteral("2 tickets"); }));

    // Inserts an article and its balance in agency a2. The threshold may be absent, and the
    // quantity is given as text, as the balance stores it.
    auto article = [&](const char *id, const char *nature, std::optional<QString> seuil, const char *quantite) {
        QCoro::waitFor(base.inserer(base.articles(),
            Changement<Article>()
                .avec(&Article::id, QString::fromLatin1(id))
                .avec(&Article::nom, QString::fromLatin1(id))
                .avec(&Article::nature, QString::fromLatin1(nature))
                .avec(&Article::uniteBase, QStringLiteral("piece"))
                .avec(&Article::seuilAlerte, std::move(seuil))));
        QCoro::waitFor(base.inserer(base.soldes(),
            Changement<Solde>()
                .avec(&Solde::agenceId, QStringLiteral("a2"))
                .avec(&Solde::articleId, QString::fromLatin1(id))
                .avec(&Solde::quantite, QString::fromLatin1(quantite))));
    };
    // Without a threshold, a product still raises an alert when its quantity is zero.
    article("rupture", "produit", std::nullopt, "0");
    EXPECT_TRUE(attendre(
        [&] { return badge("stock") == std::make_pair(QStringLiteral("1 alerte"), QStringLiteral("#ea580c")); }));
    // The threshold itself counts as low: 5 for a threshold of 5 is an alert, while 6 in the next
    // article is not. The service at zero is ignored, so the total is 2.
    article("faible", "produit", QStringLiteral("5"), "5");
    article("suffisant", "produit", QStringLiteral("5"), "6");
    article("service", "service", std::nullopt, "0");
    // The badge is tested before its text is read, because it has no value while the line shows
    // its chevron.
    EXPECT_TRUE(attendre([&] { return badge("stock") && badge("stock")->first == QStringLiteral("2 alertes"); }));
}

TEST_F(PagePlus_, BadgeDeSynchronisationEtDerniereSynchro)
{
    montrer();
    EXPECT_EQ(sousTitre("synchronisation"), QStringLiteral("Jamais synchronisé"));
    EXPECT_EQ(badge("synchronisation"), std::make_pair(QStringLiteral("À jour"), QStringLiteral("#16a34a")));
    // The header's sync button shows only an icon: a screen reader says its tooltip.
    auto *synchro = page->findChild<QToolButton *>(QStringLiteral("ouvrirSynchro"));
    ASSERT_NE(synchro, nullptr);
    EXPECT_EQ(synchro->accessibleName(), QStringLiteral("Synchroniser maintenant"));
    EXPECT_EQ(synchro->toolTip(), synchro->accessibleName());
    c.fournisseurs->enAttenteProvider().publier(1);
    // A published count shows at once, unlike the meta values below, which come back through the
    // database and are waited for.
    EXPECT_EQ(badge("synchronisation"), std::make_pair(QStringLiteral("1 en attente"), QStringLiteral("#ea580c")));
    // Shown as day/month and hour:minute, without the year: 5 March at 14:07 becomes 05/03 14:07.
    ecrireMeta("derniere_synchro", QStringLiteral("2024-03-05T14:07:00.000"));
    EXPECT_TRUE(
        attendre([&] { return sousTitre("synchronisation") == QStringLiteral("Dernière synchro : 05/03 14:07"); }));
    // A text that is not a date is treated like a missing one: the line goes back to "never
    // synchronised" instead of keeping the former date.
    ecrireMeta("derniere_synchro", QStringLiteral("hier"));
    EXPECT_TRUE(attendre([&] { return sousTitre("synchronisation") == QStringLiteral("Jamais synchronisé"); }));
}

TEST_F(PagePlus_, LigneDuTaux)
{
    montrer();
    // With two currencies and no rate received yet, the line stays and says what to do.
    EXPECT_EQ(sousTitre("taux"), QStringLiteral("Aucun taux du jour : synchronisez d'abord."));
    ecrireMeta("taux", QStringLiteral(R"({"devise_base":"USD","devise_cotee":"CDF","taux":"2850.50"})"));
    // The rate is written the French way, with a decimal comma and no trailing zero: 2850.50
    // becomes 2850,5.
    EXPECT_TRUE(attendre([&] { return sousTitre("taux") == QStringLiteral("1 USD = 2850,5 CDF"); }));
}

TEST_F(PagePlus_, LesEntreesOuvrentLeursPagesPardessusLAccueil)
{
    // Without this right the purchases entry would not be shown, and element() would give null for
    // it.
    c.fournisseurs->droitsProvider().publier({ QStringLiteral("acheter") });
    montrer();
    // The name of an entry and the object name of the page it must open.
    struct Cas {
        const char *entree;
        const char *ecran;
    };
    for (const Cas &cas : { Cas{ "achats", "EcranAchats" },
             Cas{ "stock", "EcranStock" },
             Cas{ "statistiques", "EcranStatistiques" },
             Cas{ "profil", "EcranProfil" },
             Cas{ "synchronisation", "EcranSynchro" } }) {
        SCOPED_TRACE(cas.entree);
        QWidget *e = element(cas.entree);
        QTest::mouseClick(e, Qt::LeftButton, {}, e->rect().center());
        // The opened page sits on top of the first one, hence a depth of 2. The check is fatal
        // because going back would otherwise start from the wrong page.
        ASSERT_EQ(c.navigateur->profondeur(), 2);
        EXPECT_EQ(c.navigateur->pageCourante()->objectName(), QString::fromLatin1(cas.ecran));
        c.navigateur->retour();
        // Going back does not complete at once; the next click must wait until the "Plus" page is
        // the only one left.
        ASSERT_TRUE(attendre([&] { return c.navigateur->profondeur() == 1; }));
    }
    // Sales and customers come inside a page titled like their entry.
    QWidget *ventes = element("ventes");
    QTest::mouseClick(ventes, Qt::LeftButton, {}, ventes->rect().center());
    ASSERT_EQ(c.navigateur->profondeur(), 2);
    // The sales screen is looked for inside the current page, since here it is a child of that
    // page and not the page itself.
    EXPECT_NE(c.navigateur->pageCourante()->findChild<QWidget *>(QStringLiteral("EcranVentes")), nullptr);
    c.navigateur->retour();
    ASSERT_TRUE(attendre([&] { return c.navigateur->profondeur() == 1; }));
    page->findChild<QToolButton *>(QStringLiteral("ouvrirSynchro"))->click();
    EXPECT_EQ(c.navigateur->pageCourante()->objectName(), QStringLiteral("EcranSynchro"));
    // Opening the synchronisation page, by its entry or by the header's button, must not start a
    // synchronisation.
    EXPECT_EQ(c.moteur.appels, 0);
}

// Rights given or taken while the page shows: the entries come and go in place, and each group keeps one divider
// between two entries shown, none above its first.
TEST_F(PagePlus_, LesDroitsChangesMontrentEtCachentLesEntreesSurPlace)
{
    montrer();
    // Counts only the dividers that would show with the page, as hidden ones stay among its
    // children.
    const auto traitsMontres = [&] {
        int n = 0;
        for (const QWidget *trait : page->findChildren<QWidget *>(QStringLiteral("trait")))
            n += trait->isVisibleTo(page) ? 1 : 0;
        return n;
    };
    struct Cas {
        QSet<QString> droits;
        QStringList entrees;
    };
    const QStringList tous{ QStringLiteral("ventes"),
        QStringLiteral("achats"),
        QStringLiteral("stock"),
        QStringLiteral("categories"),
        QStringLiteral("clients"),
        QStringLiteral("statistiques"),
        QStringLiteral("tableauProprietaire"),
        QStringLiteral("synchronisation"),
        QStringLiteral("taux"),
        QStringLiteral("utilisateurs"),
        QStringLiteral("monEntreprise"),
        QStringLiteral("profil") };
    // The same page goes from all the entries to the fewest, then gets one back, so both hiding
    // and showing again are exercised.
    for (const Cas &cas : { Cas{ { QStringLiteral("acheter"),
                                     QStringLiteral("gerer_categories"),
                                     QStringLiteral("voir_rapports"),
                                     QStringLiteral("gerer_utilisateurs") },
                                tous },
             Cas{ {}, sansDroit },
             Cas{ { QStringLiteral("gerer_categories") },
                 { QStringLiteral("ventes"),
                     QStringLiteral("stock"),
                     QStringLiteral("categories"),
                     QStringLiteral("clients"),
                     QStringLiteral("statistiques"),
                     QStringLiteral("synchronisation"),
                     QStringLiteral("taux"),
                     QStringLiteral("profil") } } }) {
        // On failure, names the case by its list of expected entries.
        SCOPED_TRACE(cas.entrees.join(u' ').toStdString());
        c.fournisseurs->droitsProvider().publier(cas.droits);
        EXPECT_EQ(page->entrees(), cas.entrees);
        // Every entry but the big cards sits in a group of two: each group's first has no divider above it.
        const qsizetype grandes = cas.entrees.contains(QStringLiteral("achats")) ? 2 : 1;
        // The big cards and the first entry of each of the two groups have no divider: 12 entries
        // with two cards give 12 - 2 - 2 = 8, and the 7 without any right give 7 - 1 - 2 = 4.
        EXPECT_EQ(traitsMontres(), cas.entrees.size() - grandes - 2);
        for (const QString &nom : cas.entrees)
            EXPECT_TRUE(element(nom.toLatin1().constData())->isVisibleTo(page)) << nom.toStdString();
    }
}

// A company with nothing but a name: no colours, so the initials take the default one, and no
// second currency, so no rate line.
class PagePlusSansCouleurs : public PagePlus_
{
protected:
    PagePlusSansCouleurs()
        : PagePlus_({ { "nom", "Atelier" } })
    {
    }
};

TEST_F(PagePlusSansCouleurs, NomVideDonneUnPointDInterrogation)
{
    ::attendre(c.session->mettreAJourUtilisateur({ { "nom", "" } }));
    montrer();
    EXPECT_EQ(element("nomUtilisateur")->property("text").toString(), QString());
    // No letter can be taken from an empty name, so a question mark stands in for the initials
    // while the name itself stays empty.
    EXPECT_EQ(element("carteProfil")->property("initiales").toString(), QStringLiteral("?"));
    EXPECT_EQ(element("carteProfil")->property("couleurInitiales").toString(), QStringLiteral("#2563eb"));
    EXPECT_EQ(element("taux"), nullptr);
}

}

namespace
{

// PagePlus_ already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PagePlusEtroite : public PagePlus_, public ::testing::WithParamInterface<const char *>
{
};

// At a phone's width the synchronisation entry keeps the whole last-synchronisation line, time included, beside
// its widest badge, in every language; nothing on the page reaches past the window.
TEST_P(PagePlusEtroite, LaDerniereSynchroGardeSonHeure)
{
    // Set before montrer(), so that the page is built in the tested language.
    c.portee->definirLangue(QString::fromLatin1(GetParam()));
    montrer();
    c.racine->resize(380, 900);
    ecrireMeta("derniere_synchro", QStringLiteral("2024-03-05T14:07:00.000"));
    // Only the end of the text is compared, because the words before the date change with the
    // language. The badge below is matched by its leading number for the same reason.
    ASSERT_TRUE(attendre([&] { return sousTitre("synchronisation").endsWith(QStringLiteral("05/03 14:07")); }));
    // The widest badge: operations waiting to be sent.
    c.fournisseurs->enAttenteProvider().publier(12);
    ASSERT_TRUE(
        attendre([&] { return badge("synchronisation") && badge("synchronisation")->first.startsWith(u"12 "); }));
    Geometrie::disposer();
    auto *ligne = qobject_cast<LigneListe *>(element("synchronisation"));
    Geometrie::enregistrerSiDemande(*c.racine, QStringLiteral("plus_%1_380").arg(QLatin1String(GetParam())));

    // Computes the line's layout again from its real size, font and content. A text cut to fit
    // would differ from the full one, so equality means that both title and subtitle are shown
    // whole.
    const DispositionLigne d = PeintureLigne::disposer(ligne->rect(), ligne->font(), ligne->contenu());
    EXPECT_EQ(d.sousTitreAffiche, ligne->contenu().sousTitre);
    EXPECT_EQ(d.titreAffiche, ligne->contenu().titre);
    EXPECT_EQ(Geometrie::debordements(*c.racine), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Langues, PagePlusEtroite, ::testing::Values("fr", "en", "sw"));

} // namespace
