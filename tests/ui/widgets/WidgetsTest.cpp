/*
 * Exercises the widgets, the page and overlay navigation, the live list model, photo loading,
 * initials and the opening of web addresses. Waits on pages, sheets and dialogs end through
 * coroutines: a test stores the answer in an optional and runs the event loop until it is filled.
 * Time for the toast comes from a fake clock, while photos come over HTTP from a server run on the
 * loopback by the test itself. Photo tests start the server first, then declare its address as the
 * local origin, a setting shared by the whole process that they withdraw at the end.
 */
#include <QBuffer>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <thread>

#include <QCoro/QCoroFuture>
#include <gtest/gtest.h>

#include "Attendre.h"
#include "HorlogeFactice.h"
#include "ServeurLocal.h"
#include "config.h"
#include "l10n/PorteeL.h"
#include "plateforme/gui/ChargeurImages.h"
#include "plateforme/gui/OuvreurUrlFactice.h"
#include "ui/ModeleListeVivante.h"
#include "ui/Navigateur.h"
#include "ui/Toast.h"
#include "ui/theme/Couleurs.h"
#include "ui/widgets/BandeauHorsLigne.h"
#include "ui/widgets/BarreTerminer.h"
#include "ui/widgets/BoutonDegrade.h"
#include "ui/widgets/CarteDegrade.h"
#include "ui/widgets/DialogueConfirmation.h"
#include "ui/widgets/Initiales.h"
#include "ui/widgets/PhotoArticle.h"
#include "ui/widgets/PhotosCartes.h"

#include <httplib.h>

namespace
{

// A localised root holding the widget under test.
struct Racine {
    // Must stay declared before portee, whose initialiser takes its address.
    QWidget fenetre;
    PorteeL *portee = new PorteeL(&fenetre);
    Racine()
    {
        fenetre.resize(600, 400);
    }
};

TEST(BandeauHorsLigne, SuitLaConnexionEtLeCompte)
{
    Racine r;
    FournisseurVivant<bool> connecte;
    FournisseurVivant<qint64> enAttente;
    enAttente.publier(3);
    auto *bandeau = new BandeauHorsLigne(&connecte, &enAttente, &r.fenetre);
    r.fenetre.show();
    // The monitor has not answered: nothing, even with pending operations.
    EXPECT_TRUE(bandeau->isHidden());
    // The checks follow with no turn of the event loop, so the banner has to react to a published
    // value at once.
    connecte.publier(false);
    EXPECT_FALSE(bandeau->isHidden());
    EXPECT_EQ(bandeau->texte(), QStringLiteral("Hors ligne — 3 opérations en attente"));
    enAttente.publier(1);
    EXPECT_EQ(bandeau->texte(), QStringLiteral("Hors ligne — 1 opération en attente"));
    enAttente.recharger(); // a count still loading reads as 0
    EXPECT_EQ(bandeau->texte(), QStringLiteral("Hors ligne"));
    // The language changes while the banner is showing; its text must follow without a new value
    // from either provider.
    r.portee->definirLangue(QStringLiteral("en"));
    EXPECT_EQ(bandeau->texte(), QStringLiteral("Offline"));
    connecte.publier(true);
    EXPECT_TRUE(bandeau->isHidden());
    // The failure comes after a published true: an unknown state hides the banner just as a
    // connection does. Only a known false shows it.
    connecte.echouer(std::make_exception_ptr(std::runtime_error("moniteur")));
    EXPECT_TRUE(bandeau->isHidden());
}

TEST(BoutonDegrade, SansActionInerteEtADemiOpacite)
{
    Racine r;
    int appuis = 0;
    auto *actif = new BoutonDegrade(
        {}, QStringLiteral("Valider"), [&] { ++appuis; }, &r.fenetre);
    // The empty action is what makes this button inert; its text and size are the same as the
    // other's.
    auto *inerte = new BoutonDegrade({}, QStringLiteral("Valider"), {}, &r.fenetre);
    actif->setGeometry(0, 0, 300, 56);
    inerte->setGeometry(0, 100, 300, 56);
    r.fenetre.show();
    QTest::mouseClick(actif, Qt::LeftButton);
    QTest::mouseClick(inerte, Qt::LeftButton);
    // Both buttons were clicked once, so a count of 1 is the active button's click alone.
    EXPECT_EQ(appuis, 1);
    EXPECT_DOUBLE_EQ(actif->opacite(), 1.0);
    EXPECT_DOUBLE_EQ(inerte->opacite(), 0.5);
    EXPECT_FALSE(inerte->isEnabled());
    EXPECT_EQ(actif->sizeHint().height(), 56);
    // Drawn with the default gradient and white text: the middle of the label is light on blue.
    const QImage image = actif->grab().toImage();
    // In a button 300 wide and 56 high, (4, 28) is near the left edge at half height. Comparing
    // blue with red, not with an exact colour, leaves the shades of the gradient free to change.
    EXPECT_EQ(image.pixelColor(4, 28).blue() > image.pixelColor(4, 28).red(), true);
}

TEST(CarteDegrade, ListeVideDegradeParDefautEtTexteBlanc)
{
    auto *texte = new QLabel(QStringLiteral("Total"));
    CarteDegrade carte({}, texte);
    EXPECT_EQ(carte.couleurTexte(), QColor(Qt::white));
    // Polishing normally happens when a widget is first shown. The card is never shown here, so it
    // and its label are polished by hand before the label's palette is read.
    carte.ensurePolished();
    texte->ensurePolished();
    EXPECT_EQ(texte->palette().color(QPalette::WindowText), QColor(Qt::white));
    // On a white card the text turns black, so the colour depends on the gradient given. This card
    // also has no content at all.
    CarteDegrade claire({ QStringLiteral("#FFFFFF") }, nullptr);
    EXPECT_EQ(claire.couleurTexte(), QColor(Qt::black));
}

TEST(BarreTerminer, MontreLeContenuSansRienAjouter)
{
    auto *contenu = new QLabel(QStringLiteral("page"));
    BarreTerminer barre(contenu);
    barre.resize(200, 100);
    barre.show();
    EXPECT_EQ(barre.contenu(), contenu);
    // A child's geometry is in its parent's coordinates, so equality with rect(), here 200 by 100
    // from (0, 0), leaves no room for a margin or an added row.
    EXPECT_EQ(contenu->geometry(), barre.rect());
}

// Pages and overlay contents that close with a typed value.
class PageNombre final : public QLabel
{
public:
    using Resultat = int;
    using QLabel::QLabel;
};
// Resultat sets the type that a wait on this content yields, here an optional QString; a plain
// QLabel, which has none, gives a wait without a value. Being a button, the content can be clicked
// to close itself.
class FeuilleClient final : public QPushButton
{
public:
    using Resultat = QString;
    using QPushButton::QPushButton;
};

TEST(Navigateur, LesPagesEtLesFeuillesRendentLeurResultat)
{
    Navigateur nav;
    nav.resize(600, 400);
    nav.definirPremierePage(new QLabel(QStringLiteral("accueil")));
    nav.show();
    auto *page = new PageNombre(QStringLiteral("détail"));
    // Two levels of optional: the outer one is filled when the wait ends, the inner one when the
    // page closed with a value. Popping with 42 fills both; going back fills the outer one with an
    // empty inner one.
    std::optional<std::optional<int>> recuPage;
    recevoir(nav.pousser(page), &recuPage);
    EXPECT_EQ(nav.pageCourante(), page);
    EXPECT_EQ(Navigateur::de(page), &nav);
    nav.retirer(page, 42);
    // The waiting coroutine may resume later than retirer() returns, so the event loop runs until
    // the answer is in.
    ASSERT_TRUE(attendreQue([&] { return recuPage.has_value(); }));
    EXPECT_EQ(*recuPage, std::optional<int>(42));
    // The first page counts in the depth, so 1 means that just the home page is left.
    EXPECT_EQ(nav.profondeur(), 1);

    // A sheet closed by its content completes with the content's answer; a press on the backdrop with nothing.
    auto *contenu = new FeuilleClient(QStringLiteral("Choisir"));
    std::optional<std::optional<QString>> choix;
    recevoir(nav.ouvrirFeuille(contenu), &choix);
    // The content is also the context object, so the connection ends when the sheet's content is
    // destroyed.
    QObject::connect(contenu, &QPushButton::clicked, contenu, [&] { nav.fermer(contenu, QStringLiteral("client-1")); });
    QTest::mouseClick(contenu, Qt::LeftButton);
    ASSERT_TRUE(attendreQue([&] { return choix.has_value(); }));
    EXPECT_EQ(*choix, std::optional<QString>(QStringLiteral("client-1")));

    auto *question = new DialogueConfirmation(
        QStringLiteral("Supprimer ?"), QString(), QStringLiteral("Non"), QStringLiteral("Oui"));
    std::optional<std::optional<bool>> dialogue;
    recevoir(nav.ouvrirDialogue(question), &dialogue);
    auto *fond = nav.findChild<QWidget *>(QStringLiteral("dialogue"));
    ASSERT_NE(fond, nullptr);
    // Without a point, QTest clicks the middle of the widget; the corner (2, 2) presses the
    // backdrop itself.
    QTest::mouseClick(fond, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_TRUE(attendreQue([&] { return dialogue.has_value(); }));
    // The wait is over but holds neither true nor false: a dismissed dialog differs here from one
    // answered "Non".
    EXPECT_FALSE(dialogue->has_value());
    // The answer can arrive before the overlay is taken down, so its removal is waited for
    // separately.
    EXPECT_TRUE(QTest::qWaitFor([&] { return nav.superpositionsOuvertes() == 0; }));
}

TEST(Navigateur, UnePageSansResultatFinitAuRetourEtUnePageTypeeSansValeur)
{
    Navigateur nav;
    nav.definirPremierePage(new QLabel(QStringLiteral("accueil")));
    bool finie = false;
    // The task and the flag are parameters, not captures: a coroutine keeps its parameters in its
    // own frame, whereas captures stay in the lambda object and must not be used after it is gone.
    auto attendreFin = [](QCoro::Task<> tache, bool *drapeau) -> QCoro::Task<> {
        co_await std::move(tache);
        *drapeau = true;
    };
    // A QCoro task starts running when called and goes on after its Task object is dropped, so the
    // result needs no keeping. The flag must outlive the wait.
    attendreFin(nav.pousser(new QLabel(QStringLiteral("aide"))), &finie);
    EXPECT_FALSE(finie);
    auto *formulaire = new PageNombre(QStringLiteral("formulaire"));
    std::optional<std::optional<int>> recu;
    recevoir(nav.pousser(formulaire), &recu);
    // Back pops the typed page without a value; back again the plain one.
    nav.retour();
    ASSERT_TRUE(attendreQue([&] { return recu.has_value(); }));
    EXPECT_FALSE(recu->has_value());
    // The first step back ends the wait of the top page alone; the help page below is still open.
    EXPECT_FALSE(finie);
    nav.retour();
    EXPECT_TRUE(attendreQue([&] { return finie; }));
    EXPECT_EQ(nav.profondeur(), 1);
}

TEST(Navigateur, UneAttenteParCoroutineReprendAuRetrait)
{
    Navigateur nav;
    nav.definirPremierePage(new QLabel(QStringLiteral("accueil")));
    auto *page = new FeuilleClient(QStringLiteral("formulaire"));
    std::optional<std::optional<QString>> recu;
    recevoir(nav.pousser(page), &recu);
    // Pushing the page must not complete the wait; the value arrives with retirer().
    EXPECT_FALSE(recu.has_value());
    nav.retirer(page, QStringLiteral("enregistré"));
    EXPECT_TRUE(attendreQue([&] { return recu.has_value(); }));
    EXPECT_EQ(*recu, std::optional<QString>(QStringLiteral("enregistré")));
}

TEST(Toast, UnNouveauMessageRemplaceLAncienEtRepartPourSaDuree)
{
    // Declared before the navigator, which holds a pointer to it, so that it is destroyed after
    // it.
    HorlogeFactice horloge;
    Navigateur nav(nullptr, &horloge);
    nav.resize(600, 400);
    nav.show();
    nav.montrerMessage(QStringLiteral("Pas de connexion au serveur."));
    // The first message has been up for 3000 ms when the second replaces it. The second then lasts
    // a full 4000 ms: still there at 3000 + 3999 = 6999, gone at 7000. A countdown left over from
    // the first would have cleared it early.
    horloge.avancer(3000);
    nav.montrerMessage(QStringLiteral("Enregistré."));
    EXPECT_EQ(nav.toast()->texte(), QStringLiteral("Enregistré."));
    EXPECT_LE(nav.toast()->geometry().bottom(), nav.height());
    horloge.avancer(3999);
    EXPECT_EQ(nav.toast()->texte(), QStringLiteral("Enregistré."));
    horloge.avancer(1);
    // An empty text is how the toast tells that no message is showing.
    EXPECT_EQ(nav.toast()->texte(), QString());
}

TEST(ModeleListeVivante, GardeLesLignesQuandLesClesNeChangentPas)
{
    struct Ligne {
        QString id;
        int quantite;
    };
    // The model is given two functions: one returns the key that identifies a row, the other the
    // row's data for a role.
    ModeleListeVivante<Ligne, QString> modele([](const Ligne &l) { return l.id; },
        [](const Ligne &l, int role) { return role == Qt::DisplayRole ? QVariant(l.quantite) : QVariant(); });
    QSignalSpy reinitialisations(&modele, &QAbstractItemModel::modelReset);
    QSignalSpy changements(&modele, &QAbstractItemModel::dataChanged);
    modele.remplacer({ { QStringLiteral("a"), 1 }, { QStringLiteral("b"), 2 } });
    EXPECT_EQ(reinitialisations.count(), 1);
    // The keys are still a, b in the same order, so the rows are updated in place and the model is
    // not reset. A reset would make a view lose its selection and current row.
    modele.remplacer({ { QStringLiteral("a"), 5 }, { QStringLiteral("b"), 2 } });
    EXPECT_EQ(reinitialisations.count(), 1);
    // This Ligne has no operator==, so the model cannot tell which rows are equal; one dataChanged
    // is expected for the whole replacement.
    EXPECT_EQ(changements.count(), 1);
    EXPECT_EQ(modele.data(modele.index(0), Qt::DisplayRole).toInt(), 5);
    // Row a has gone, so the list of keys differs and the model resets a second time.
    modele.remplacer({ { QStringLiteral("b"), 2 } });
    EXPECT_EQ(reinitialisations.count(), 2);
    EXPECT_EQ(modele.rowCount(), 1);
    // Row 3 does not exist, so index(3) is invalid and data() must answer with an empty QVariant.
    EXPECT_FALSE(modele.data(modele.index(3), Qt::DisplayRole).isValid());
}

// Rows that compare: a load that found the same rows announces nothing, so the view repaints nothing; otherwise the
// span from the first changed row to the last.
TEST(ModeleListeVivante, NAnnonceQueLesLignesChangees)
{
    struct Ligne {
        QString id;
        int quantite;
        bool operator==(const Ligne &) const = default;
    };
    ModeleListeVivante<Ligne, QString> modele([](const Ligne &l) { return l.id; },
        [](const Ligne &l, int role) { return role == Qt::DisplayRole ? QVariant(l.quantite) : QVariant(); });
    const auto lignes = [](int a, int b, int c, int d) {
        return std::vector<Ligne>{ { QStringLiteral("a"), a },
            { QStringLiteral("b"), b },
            { QStringLiteral("c"), c },
            { QStringLiteral("d"), d } };
    };
    modele.remplacer(lignes(1, 2, 3, 4));
    // Created after the first fill, so it counts just the replacements that follow.
    QSignalSpy changements(&modele, &QAbstractItemModel::dataChanged);
    modele.remplacer(lignes(1, 2, 3, 4));
    EXPECT_EQ(changements.count(), 0);
    // From 1, 2, 3, 4 to 1, 7, 8, 4, rows 1 and 2 differ: one signal covers both, with row 1 as
    // its first argument and row 2 as its second.
    modele.remplacer(lignes(1, 7, 8, 4));
    ASSERT_EQ(changements.count(), 1);
    EXPECT_EQ(changements.at(0).at(0).value<QModelIndex>().row(), 1);
    EXPECT_EQ(changements.at(0).at(1).value<QModelIndex>().row(), 2);
    EXPECT_EQ(modele.data(modele.index(2), Qt::DisplayRole).toInt(), 8);
}

}

namespace
{

// A picture server on the loopback, as the development origin allows.
class ServeurPhotos
{
public:
    // The picture is encoded before the thread starts, since the handler reads m_png from the
    // server's threads. The constructor returns once the server is running, with its port known.
    ServeurPhotos()
    {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(QColor(200, 30, 30));
        QBuffer tampon(&m_png);
        tampon.open(QIODevice::WriteOnly);
        image.save(&tampon, "PNG");
        // This is the one route, so any other path gets a 404 without passing here and is not
        // counted in m_requetes.
        m_serveur.Get("/storage/articles/rouge.png", [this](const httplib::Request &, httplib::Response &reponse) {
            ++m_requetes;
            // Lets a client's cache reuse the picture for an hour without asking again, which the
            // disk cache check relies on.
            reponse.set_header("Cache-Control", "max-age=3600");
            // The size is passed explicitly because PNG data contains zero bytes, at which a plain
            // C string would end.
            reponse.set_content(std::string(m_png.constData(), std::size_t(m_png.size())), "image/png");
        });
        m_port = m_serveur.bind_to_any_port("127.0.0.1");
        m_fil = std::thread([this] { m_serveur.listen_after_bind(); });
        // Without this wait a test could send a request, or call stop(), before the server is
        // listening.
        while (!m_serveur.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~ServeurPhotos()
    {
        arreter();
    }
    // May be called twice, by a test and then by the destructor: joining a thread already joined
    // would throw, hence the joinable() check. Destroying a thread not yet joined would end the
    // program.
    void arreter()
    {
        m_serveur.stop();
        if (m_fil.joinable())
            m_fil.join();
    }
    [[nodiscard]] int port() const
    {
        return m_port;
    }
    [[nodiscard]] int requetes() const
    {
        return m_requetes;
    }

private:
    QByteArray m_png;
    httplib::Server m_serveur;
    std::thread m_fil;
    // Atomic because the server's threads increment it while the test reads it.
    std::atomic<int> m_requetes{ 0 };
    int m_port = 0;
};

TEST(PhotoArticle, ChargeMetEnCacheEtMontreLeRemplacantSansTexte)
{
    ServeurPhotos serveur;
    ASSERT_TRUE(Config::definirOrigineLocale(QStringLiteral("http://127.0.0.1:%1").arg(serveur.port())));
    QTemporaryDir cache;
    ChargeurImages chargeur(cache.path());
    QWidget fenetre;
    fenetre.resize(300, 200);
    auto *photo =
        new PhotoArticle(chargeur, QStringLiteral("demo"), QStringLiteral("articles/rouge.png"), 12, &fenetre);
    auto *absente =
        new PhotoArticle(chargeur, QStringLiteral("demo"), QStringLiteral("articles/absente.png"), 12, &fenetre);
    photo->setGeometry(0, 0, 100, 100);
    absente->setGeometry(150, 0, 100, 100);
    fenetre.show();
    EXPECT_TRUE(photo->adresse().path().endsWith(QStringLiteral("/storage/articles/rouge.png")));
    // Waits for the loading to end either way, so a failed load is reported by the state checks
    // below instead of using up the 10 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return photo->etat() != PhotoArticle::Etat::Chargement; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return absente->etat() != PhotoArticle::Etat::Chargement; }, 10000));
    EXPECT_EQ(photo->etat(), PhotoArticle::Etat::Chargee);
    EXPECT_EQ(absente->etat(), PhotoArticle::Etat::Echec);
    EXPECT_EQ(photo->grab().toImage().pixelColor(50, 50), QColor(200, 30, 30));
    // The corner lies outside the rounded clip.
    EXPECT_NE(photo->grab().toImage().pixelColor(0, 0), QColor(200, 30, 30));
    EXPECT_TRUE(absente->findChildren<QLabel *>().isEmpty());
    EXPECT_EQ(absente->grab().toImage().pixelColor(50, 8), absente->palette().color(QPalette::AlternateBase));

    // Served again from the disk cache once the server is gone.
    serveur.arreter();
    auto *encore =
        new PhotoArticle(chargeur, QStringLiteral("demo"), QStringLiteral("articles/rouge.png"), 0, &fenetre);
    ASSERT_TRUE(QTest::qWaitFor([&] { return encore->etat() != PhotoArticle::Etat::Chargement; }, 10000));
    EXPECT_EQ(encore->etat(), PhotoArticle::Etat::Chargee);
    // With the server stopped, it is the Chargee state that shows the cache was used; the count
    // shows that the first load took a single request.
    EXPECT_EQ(serveur.requetes(), 1);
    Config::retirerOrigineLocale();
}

}

namespace
{

// A photo whose body goes on and on, with or without an announced length: the load fails (the placeholder shows)
// once past the limit, without reading the rest.
TEST(ChargeurImages, UnePhotoSansFinEstAbandonneePasseLaLimite)
{
    constexpr qint64 Mio = 1024 * 1024;
    ServeurLocal serveur;
    ASSERT_TRUE(Config::definirOrigineLocale(QString::fromStdString(serveur.origine())));
    QTemporaryDir cache;
    ChargeurImages chargeur(cache.path());
    for (const bool annoncee : { false, true }) {
        const std::string chemin = annoncee ? "/storage/articles/annoncee.png" : "/storage/articles/sans-fin.png";
        // Shared between the scripted reply and the test, which reads the number of bytes sent
        // after the load has failed. The body is four times the limit, so it cannot end before the
        // limit is passed.
        auto flux =
            std::make_shared<ServeurLocal::Flux>("\x89PNG\r\n", "IDAT", 4 * Config::tailleMaxReponse(), annoncee);
        serveur.scripter("GET", chemin, ServeurLocal::Reponse::enFlux(flux));
        EXPECT_THROW(
            attendre(chargeur.charger(QUrl(QString::fromStdString(serveur.origine() + chemin)))), std::runtime_error)
            << chemin;
        // What may still be on its way: the loopback connection's buffers and the reply's own.
        EXPECT_LT(flux->envoyes.load(), Config::tailleMaxReponse() + 24 * Mio) << chemin;
    }
    Config::retirerOrigineLocale();
}

// The photos of a card list: one fetch per path whatever the number of cards asking, scaled to the thumbnail; a
// missing one stays failed without being asked again; vider() forgets what was loaded.
TEST(PhotosCartes, UneDemandeParCheminEchecRetenuEtOubliAuVidage)
{
    ServeurPhotos serveur;
    ASSERT_TRUE(Config::definirOrigineLocale(QStringLiteral("http://127.0.0.1:%1").arg(serveur.port())));
    QTemporaryDir cache;
    ChargeurImages chargeur(cache.path());
    // The second argument is a function, not a fixed string; the last is the side of the square
    // thumbnails.
    PhotosCartes photos(
        chargeur, [] { return QStringLiteral("demo"); }, 20);
    int arrivees = 0;
    QObject::connect(&photos, &PhotosCartes::arrivee, &photos, [&arrivees] { ++arrivees; });
    const QString rouge = QStringLiteral("articles/rouge.png");
    const QString absente = QStringLiteral("articles/absente.png");

    // No path and an empty path both mean that there is no photo, so nothing is loading for them.
    EXPECT_EQ(photos.etat(std::nullopt), DelegueProduit::SansPhoto);
    EXPECT_EQ(photos.etat(QString()), DelegueProduit::SansPhoto);
    // Asking for a state starts the load. Six calls on two paths lead to two arrivals, as a path
    // already loading is not loaded again.
    for (int carte = 0; carte < 3; ++carte) {
        EXPECT_EQ(photos.etat(rouge), DelegueProduit::PhotoEnChargement);
        EXPECT_EQ(photos.etat(absente), DelegueProduit::PhotoEnChargement);
    }
    // With true, donnee() gives the image, invalid until it is loaded; with false, it gives the
    // state.
    EXPECT_FALSE(photos.donnee(rouge, true).isValid());
    // A failure is announced by arrivee like a success, so the red photo and the absent one make
    // 2.
    ASSERT_TRUE(QTest::qWaitFor([&arrivees] { return arrivees == 2; }, 10000));
    EXPECT_EQ(photos.donnee(rouge, false).toInt(), int(DelegueProduit::PhotoChargee));
    EXPECT_EQ(photos.donnee(rouge, true).value<QImage>().size(), QSize(20, 20));
    EXPECT_EQ(photos.image(rouge).pixelColor(10, 10), QColor(200, 30, 30));
    // Cut to a card's photo zone at its pixel ratio, made once for that size.
    const QPixmap zone = photos.couverture(rouge, QSize(30, 12), 2.0);
    // A zone of 30 by 12 at a ratio of 2.0 needs 60 by 24 device pixels, and (30, 12) is then its
    // centre.
    EXPECT_EQ(zone.size(), QSize(60, 24));
    EXPECT_EQ(zone.devicePixelRatio(), 2.0);
    EXPECT_EQ(zone.toImage().pixelColor(30, 12), QColor(200, 30, 30));
    // Equal cache keys mean that the same pixmap was handed back, not one scaled anew.
    EXPECT_EQ(photos.couverture(rouge, QSize(30, 12), 2.0).cacheKey(), zone.cacheKey());
    EXPECT_TRUE(photos.couverture(absente, QSize(30, 12), 2.0).isNull());
    EXPECT_EQ(photos.etat(absente), DelegueProduit::PhotoEnEchec);
    EXPECT_FALSE(photos.donnee(absente, true).isValid());
    EXPECT_EQ(serveur.requetes(), 1);

    photos.vider();
    EXPECT_TRUE(photos.image(rouge).isNull());
    EXPECT_TRUE(photos.couverture(rouge, QSize(30, 12), 2.0).isNull());
    // Asking again after vider() starts a new load. The absent photo is not asked for, so the
    // count of arrivals goes from 2 to 3.
    EXPECT_EQ(photos.etat(rouge), DelegueProduit::PhotoEnChargement);
    ASSERT_TRUE(QTest::qWaitFor([&arrivees] { return arrivees == 3; }, 10000));
    EXPECT_EQ(photos.etat(rouge), DelegueProduit::PhotoChargee);
    Config::retirerOrigineLocale();
}

TEST(Initiales, DeuxPremiersMotsEnMajuscules)
{
    // Anything but a letter or digit separates words: "marie-claire" already gives M and C, and
    // the words after it are ignored. An underscore separates too, a digit can be an initial, and
    // a text without either gives nothing.
    const struct {
        const char *nom;
        const char *attendu;
    } cas[] = { { "Jean Kabila", "JK" },
        { "  marie-claire  n'sele mbuyi", "MC" },
        { "élodie", "É" },
        { "Zoé", "Z" },
        { "3 étoiles", "3É" },
        { "", "" },
        { "--- !!", "" },
        { "a_b", "AB" } };
    for (const auto &c : cas)
        EXPECT_EQ(initiales(QString::fromUtf8(c.nom)), QString::fromUtf8(c.attendu)) << c.nom;
}

TEST(OuvreurUrl, NOuvreQueLesAdressesWeb)
{
    OuvreurUrlFactice ouvreur;
    EXPECT_TRUE(ouvreur.ouvrir(QUrl(QStringLiteral("https://wa.me/243990000000?text=Re%C3%A7u"))));
    EXPECT_TRUE(ouvreur.ouvrir(QUrl(QStringLiteral("http://127.0.0.1:8765/assistance#mot-de-passe"))));
    // The last address has an accepted scheme but no host, so the scheme alone is not enough.
    for (const char *refusee : { "file:///etc/passwd", "javascript:alert(1)", "ftp://example.com/x", "https://" })
        EXPECT_FALSE(ouvreur.ouvrir(QUrl(QString::fromLatin1(refusee)))) << refusee;
    // Just the two accepted addresses are recorded; a refused one leaves no trace.
    EXPECT_EQ(ouvreur.ouvertes().size(), 2);
}

}

namespace
{

// Runs up to the opening of the dialog when called, then writes the answer when the dialog closes.
// Both pointers must stay valid until then.
QCoro::Task<> demanderDans(Navigateur *nav, std::optional<bool> *reponse)
{
    *reponse = co_await DialogueConfirmation::demander(nav,
        QStringLiteral("Supprimer ?"),
        QStringLiteral("Cette action est définitive."),
        QStringLiteral("Annuler"),
        QStringLiteral("Supprimer"));
}

TEST(DialogueConfirmation, OuiNonEtFermetureCommeNon)
{
    Navigateur nav;
    nav.resize(600, 400);
    nav.definirPremierePage(new QLabel(QStringLiteral("accueil")));
    nav.show();
    const struct {
        const char *bouton; // null: closed by Escape
        bool attendu;
    } cas[] = { { "confirmer", true }, { "annuler", false }, { nullptr, false } };
    for (const auto &c : cas) {
        std::optional<bool> reponse;
        demanderDans(&nav, &reponse);
        // Found without a wait because the coroutine has already run as far as the open dialog.
        auto *dialogue = nav.findChild<DialogueConfirmation *>(QStringLiteral("confirmation"));
        ASSERT_NE(dialogue, nullptr);
        if (c.bouton)
            QTest::mouseClick(dialogue->findChild<QAbstractButton *>(QString::fromLatin1(c.bouton)), Qt::LeftButton);
        else
            QTest::keyClick(nav.findChild<QWidget *>(QStringLiteral("dialogue")), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return reponse.has_value(); }));
        // demander() gives a plain bool, so closing by Escape comes out as false, not as an empty
        // answer.
        EXPECT_EQ(*reponse, c.attendu) << (c.bouton ? c.bouton : "Escape");
        // The navigator serves all three cases: a dialog still present would be found by the next
        // findChild() and clicked in place of the new one.
        EXPECT_TRUE(QTest::qWaitFor([&] { return nav.findChild<DialogueConfirmation *>() == nullptr; }));
    }
}

}
