#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <QCoro/QCoroFuture>
#include <gtest/gtest.h>

#include "l10n/PorteeL.h"
#include "ui/ModeleListeVivante.h"
#include "ui/Navigateur.h"
#include "ui/Toast.h"
#include "ui/theme/Couleurs.h"
#include "ui/widgets/BandeauHorsLigne.h"
#include "ui/widgets/BarreTerminer.h"
#include "ui/widgets/BoutonDegrade.h"
#include "ui/widgets/CarteDegrade.h"

namespace
{

// A localised root holding the widget under test.
struct Racine {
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
    connecte.publier(false);
    EXPECT_FALSE(bandeau->isHidden());
    EXPECT_EQ(bandeau->texte(), QStringLiteral("Hors ligne — 3 opérations en attente"));
    enAttente.publier(1);
    EXPECT_EQ(bandeau->texte(), QStringLiteral("Hors ligne — 1 opération en attente"));
    enAttente.recharger(); // a count still loading reads as 0
    EXPECT_EQ(bandeau->texte(), QStringLiteral("Hors ligne"));
    r.portee->definirLangue(QStringLiteral("en"));
    EXPECT_EQ(bandeau->texte(), QStringLiteral("Offline"));
    connecte.publier(true);
    EXPECT_TRUE(bandeau->isHidden());
    connecte.echouer(std::make_exception_ptr(std::runtime_error("moniteur")));
    EXPECT_TRUE(bandeau->isHidden());
}

TEST(BoutonDegrade, SansActionInerteEtADemiOpacite)
{
    Racine r;
    int appuis = 0;
    auto *actif = new BoutonDegrade(
        {}, QStringLiteral("Valider"), [&] { ++appuis; }, &r.fenetre);
    auto *inerte = new BoutonDegrade({}, QStringLiteral("Valider"), {}, &r.fenetre);
    actif->setGeometry(0, 0, 300, 56);
    inerte->setGeometry(0, 100, 300, 56);
    r.fenetre.show();
    QTest::mouseClick(actif, Qt::LeftButton);
    QTest::mouseClick(inerte, Qt::LeftButton);
    EXPECT_EQ(appuis, 1);
    EXPECT_DOUBLE_EQ(actif->opacite(), 1.0);
    EXPECT_DOUBLE_EQ(inerte->opacite(), 0.5);
    EXPECT_FALSE(inerte->isEnabled());
    EXPECT_EQ(actif->sizeHint().height(), 56);
    // Drawn with the default gradient and white text: the middle of the label is light on blue.
    const QImage image = actif->grab().toImage();
    EXPECT_EQ(image.pixelColor(4, 28).blue() > image.pixelColor(4, 28).red(), true);
}

TEST(CarteDegrade, ListeVideDegradeParDefautEtTexteBlanc)
{
    auto *texte = new QLabel(QStringLiteral("Total"));
    CarteDegrade carte({}, texte);
    EXPECT_EQ(carte.couleurTexte(), QColor(Qt::white));
    EXPECT_EQ(texte->palette().color(QPalette::WindowText), QColor(Qt::white));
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
    EXPECT_EQ(contenu->geometry(), barre.rect());
}

TEST(Navigateur, LesPagesEtLesFeuillesRendentLeurResultat)
{
    Navigateur nav;
    nav.resize(600, 400);
    nav.definirPremierePage(new QLabel(QStringLiteral("accueil")));
    nav.show();
    auto *page = new QLabel(QStringLiteral("détail"));
    QFuture<QVariant> futurPage = nav.pousser(page);
    EXPECT_EQ(nav.pageCourante(), page);
    EXPECT_EQ(Navigateur::de(page), &nav);
    nav.retirer(page, 42);
    ASSERT_TRUE(futurPage.isFinished());
    EXPECT_EQ(futurPage.result().toInt(), 42);
    EXPECT_EQ(nav.profondeur(), 1);

    // A sheet closed by its content completes with the content's answer; a press on the backdrop with nothing.
    auto *contenu = new QPushButton(QStringLiteral("Choisir"));
    QFuture<QVariant> choix = nav.ouvrirFeuille(contenu);
    QObject::connect(contenu, &QPushButton::clicked, contenu, [&] { nav.fermer(contenu, QStringLiteral("client-1")); });
    QTest::mouseClick(contenu, Qt::LeftButton);
    ASSERT_TRUE(choix.isFinished());
    EXPECT_EQ(choix.result().toString(), QStringLiteral("client-1"));

    QFuture<QVariant> dialogue = nav.ouvrirDialogue(new QLabel(QStringLiteral("Supprimer ?")));
    auto *fond = nav.findChild<QWidget *>(QStringLiteral("dialogue"));
    ASSERT_NE(fond, nullptr);
    QTest::mouseClick(fond, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_TRUE(dialogue.isFinished());
    EXPECT_FALSE(dialogue.result().isValid());
    EXPECT_TRUE(QTest::qWaitFor([&] { return nav.superpositionsOuvertes() == 0; }));
}

TEST(Navigateur, UneAttenteParCoroutineReprendAuRetrait)
{
    Navigateur nav;
    nav.definirPremierePage(new QLabel(QStringLiteral("accueil")));
    auto *page = new QLabel(QStringLiteral("formulaire"));
    QVariant recu;
    bool fini = false;
    auto attendre = [](QFuture<QVariant> futur, QVariant *sortie, bool *drapeau) -> QCoro::Task<> {
        *sortie = co_await futur;
        *drapeau = true;
    };
    attendre(nav.pousser(page), &recu, &fini);
    EXPECT_FALSE(fini);
    nav.retirer(page, QStringLiteral("enregistré"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return fini; }));
    EXPECT_EQ(recu.toString(), QStringLiteral("enregistré"));
}

TEST(Toast, UnNouveauMessageRemplaceLAncien)
{
    Navigateur nav;
    nav.resize(600, 400);
    nav.show();
    nav.montrerMessage(QStringLiteral("Pas de connexion au serveur."));
    nav.montrerMessage(QStringLiteral("Enregistré."));
    EXPECT_EQ(nav.toast()->texte(), QStringLiteral("Enregistré."));
    EXPECT_LE(nav.toast()->geometry().bottom(), nav.height());
}

TEST(ModeleListeVivante, GardeLesLignesQuandLesClesNeChangentPas)
{
    struct Ligne {
        QString id;
        int quantite;
    };
    ModeleListeVivante<Ligne, QString> modele([](const Ligne &l) { return l.id; },
        [](const Ligne &l, int role) { return role == Qt::DisplayRole ? QVariant(l.quantite) : QVariant(); });
    QSignalSpy reinitialisations(&modele, &QAbstractItemModel::modelReset);
    QSignalSpy changements(&modele, &QAbstractItemModel::dataChanged);
    modele.remplacer({ { QStringLiteral("a"), 1 }, { QStringLiteral("b"), 2 } });
    EXPECT_EQ(reinitialisations.count(), 1);
    modele.remplacer({ { QStringLiteral("a"), 5 }, { QStringLiteral("b"), 2 } });
    EXPECT_EQ(reinitialisations.count(), 1);
    EXPECT_EQ(changements.count(), 1);
    EXPECT_EQ(modele.data(modele.index(0), Qt::DisplayRole).toInt(), 5);
    modele.remplacer({ { QStringLiteral("b"), 2 } });
    EXPECT_EQ(reinitialisations.count(), 2);
    EXPECT_EQ(modele.rowCount(), 1);
    EXPECT_FALSE(modele.data(modele.index(3), Qt::DisplayRole).isValid());
}

}
