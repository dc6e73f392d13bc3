/*
 * Drives the company form from loading to saving and checks three places after a save: the
 * multipart form the server received, the session's copy of the company, and the counter that
 * makes the application repaint. Replies are scripted or held on the local server before the
 * action that triggers them, and the image picker answers with files made in a temporary folder.
 * Saving is asynchronous: the fixture's save helper returns once the request has arrived, so a
 * test that looks at the outcome must still wait for the toast, the error or the end of the save.
 * Parameterised groups cover refusals, logo formats, colour codes and narrow windows.
 */
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

#include "BancEcran.h"
#include "SourisSysteme.h"
#include "plateforme/gui/SelecteurImageFactice.h"
#include "ui/Toast.h"
#include "ui/ecrans/entreprise/ApercuLogo.h"
#include "ui/ecrans/entreprise/ChoixCouleur.h"
#include "ui/ecrans/entreprise/EcranMonEntreprise.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/ChampTexte.h"
#include "ui/widgets/LigneListe.h"

namespace
{

using Json = nlohmann::ordered_json;
using D = ServeurLocal::Demo;
using Reponse = ServeurLocal::Reponse;

using Partie = ServeurLocal::Partie;

// The company screen of the demo company's owner against the local server, with a picker that answers a file of a
// temporary folder.
class MonEntreprise_ : public TestEcran
{
protected:
    MonEntreprise_()
    {
        avecServeurLocal();
        sessionOuverte({ { "nom", D::nom }, { "langue", "fr" }, { "devise_principale", "CDF" } });
        auto selecteur = std::make_unique<SelecteurImageFactice>();
        // The raw pointer is taken before the move, because ownership then passes to the
        // overrides; the fixture only borrows the picker to set its answers and count its picks.
        m_selecteur = selecteur.get();
        surcharges().selecteurImage = std::move(selecteur);
    }

    EcranMonEntreprise *ouvrir()
    {
        m_ecran = montrer<EcranMonEntreprise>();
        // An error ends the wait as well as a finished load, so tests of a failed load can use
        // this too. A scripted GET reply must be in place before this call.
        EXPECT_TRUE(attendreQue([&] { return m_ecran->charge() || m_ecran->erreur(); }));
        return m_ecran;
    }
    // An image file written in the temporary folder.
    QString image(const QString &nom, int largeur, int hauteur, const char *format, bool transparente = false)
    {
        // Alpha 100 out of 255 makes the whole picture half transparent, which only the ARGB
        // format can hold. The encoding comes from the format argument and not from the name, so a
        // test can write a JPEG called "photo.png".
        QImage img(largeur, hauteur, transparente ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        img.fill(transparente ? QColor(255, 0, 0, 100) : QColor(20, 120, 220));
        const QString chemin = m_dossier.filePath(nom);
        EXPECT_TRUE(img.save(chemin, format));
        return chemin;
    }
    QString fichier(const QString &nom, const QByteArray &contenu)
    {
        const QString chemin = m_dossier.filePath(nom);
        QFile f(chemin);
        // The file is flushed and closed when f goes out of scope at the return, so its content is
        // on disk before the picker hands out the path.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
        return chemin;
    }
    void choisirLogo(const QString &chemin)
    {
        m_selecteur->definirReponse(chemin);
        // The count is compared with its value before the click, so a second pick in the same test
        // waits for its own answer and is not satisfied by the first.
        const int avant = m_selecteur->choix();
        cliquer(QStringLiteral("choisirLogo"));
        ASSERT_TRUE(attendreQue([&] { return m_selecteur->choix() == avant + 1; }));
    }
    // Saves and gives the form the server received.
    std::vector<Partie> enregistrer()
    {
        // Earlier requests are cleared first, otherwise a second save in the same test could
        // return the form of the first. The wait ends when the request arrives, not when the reply
        // has been handled. If nothing arrives the expectation fails and the list is empty, so the
        // caller doesn't read an absent request.
        serveur().effacerRequetes();
        cliquer(QStringLiteral("enregistrerEntreprise"));
        EXPECT_TRUE(attendreQue([&] { return serveur().derniere("POST", "entreprise").has_value(); }));
        const auto requete = serveur().derniere("POST", "entreprise");
        return requete ? requete->parties : std::vector<Partie>{};
    }
    // Keeps the order and any duplicates, so comparing the result checks the sequence of the
    // form's parts as well as their presence.
    static std::vector<std::string> noms(const std::vector<Partie> &parties)
    {
        std::vector<std::string> liste;
        for (const Partie &p : parties)
            liste.push_back(p.nom);
        return liste;
    }
    static const Partie *partie(const std::vector<Partie> &parties, const std::string &nom)
    {
        // The pointer given back points into the caller's vector: it is valid until that vector is
        // reassigned or destroyed. Null means the form has no such part, which several tests
        // expect.
        for (const Partie &p : parties) {
            if (p.nom == nom)
                return &p;
        }
        return nullptr;
    }
    // Rows rebuilt by a reload show when the event loop next runs.
    void cliquerVisible(const QString &nom)
    {
        ASSERT_TRUE(attendreQue([&] { return chercher(nom) && chercher(nom)->isVisible(); })) << nom.toStdString();
        cliquer(nom);
    }
    QString message()
    {
        // The text counts only while the toast is visible, so a hidden toast reads as no message,
        // whatever text it holds.
        return navigateur().toast()->isVisible() ? navigateur().toast()->texte() : QString();
    }
    QString texteErreur()
    {
        auto *label = trouver<QLabel>(QStringLiteral("erreurEntreprise"));
        return label->isVisible() ? label->text() : QString();
    }

    QTemporaryDir m_dossier;
    SelecteurImageFactice *m_selecteur = nullptr;
    EcranMonEntreprise *m_ecran = nullptr;
};

TEST_F(MonEntreprise_, MontreLeProfilDuServeur)
{
    ouvrir();
    EXPECT_EQ(champ(QStringLiteral("nomEntreprise"))->text(), QString::fromUtf8(D::nom));
    EXPECT_EQ(trouver<QLabel>(QStringLiteral("nomBandeau"))->text(), QString::fromUtf8(D::nom));
    EXPECT_EQ(trouver<QLabel>(QStringLiteral("code"))->text(), QStringLiteral("demo"));
    EXPECT_EQ(trouver<QLabel>(QStringLiteral("type"))->text(), QStringLiteral("Production → vente"));
    EXPECT_EQ(trouver<QLabel>(QStringLiteral("devises"))->text(), QStringLiteral("CDF · USD"));
    EXPECT_EQ(trouver<QComboBox>(QStringLiteral("langueEntreprise"))->currentData().toString(), QStringLiteral("fr"));
    EXPECT_EQ(m_ecran->couleurs(), (QStringList{ QStringLiteral("#0F2F7A"), QStringLiteral("#F59E0B") }));
    EXPECT_TRUE(trouver(QStringLiteral("ajouterCouleur"))->isVisible());
    // No remove button and an icon in the preview go together: the demo company starts without a
    // logo.
    EXPECT_FALSE(trouver(QStringLiteral("supprimerLogo"))->isVisible());
    EXPECT_TRUE(trouver<ApercuLogo>(QStringLiteral("apercuLogo"))->montreIcone());
}

TEST_F(MonEntreprise_, LeFormulaireMultipartDansSonOrdrePuisLaSessionDepuisLaReponse)
{
    ouvrir();
    // Read before the save, so that "compteur + 1" at the end proves one single repaint, neither
    // none nor two.
    const int compteur = fournisseurs().rafraichirProvider().valeur();
    champ(QStringLiteral("nomEntreprise"))->clear();
    taper(QStringLiteral("nomEntreprise"), QStringLiteral("  Boutique Neuve "));
    // The banner follows the field as typed, spaces included, whereas the form sent below carries
    // the trimmed name "Boutique Neuve".
    EXPECT_EQ(trouver<QLabel>(QStringLiteral("nomBandeau"))->text(), QStringLiteral("  Boutique Neuve "));
    auto *langue = trouver<QComboBox>(QStringLiteral("langueEntreprise"));
    langue->setCurrentIndex(langue->findData(QStringLiteral("sw")));
    // QComboBox emits activated only for a choice made by the user; setCurrentIndex alone doesn't,
    // so the signal is emitted by hand to imitate one.
    Q_EMIT langue->activated(langue->currentIndex());
    // The new row repeats the last colour: "#0F2F7A", "#F59E0B" becomes a list of three ending in
    // "#F59E0B" twice. Three is the limit, hence the add button disappears.
    cliquer(QStringLiteral("ajouterCouleur"));
    EXPECT_FALSE(trouver(QStringLiteral("ajouterCouleur"))->isVisible());
    const auto parties = enregistrer();
    EXPECT_EQ(
        noms(parties), (std::vector<std::string>{ "nom", "langue", "couleurs[0]", "couleurs[1]", "couleurs[2]" }));
    EXPECT_EQ(partie(parties, "nom")->contenu, "Boutique Neuve");
    EXPECT_EQ(partie(parties, "langue")->contenu, "sw");
    EXPECT_EQ(partie(parties, "couleurs[2]")->contenu, "#F59E0B");
    // The toast marks the end of the save. Reading the session right after enregistrer() could
    // still find the old company.
    ASSERT_TRUE(attendreQue([&] { return message() == QStringLiteral("Entreprise mise à jour."); }));
    const Json &entreprise = session().entreprise();
    EXPECT_EQ(entreprise["nom"], "Boutique Neuve");
    EXPECT_EQ(entreprise["langue"], "sw");
    EXPECT_EQ(entreprise["theme"]["couleurs"], Json({ "#0F2F7A", "#F59E0B", "#F59E0B" }));
    // The currency is not a part of the form, yet it must still be in the session once the reply
    // has been taken in.
    EXPECT_EQ(entreprise["devise_principale"], "CDF");
    EXPECT_EQ(fournisseurs().rafraichirProvider().valeur(), compteur + 1);
}

TEST_F(MonEntreprise_, UneReponseSansThemeLeMetANull)
{
    // The reply leaves the theme out altogether. The new name "X" shows that the reply was
    // applied, so the null theme comes from it and not from a save that was ignored.
    serveur().scripter("POST", "entreprise", reponseJson(200, Json{ { "nom", "X" }, { "langue", "fr" } }));
    ouvrir();
    enregistrer();
    ASSERT_TRUE(attendreQue([&] { return message() == QStringLiteral("Entreprise mise à jour."); }));
    EXPECT_TRUE(session().entreprise()["theme"].is_null());
    EXPECT_EQ(session().entreprise()["nom"], "X");
}

// One refusal: the reply scripted for the save and the text the screen must then show. The name
// becomes the end of the test's name, so it has to be unique and made of letters and digits.
struct CasRefusEntreprise {
    const char *nom;
    Reponse reponse;
    QString message;
};

class RefusEntreprise : public MonEntreprise_, public ::testing::WithParamInterface<CasRefusEntreprise>
{
};

TEST_P(RefusEntreprise, LaSessionResteEtLeMessageSAffiche)
{
    serveur().scripter("POST", "entreprise", GetParam().reponse);
    ouvrir();
    // A copy and not a reference: a reference would follow the session and the comparison below
    // would hold whatever happened.
    const Json avant = session().entreprise();
    const int compteur = fournisseurs().rafraichirProvider().valeur();
    enregistrer();
    // Both conditions are needed: the error must be set and the save over before the button can be
    // expected to be enabled again.
    ASSERT_TRUE(attendreQue([&] { return !m_ecran->enregistrement() && m_ecran->erreur(); }));
    EXPECT_EQ(texteErreur(), GetParam().message);
    EXPECT_EQ(session().entreprise(), avant);
    EXPECT_EQ(fournisseurs().rafraichirProvider().valeur(), compteur);
    EXPECT_TRUE(trouver(QStringLiteral("enregistrerEntreprise"))->isEnabled());
}

// The three cases follow the source of the text. With field errors, the first one is shown:
// "Couleur invalide." wins over "Nom pris." and over the general "Invalide.". Without field errors
// the reply's own message is used, and without any reply the screen gives its text about the
// connection.
INSTANTIATE_TEST_SUITE_P(MonEntreprise,
    RefusEntreprise,
    ::testing::Values(
        CasRefusEntreprise{ "premierChamp",
            Reponse::erreur(422,
                Json::parse(
                    R"({"message":"Invalide.","errors":{"couleurs.1":["Couleur invalide."],"nom":["Nom pris."]}})")),
            QStringLiteral("Couleur invalide.") },
        CasRefusEntreprise{ "messageSansChamps",
            Reponse::erreur(413, Json::parse(R"({"message":"Logo trop lourd."})")),
            QStringLiteral("Logo trop lourd.") },
        CasRefusEntreprise{ "horsLigne",
            Reponse::coupure(2),
            QStringLiteral("Une connexion Internet est nécessaire pour modifier l'entreprise.") }),
    [](const auto &info) { return std::string(info.param.nom); });

// The server keeps the change but the vault refuses the session's copy: the screen says what was saved and what
// was not, and the application shows what the server kept.
TEST_F(MonEntreprise_, GardeeParLeServeurMaisPasParLeTrousseauLeDitSansSeFermer)
{
    ouvrir();
    const int compteur = fournisseurs().rafraichirProvider().valeur();
    // Makes the vault refuse the write of the company only, after the session was opened and the
    // screen loaded normally.
    coffre().echouerSur(QStringLiteral("ecrire:entreprise"));
    champ(QStringLiteral("nomEntreprise"))->clear();
    taper(QStringLiteral("nomEntreprise"), QStringLiteral("Boutique Neuve"));
    enregistrer();
    ASSERT_TRUE(attendreQue([&] { return !m_ecran->enregistrement() && m_ecran->erreur(); }));
    EXPECT_EQ(texteErreur(),
        QStringLiteral("Les changements sont enregistrés sur le serveur, mais cet appareil n'a pas pu les garder dans "
                       "le trousseau du système : il les reprendra à la prochaine synchronisation."));
    EXPECT_EQ(message(), QString());
    EXPECT_EQ(navigateur().pageCourante(), m_ecran);
    // The two copies now differ: the session in memory has the new name while the vault still
    // holds the demo name. The repaint counter rises all the same, as the application shows the
    // session's copy.
    EXPECT_EQ(session().entreprise()["nom"], "Boutique Neuve");
    EXPECT_EQ(Json::parse(coffre().valeurs().value(QStringLiteral("entreprise")).toStdString())["nom"], D::nom);
    EXPECT_EQ(fournisseurs().rafraichirProvider().valeur(), compteur + 1);
}

TEST_F(MonEntreprise_, UnNomVideEstRefuseSurLAppareil)
{
    ouvrir();
    champ(QStringLiteral("nomEntreprise"))->clear();
    taper(QStringLiteral("nomEntreprise"), QStringLiteral("   "));
    // Clicked directly, because enregistrer() waits for a request and none may leave here. Three
    // spaces count as an empty name, and the error is read without waiting since the check is made
    // during the click.
    cliquer(QStringLiteral("enregistrerEntreprise"));
    EXPECT_EQ(texteErreur(), QStringLiteral("Remplissez tous les champs."));
    EXPECT_FALSE(serveur().derniere("POST", "entreprise").has_value());
}

// The first fields describe the file that is picked, the last two the file name and pixel size the
// server must receive. The picked name and the format are separate so that they can contradict
// each other.
struct CasLogo {
    const char *nom;
    const char *fichier;
    const char *format; // what the file really holds
    int largeur;
    int hauteur;
    bool transparente;
    std::string nomEnvoye;
    QSize tailleEnvoyee;
};

class LogoEnvoye : public MonEntreprise_, public ::testing::WithParamInterface<CasLogo>
{
};

TEST_P(LogoEnvoye, ReduitReencodeEtNommeSelonSesOctets)
{
    const CasLogo &cas = GetParam();
    ouvrir();
    choisirLogo(image(QString::fromLatin1(cas.fichier), cas.largeur, cas.hauteur, cas.format, cas.transparente));
    EXPECT_TRUE(trouver<ApercuLogo>(QStringLiteral("apercuLogo"))->montreImageChoisie());
    EXPECT_TRUE(trouver(QStringLiteral("supprimerLogo"))->isVisible());
    const auto parties = enregistrer();
    // The pointer looks into parties, which must outlive the checks below.
    const Partie *logo = partie(parties, "logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->nomFichier, cas.nomEnvoye);
    EXPECT_EQ(partie(parties, "supprimer_logo"), nullptr);
    QImage envoyee;
    const bool png = cas.nomEnvoye == "logo.png";
    // The expected format is forced, so content in another encoding doesn't load. The leading
    // bytes are then compared with the signature of the format: four for PNG, two for JPEG.
    ASSERT_TRUE(envoyee.loadFromData(QByteArray::fromStdString(logo->contenu), png ? "PNG" : "JPEG"));
    EXPECT_EQ(envoyee.size(), cas.tailleEnvoyee);
    EXPECT_EQ(logo->contenu.substr(0, png ? 4 : 2), png ? std::string("\x89PNG") : std::string("\xFF\xD8"));
    // Checked for the transparent source alone, as JPEG has no alpha channel and an opaque PNG
    // needs none.
    if (cas.transparente) {
        EXPECT_TRUE(envoyee.hasAlphaChannel());
    }
}

// The longer side is brought down to 800 and the ratio kept: 1600 by 1000 gives 800 by 500, and
// 900 by 1800 gives 400 by 800. Smaller images are not enlarged, so 300 by 200 stays as it is.
INSTANTIATE_TEST_SUITE_P(MonEntreprise,
    LogoEnvoye,
    ::testing::Values(
        CasLogo{ "pngGardeSaTransparence", "logo.png", "PNG", 1600, 1000, true, "logo.png", QSize(800, 500) },
        CasLogo{ "extensionMajuscule", "LOGO.PNG", "PNG", 300, 200, false, "logo.png", QSize(300, 200) },
        CasLogo{ "jpegReduitEnHauteur", "photo.jpeg", "JPEG", 900, 1800, false, "logo.jpg", QSize(400, 800) },
        // The bytes decide, not the name the file carries.
        CasLogo{ "jpegNommePng", "photo.png", "JPEG", 120, 120, false, "logo.jpg", QSize(120, 120) },
        CasLogo{ "pngNommeJpg", "dessin.jpg", "PNG", 120, 80, false, "logo.png", QSize(120, 80) },
        // WebP is read (the image-formats plugin) and sent as JPEG.
        CasLogo{ "webpReduitEnJpeg", "logo.webp", "WEBP", 1200, 600, false, "logo.jpg", QSize(800, 400) }),
    [](const auto &info) { return std::string(info.param.nom); });

TEST_F(MonEntreprise_, UnFichierQuiNEstPasUneImageEstRefuseAuChoix)
{
    ouvrir();
    // The name ends in .png but the content is text, so the refusal must come from reading the
    // bytes. The form stays usable: the save that follows is sent, without a logo part.
    choisirLogo(fichier(QStringLiteral("notes.png"), "ceci n'est pas une image"));
    EXPECT_EQ(texteErreur(), QStringLiteral("Ce fichier n'est pas une image PNG, JPEG ou WebP lisible."));
    EXPECT_TRUE(trouver<ApercuLogo>(QStringLiteral("apercuLogo"))->montreIcone());
    const auto parties = enregistrer();
    EXPECT_EQ(partie(parties, "logo"), nullptr);
}

TEST_F(MonEntreprise_, UnLogoDeplaceAvantLEnregistrementGardeLeFormulaire)
{
    ouvrir();
    const QString chemin = image(QStringLiteral("logo.png"), 64, 64, "PNG");
    choisirLogo(chemin);
    champ(QStringLiteral("nomEntreprise"))->clear();
    taper(QStringLiteral("nomEntreprise"), QStringLiteral("Nom garde"));
    // The file goes away between the pick and the save. The preview has already accepted it, so
    // only a new read at saving time can notice.
    ASSERT_TRUE(QFile::remove(chemin));
    cliquer(QStringLiteral("enregistrerEntreprise"));
    EXPECT_EQ(texteErreur(), QStringLiteral("Le logo choisi n'est plus lisible : choisissez-le à nouveau."));
    // No request has left, not even one without the logo, and the typed name is kept so that the
    // user only has to pick again.
    EXPECT_FALSE(serveur().derniere("POST", "entreprise").has_value());
    EXPECT_EQ(champ(QStringLiteral("nomEntreprise"))->text(), QStringLiteral("Nom garde"));
    EXPECT_FALSE(m_ecran->enregistrement());
}

TEST_F(MonEntreprise_, LeDrapeauDeSuppressionSeulementSansNouveauLogo)
{
    // The theme carries a logo path, unlike the demo company's, so there is something to remove.
    // It must be scripted before ouvrir(), which loads the profile.
    serveur().scripter("GET",
        "entreprise",
        reponseJson(200,
            Json::parse(
                R"({"nom":"Demo","code":"demo","theme":{"couleurs":["#0F2F7A","#F59E0B"],"logo":"logos/demo.png"}})")));
    ouvrir();
    EXPECT_TRUE(trouver(QStringLiteral("supprimerLogo"))->isVisible());
    cliquer(QStringLiteral("supprimerLogo"));
    EXPECT_FALSE(trouver(QStringLiteral("supprimerLogo"))->isVisible());
    EXPECT_TRUE(trouver<ApercuLogo>(QStringLiteral("apercuLogo"))->montreIcone());
    // A refused save leaves the removal pending, and the second half of the test starts from that
    // state.
    serveur().scripter("POST", "entreprise", Reponse::erreur(500, { { "message", "Non." } }));
    auto parties = enregistrer();
    EXPECT_EQ(
        noms(parties), (std::vector<std::string>{ "nom", "langue", "couleurs[0]", "couleurs[1]", "supprimer_logo" }));
    EXPECT_EQ(partie(parties, "supprimer_logo")->contenu, "1");
    // The first save must be over before another logo is picked and sent, or the second click
    // could fall while the form is still busy.
    ASSERT_TRUE(attendreQue([&] { return !m_ecran->enregistrement(); }));

    // Removed, then a new one picked: the new file alone.
    choisirLogo(image(QStringLiteral("neuf.png"), 32, 32, "PNG"));
    // The new file replaces the removal flag: sending both would ask the server to delete and to
    // store a logo in one form.
    parties = enregistrer();
    EXPECT_EQ(noms(parties), (std::vector<std::string>{ "nom", "langue", "couleurs[0]", "couleurs[1]", "logo" }));
}

TEST_F(MonEntreprise_, CouleursMalFormeesGardeesCommeRecuesMaisPeintesParDefaut)
{
    serveur().scripter("GET",
        "entreprise",
        reponseJson(200, Json::parse(R"({"nom":"Demo","theme":{"couleurs":["#12ab34","bleu","#1234567"]}})")));
    ouvrir();
    // The search starts from the row, because the swatch has the same object name in each of them.
    auto pastille = [&](int i) {
        return trouver(QStringLiteral("couleur") + QString::number(i))->findChild<QLabel *>(QStringLiteral("pastille"));
    };
    // A valid code is painted as received, lower case included. "bleu" is no code and "#1234567"
    // has seven digits instead of six, so both are painted in the default blue, while the label
    // and the form keep the received text.
    EXPECT_EQ(pastille(0)->property("couleurPeinte").toString(), QStringLiteral("#12ab34"));
    EXPECT_EQ(pastille(1)->property("couleurPeinte").toString(), QStringLiteral("#2563EB"));
    EXPECT_EQ(pastille(2)->property("couleurPeinte").toString(), QStringLiteral("#2563EB"));
    EXPECT_EQ(trouver(QStringLiteral("couleur1"))->findChild<QLabel *>(QStringLiteral("code"))->text(),
        QStringLiteral("bleu"));
    // Only the third row can be removed; four rows never get an add button.
    // Rows added to a shown layout appear on the next pass of the event loop.
    EXPECT_TRUE(attendreQue([&] {
        return trouver(QStringLiteral("couleur2"))->findChild<Bouton *>(QStringLiteral("retirerCouleur"))->isVisible();
    }));
    // The first row has no remove button at all, which is stricter than a hidden one: findChild
    // would also find a hidden button.
    EXPECT_EQ(trouver(QStringLiteral("couleur0"))->findChild<Bouton *>(QStringLiteral("retirerCouleur")), nullptr);
    EXPECT_FALSE(trouver(QStringLiteral("ajouterCouleur"))->isVisible());
    serveur().scripter("POST", "entreprise", Reponse::erreur(422, Json::parse(R"({"message":"Couleur invalide."})")));
    const auto parties = enregistrer();
    EXPECT_EQ(partie(parties, "couleurs[1]")->contenu, "bleu");
    EXPECT_EQ(partie(parties, "couleurs[2]")->contenu, "#1234567");
}

TEST_F(MonEntreprise_, SansCouleurAjouterDonneLeBleuParDefaut)
{
    serveur().scripter("GET", "entreprise", reponseJson(200, Json::parse(R"({"nom":"Demo","theme":{"couleurs":[]}})")));
    ouvrir();
    EXPECT_EQ(chercher(QStringLiteral("couleur0")), nullptr);
    // With no row to copy from, the first add falls back to the default blue; the second then
    // repeats it.
    cliquer(QStringLiteral("ajouterCouleur"));
    EXPECT_EQ(m_ecran->couleurs(), QStringList{ QStringLiteral("#2563EB") });
    cliquer(QStringLiteral("ajouterCouleur"));
    EXPECT_EQ(m_ecran->couleurs(), (QStringList{ QStringLiteral("#2563EB"), QStringLiteral("#2563EB") }));
}

struct CasCode {
    const char *nom;
    QString saisi;
    bool accepte;
};

class CodeCouleur : public MonEntreprise_, public ::testing::WithParamInterface<CasCode>
{
};

TEST_P(CodeCouleur, SeulDieseEtSixChiffresHexadecimauxActiventEnregistrer)
{
    ouvrir();
    cliquerVisible(QStringLiteral("couleur1"));
    // The picker opens after the click has returned, so its field can't be looked up before this
    // wait ends.
    ASSERT_TRUE(attendreQue([&] { return chercher(QStringLiteral("choixCouleur")) != nullptr; }));
    champ(QStringLiteral("codeCouleur"))->clear();
    taper(QStringLiteral("codeCouleur"), GetParam().saisi);
    EXPECT_EQ(trouver(QStringLiteral("enregistrerCouleur"))->isEnabled(), GetParam().accepte);
    // A refused code ends here: the button is disabled and there is nothing to save.
    if (!GetParam().accepte)
        return;
    cliquer(QStringLiteral("enregistrerCouleur"));
    // The code is stored trimmed and in upper case: "  #12ab3f " becomes "#12AB3F".
    EXPECT_TRUE(attendreQue([&] { return m_ecran->couleurs().at(1) == GetParam().saisi.trimmed().toUpper(); }))
        << m_ecran->couleurs().at(1).toStdString();
}

// One valid entry, then one fault at a time: five digits, no hash sign, and a G among the digits.
INSTANTIATE_TEST_SUITE_P(MonEntreprise,
    CodeCouleur,
    ::testing::Values(CasCode{ "minusculesEtEspaces", QStringLiteral("  #12ab3f "), true },
        CasCode{ "cinqChiffres", QStringLiteral("#12AB3"), false },
        CasCode{ "sansDiese", QStringLiteral("12AB3F"), false },
        CasCode{ "lettreNonHexadecimale", QStringLiteral("#12AB3G"), false }),
    [](const auto &info) { return std::string(info.param.nom); });

TEST_F(MonEntreprise_, UneCouleurDeLaPaletteTelleQuelle)
{
    ouvrir();
    cliquerVisible(QStringLiteral("couleur0"));
    ASSERT_TRUE(attendreQue([&] { return chercher(QStringLiteral("palette#DB2777")) != nullptr; }));
    // A palette colour is applied by this single click, without the save button that a typed code
    // needs.
    cliquer(QStringLiteral("palette#DB2777"));
    EXPECT_TRUE(attendreQue([&] { return m_ecran->couleurs().at(0) == QStringLiteral("#DB2777"); }));
}

class CouleurEtroite : public MonEntreprise_, public ::testing::WithParamInterface<const char *>
{
};

// On a phone the code field's label wraps: the sheet grows by the lines it takes, and the field stands whole inside
// the picker, its frame's bottom line too.
TEST_P(CouleurEtroite, LeChampDuCodeTientEntierQuandSonLibellePasseALaLigne)
{
    // Language and width are set before the screen opens, since together they decide whether the
    // label wraps.
    portee().definirLangue(QString::fromLatin1(GetParam()));
    racine().resize(380, 800);
    ouvrir();
    cliquerVisible(QStringLiteral("couleur0"));
    ChoixCouleur *choix = nullptr;
    // The lambda also assigns the pointer it tests, so choix is the open picker once the wait
    // succeeds; the rest of the test depends on it.
    ASSERT_TRUE(attendreQue([&] { return (choix = chercher<ChoixCouleur>(QStringLiteral("choixCouleur"))); }));
    QWidget *champ = trouver(QStringLiteral("champ_codeCouleur"));
    const auto entier = [&] {
        // The field's rectangle is expressed in the picker's coordinates. Being inside isn't
        // enough: a squeezed field would fit as well, so its height must also reach what its
        // layout asks for at the present width.
        const QRect dans(champ->mapTo(choix, QPoint(0, 0)), champ->size());
        return champ->isVisible() && champ->height() >= champ->heightForWidth(champ->width())
            && choix->rect().contains(dans);
    };
    // The sheet may need several passes of the event loop to grow, hence the wait. The sizes are
    // printed on failure to show which condition was missed.
    EXPECT_TRUE(attendreQue(entier)) << champ->height() << " for " << champ->heightForWidth(champ->width())
                                     << ", bottom " << champ->mapTo(choix, QPoint(0, champ->height())).y() << " in "
                                     << choix->height();
}

INSTANTIATE_TEST_SUITE_P(Langues, CouleurEtroite, ::testing::Values("fr", "sw"));

TEST_F(MonEntreprise_, HorsLigneLeChargementProposeDeReessayer)
{
    serveur().scripter("GET", "entreprise", Reponse::coupure(2));
    // The failed load sets an error, which ends the wait in ouvrir(). The form stays hidden, and
    // the retry button must then bring a complete load on the same screen.
    ouvrir();
    EXPECT_EQ(trouver<QLabel>(QStringLiteral("messageEchec"))->text(),
        QStringLiteral("Une connexion Internet est nécessaire pour modifier l'entreprise."));
    EXPECT_FALSE(trouver(QStringLiteral("formulaire"))->isVisible());
    cliquer(QStringLiteral("reessayer"));
    EXPECT_TRUE(attendreQue([&] { return m_ecran->charge(); }));
}

TEST_F(MonEntreprise_, FermeePendantSonChargementOuSonEnregistrementRienNeCasse)
{
    // A page is needed beneath, so that going back has somewhere to return to.
    montrer<EcranMonEntreprise>();
    auto retenueChargement = serveur().retenir("GET", "entreprise");
    auto pousse = navigateur().pousser(new EcranMonEntreprise(fournisseurs()));
    ASSERT_TRUE(attendreQue([&] { return retenueChargement->arrivee(); }));
    // QPointer turns null when the widget is destroyed, which proves below that the page is really
    // gone before the held reply is released.
    QPointer<QWidget> ecran = navigateur().pageCourante();
    navigateur().retour();
    // A popped page goes when deferred deletions run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(ecran.isNull());
    // The load's reply now arrives with no screen left to receive it; the test carries on to the
    // save with a fresh page.
    retenueChargement->liberer();

    auto pousse2 = navigateur().pousser(new EcranMonEntreprise(fournisseurs()));
    QPointer<EcranMonEntreprise> second = qobject_cast<EcranMonEntreprise *>(navigateur().pageCourante());
    ASSERT_TRUE(attendreQue([&] { return second && second->charge(); }));
    auto retenueEnvoi = serveur().retenir("POST", "entreprise");
    const int compteur = fournisseurs().rafraichirProvider().valeur();
    // Looked up from this page, because the page beneath is of the same type and has a button with
    // the same name.
    second->findChild<Bouton *>(QStringLiteral("enregistrerEntreprise"))->click();
    ASSERT_TRUE(attendreQue([&] { return retenueEnvoi->arrivee(); }));
    navigateur().retour();
    // A popped page goes when deferred deletions run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(second.isNull());
    // The order matters: the page is destroyed while its save is in flight, and only then does the
    // server answer. What follows can be observed only through the session and the counter.
    retenueEnvoi->liberer();
    // Accepted by the server: the session still takes the answer, and the application repaints.
    EXPECT_TRUE(attendreQue([&] { return fournisseurs().rafraichirProvider().valeur() == compteur + 1; }));
    EXPECT_EQ(session().entreprise()["theme"]["couleurs"], Json({ "#0F2F7A", "#F59E0B" }));
}

// Saved by a double click, the page closes on its first click; its second click does not open the entry of the page
// beneath that came under the pointer. A click of its own afterwards does.
TEST_F(MonEntreprise_, UnDoubleClicSurEnregistrerNOuvrePasLEntreeDuDessous)
{
    // This row takes the place of the page beneath, and counting its touches shows whether a click
    // went through to it.
    auto *profil = new LigneListe(ContenuLigne{});
    profil->setObjectName(QStringLiteral("profil"));
    navigateur().definirPremierePage(profil);
    racine().show();
    int ouvertures = 0;
    QObject::connect(profil, &LigneListe::touchee, profil, [&] { ++ouvertures; });
    auto pousse = navigateur().pousser(new EcranMonEntreprise(fournisseurs()));
    ASSERT_TRUE(attendreQue([&] {
        auto *ecran = qobject_cast<EcranMonEntreprise *>(navigateur().pageCourante());
        return ecran && ecran->charge() && chercher(QStringLiteral("enregistrerEntreprise"));
    }));

    SourisSysteme souris;
    souris.cliquer(trouver(QStringLiteral("enregistrerEntreprise")));
    // Once the first click has closed the page, the row lies under a pointer that hasn't moved.
    // Sending the second click earlier would still hit the closing page and prove nothing.
    ASSERT_TRUE(attendreQue([&] { return souris.pointe(profil); }));
    souris.recliquer();
    EXPECT_EQ(ouvertures, 0);
    // The second click neither opened the row nor saved a second time.
    EXPECT_EQ(serveur().requetes("POST", "entreprise").size(), 1u);

    // Same place, but after the double-click interval: it counts as a new click and the row must
    // react, so the protection doesn't outlast the double click.
    souris.recliquer(SourisSysteme::apresLIntervalle());
    EXPECT_EQ(ouvertures, 1);
}

}
