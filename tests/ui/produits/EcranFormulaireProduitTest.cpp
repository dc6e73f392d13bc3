/*
 * Drives the form that creates and edits a product, from typed text to the multipart request the
 * local server receives and on to what the following synchronisation stores. Helpers open the
 * form, fill it and press save; they act on the form opened last, so one must be open first. Tests
 * then compare the request's parts in order, the error lines and the stored rows. Others check
 * when nothing may be sent, how a photo is re-encoded, what a lost connection leaves on screen,
 * and whether the layout holds in narrow windows.
 */
#include "ui/ecrans/produits/EcranFormulaireProduit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpontaneKeyEvent>
#include <QTemporaryDir>
#include <QWheelEvent>

#include "BancProduits.h"
#include "donnees/requetes/RequetesProduits.h"
#include "ui/widgets/BarreTitre.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/ChampTexte.h"

namespace
{

using Paires = std::vector<std::pair<std::string, std::string>>;

// The parts of a multipart form in order; a file part reads "@" and its file name.
Paires champs(const ServeurLocal::RequeteRecue &requete)
{
    Paires paires;
    // The result is a list of pairs rather than a map, so a comparison also catches a changed
    // order or a field sent twice. A photo part reads as "photo" and "@photo.jpg".
    for (const auto &partie : requete.parties)
        paires.emplace_back(partie.nom, partie.nomFichier.empty() ? partie.contenu : "@" + partie.nomFichier);
    return paires;
}

// Keeps the form under test and a scratch folder for pictures, with helpers that type, save and
// read back errors.
class Formulaire_ : public BancProduits
{
protected:
    // No article opens the form for a creation, an article opens it for an edit. Leaving `liste`
    // out reads the categories from the base, while an empty vector stands for a form that knows
    // none.
    EcranFormulaireProduit *ouvrir(
        std::optional<ArticleCaisse> article, std::optional<std::vector<Category>> liste = {})
    {
        std::vector<Category> categories = liste ? *liste : attendre(RequetesProduits(base()).categories());
        formulaire = montrer<EcranFormulaireProduit>(std::move(categories), std::move(article));
        return formulaire;
    }
    // Clears first, because an edit form opens with its fields filled and typing would add to what
    // is there.
    void remplir(const char *nom, const QString &texte)
    {
        QLineEdit *ligne = champ(QString::fromLatin1(nom));
        ligne->clear();
        taper(ligne, texte);
    }
    // The two fields a creation cannot go without.
    void remplirLeMinimum()
    {
        remplir("champ_nom", QStringLiteral("Bissap"));
        remplir("champ_unite", QStringLiteral("sachet"));
    }
    // Adds a packaging row and fills it. The row count taken before the click is the index of the
    // new row: with none yet, the fields are "unite_nom_0" and so on. An empty price is not typed
    // at all, which lets a row be added while its price field is disabled.
    void unite(const QString &nom, const QString &facteur, const QString &prix)
    {
        const QString n = QString::number(formulaire->nombreUnites());
        cliquer(QStringLiteral("ajouterUnite"));
        taper(QStringLiteral("unite_nom_") + n, nom);
        taper(QStringLiteral("unite_facteur_") + n, facteur);
        if (!prix.isEmpty())
            taper(QStringLiteral("unite_prix_") + n, prix);
    }
    // Creations go to "articles" and edits to "articles/" plus the id. Both are POST requests; an
    // edit carries its real verb in the `_method` part.
    std::vector<ServeurLocal::RequeteRecue> envois(const std::string &chemin = "articles")
    {
        return serveur().requetes("POST", chemin);
    }
    // Presses "Enregistrer" and waits for the form's answer: closed (a message) or an error line.
    void enregistrer()
    {
        // Counted before the click because a form that has not started saving looks like one that
        // has finished: neither is saving. A new request or an error line tells them apart.
        const auto avant = serveur().requetes().size();
        cliquer(QStringLiteral("enregistrerProduit"));
        ASSERT_TRUE(attendreQue([&] {
            return !formulaire->enregistrement() && (formulaire->erreur() || serveur().requetes().size() > avant);
        }));
        ASSERT_TRUE(attendreQue([&] { return !formulaire->enregistrement(); }));
    }
    // The error line under a text field.
    QString erreurChamp(const char *cle) const
    {
        // The object name sits on the inner editor, not on the field around it, hence the walk
        // over all fields. A name that matches none gives "<absent>", which cannot be mistaken for
        // a field without error.
        for (ChampTexte *c : formulaire->findChildren<ChampTexte *>()) {
            if (c->editeur()->objectName() == QLatin1String(cle))
                return c->erreur().value_or(QString());
        }
        return QStringLiteral("<absent>");
    }
    QString erreur() const
    {
        return formulaire->erreur().value_or(QString());
    }
    // A picture file in the test's folder.
    QString image(const QString &nom, QSize taille, bool transparente, const char *format = "PNG")
    {
        // The transparent variant is blue with zero alpha, so a conversion that merely drops the
        // alpha shows up as dark blue.
        QImage img(taille, transparente ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        img.fill(transparente ? QColor(0, 0, 255, 0) : QColor(200, 40, 40));
        QPainter p(&img);
        // Only the top left quarter is opaque green; the rest keeps the fill.
        p.fillRect(QRect(QPoint(0, 0), taille / 2), QColor(20, 160, 60));
        p.end();
        const QString chemin = dossier.filePath(nom);
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value. A format whose image plugin is not installed fails here, by name.
        EXPECT_TRUE(img.save(chemin, format)) << "no writer for " << format;
        return chemin;
    }

    // Removed with its content when the test ends.
    QTemporaryDir dossier;
    // Null until ouvrir() runs, then replaced at each opening.
    EcranFormulaireProduit *formulaire = nullptr;
};

// Follows one creation through a refusal and a second attempt. The main currency is set to USD
// because it has two decimals, which makes the change to minor units visible.
TEST_F(Formulaire_, CreationEnvoieLesChampsDansLOrdreAvecLesPrixEnUnitesMineures)
{
    preparer(Json{ { "devise_principale", "USD" } });
    ouvrir(std::nullopt);
    EXPECT_EQ(formulaire->barre()->titre(), QStringLiteral("Ajouter un produit"));
    remplir("champ_nom", QStringLiteral("  Jus de mangue "));
    remplir("champ_reference", QStringLiteral("JUS-1"));
    auto *categorie = trouver<QComboBox>(QStringLiteral("champ_categorie"));
    EXPECT_EQ(categorie->itemText(0), QStringLiteral("Sans catégorie"));
    categorie->setCurrentIndex(1);
    // Setting the index from code does not emit `activated`, which Qt keeps for a user's choice,
    // so the signal is sent by hand.
    Q_EMIT categorie->activated(1);
    remplir("champ_unite", QStringLiteral(" bouteille "));
    remplir("champ_seuil", QStringLiteral("2,5"));
    remplir("champ_prix", QStringLiteral("1 250,5"));
    unite(QStringLiteral("Carton"), QStringLiteral("12"), QStringLiteral("30"));
    // No factor: skipped, and the next sent row takes its index.
    unite(QStringLiteral("Demi"), QString(), QStringLiteral("5"));
    // A decimal factor and no price: the comma must become a point, and neither a price nor a
    // currency may be sent for this row.
    unite(QStringLiteral(" Pack "), QStringLiteral("0,5"), QString());
    enregistrer();

    ASSERT_EQ(envois().size(), 1u);
    // Typed "1 250,5" leaves as 125050 cents and "30" as 3000. Names lose their outer spaces. The
    // threshold alone leaves as typed, "2,5", where the factor "0,5" is sent as "0.5". Of the
    // three rows added, Carton keeps index 0 and Pack takes 1, since Demi had no factor.
    const Paires attendus{ { "nom", "Jus de mangue" },
        { "reference", "JUS-1" },
        { "categorie_id", D::categorieBoissons },
        { "seuil_alerte", "2,5" },
        { "nature", "marchandise" },
        { "unite_base", "bouteille" },
        { "prix_vente", "125050" },
        { "devise_prix", "USD" },
        { "conditionnements[0][nom]", "Carton" },
        { "conditionnements[0][facteur]", "12" },
        { "conditionnements[0][prix_vente]", "3000" },
        { "conditionnements[0][devise_prix]", "USD" },
        { "conditionnements[1][nom]", "Pack" },
        { "conditionnements[1][facteur]", "0.5" } };
    EXPECT_EQ(champs(envois()[0]), attendus);

    // The server judges the threshold: its refusal shows inline, under the field too, and everything stays typed.
    EXPECT_EQ(erreur(), QStringLiteral("Le seuil est invalide."));
    EXPECT_EQ(erreurChamp("champ_seuil"), QStringLiteral("Le seuil est invalide."));
    EXPECT_EQ(champ(QStringLiteral("champ_nom"))->text(), QStringLiteral("  Jus de mangue "));
    EXPECT_TRUE(trouver(QStringLiteral("enregistrerProduit"))->isEnabled());

    // Only the threshold is corrected; the second request relies on everything else having stayed
    // in the form.
    remplir("champ_seuil", QStringLiteral("2.5"));
    enregistrer();
    ASSERT_EQ(envois().size(), 2u);
    EXPECT_TRUE(messageMontre(QStringLiteral("Produit enregistré.")));
    // The synchronisation brought the new article and its units into the store.
    const auto lignes = brut(
        QStringLiteral("SELECT c.nom, c.facteur, c.prix_vente, c.devise_prix FROM conditionnements c JOIN articles a "
                       "ON a.id = c.article_id WHERE a.nom = 'Jus de mangue' ORDER BY c.facteur"));
    // Sorted by factor: Pack at 0.5, the base unit at 1, Carton at 12. The base unit is stored as
    // a packaging like the others and carries the product's own price. Pack, sent without a price,
    // has neither price nor currency.
    EXPECT_EQ(lignes,
        (std::vector<std::vector<QString>>{
            { QStringLiteral("Pack"), QStringLiteral("0.5"), QStringLiteral("NULL"), QStringLiteral("NULL") },
            { QStringLiteral("bouteille"), QStringLiteral("1"), QStringLiteral("125050"), QStringLiteral("USD") },
            { QStringLiteral("Carton"), QStringLiteral("12"), QStringLiteral("3000"), QStringLiteral("USD") } }));
}

// One edit: the rights held, what is typed, and the exact parts that must leave.
struct CasEdition {
    const char *nom;
    const char *article;
    QStringList droits;
    std::optional<QString> prix; // typed over the field when set
    bool uniteAjoutee;
    // When false the form gets an empty category list, so the article's own category is not among
    // its choices.
    bool categoriesConnues;
    Paires attendus;
};

class Edition : public Formulaire_, public ::testing::WithParamInterface<CasEdition>
{
};

TEST_P(Edition, EnvoieLesPrixSeulementAvecLeDroitEtSeulementChanges)
{
    const CasEdition &cas = GetParam();
    preparer();
    droits(cas.droits);
    // An absent list makes ouvrir() read the categories from the base; a present but empty one is
    // passed on as it is.
    ouvrir(article(D::agence1, cas.article),
        cas.categoriesConnues ? std::nullopt : std::optional<std::vector<Category>>(std::vector<Category>{}));
    EXPECT_EQ(formulaire->barre()->titre(), QStringLiteral("Modifier le produit"));
    // Asked relative to the form, so the answer tells whether the field itself was hidden,
    // whatever the state of the window. The base unit and the nature are offered at creation only.
    EXPECT_FALSE(trouver(QStringLiteral("champ_unite"))->isVisibleTo(formulaire));
    EXPECT_FALSE(trouver(QStringLiteral("champ_nature"))->isVisibleTo(formulaire));
    const bool prixPermis = cas.droits.contains(QStringLiteral("modifier_prix"));
    // The rights reach the form through the event loop, so the field's state is waited for before
    // typing into it.
    ASSERT_TRUE(attendreQue([&] { return champ(QStringLiteral("champ_prix"))->isEnabled() == prixPermis; }));
    if (cas.prix)
        remplir("champ_prix", *cas.prix);
    if (cas.uniteAjoutee) {
        unite(QStringLiteral("Casier"), QStringLiteral("12"), QString());
        // The price of a new row obeys the same right as the price of the base unit.
        EXPECT_EQ(champ(QStringLiteral("unite_prix_0"))->isEnabled(), prixPermis);
    }
    enregistrer();
    const auto requetes = envois(std::string("articles/") + cas.article);
    ASSERT_EQ(requetes.size(), 1u) << erreur().toStdString();
    EXPECT_EQ(champs(requetes[0]), cas.attendus);
}

// A price part appears only when the price was both allowed and changed: "1 600" typed over the
// soda's price gives 1600 with CDF, which has no minor unit here. Without the price right an added
// unit is still sent, just without a price. Flour has no category and sends an empty
// `categorie_id`, whereas rice, whose category is missing from the list, must send the id it had,
// or saving would erase it.
INSTANTIATE_TEST_SUITE_P(Produit,
    Edition,
    ::testing::Values(CasEdition{ "prixIntouche",
                          ServeurLocal::Demo::articleSoda,
                          { QStringLiteral("gerer_produits"), QStringLiteral("modifier_prix") },
                          std::nullopt,
                          false,
                          true,
                          { { "nom", "Soda 33 cl" },
                              { "reference", "SOD-33" },
                              { "categorie_id", ServeurLocal::Demo::categorieBoissons },
                              { "seuil_alerte", "24" },
                              { "_method", "PUT" } } },
        CasEdition{ "prixChange",
            ServeurLocal::Demo::articleSoda,
            { QStringLiteral("gerer_produits"), QStringLiteral("modifier_prix") },
            QStringLiteral("1 600"),
            true,
            true,
            { { "nom", "Soda 33 cl" },
                { "reference", "SOD-33" },
                { "categorie_id", ServeurLocal::Demo::categorieBoissons },
                { "seuil_alerte", "24" },
                { "prix[0][conditionnement_id]", ServeurLocal::Demo::sodaBouteille },
                { "prix[0][prix_vente]", "1600" },
                { "prix[0][devise_prix]", "CDF" },
                { "conditionnements[0][nom]", "Casier" },
                { "conditionnements[0][facteur]", "12" },
                { "_method", "PUT" } } },
        CasEdition{ "sansDroitDePrixNiPrixDeBaseNiPrixDUnite",
            ServeurLocal::Demo::articleSoda,
            { QStringLiteral("gerer_produits") },
            std::nullopt,
            true,
            true,
            { { "nom", "Soda 33 cl" },
                { "reference", "SOD-33" },
                { "categorie_id", ServeurLocal::Demo::categorieBoissons },
                { "seuil_alerte", "24" },
                { "conditionnements[0][nom]", "Casier" },
                { "conditionnements[0][facteur]", "12" },
                { "_method", "PUT" } } },
        CasEdition{ "premierPrixDUnArticleSansPrixEnDevisePrincipale",
            ServeurLocal::Demo::articleFarine,
            { QStringLiteral("gerer_produits"), QStringLiteral("modifier_prix") },
            QStringLiteral("800"),
            false,
            true,
            { { "nom", "Farine de blé" },
                { "reference", "FAR-50" },
                { "categorie_id", "" },
                { "seuil_alerte", "50" },
                { "prix[0][conditionnement_id]", ServeurLocal::Demo::farineKg },
                { "prix[0][prix_vente]", "800" },
                { "prix[0][devise_prix]", "CDF" },
                { "_method", "PUT" } } },
        CasEdition{ "categorieAbsenteDeLaListeGardee",
            ServeurLocal::Demo::articleRiz,
            { QStringLiteral("gerer_produits"), QStringLiteral("modifier_prix") },
            std::nullopt,
            false,
            false,
            { { "nom", "Riz parfumé" },
                { "reference", "RIZ-01" },
                { "categorie_id", ServeurLocal::Demo::categorieEpicerie },
                { "seuil_alerte", "10" },
                { "_method", "PUT" } } }),
    [](const auto &info) { return std::string(info.param.nom); });

// The form sends only the packagings added on it: the ones it shows read-only stay on the server, and the
// synchronisation that follows the save brings them back beside the new price and the new unit.
TEST_F(Formulaire_, UnProduitModifieGardeSesConditionnementsApresLaSynchro)
{
    preparer();
    droits({ QStringLiteral("gerer_produits"), QStringLiteral("modifier_prix") });
    ouvrir(article(D::agence1, D::articleSoda));
    // Typing has to wait for the price right to be read: a disabled field takes no input.
    ASSERT_TRUE(attendreQue([&] { return champ(QStringLiteral("champ_prix"))->isEnabled(); }));
    remplir("champ_prix", QStringLiteral("1 600"));
    unite(QStringLiteral("Carton"), QStringLiteral("12"), QStringLiteral("17 000"));
    enregistrer();
    ASSERT_TRUE(messageMontre(QStringLiteral("Produit enregistré."))) << erreur().toStdString();
    // preparer() cleared the request log, so a pull found here was caused by the save.
    ASSERT_EQ(serveur().requetes("GET", "sync/pull").empty(), false);

    // Loaded again from the local base, because the form's own copy would not show what the
    // synchronisation wrote.
    const ArticleCaisse soda = article(D::agence1, D::articleSoda);
    EXPECT_EQ(soda.conditionnementBase.prixVente, 1600);
    std::vector<std::pair<QString, std::optional<qint64>>> autres;
    for (const Conditionnement &c : soda.autresConditionnements)
        autres.emplace_back(c.nom, c.prixVente);
    // The new Carton stands beside the two packagings the form never sent. They are expected in
    // the order of their names, not of their prices.
    EXPECT_EQ(autres,
        (std::vector<std::pair<QString, std::optional<qint64>>>{ { QStringLiteral("Carton"), 17000 },
            { QStringLiteral("Casier de 24"), 1200 },
            { QStringLiteral("Pack de 6"), 8500 } }));
}

// The synchronisation after the save is the application's own: when it closes the session, the login screen comes
// back.
TEST_F(Formulaire_, UneSynchroQuiFermeLaSessionRameneALaConnexion)
{
    preparer();
    droits({ QStringLiteral("gerer_produits"), QStringLiteral("modifier_prix") });
    ouvrir(article(D::agence1, D::articleSoda));
    ASSERT_TRUE(attendreQue([&] { return champ(QStringLiteral("champ_prix"))->isEnabled(); }));
    remplir("champ_prix", QStringLiteral("1 600"));
    // Armed only now, after preparer() has done its own pull, so that it strikes the pull that
    // follows the save.
    revoquerAuProchainPull();
    enregistrer();
    EXPECT_TRUE(revenuALaConnexion()) << erreur().toStdString();
}

// Each row opens a fresh form with a valid name and unit, so the price is the only thing that can
// stop it. A null unit price means that no packaging row is added.
TEST_F(Formulaire_, UnPrixIlliblePasseAvecUnMessageEtRienNestEnvoye)
{
    preparer();
    const struct {
        const char *nom;
        const char *prixBase;
        const char *prixUnite;
        const char *facteurUnite;
        bool envoye;
    } cas[] = {
        { "base", "12abc", nullptr, nullptr, false },
        { "unite", "1500", "douze", "6", false },
        { "virgules", "1,2,3", nullptr, nullptr, false },
        // A row without factor is not sent, so its price does not matter.
        { "ligneIgnoree", "1500", "douze", "", true },
    };
    for (const auto &c : cas) {
        // The log is emptied for each row, otherwise the last row's count of one could include an
        // earlier request.
        serveur().effacerRequetes();
        ouvrir(std::nullopt);
        remplirLeMinimum();
        remplir("champ_prix", QString::fromUtf8(c.prixBase));
        if (c.prixUnite)
            unite(QStringLiteral("Carton"), QString::fromUtf8(c.facteurUnite), QString::fromUtf8(c.prixUnite));
        cliquer(QStringLiteral("enregistrerProduit"));
        if (c.envoye) {
            EXPECT_TRUE(attendreQue([&] { return envois().size() == 1; })) << c.nom;
            // The form must finish saving before the test moves on, or its answer would arrive
            // after the row is done.
            ASSERT_TRUE(attendreQue([&] { return !formulaire->enregistrement(); }));
            continue;
        }
        // Gives a request that should not exist the time to leave, without which the empty log
        // below would prove little.
        laisserTourner();
        EXPECT_EQ(erreur(), QStringLiteral("Prix illisible : saisissez un nombre.")) << c.nom;
        EXPECT_TRUE(envois().empty()) << c.nom;
        EXPECT_FALSE(formulaire->enregistrement());
    }
}

// Scrolling the form with the wheel over the category while another field is being typed in leaves the category
// alone: the product is saved without one, as chosen.
TEST_F(Formulaire_, LaMoletteSurLaCategorieSansFocusNeLaChangePas)
{
    preparer();
    ouvrir(std::nullopt);
    remplirLeMinimum();
    auto *categorie = trouver<QComboBox>(QStringLiteral("champ_categorie"));
    // Index 0 is "Sans catégorie", and a later entry exists for the wheel to reach, so a change
    // would be noticed.
    ASSERT_EQ(categorie->currentIndex(), 0);
    const QPointF ici = QRectF(categorie->rect()).center();
    // One notch downwards, with the pointer at the middle of the list. A plain combo box would
    // step to index 1 on it.
    QWheelEvent roue(ici,
        categorie->mapToGlobal(ici),
        QPoint(),
        QPoint(0, -120),
        Qt::NoButton,
        Qt::NoModifier,
        Qt::NoScrollPhase,
        false);
    // Marks the event as coming from the window system. Qt treats such wheel events differently
    // from those made in code, notably when it decides whether the wheel gives focus.
    QSpontaneKeyEvent::setSpontaneous(&roue);
    // Sent through the application rather than straight to the widget, so that focus rules and
    // passing on to parents apply as with a real mouse.
    qApp->notify(categorie, &roue);
    EXPECT_EQ(categorie->currentIndex(), 0);
    enregistrer();
    ASSERT_EQ(envois().size(), 1u);
    // Both a missing `categorie_id` and an empty one count as no category.
    for (const auto &[nom, valeur] : champs(envois().front()))
        EXPECT_FALSE(nom == "categorie_id" && !valeur.empty()) << valeur;
}

// A creation needs a name and a base unit; an edit, where the unit is hidden, still needs the
// name. Spaces alone count as empty, as the second half shows.
TEST_F(Formulaire_, LesChampsObligatoiresManquantsArretentAvantTouteRequete)
{
    preparer();
    ouvrir(std::nullopt);
    remplir("champ_nom", QStringLiteral("Bissap"));
    cliquer(QStringLiteral("enregistrerProduit"));
    EXPECT_EQ(erreur(), QStringLiteral("Remplissez tous les champs."));
    ouvrir(article(D::agence1, D::articleSoda));
    remplir("champ_nom", QStringLiteral("   "));
    cliquer(QStringLiteral("enregistrerProduit"));
    EXPECT_EQ(erreur(), QStringLiteral("Remplissez tous les champs."));
    laisserTourner();
    // Covers both forms at once, and also shows that opening a form sends nothing by itself.
    EXPECT_TRUE(serveur().requetes().empty());
}

// A phone-sized window: the form is longer than it, and its message must still read whole, under no bar.
TEST_F(Formulaire_, LeMessageDUnFormulaireIncompletSeLitEnEntier)
{
    preparer();
    ouvrir(std::nullopt);
    racine().resize(380, 800);
    cliquer(QStringLiteral("enregistrerProduit"));
    ASSERT_EQ(erreur(), QStringLiteral("Remplissez tous les champs."));
    // Showing the message changes the layout. Only the pending layout requests are delivered, so
    // the positions read next include the new line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const auto *ligne = formulaire->findChild<QLabel *>(QStringLiteral("erreurFormulaire"));
    const QRect zone(ligne->mapTo(formulaire, QPoint(0, 0)), ligne->size());
    // Climbs from the message to the form and requires each widget on the way to contain it
    // entirely. A scroll area that cut the line off would fail, and the class name printed tells
    // which widget did.
    for (const QWidget *w = ligne->parentWidget(); w != formulaire; w = w->parentWidget())
        EXPECT_TRUE(QRect(w->mapTo(formulaire, QPoint(0, 0)), w->size()).contains(zone))
            << w->metaObject()->className();
    const auto *barre = formulaire->findChild<QWidget *>(QStringLiteral("barreEnregistrer"));
    const QRect zoneBarre(barre->mapTo(formulaire, QPoint(0, 0)), barre->size());
    // The message may sit inside the save bar, but if it sits elsewhere the bar must not overlap
    // it.
    EXPECT_TRUE(!zoneBarre.intersects(zone) || barre->isAncestorOf(ligne));
}

// A picture to pick: its file name and the format it is really written in.
struct CasPhoto {
    const char *fichier;
    const char *format;
};

class PhotoChoisie : public Formulaire_, public ::testing::WithParamInterface<CasPhoto>
{
};

// The form must keep its own encoded bytes from the moment of the pick, since a picture may be
// gone by the time of the save.
TEST_P(PhotoChoisie, EstReencodeeEnJpegReduitEtEnvoyeeMemeSiLeFichierADisparu)
{
    preparer();
    ouvrir(std::nullopt);
    const QString fichier = QString::fromLatin1(GetParam().fichier);
    // At 2400 by 1000 the picture has to shrink by half to 1200 by 500, with its proportions kept.
    const QString chemin = image(fichier, QSize(2400, 1000), true, GetParam().format);
    ASSERT_TRUE(formulaire->prendrePhoto(chemin));
    EXPECT_EQ(trouver<QLabel>(QStringLiteral("fichierPhoto"))->toolTip(), fichier);
    const QByteArray jpeg = formulaire->photo();
    // The three bytes that open a JPEG file, whatever format was picked.
    ASSERT_TRUE(jpeg.startsWith("\xFF\xD8\xFF"));
    QImage relue;
    ASSERT_TRUE(relue.loadFromData(jpeg, "JPEG"));
    // Pixel (1100, 450) of the reduced picture comes from about (2200, 900) in the source, far
    // outside the opaque quarter that ends at 1200 by 500. White gives a grey of 255, while the
    // fill's blue without its alpha would give about 39.
    EXPECT_EQ(relue.size(), QSize(1200, 500));
    // What was transparent is white in the JPEG, not black.
    EXPECT_GT(qGray(relue.pixel(1100, 450)), 240);
    // The file goes before the save, so a form that read it again when sending would have nothing
    // to send.
    ASSERT_TRUE(QFile::remove(chemin));

    remplirLeMinimum();
    enregistrer();
    ASSERT_EQ(envois().size(), 1u) << erreur().toStdString();
    // Copied out, because envois() returns a new list and a reference into it would not outlive
    // this statement.
    const auto parties = envois()[0].parties;
    ASSERT_FALSE(parties.empty());
    EXPECT_EQ(parties.back().nom, "photo");
    EXPECT_EQ(parties.back().nomFichier, "photo.jpg");
    // Byte for byte what photo() returned: nothing is encoded a second time when sending.
    EXPECT_EQ(parties.back().contenu, jpeg.toStdString());
}

// WebP, which phones and galleries often give, is read like PNG and JPEG (the image-formats plugin brings it).
INSTANTIATE_TEST_SUITE_P(Formulaire,
    PhotoChoisie,
    ::testing::Values(CasPhoto{ "IMG_0042.PNG", "PNG" }, CasPhoto{ "galerie.webp", "WEBP" }),
    [](const auto &info) { return std::string(info.param.format); });

// A refused pick must leave the earlier one untouched, so a valid photo is taken first.
TEST_F(Formulaire_, UnFichierQuiNEstPasUneImageEstRefuseAvecUnMessage)
{
    preparer();
    ouvrir(std::nullopt);
    const QString valide = image(QStringLiteral("a.png"), QSize(40, 30), false);
    ASSERT_TRUE(formulaire->prendrePhoto(valide));
    const QByteArray avant = formulaire->photo();
    // Two refusals: a path with no file, and text in a file named ".png", which shows that the
    // content decides and not the extension. The QFile is closed when the lambda returns, so its
    // text is on disk before the form reads it.
    for (const QString &chemin : { dossier.filePath(QStringLiteral("absente.jpg")), [&] {
                                      const QString texte = dossier.filePath(QStringLiteral("notes.png"));
                                      QFile f(texte);
                                      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
                                      f.write("pas une image");
                                      return texte;
                                  }() }) {
        EXPECT_FALSE(formulaire->prendrePhoto(chemin)) << chemin.toStdString();
        EXPECT_EQ(erreur(), QStringLiteral("Ce fichier n'est pas une image lisible : choisissez une photo."));
        // The earlier pick stays.
        EXPECT_EQ(formulaire->photo(), avant);
    }
}

TEST_F(Formulaire_, LeDialogueDeLaGalerieDonneLeFichierChoisi)
{
    preparer();
    ouvrir(std::nullopt);
    const QString chemin = image(QStringLiteral("plat.png"), QSize(64, 64), false);
    cliquer(QStringLiteral("choisirPhoto"));
    QFileDialog *dialogue = nullptr;
    // The assignment inside the condition is intended: it keeps the dialog found and ends the wait
    // once it is not null.
    ASSERT_TRUE(attendreQue([&] { return (dialogue = chercher<QFileDialog>(QStringLiteral("choixPhoto"))); }));
    // It opens on every format a photo may be in, in the screen's language, Qt's own buttons included.
    const QString filtre = dialogue->selectedNameFilter();
    EXPECT_TRUE(filtre.startsWith(u"Toutes les images (")) << filtre.toStdString();
    // Takes what follows the first bracket, drops the closing one and splits at spaces: "Toutes
    // les images (*.jpg *.png)" gives "*.jpg" and "*.png". Whole patterns are then compared, so
    // "*.jpg" cannot stand in for "*.JPG".
    const QStringList motifs = filtre.section(u'(', 1).chopped(1).split(u' ');
    for (const char *motif : { "*.jpg", "*.JPG", "*.jpeg", "*.png", "*.webp", "*.gif", "*.bmp" })
        EXPECT_TRUE(motifs.contains(QLatin1String(motif))) << motif << " in " << filtre.toStdString();
    // The button box exists only in Qt's own file dialog; a native one has no such child. Its
    // Cancel text comes from Qt's translations, not from the application's.
    auto *boutons = dialogue->findChild<QDialogButtonBox *>();
    ASSERT_TRUE(boutons);
    EXPECT_EQ(boutons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annuler"));
    dialogue->selectFile(chemin);
    // As the dialog's "Open" button does (accept is protected in QFileDialog).
    static_cast<QDialog *>(dialogue)->accept();
    // The pick reaches the form through the event loop, after the dialog has closed.
    EXPECT_TRUE(attendreQue([&] { return !formulaire->photo().isEmpty(); }));
    EXPECT_EQ(trouver<QLabel>(QStringLiteral("fichierPhoto"))->toolTip(), QStringLiteral("plat.png"));
}

TEST_F(Formulaire_, SansReponseDuServeurLaPhraseDeConnexionEtLeFormulaireReste)
{
    preparer();
    // Scripted after preparer() and before the save, so that the creation request is the one cut
    // off.
    serveur().scripter("POST", "articles", ServeurLocal::Reponse::coupure(2));
    ouvrir(std::nullopt);
    remplirLeMinimum();
    enregistrer();
    EXPECT_EQ(erreur(), QStringLiteral("Pas de connexion au serveur. Vérifiez internet."));
    EXPECT_EQ(champ(QStringLiteral("champ_nom"))->text(), QStringLiteral("Bissap"));
    EXPECT_TRUE(trouver(QStringLiteral("enregistrerProduit"))->isEnabled());
    // Nothing was saved, so no synchronisation may follow.
    EXPECT_TRUE(serveur().requetes("GET", "sync/pull").empty());
}

TEST_F(Formulaire_, UnSecondAppuiPendantLEnvoiNeRenvoieRien)
{
    preparer();
    // Holds back the server's answer, which keeps the form in its saving state for as long as the
    // test needs.
    auto retenue = serveur().retenir("POST", "articles");
    ouvrir(std::nullopt);
    remplirLeMinimum();
    cliquer(QStringLiteral("enregistrerProduit"));
    // Waited for with the event loop running: the request leaves through it.
    ASSERT_TRUE(attendreQue([&] { return retenue->arrivee(); }));
    EXPECT_FALSE(trouver(QStringLiteral("enregistrerProduit"))->isEnabled());
    // Called directly because the disabled button takes no click: the form itself must also ignore
    // a second save.
    formulaire->enregistrer();
    retenue->liberer();
    // The count is taken once the save is over, so a second request queued behind the first would
    // be seen.
    ASSERT_TRUE(attendreQue([&] { return !formulaire->enregistrement(); }));
    EXPECT_EQ(envois().size(), 1u);
}

class FormulaireEtroit : public Formulaire_, public ::testing::WithParamInterface<const char *>
{
};

// Uses an edit form with one packaging row added, so that a filled row takes part in setting the
// width.
TEST_P(FormulaireEtroit, LesChampsEtLaBarreTiennentDansLaLargeur)
{
    portee().definirLangue(QString::fromLatin1(GetParam()));
    preparer();
    ouvrir(article(D::agence1, D::articleSoda));
    unite(QStringLiteral("Casier"), QStringLiteral("12"), QStringLiteral("30 000"));
    racine().resize(400, 900);
    // Applies the pending layout for the new size before the buttons are measured.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    for (const char *nom : { "enregistrerProduit", "annuler" }) {
        QWidget *w = trouver(QString::fromLatin1(nom));
        // Positions are mapped into the form, so a button pushed past any edge fails, with its
        // name in the message.
        EXPECT_TRUE(formulaire->rect().contains(QRect(w->mapTo(formulaire, QPoint(0, 0)), w->size()))) << nom;
    }
}

INSTANTIATE_TEST_SUITE_P(Langues, FormulaireEtroit, ::testing::Values("fr", "sw"));

}
