/*
 * Saves pictures of the till and of the saved-sale page as PNG files, for each pairing of two
 * languages and two widths, so a full run gives eight images. A run fills the temporary database,
 * sets language and size, adds two articles and grabs the till, then records a sale and grabs the
 * page that follows it.
 */
#include <QDir>

#include <gtest/gtest.h>

#include "BancCaisse.h"
#include "ui/ecrans/caisse/EcranVenteEnregistree.h"

namespace
{

// Pictures of the till with a full grid and of the saved-sale page, in French and Swahili, narrow and wide, for a
// person to look at. Run on demand: --gtest_also_run_disabled_tests with ZENDARO_CAPTURES naming the folder.
class CapturesCaisse : public BancCaisse, public ::testing::WithParamInterface<std::tuple<const char *, int>>
{
};

TEST_P(CapturesCaisse, DISABLED_CaisseEtVenteEnregistree)
{
    const QString dossier = qEnvironmentVariable("ZENDARO_CAPTURES");
    // An unset variable reads as an empty string, which stops the test before it writes a file.
    ASSERT_FALSE(dossier.isEmpty());
    QDir().mkpath(dossier);
    const auto [langue, largeur] = GetParam();
    connectiviteInitiale(false);
    preparer(QStringLiteral(R"({"devise_base":"USD","devise_cotee":"CDF","taux":"2800","saisi_le":"2024-03-01T08:00:00Z"})"));
    QString lignes;
    // Prices run from 1000 to 30000. Every fourth article has stock 0 and the others three times
    // their index, so number 5 has 15, and both kinds of card appear.
    for (int i = 0; i < 30; ++i)
        lignes += QStringLiteral("INSERT INTO articles (id, nom, nature, unite_base, actif) VALUES ('x%1', "
                                 "'Article de démonstration au nom assez long %1', 'produit_fini', 'u', 1);"
                                 "INSERT INTO conditionnements (id, article_id, nom, facteur, prix_vente, devise_prix, "
                                 "est_unite_base) VALUES ('x%1-u', 'x%1', 'u', '1', %2, 'CDF', 1);"
                                 "INSERT INTO soldes (agence_id, article_id, quantite) VALUES ('a1', 'x%1', '%3');")
                      .arg(i)
                      .arg(1000 * (i + 1))
                      .arg(i % 4 == 0 ? 0 : i * 3);
    (void)brut(lignes);
    portee().definirLangue(QString::fromLatin1(langue));
    racine().resize(largeur, 820);
    auto *ecran = ouvrirCaisse();
    toucherCarte(QStringLiteral("riz"));
    toucherCarte(QStringLiteral("huile"));
    // Lets the event loop run so that pending layout and painting are done before the grab.
    laisserTourner(300);
    const QString base = dossier + QStringLiteral("/%1_%2").arg(QString::fromLatin1(langue)).arg(largeur);
    EXPECT_TRUE(racine().grab().save(base + QStringLiteral("_caisse.png")));

    const VenteLocale vente = enregistrer();
    // Only this copy is altered, to make the page show a shortage, change and a balance; the
    // recorded sale was paid in full.
    VenteLocale montree = vente;
    montree.ruptures = QStringList{ QStringLiteral("savon") };
    montree.vente.rendu = 1500;
    montree.vente.resteDu = 2000;
    ecran->apresVente(QStringLiteral("a1"), montree);
    ASSERT_TRUE(attendreQue([&] { return qobject_cast<EcranVenteEnregistree *>(navigateur().pageCourante()); }));
    laisserTourner(300);
    EXPECT_TRUE(racine().grab().save(base + QStringLiteral("_vente.png")));
}

INSTANTIATE_TEST_SUITE_P(Captures,
    CapturesCaisse,
    ::testing::Combine(::testing::Values("fr", "sw"), ::testing::Values(380, 1366)));

} // namespace
