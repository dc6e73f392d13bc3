#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include <gtest/gtest.h>

#include "BancEcran.h"
#include "DisqueEnPanne.h"
#include "domaine/Panier.h"
#include "ui/ecrans/caisse/FeuillePanier.h"
#include "ui/widgets/BoutonDegrade.h"

namespace
{

// What breaks the store's writes during a checkout, and how to mend it.
struct CasDisque {
    const char *nom;
    int echecDisque; // what the disk answers each write (SQLITE_OK: it works)
    const char *reglage; // run on the store's own connection first, or null
    const char *defaire; // its undoing, or null
    const char *raison; // what the sheet says after "La vente n'a pas été enregistrée."
    bool fichierNomme; // the reason ends with the store file's path
    const char *brut; // in the log line of the failure
};

// Printed by name: the default would dump the padding bytes.
void PrintTo(const CasDisque &cas, std::ostream *flux)
{
    *flux << cas.nom;
}

// The cart sheet of a one-article till over the real store file, whose disk or file refuses the sale.
class VenteDisque : public TestEcran, public ::testing::WithParamInterface<CasDisque>
{
protected:
    static void SetUpTestSuite()
    {
        DisqueEnPanne::installer();
    }

    void SetUp() override
    {
        sessionOuverte({ { "nom", "Boutique Amani" }, { "devise_principale", "USD" } });
        attendre(base().lireMeta(QStringLiteral("schema")));
        (void)brut(QStringLiteral(
            "INSERT INTO articles (id, nom, nature, unite_base, actif) VALUES ('savon', 'Savon', 'marchandise', "
            "'pièce', 1);"
            "INSERT INTO conditionnements (id, article_id, nom, facteur, prix_vente, devise_prix, est_unite_base) "
            "VALUES ('savon-p', 'savon', 'Pièce', '1', 1000, 'USD', 1);"));
        navigateur().definirPremierePage(new QLabel(QStringLiteral("Caisse")));
        racine().show();
        m_journal = qInstallMessageHandler(&VenteDisque::noter);
    }

    void TearDown() override
    {
        DisqueEnPanne::definirEchec(SQLITE_OK);
        qInstallMessageHandler(m_journal);
    }

    static void noter(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        s_lignes << message;
    }

    void ouvrir()
    {
        auto panier = std::make_shared<Panier>(
            QStringLiteral("USD"), Taux(QStringLiteral("USD"), QStringLiteral("CDF"), Decimal(2800)));
        panier->ajouter(ArticleVente{ .articleId = QStringLiteral("savon"),
                            .photo = std::nullopt,
                            .conditionnementId = QStringLiteral("savon-p"),
                            .nom = QStringLiteral("Savon"),
                            .conditionnement = QStringLiteral("Pièce"),
                            .prixVente = 1000,
                            .devisePrix = QStringLiteral("USD"),
                            .facteur = QStringLiteral("1"),
                            .stockable = true },
            Decimal(1));
        ParametresPanier parametres;
        parametres.panier = std::move(panier);
        parametres.agenceId = QStringLiteral("a1");
        parametres.stocks = std::make_shared<const QHash<QString, Decimal>>();
        parametres.surVente = [this](VenteLocale vente) {
            m_ventes.push_back(std::move(vente));
        };
        auto *feuille = new FeuillePanier(fournisseurs(), std::move(parametres));
        m_ouverture.emplace(navigateur().ouvrirFeuille(feuille));
        ASSERT_TRUE(attendreQue([feuille] { return feuille->conditionnementsCharges(); }));
    }
    void reglerConnexion(const char *sql)
    {
        if (!sql)
            return;
        const QString texte = QString::fromUtf8(sql);
        attendre(base().lecture([texte](Transaction &t) { t.connexion().executer(texte); }));
    }
    [[nodiscard]] QString erreur()
    {
        auto *label = chercher<QLabel>(QStringLiteral("erreurPanier"));
        return label && label->isVisible() ? label->text() : QString();
    }

    static inline QStringList s_lignes;
    QtMessageHandler m_journal = nullptr;
    std::vector<VenteLocale> m_ventes;
    std::optional<QCoro::Task<>> m_ouverture;
};

// The sheet says that the sale was not recorded and why, the raw text goes to the log, nothing of the sale is
// written; once the cause is gone the same cart is sold under the first number.
TEST_P(VenteDisque, LaVenteNEstPasEnregistreeLaFeuilleDitPourquoiEtLaNumerotationSuit)
{
    const CasDisque &cas = GetParam();
    ouvrir();
    const auto avant = brut(QStringLiteral("SELECT (SELECT count(*) FROM ventes), (SELECT count(*) FROM operations), "
                                           "(SELECT count(*) FROM meta)"));
    reglerConnexion(cas.reglage);
    DisqueEnPanne::definirEchec(cas.echecDisque);
    s_lignes.clear();
    cliquer(trouver<BoutonDegrade>(QStringLiteral("encaisser")));
    ASSERT_TRUE(attendreQue([&] { return !erreur().isEmpty(); }));
    QString attendue = QStringLiteral("La vente n'a pas été enregistrée. ") + QString::fromUtf8(cas.raison);
    if (cas.fichierNomme)
        attendue += QDir::toNativeSeparators(QFileInfo(cheminBase()).absoluteFilePath());
    EXPECT_EQ(erreur(), attendue);
    EXPECT_FALSE(erreur().contains(QStringLiteral("COMMIT")));
    EXPECT_TRUE(s_lignes.join(u'\n').contains(QString::fromUtf8(cas.brut))) << s_lignes.join(u'\n').toStdString();
    EXPECT_TRUE(m_ventes.empty());
    EXPECT_EQ(navigateur().superpositionsOuvertes(), 1);

    DisqueEnPanne::definirEchec(SQLITE_OK);
    reglerConnexion(cas.defaire);
    EXPECT_EQ(brut(QStringLiteral("SELECT (SELECT count(*) FROM ventes), (SELECT count(*) FROM operations), "
                                  "(SELECT count(*) FROM meta)")),
        avant);
    cliquer(trouver<BoutonDegrade>(QStringLiteral("encaisser")));
    ASSERT_TRUE(attendreQue([&] { return m_ventes.size() == 1; }));
    EXPECT_EQ(m_ventes.at(0).vente.numero, QStringLiteral("V1-000001"));
    EXPECT_EQ(brut(QStringLiteral("SELECT valeur FROM meta WHERE cle = 'sequence_vente:V1'")).at(0).at(0),
        QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(Caisse,
    VenteDisque,
    ::testing::Values(CasDisque{ "disquePlein",
                          SQLITE_FULL,
                          nullptr,
                          nullptr,
                          "Le disque de l'appareil est plein : libérez de la place, puis réessayez.",
                          false,
                          "database or disk is full" },
        CasDisque{ "erreurDuDisque",
            SQLITE_IOERR_WRITE,
            nullptr,
            nullptr,
            "Le disque de l'appareil n'a pas pu lire ou écrire les données : réessayez ; si cela se répète, faites "
            "vérifier le disque.",
            false,
            "disk I/O error" },
        CasDisque{ "fichierEnLectureSeule",
            SQLITE_OK,
            "PRAGMA query_only = 1",
            "PRAGMA query_only = 0",
            "Le fichier des données ne peut pas être modifié (lecture seule) : ",
            true,
            "readonly" }),
    [](const auto &info) { return std::string(info.param.nom); });

}
