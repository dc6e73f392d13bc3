#include "ui/ecrans/synchro/EcranSynchro.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "BaseTemporaire.h"
#include "Factices.h"
#include "donnees/api/ErreurApi.h"

namespace
{

struct CasMotif {
    const char *nom;
    std::optional<QString> erreur;
    QString motif;
};

class MotifRefus : public ::testing::TestWithParam<CasMotif>
{
};

TEST_P(MotifRefus, LitLeMessageOuLeCodeOuGardeLeTexte)
{
    Operation operation{ .ordre = 1,
        .essais = 1,
        .id = QStringLiteral("o1"),
        .type = QStringLiteral("vente.creer"),
        .payload = QStringLiteral("{}"),
        .statut = QStringLiteral("refusee"),
        .creeLe = {},
        .erreur = GetParam().erreur };
    EXPECT_EQ(motifRefus(operation), GetParam().motif);
}

INSTANTIATE_TEST_SUITE_P(Synchro,
    MotifRefus,
    ::testing::Values(CasMotif{ "message",
                          QStringLiteral(R"({"code":"stock","message":"Stock insuffisant"})"),
                          QStringLiteral("Stock insuffisant") },
        CasMotif{ "messageVideResteVide", QStringLiteral(R"({"message":"","code":"x"})"), QString() },
        CasMotif{ "messageNulDonneLeCode",
            QStringLiteral(R"({"message":null,"code":"doublon"})"),
            QStringLiteral("doublon") },
        CasMotif{ "codeSeul", QStringLiteral(R"({"code":"doublon"})"), QStringLiteral("doublon") },
        CasMotif{ "codeNombre", QStringLiteral(R"({"code":422})"), QStringLiteral("422") },
        CasMotif{ "niMessageNiCode", QStringLiteral(R"({"autre":1})"), QString() },
        CasMotif{ "nullJson", QStringLiteral("null"), QStringLiteral("null") },
        CasMotif{ "liste", QStringLiteral("[1,2]"), QStringLiteral("[1,2]") },
        CasMotif{ "pasDuJson", QStringLiteral("Erreur 500 !"), QStringLiteral("Erreur 500 !") },
        CasMotif{ "aucuneErreur", std::nullopt, QString() }),
    [](const auto &info) { return std::string(info.param.nom); });

// The synchronisation screen as the first page of a window over a real database.
class EcranSynchro_ : public ::testing::Test
{
protected:
    EcranSynchro_()
        : c(true)
    {
    }

    void montrer()
    {
        ecran = new EcranSynchro(*c.fournisseurs);
        c.navigateur->definirPremierePage(ecran);
        c.racine->resize(700, 900);
        c.racine->show();
        // "Aucune opération refusée." shows before the list is read too: the screen's reads are waited for first.
        attendreBaseCalme(*c.base);
        ASSERT_TRUE(QTest::qWaitFor([&] { return texte("aucuneRefusee") != QString() || carte(0); }, 5000));
    }
    QString texte(const char *nom) const
    {
        auto *label = ecran->findChild<QLabel *>(QString::fromLatin1(nom));
        return label ? label->text() : QString();
    }
    QWidget *carte(int rang) const
    {
        const auto cartes = ecran->findChildren<QFrame *>(QStringLiteral("carteRefusee"));
        return rang < cartes.size() ? cartes.at(rang) : nullptr;
    }
    QAbstractButton *bouton() const
    {
        return ecran->findChild<QAbstractButton *>(QStringLiteral("synchroniser"));
    }
    void operation(const char *id, const char *type, const QString &payload, const char *statut, const char *erreur)
    {
        QCoro::waitFor(c.base->inserer(c.base->operations(),
            Changement<Operation>()
                .avec(&Operation::id, QString::fromLatin1(id))
                .avec(&Operation::type, QString::fromLatin1(type))
                .avec(&Operation::payload, payload)
                .avec(&Operation::creeLe, QDateTime(QDate(2024, 3, 5), QTime(14, 7)))
                .avec(&Operation::statut, QString::fromLatin1(statut))
                .avec(&Operation::erreur, std::optional<QString>(QString::fromLatin1(erreur)))
                .avec(&Operation::essais, qint64(3))));
    }
    QString brut(const QString &sql) const
    {
        return BaseTemporaire::brut(c.base->chemin(), sql).empty()
            ? QString()
            : BaseTemporaire::brut(c.base->chemin(), sql).front().front();
    }
    template <class F> bool attendre(F condition)
    {
        return QTest::qWaitFor(condition, 5000);
    }

    ContexteAccueil c;
    EcranSynchro *ecran = nullptr;
};

TEST_F(EcranSynchro_, EtatInitial)
{
    montrer();
    EXPECT_EQ(texte("attente"), QStringLiteral("Tout est envoyé"));
    EXPECT_EQ(texte("derniereSynchro"), QStringLiteral("Jamais synchronisé"));
    EXPECT_EQ(texte("sectionRefusees"), QStringLiteral("Opérations refusées"));
    EXPECT_EQ(texte("aucuneRefusee"), QStringLiteral("Aucune opération refusée."));
    EXPECT_TRUE(bouton()->isEnabled());
    EXPECT_EQ(bouton()->text(), QStringLiteral("Synchroniser maintenant"));
    EXPECT_TRUE(ecran->findChild<QLabel *>(QStringLiteral("resultat"))->isHidden());
}

TEST_F(EcranSynchro_, LigneDAttenteParNombre)
{
    montrer();
    for (const auto &[n, attendu] : { std::pair<qint64, QString>{ 1, QStringLiteral("1 opération en attente") },
             { 7, QStringLiteral("7 opérations en attente") },
             { 0, QStringLiteral("Tout est envoyé") } }) {
        c.fournisseurs->enAttenteProvider().publier(n);
        EXPECT_EQ(texte("attente"), attendu);
    }
}

struct CasResultat {
    const char *nom;
    BilanSync bilan;
    QString ligne;
};

class ResultatSynchro : public EcranSynchro_, public ::testing::WithParamInterface<CasResultat>
{
};

TEST_P(ResultatSynchro, LeBoutonAttendLeMoteurPuisAfficheLeResultat)
{
    montrer();
    c.moteur.retenir = true;
    c.moteur.reponses = { GetParam().bilan };
    bouton()->click();
    EXPECT_FALSE(bouton()->isEnabled());
    bouton()->click(); // disabled: nothing
    ecran->synchroniser(); // busy: nothing
    EXPECT_EQ(c.moteur.appels, 1);
    c.moteur.liberer();
    ASSERT_TRUE(attendre([&] { return bouton()->isEnabled(); }));
    EXPECT_EQ(texte("resultat"), GetParam().ligne);
    EXPECT_FALSE(ecran->findChild<QLabel *>(QStringLiteral("resultat"))->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Synchro,
    ResultatSynchro,
    ::testing::Values(
        CasResultat{
            "complete", BilanSync(3, 1, 12), QStringLiteral("Synchronisation terminée : 3 envoyées, 12 reçues.") },
        CasResultat{ "reseau",
            BilanSync(0, 0, 0, std::make_exception_ptr(ErreurReseau())),
            QStringLiteral("Pas de connexion au serveur. Vérifiez internet.") },
        CasResultat{ "serveur",
            BilanSync(0, 0, 0, std::make_exception_ptr(ErreurServeur(QStringLiteral("Quota dépassé."), 429, {}))),
            QStringLiteral("Quota dépassé.") },
        CasResultat{ "autre",
            BilanSync(0, 0, 0, std::make_exception_ptr(std::runtime_error("disque plein"))),
            QStringLiteral("disque plein") }),
    [](const auto &info) { return std::string(info.param.nom); });

TEST_F(EcranSynchro_, LaLigneGardeLaLangueDuMomentDeLAppui)
{
    montrer();
    c.moteur.retenir = true;
    bouton()->click();
    c.portee->definirLangue(QStringLiteral("en"));
    c.moteur.liberer();
    ASSERT_TRUE(attendre([&] { return bouton()->isEnabled(); }));
    EXPECT_EQ(texte("resultat"), QStringLiteral("Synchronisation terminée : 0 envoyées, 0 reçues."));
    EXPECT_EQ(bouton()->text(), QStringLiteral("Sync now"));
}

TEST_F(EcranSynchro_, SessionFermeeParLaSynchroRameneALaConnexion)
{
    montrer();
    Session *session = c.session;
    c.moteur.pendant = [session] {
        return session->fermer();
    };
    c.moteur.reponses = { BilanSync(0, 0, 0, std::make_exception_ptr(NonMembre())) };
    bouton()->click();
    EXPECT_EQ(c.fournisseurs->phaseProvider().phase(), Phase::connexion);
    EXPECT_EQ(c.fournisseurs->motifDeconnexionProvider().valeur(), NonMembre().message());
}

// The language shown is the default locale's, which the root view sets with the scope's.
TEST_F(EcranSynchro_, UneReponseTropVolumineuseSeDitDansLaLangueAffichee)
{
    montrer();
    const QLocale avant;
    const struct {
        const char *langue;
        QString ligne;
    } cas[] = {
        { "fr",
            QStringLiteral("La réponse du serveur est trop volumineuse : elle a été interrompue. Rien n'a été effacé ; "
                           "réessayez plus tard.") },
        { "en",
            QStringLiteral("The server's answer is too large: it was stopped. Nothing was erased; try again later.") },
        { "sw",
            QStringLiteral("Jibu la seva ni kubwa mno: limesimamishwa. Hakuna kilichofutwa; jaribu tena baadaye.") },
    };
    for (const auto &[langue, ligne] : cas) {
        QLocale::setDefault(QLocale(QString::fromLatin1(langue)));
        c.portee->definirLangue(QString::fromLatin1(langue));
        c.moteur.reponses = { BilanSync(0, 0, 0, std::make_exception_ptr(ReponseTropVolumineuse())) };
        bouton()->click();
        EXPECT_TRUE(attendre([&] { return bouton()->isEnabled() && texte("resultat") == ligne; }))
            << langue << ": " << texte("resultat").toStdString();
    }
    QLocale::setDefault(avant);
}

TEST_F(EcranSynchro_, DerniereSynchroEnHeureLocale)
{
    ::attendre(c.base->ecrireMeta(QStringLiteral("derniere_synchro"), QStringLiteral("2024-03-05T14:07:00.000")));
    montrer();
    EXPECT_TRUE(attendre([&] { return texte("derniereSynchro") == QStringLiteral("Dernière synchro : 05/03 14:07"); }));
}

// A refused sale with its record, another operation waiting, and what a card shows.
class OperationsRefusees : public EcranSynchro_
{
protected:
    void SetUp() override
    {
        Base &base = *c.base;
        QCoro::waitFor(base.inserer(base.ventes(),
            Changement<Vente>()
                .avec(&Vente::id, QStringLiteral("v1"))
                .avec(&Vente::numero, QStringLiteral("V1-000001"))
                .avec(&Vente::agenceId, QStringLiteral("a1"))
                .avec(&Vente::devise, QStringLiteral("USD"))
                .avec(&Vente::total, 100)
                .avec(&Vente::paye, 100)
                .avec(&Vente::rendu, 0)
                .avec(&Vente::resteDu, 0)
                .avec(&Vente::venduLe, QDateTime::currentDateTime())
                .avec(&Vente::etat, QStringLiteral("refusee"))));
        QCoro::waitFor(base.inserer(base.achats(),
            Changement<Achat>()
                .avec(&Achat::id, QStringLiteral("h1"))
                .avec(&Achat::agenceId, QStringLiteral("a1"))
                .avec(&Achat::totalPrincipal, 100)
                .avec(&Achat::resteDuPrincipal, 0)
                .avec(&Achat::acheteLe, QDateTime::currentDateTime())
                .avec(&Achat::etat, QStringLiteral("refusee"))));
        operation(
            "o1", "vente.creer", QStringLiteral(R"({"id":"v1"})"), "refusee", R"({"message":"Stock insuffisant"})");
        operation("o2", "achat.creer", QStringLiteral(R"({"id":"h1"})"), "refusee", R"({"code":"doublon"})");
        operation("o3", "client.creer", QStringLiteral(R"({"id":"c1"})"), "refusee", "boom");
        operation("o4", "vente.creer", QStringLiteral(R"({"id":"v9"})"), "en_attente", "");
        montrer();
        ASSERT_TRUE(attendre([&] { return carte(2) != nullptr; }));
    }

    QWidget *carteDe(const char *id) const
    {
        for (QFrame *f : ecran->findChildren<QFrame *>(QStringLiteral("carteRefusee"))) {
            if (f->property("operation").toString() == QString::fromLatin1(id))
                return f;
        }
        return nullptr;
    }
    QAbstractButton *boutonDe(const char *id, const char *nom) const
    {
        QWidget *carte = carteDe(id);
        return carte ? carte->findChild<QAbstractButton *>(QString::fromLatin1(nom)) : nullptr;
    }
    QString ligneOperation(const char *id) const
    {
        return brut(QStringLiteral("SELECT statut || '|' || ordre || '|' || COALESCE(erreur,'') || '|' || essais FROM "
                                   "operations WHERE id = '%1'")
                        .arg(QString::fromLatin1(id)));
    }
};

TEST_F(OperationsRefusees, UneCarteParOperationRefusee)
{
    ASSERT_NE(carteDe("o1"), nullptr);
    EXPECT_EQ(carteDe("o1")->findChild<QLabel *>(QStringLiteral("motif"))->text(), QStringLiteral("Stock insuffisant"));
    EXPECT_EQ(carteDe("o1")->findChild<QLabel *>(QStringLiteral("detail"))->text(),
        QStringLiteral("vente.creer · 05/03 14:07"));
    EXPECT_EQ(carteDe("o2")->findChild<QLabel *>(QStringLiteral("motif"))->text(), QStringLiteral("doublon"));
    EXPECT_EQ(carteDe("o3")->findChild<QLabel *>(QStringLiteral("motif"))->text(), QStringLiteral("boom"));
    EXPECT_EQ(carteDe("o4"), nullptr);
    EXPECT_TRUE(texte("aucuneRefusee").isEmpty());
}

TEST_F(OperationsRefusees, RenvoyerRemetLaVenteEnAttenteEtLocale)
{
    const QString avant = ligneOperation("o1");
    boutonDe("o1", "renvoyer")->click();
    ASSERT_TRUE(attendre([&] { return carteDe("o1") == nullptr; }));
    EXPECT_EQ(ligneOperation("o1"), QString(avant).replace(QStringLiteral("refusee|"), QStringLiteral("en_attente|")));
    EXPECT_EQ(brut(QStringLiteral("SELECT etat FROM ventes WHERE id = 'v1'")), QStringLiteral("locale"));
    EXPECT_TRUE(attendre([&] { return texte("attente") == QStringLiteral("2 opérations en attente"); }));
}

TEST_F(OperationsRefusees, RenvoyerUneCreationDeClientNeChangeQueLOperation)
{
    boutonDe("o3", "renvoyer")->click();
    ASSERT_TRUE(attendre([&] { return carteDe("o3") == nullptr; }));
    EXPECT_TRUE(ligneOperation("o3").startsWith(QStringLiteral("en_attente|")));
    EXPECT_EQ(brut(QStringLiteral("SELECT etat FROM ventes WHERE id = 'v1'")), QStringLiteral("refusee"));
    EXPECT_EQ(brut(QStringLiteral("SELECT etat FROM achats WHERE id = 'h1'")), QStringLiteral("refusee"));
}

TEST_F(OperationsRefusees, AbandonnerDemandeConfirmation)
{
    struct Cas {
        const char *reponse; // button to press in the dialog, or null to dismiss it
        bool abandonne;
    };
    for (const Cas &cas : { Cas{ "annuler", false }, Cas{ nullptr, false }, Cas{ "confirmer", true } }) {
        SCOPED_TRACE(cas.reponse ? cas.reponse : "fermeture");
        boutonDe("o2", "abandonner")->click();
        QWidget *dialogue = c.racine->findChild<QWidget *>(QStringLiteral("confirmation"));
        ASSERT_NE(dialogue, nullptr);
        EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("message"))->text(),
            QStringLiteral("Abandonner cette opération ? Elle ne sera jamais envoyée."));
        if (cas.reponse)
            dialogue->findChild<QAbstractButton *>(QString::fromLatin1(cas.reponse))->click();
        else
            c.navigateur->fermerSuperpositions();
        if (cas.abandonne) {
            ASSERT_TRUE(attendre([&] { return carteDe("o2") == nullptr; }));
            EXPECT_TRUE(ligneOperation("o2").startsWith(QStringLiteral("abandonnee|")));
            EXPECT_EQ(brut(QStringLiteral("SELECT etat FROM achats WHERE id = 'h1'")), QStringLiteral("abandonnee"));
        } else {
            ASSERT_TRUE(attendre([&] {
                return c.navigateur->superpositionsOuvertes() == 0
                    && c.racine->findChild<QWidget *>(QStringLiteral("confirmation")) == nullptr;
            }));
            QCoreApplication::processEvents();
            EXPECT_TRUE(ligneOperation("o2").startsWith(QStringLiteral("refusee|")));
            EXPECT_EQ(brut(QStringLiteral("SELECT etat FROM achats WHERE id = 'h1'")), QStringLiteral("refusee"));
        }
    }
    EXPECT_TRUE(ligneOperation("o2").endsWith(QStringLiteral("|3")));
}

TEST_F(OperationsRefusees, UneChargeIlisibleAnnuleToutLeChangement)
{
    operation("o5", "vente.creer", QStringLiteral("pas du json"), "refusee", "x");
    ASSERT_TRUE(attendre([&] { return carteDe("o5") != nullptr; }));
    boutonDe("o5", "renvoyer")->click();
    // The write fails on the worker; the row is unchanged once the job has ended.
    ::attendre(c.base->lireMeta(QStringLiteral("x")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(ligneOperation("o5").startsWith(QStringLiteral("refusee|")));
    EXPECT_NE(carteDe("o5"), nullptr);
}

}
