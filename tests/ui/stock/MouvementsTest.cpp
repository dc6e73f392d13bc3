/*
 * Checks how stock movements are labelled, grouped by day, loaded, paged and exported. The first
 * tests feed the label function and the row model directly, without a screen. The fixture tests
 * open the screen against the local server, click widgets found by object name, wait until the
 * request count and the loading state settle, then compare the requests received with what is
 * shown. Scripted answers, the clock and the connection state have to be in place before the
 * action they are meant to affect. Exports end in a fake share that records its calls, so a test
 * can read the written file back.
 */
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>

#include <gtest/gtest.h>

#include "BancEcran.h"
#include "l10n/L.h"
#include "plateforme/gui/PartageFactice.h"
#include "ui/Toast.h"
#include "ui/ecrans/mouvements/EcranMouvements.h"
#include "ui/ecrans/mouvements/LibelleTypeMouvement.h"
#include "ui/ecrans/mouvements/ModeleMouvements.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/Puce.h"

namespace
{

using Json = nlohmann::ordered_json;

TEST(LibelleTypeMouvement, DonneLeLibelleDuTypeOuLeCodeLuiMeme)
{
    const LFr fr;
    const LSw sw;
    // Several codes share one label: a sale and its cancellation both read "Vente", and the two
    // production codes read "Production". "don" has no label, so the code itself comes back and an
    // unknown type still shows something.
    const std::pair<const char *, QString> cas[] = {
        { "achat", u"Achat"_qs },
        { "vente", u"Vente"_qs },
        { "annulation_vente", u"Vente"_qs },
        { "ajustement", u"Ajustement"_qs },
        { "entree_production", u"Production"_qs },
        { "consommation_production", u"Production"_qs },
        { "transfert_sortie", u"Transfert"_qs },
        { "retour_fournisseur", u"Retour"_qs },
        { "don", u"don"_qs },
    };
    for (const auto &[code, libelle] : cas)
        EXPECT_EQ(libelleTypeMouvement(fr, QString::fromLatin1(code)), libelle) << code;
    EXPECT_EQ(libelleTypeMouvement(sw, u"retour_client"_qs), u"Kurudisha"_qs);
}

Json ligne(const char *date, const char *sens, Json quantite, std::optional<const char *> article, const char *type)
{
    // A null date becomes a JSON null, whereas a missing article leaves its key out altogether, so
    // the model meets both forms of absence. The quantity may be a number or a string, as the
    // tests mix the two.
    Json l{ { "date", date ? Json(date) : Json(nullptr) }, { "sens", sens }, { "quantite", std::move(quantite) } };
    if (article)
        l["article"] = *article;
    l["type"] = type;
    return l;
}

// Flattens the model into one string per row, so that a whole list can be compared at once. A day
// heading becomes "# " and its text; a movement becomes "article | type | quantity | time", with
// an empty part where there is no time.
QStringList affichage(const ModeleMouvements &modele)
{
    QStringList lignes;
    for (int i = 0; i < modele.rowCount(); ++i) {
        const QModelIndex index = modele.index(i);
        if (index.data(ModeleMouvements::RoleEntete).toBool())
            lignes.append(u"# "_qs + index.data().toString());
        else
            lignes.append(index.data().toString() + u" | "_qs + index.data(ModeleMouvements::RoleType).toString()
                + u" | "_qs + index.data(ModeleMouvements::RoleQuantite).toString() + u" | "_qs
                + index.data(ModeleMouvements::RoleHeure).toString());
    }
    return lignes;
}

TEST(ModeleMouvements, GroupeParJourDansLOrdreRecuEtFormateChaqueLigne)
{
    const LFr fr;
    ModeleMouvements modele;
    modele.definirLangue(fr);
    // The fourth movement returns to 5 March after one of 4 March. The rows are not sorted: a
    // heading opens whenever the day differs from the row before, so 5 March gets a second
    // heading.
    modele.ajouter({ ligne("2024-03-05T14:07:00", "sortie", "2.500", "Riz", "annulation_vente"),
        ligne("2024-03-05T09:30:00", "entree", 3, "Soda", "achat"),
        ligne("2024-03-04T18:00:00", "entree", "1", std::nullopt, "don"),
        ligne("2024-03-05T08:00:00", "sortie", 4, "Sel", "vente") });
    // "Voir plus" continues the last day's group.
    modele.ajouter({ ligne("2024-03-05T07:00:00", "perte", "1", "Sel", "ajustement"),
        ligne(nullptr, "entree", "1", "Huile", "achat"),
        ligne("pas une date", "entree", "2", "Huile", "achat") });
    // "2.500" going out reads "−2,5", and a "perte" is negative too. The 07:00 row of the second
    // batch gets no new heading because the first batch ended on the same day. The null date and
    // the unreadable one share a single empty heading and show no time.
    EXPECT_EQ(affichage(modele),
        (QStringList{ u"# mardi 5 mars 2024"_qs,
            u"Riz | Vente | −2,5 | 14:07"_qs,
            u"Soda | Achat | +3 | 09:30"_qs,
            u"# lundi 4 mars 2024"_qs,
            u"— | don | +1 | 18:00"_qs,
            u"# mardi 5 mars 2024"_qs,
            u"Sel | Vente | −4 | 08:00"_qs,
            u"Sel | Ajustement | −1 | 07:00"_qs,
            u"# "_qs,
            u"Huile | Achat | +1 | "_qs,
            u"Huile | Achat | +2 | "_qs }));
    // Only movements are counted: the list has 11 rows, of which 4 are headings.
    EXPECT_EQ(modele.nombreLignes(), 7);
    // A UTC time shows as local time.
    ModeleMouvements utc;
    utc.definirLangue(fr);
    // The expected hour is computed with toLocalTime(), so the check holds in whatever time zone
    // the machine uses. Row 0 is the day heading, hence index 1 below.
    const QDateTime instant(QDate(2024, 3, 5), QTime(12, 0), Qt::UTC);
    utc.ajouter({ ligne(instant.toString(Qt::ISODate).toUtf8().constData(), "entree", 1, "Riz", "achat") });
    EXPECT_EQ(utc.index(1).data(ModeleMouvements::RoleHeure).toString(), instant.toLocalTime().toString(u"HH:mm"));
}

// A page of the movement list as the server sends it.
Json page(const std::vector<Json> &lignes, bool encore, std::optional<std::pair<const char *, const char *>> totaux)
{
    Json data = Json::array();
    for (const Json &l : lignes)
        data.push_back(l);
    // A further page is announced by a non-null "next_page_url"; null marks the last page.
    Json reponse{ { "data", data },
        { "next_page_url", encore ? Json("http://x/api/v1/mouvements?page=2") : Json(nullptr) } };
    // Without totals the field holds a plain string and not an object, which is a shape the reader
    // of the answer cannot take entries from.
    reponse["totaux"] = totaux ? Json{ { "entrees", totaux->first }, { "sorties", totaux->second } } : Json("aucun");
    return reponse;
}

ServeurLocal::Reponse reponsePage(Json corps)
{
    ServeurLocal::Reponse r;
    r.json = std::move(corps);
    return r;
}

// The screen against the local company server on Tuesday 5 March 2024, shares recorded in a temporary folder.
class Mouvements_ : public TestEcran
{
protected:
    void SetUp() override
    {
        avecServeurLocal();
        sessionOuverte();
        // The raw pointer is taken before ownership moves into the overrides, and serves
        // afterwards to script failures and read the recorded calls. The override is installed
        // before a test opens the screen.
        auto partage = std::make_unique<PartageFactice>(m_partages.path());
        m_partage = partage.get();
        surcharges().partage = std::move(partage);
    }
    EcranMouvements *ouvrir(std::optional<QString> article = std::nullopt)
    {
        auto *ecran = montrer<EcranMouvements>(std::move(article));
        // The screen is not loading before its first request either, so the received request is
        // required as well. Tests whose first answer is held back, or which start offline, call
        // montrer directly, since this wait could not succeed there.
        EXPECT_TRUE(attendreQue([&] { return !ecran->chargement() && demandes().size() >= 1; }));
        return ecran;
    }
    // The list is read afresh at each call and grows with each request, so at(n) is the request
    // number n + 1 of the test.
    std::vector<ServeurLocal::RequeteRecue> demandes()
    {
        return serveur().requetes("GET", "mouvements");
    }
    // The query parameters of a request, in order.
    static std::vector<std::pair<std::string, std::string>> parametres(const ServeurLocal::RequeteRecue &r)
    {
        return r.parametres;
    }
    // Not owned: the object belongs to the overrides set in SetUp.
    PartageFactice *m_partage = nullptr;
    // Exported files land here; the folder and its content are deleted when the fixture is
    // destroyed.
    QTemporaryDir m_partages;
};

using Parametres = std::vector<std::pair<std::string, std::string>>;

TEST_F(Mouvements_, SansArticleCommenceSurCeMoisEtDemandeLesParametresDeChaqueSelection)
{
    auto *ecran = ouvrir();
    EXPECT_EQ(ecran->periode(), u"mois"_qs);
    EXPECT_EQ(trouver<QLabel>(u"titreMouvements"_qs)->text(), u"Mouvements"_qs);
    // "Tout" is not offered without an article, so the screen starts on the current month, from
    // the 1st to today, the 5th.
    EXPECT_EQ(chercher(u"periode_tout"_qs), nullptr);
    EXPECT_TRUE(trouver(u"dates"_qs)->isVisible());
    EXPECT_EQ(trouver<Bouton>(u"du"_qs)->text(), u"Du : 01/03/2024"_qs);
    EXPECT_EQ(trouver<Bouton>(u"au"_qs)->text(), u"Au : 05/03/2024"_qs);
    EXPECT_EQ(parametres(demandes().at(0)),
        (Parametres{ { "type", "tous" }, { "page", "1" }, { "du", "2024-03-01" }, { "au", "2024-03-05" } }));

    struct Cas {
        const char *bouton;
        Parametres attendus;
    };
    // The steps build on each other: each click changes either the type or the period and must
    // keep the other, so their order cannot be changed freely. "7 jours" includes today: 28 and 29
    // February plus 1 to 5 March make seven days, 2024 being a leap year.
    const Cas cas[] = {
        { "periode_7j", { { "type", "tous" }, { "page", "1" }, { "du", "2024-02-28" }, { "au", "2024-03-05" } } },
        { "type_sorties", { { "type", "sorties" }, { "page", "1" }, { "du", "2024-02-28" }, { "au", "2024-03-05" } } },
        { "periode_jour", { { "type", "sorties" }, { "page", "1" }, { "du", "2024-03-05" }, { "au", "2024-03-05" } } },
        { "type_entrees", { { "type", "entrees" }, { "page", "1" }, { "du", "2024-03-05" }, { "au", "2024-03-05" } } },
        // The selected chip tapped again loads the same selection afresh.
        { "periode_jour", { { "type", "entrees" }, { "page", "1" }, { "du", "2024-03-05" }, { "au", "2024-03-05" } } },
    };
    std::size_t n = 1;
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.bouton);
        cliquer(QString::fromLatin1(c.bouton));
        // n requests have been made before the click, so the new one has index n. Asking for
        // exactly n + 1 makes the step fail if no request leaves, or if a second one is already
        // there when the loading ends.
        ASSERT_TRUE(attendreQue([&] { return demandes().size() == n + 1 && !ecran->chargement(); }));
        EXPECT_EQ(parametres(demandes().at(n)), c.attendus);
        ++n;
    }
}

TEST_F(Mouvements_, AvecUnArticleCommenceSurToutSansDatesNiBornes)
{
    const std::string riz = ServeurLocal::Demo::articleRiz;
    auto *ecran = ouvrir(QString::fromStdString(riz));
    EXPECT_EQ(ecran->periode(), u"tout"_qs);
    EXPECT_FALSE(trouver(u"titreMouvements"_qs)->isVisible());
    EXPECT_FALSE(trouver(u"dates"_qs)->isVisible());
    EXPECT_EQ(trouver<RangeePuces>(u"periodes"_qs)->puce(0)->objectName(), u"periode_tout"_qs);
    // Comparing the full parameter list also proves that "du" and "au" are absent, and not sent
    // empty, when the whole history is asked for.
    EXPECT_EQ(parametres(demandes().at(0)), (Parametres{ { "type", "tous" }, { "page", "1" }, { "article_id", riz } }));
}

// "7 jours" counts calendar days: a week that holds the spring clock change still starts six days back.
TEST_F(Mouvements_, SeptJoursAuPassageALHeureDEte)
{
    // The process's time zone is changed for this test. tzset() makes the C library read TZ again,
    // both here and after the old value is put back.
    const QByteArray ancien = qgetenv("TZ");
    qputenv("TZ", "Europe/Paris");
    tzset();
    // Paris moved to summer time on 31 March 2024. Going back 6 x 24 hours from 2 April 00:30
    // crosses that shorter day and lands on 26 March at 23:30, one date too early. Counting in
    // days gives 27 March, the date expected below.
    surcharges().horloge = std::make_shared<HorlogeFactice>(QDateTime(QDate(2024, 4, 2), QTime(0, 30)));
    auto *ecran = ouvrir();
    cliquer(u"periode_7j"_qs);
    ASSERT_TRUE(attendreQue([&] { return demandes().size() == 2 && !ecran->chargement(); }));
    // The parameters are copied out first, so the zone is already restored when they are compared.
    // A null value means that TZ was not set at all, which is undone by unsetting it, not by
    // making it empty.
    const Parametres recus = parametres(demandes().at(1));
    if (ancien.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", ancien);
    tzset();
    EXPECT_EQ(
        recus, (Parametres{ { "type", "tous" }, { "page", "1" }, { "du", "2024-03-27" }, { "au", "2024-04-02" } }));
}

TEST_F(Mouvements_, VoirPlusDemandeLaPageSuivanteEtGardeLesTotauxDeLaPremiere)
{
    // The answers are used in the order they are scripted. The second page carries totals of 99 so
    // that a screen taking its totals from the latest page would be caught.
    serveur().scripter("GET",
        "mouvements",
        reponsePage(page({ ligne("2024-03-05T10:00:00", "entree", 3, "Soda", "achat") }, true, { { "12.50", "4" } })));
    serveur().scripter("GET",
        "mouvements",
        reponsePage(page({ ligne("2024-03-04T10:00:00", "sortie", "2", "Riz", "vente") }, false, { { "99", "99" } })));
    auto *ecran = ouvrir();
    ASSERT_TRUE(ecran->totaux().has_value());
    EXPECT_EQ(trouver<QLabel>(u"totalEntrees"_qs)->text(), u"+ 12,5 unités"_qs);
    EXPECT_EQ(trouver<QLabel>(u"totalSorties"_qs)->text(), u"− 4 unités"_qs);
    EXPECT_TRUE(trouver(u"voirPlus"_qs)->isVisible());
    cliquer(u"voirPlus"_qs);
    ASSERT_TRUE(attendreQue([&] { return demandes().size() == 2 && !ecran->chargement(); }));
    // The next page has to repeat the type and the dates of the first; otherwise it would continue
    // a different list.
    EXPECT_EQ(parametres(demandes().at(1)),
        (Parametres{ { "type", "tous" }, { "page", "2" }, { "du", "2024-03-01" }, { "au", "2024-03-05" } }));
    EXPECT_EQ(ecran->modele()->nombreLignes(), 2);
    // The total keeps the server's text "12.50"; only the label turns it into "12,5".
    EXPECT_EQ(ecran->totaux()->entrees, u"12.50"_qs);
    EXPECT_FALSE(ecran->encore());
    EXPECT_FALSE(trouver(u"voirPlus"_qs)->isVisible());
    // Changing the language rewrites the totals already on screen, without a new request being
    // needed for them.
    portee().definirLangue(u"sw"_qs);
    EXPECT_EQ(trouver<QLabel>(u"totalSorties"_qs)->text(), u"− vipimo 4"_qs);
}

// An answer for a selection the user has left never reaches the list, whatever order the answers come in.
TEST_F(Mouvements_, UneNouvelleSelectionPendantUnChargementEcarteLaReponseDeLAncienne)
{
    // The first selection's answer is held and comes after the second one's.
    ServeurLocal::Reponse tardive =
        reponsePage(page({ ligne("2024-03-05T11:00:00", "entree", 9, "Soda", "achat") }, true, { { "9", "0" } }));
    // The test and the scripted answer share this object: the server holds the answer back until
    // liberer() is called.
    auto retenue = std::make_shared<ServeurLocal::Retenue>();
    tardive.retenue = retenue;
    serveur().scripter("GET", "mouvements", tardive);
    serveur().scripter("GET",
        "mouvements",
        reponsePage(page({ ligne("2024-03-05T10:00:00", "sortie", 1, "Sel", "vente") }, false, { { "0", "1" } })));
    // ouvrir() is avoided here because it waits for the loading to end, which the held answer
    // prevents.
    auto *ecran = montrer<EcranMouvements>(std::nullopt);
    // The first request must have reached the server before the second selection is made.
    // Otherwise the second request could arrive first and take the held answer meant for the
    // other.
    ASSERT_TRUE(attendreQue([&] { return retenue->arrivee(); }));
    EXPECT_TRUE(ecran->chargement());
    cliquer(u"type_sorties"_qs);
    ASSERT_TRUE(attendreQue([&] { return demandes().size() == 2 && !ecran->chargement(); }));
    EXPECT_EQ(ecran->modele()->nombreLignes(), 1);
    retenue->liberer();
    // The server saw both requests before the release: the late answer has been handled once both exchanges ended.
    ASSERT_TRUE(attendreQue([&] { return transport().terminees("GET", u"mouvements"_qs) == 2; }));
    // Leaves the event loop time to deliver the late answer to the screen, in case it were wrongly
    // accepted.
    laisserTourner(300);
    EXPECT_EQ(ecran->modele()->nombreLignes(), 1);
    // The row count of 1 would not reveal a late page that replaced the list, as it has one row
    // too. The totals would: that page says 0 out and announces a further page, while the current
    // one says 1 and is the last.
    EXPECT_EQ(ecran->totaux()->sorties, u"1"_qs);
    EXPECT_FALSE(ecran->encore());
    EXPECT_FALSE(ecran->chargement());
}

TEST_F(Mouvements_, UneSelectionHorsLigneEffaceLAncienneEtSeChargeAuRetourDeLaConnexion)
{
    serveur().scripter("GET",
        "mouvements",
        reponsePage(page({ ligne("2024-03-05T10:00:00", "entree", 3, "Soda", "achat") }, true, { { "3", "0" } })));
    auto *ecran = ouvrir();
    ASSERT_EQ(ecran->modele()->nombreLignes(), 1);
    connectivite().signaler(false);
    // The disabled export button shows that the screen has taken in the loss of connection.
    // Clicking a type before that could still send a request.
    ASSERT_TRUE(attendreQue([&] { return !trouver(u"export_pdf"_qs)->isEnabled(); }));
    cliquer(u"type_sorties"_qs);
    // Checked right after the click, without waiting: the old rows and totals are cleared as part
    // of the selection itself, so they are never shown under the new type.
    EXPECT_EQ(ecran->modele()->nombreLignes(), 0);
    EXPECT_FALSE(ecran->totaux().has_value());
    EXPECT_FALSE(ecran->encore());
    EXPECT_FALSE(trouver(u"totaux"_qs)->isVisible());
    EXPECT_TRUE(trouver(u"internetNecessaire"_qs)->isVisible());
    EXPECT_EQ(trouver<QLabel>(u"internetNecessaire"_qs)->text(), u"Internet est nécessaire pour cet écran."_qs);
    EXPECT_EQ(demandes().size(), 1u);
    connectivite().signaler(true);
    ASSERT_TRUE(attendreQue([&] { return demandes().size() == 2 && !ecran->chargement(); }));
    // The request sent on reconnection is for the selection made while offline, not for the one
    // loaded at the opening.
    EXPECT_EQ(parametres(demandes().at(1)).front(), (std::pair<std::string, std::string>{ "type", "sorties" }));
}

TEST_F(Mouvements_, UnEchecDeLaNouvelleSelectionMontreSonErreurSansLesChiffresDeLAncienne)
{
    serveur().scripter("GET",
        "mouvements",
        reponsePage(page({ ligne("2024-03-05T10:00:00", "entree", 3, "Soda", "achat") }, true, { { "3", "0" } })));
    // The first answer serves the opening and the cut meets the request made by the period chip.
    serveur().scripter("GET", "mouvements", ServeurLocal::Reponse::coupure(2));
    auto *ecran = ouvrir();
    cliquer(u"periode_jour"_qs);
    ASSERT_TRUE(attendreQue([&] { return ecran->erreur().has_value(); }));
    EXPECT_EQ(*ecran->erreur(), u"Pas de connexion au serveur. Vérifiez internet."_qs);
    EXPECT_TRUE(trouver(u"erreurMouvements"_qs)->isVisible());
    EXPECT_EQ(ecran->modele()->nombreLignes(), 0);
    EXPECT_FALSE(ecran->totaux().has_value());
    EXPECT_FALSE(trouver(u"voirPlus"_qs)->isVisible());
    // An empty list after a failure must not be presented as "no movement": the error text takes
    // the place of the empty text.
    EXPECT_FALSE(trouver(u"aucunMouvement"_qs)->isVisible());
}

TEST_F(Mouvements_, HorsLigneALOuvertureNeDemandeRienPuisChargeALaConnexion)
{
    // Set before the screen is created, so the screen opens offline and doesn't first load and
    // then lose its connection.
    connectiviteInitiale(false);
    auto *ecran = montrer<EcranMouvements>(std::nullopt);
    laisserTourner();
    EXPECT_TRUE(demandes().empty());
    EXPECT_TRUE(trouver(u"internetNecessaire"_qs)->isVisible());
    EXPECT_FALSE(trouver(u"export_pdf"_qs)->isEnabled());
    connectivite().signaler(true);
    ASSERT_TRUE(attendreQue([&] { return demandes().size() == 1 && !ecran->chargement(); }));
    EXPECT_FALSE(trouver(u"internetNecessaire"_qs)->isVisible());
}

// "nom" becomes the test's name, so it has to be letters, digits or underscores. A case without an
// article exports the current month; one with an article exports the whole history.
struct CasExport {
    const char *nom;
    std::optional<const char *> article;
    const char *bouton;
    const char *fichier;
    const char *mime;
};

class ExportMouvements : public Mouvements_, public ::testing::WithParamInterface<CasExport>
{
};

TEST_P(ExportMouvements, EcritLeFichierDuServeurEtLeDonneAuPartage)
{
    const CasExport &cas = GetParam();
    auto *ecran = ouvrir(cas.article ? std::optional<QString>(QString::fromLatin1(*cas.article)) : std::nullopt);
    cliquer(QString::fromLatin1(cas.bouton));
    const QString fichier = QString::fromLatin1(cas.fichier);
    // The toast comes at the end of the export and names the file, so the share's record can be
    // read from here on.
    ASSERT_TRUE(attendreQue([&] { return navigateur().toast()->texte() == u"Fichier prêt : "_qs + fichier; }));
    // ASSERT is needed because constFirst() on an empty list is undefined behaviour.
    ASSERT_EQ(m_partage->appels().size(), 1);
    EXPECT_EQ(m_partage->appels().constFirst().chemin, QDir(m_partages.path()).filePath(fichier));
    EXPECT_EQ(m_partage->appels().constFirst().mime, QString::fromLatin1(cas.mime));
    EXPECT_EQ(m_partage->appels().constFirst().sujet, fichier);
    const auto exportation = serveur().derniere("GET", "mouvements/export");
    ASSERT_TRUE(exportation.has_value());
    EXPECT_EQ(exportation->parametres.front().first, "format");
    QFile ecrit(m_partage->appels().constFirst().chemin);
    ASSERT_TRUE(ecrit.open(QIODevice::ReadOnly));
    // A PDF starts with "%PDF"; an .xlsx file is a ZIP archive and starts with "PK". The
    // std::string makes the comparison one of contents, where two char pointers would be compared
    // by address.
    EXPECT_TRUE(ecrit.readAll().startsWith(cas.mime == std::string("application/pdf") ? "%PDF" : "PK"));
    EXPECT_FALSE(ecran->exportEnCours().has_value());
    EXPECT_TRUE(trouver(u"export_pdf"_qs)->isEnabled());
}

// The file name carries the bounds of the period, 1 to 5 March; the export of the whole history
// has no bounds and is plainly "mouvements.xlsx".
INSTANTIATE_TEST_SUITE_P(Mouvements,
    ExportMouvements,
    ::testing::Values(
        CasExport{ "pdfDuMois", std::nullopt, "export_pdf", "mouvements-2024-03-01-2024-03-05.pdf", "application/pdf" },
        CasExport{ "tableurDeToutLHistorique",
            ServeurLocal::Demo::articleRiz,
            "export_xlsx",
            "mouvements.xlsx",
            "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet" }),
    [](const auto &info) { return std::string(info.param.nom); });

TEST_F(Mouvements_, UnPartageQuiEchoueMontreSonMessageEtRendLesBoutons)
{
    auto *ecran = ouvrir();
    m_partage->echouerAuProchain(true);
    cliquer(u"export_pdf"_qs);
    ASSERT_TRUE(attendreQue([&] { return !navigateur().toast()->texte().isEmpty(); }));
    // The wait above accepts whatever text comes first, so the success sentence has to be ruled
    // out here.
    EXPECT_FALSE(navigateur().toast()->texte().startsWith(u"Fichier prêt"_qs));
    EXPECT_FALSE(ecran->exportEnCours().has_value());
    EXPECT_TRUE(trouver(u"export_pdf"_qs)->isEnabled());
    EXPECT_TRUE(trouver(u"export_xlsx"_qs)->isEnabled());
    // The next export runs normally.
    m_partage->echouerAuProchain(false);
    // The toast may still hold the failure sentence at this point, so the wait looks for the
    // success prefix and not merely for some text.
    cliquer(u"export_xlsx"_qs);
    EXPECT_TRUE(attendreQue([&] { return navigateur().toast()->texte().startsWith(u"Fichier prêt : "_qs); }));
}

// The sentence of a failed share is the application's own: it is said in the screen's language, and the dates'
// labels take each language's colon.
TEST_F(Mouvements_, UnPartageQuiEchoueLeDitDansLaLangueDeLEcran)
{
    ouvrir();
    const struct {
        const char *langue;
        QString message;
        QString du;
    } cas[] = {
        { "fr", u"Partage impossible."_qs, u"Du : 01/03/2024"_qs },
        { "en", u"The file could not be shared."_qs, u"From: 01/03/2024"_qs },
        { "sw", u"Faili haikuweza kushirikiwa."_qs, u"Kuanzia: 01/03/2024"_qs },
    };
    // One screen goes through the three languages in turn, so the labels have to follow a change
    // of language after the opening. The sentences all differ, so the toast left by the previous
    // round cannot satisfy the wait.
    for (const auto &c : cas) {
        portee().definirLangue(QString::fromLatin1(c.langue));
        EXPECT_EQ(trouver<Bouton>(u"du"_qs)->text(), c.du);
        m_partage->echouerAuProchain(true);
        cliquer(u"export_pdf"_qs);
        EXPECT_TRUE(attendreQue([&] { return navigateur().toast()->texte() == c.message; }))
            << navigateur().toast()->texte().toStdString();
        // A disabled button ignores clicks, so the next round must not begin before this export
        // has given its buttons back.
        ASSERT_TRUE(attendreQue([&] { return trouver(u"export_pdf"_qs)->isEnabled(); }));
    }
}

TEST_F(Mouvements_, UnRefusDeLExportMontreLeMessageDuServeurSansPartager)
{
    // The two refusals are used in order. The first carries a JSON message, which is shown as it
    // is; the second is an HTML page without one, so the screen falls back on its own sentence
    // with the status, 503.
    serveur().scripter(
        "GET", "mouvements/export", ServeurLocal::Reponse::erreur(500, { { "message", "Export indisponible." } }));
    serveur().scripter("GET", "mouvements/export", ServeurLocal::Reponse::html(503, "<html>panne</html>"));
    auto *ecran = ouvrir();
    cliquer(u"export_xlsx"_qs);
    EXPECT_TRUE(attendreQue([&] { return navigateur().toast()->texte() == u"Export indisponible."_qs; }));
    EXPECT_FALSE(ecran->exportEnCours().has_value());
    cliquer(u"export_pdf"_qs);
    EXPECT_TRUE(attendreQue([&] { return navigateur().toast()->texte() == u"Erreur du serveur (503)."_qs; }));
    EXPECT_FALSE(ecran->exportEnCours().has_value());
    // Checked once after both refusals: an answer with an error status must not be written and
    // handed over as if it were the document.
    EXPECT_TRUE(m_partage->appels().isEmpty());
}

}

namespace
{

// A file that cannot be written (on Windows, a previous export still open in a spreadsheet): the export ends with
// the message and its buttons come back.
TEST_F(Mouvements_, UnFichierImpossibleAEcrireMontreSonMessage)
{
    // A folder with the export's own name makes opening the file for writing fail on all
    // platforms. The name has to match the default period, 1 to 5 March, or the export would
    // simply succeed.
    ASSERT_TRUE(QDir(m_partages.path()).mkdir(u"mouvements-2024-03-01-2024-03-05.pdf"_qs));
    auto *ecran = ouvrir();
    cliquer(u"export_pdf"_qs);
    ASSERT_TRUE(attendreQue([&] { return navigateur().toast()->texte() == u"Écriture du fichier impossible."_qs; }));
    EXPECT_FALSE(ecran->exportEnCours().has_value());
    EXPECT_TRUE(trouver(u"export_pdf"_qs)->isEnabled());
    EXPECT_TRUE(m_partage->appels().isEmpty());
}

}

namespace
{

// At a phone width in French and Swahili, with two days of rows and the totals: the export buttons and the two totals
// lie inside the screen.
class MouvementsEtroits : public Mouvements_, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(MouvementsEtroits, LEnteteEtLesTotauxTiennentDansLaLargeur)
{
    // The page announces a further one so that the "voirPlus" button shows and can be measured
    // with the rest.
    serveur().scripter("GET",
        "mouvements",
        reponsePage(page({ ligne("2024-03-05T14:07:00", "sortie", "2.500", "Riz parfumé", "vente"),
                             ligne("2024-03-05T09:30:00", "entree", 24, "Soda 33 cl", "achat"),
                             ligne("2024-03-04T18:00:00", "entree", "1", std::nullopt, "ajustement"),
                             ligne("2024-03-04T08:00:00", "sortie", 12, "Farine de blé", "consommation_production") },
            true,
            { { "1250.5", "14.5" } })));
    // The language and width are set before the opening, so the header and totals are laid out
    // with their final texts at 380 pixels.
    portee().definirLangue(QString::fromLatin1(GetParam()));
    racine().resize(380, 760);
    auto *ecran = ouvrir();
    ASSERT_EQ(ecran->modele()->nombreLignes(), 4);
    // Delivers the layout requests still queued after the rows and totals arrived, so that the
    // positions read below are final.
    QCoreApplication::sendPostedEvents();
    for (const char *nom : { "export_pdf", "export_xlsx", "boiteEntrees", "boiteSorties", "voirPlus" }) {
        QWidget *w = trouver(QString::fromLatin1(nom));
        // Visibility is checked as well, because a hidden widget could pass the containment check
        // with a rectangle nobody sees.
        EXPECT_TRUE(w->isVisible()) << nom;
        EXPECT_TRUE(ecran->rect().contains(QRect(w->mapTo(ecran, QPoint(0, 0)), w->size()))) << nom;
    }
}

INSTANTIATE_TEST_SUITE_P(Langues, MouvementsEtroits, ::testing::Values("fr", "sw"));

}
