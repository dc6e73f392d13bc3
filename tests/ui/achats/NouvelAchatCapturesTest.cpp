/*
 * Fills the new-purchase screen and then its line sheet with sample data and saves a picture of
 * each, once per language. The only thing checked about a picture is that it could be written.
 */
#include <QLineEdit>

#include "BancAchat.h"

namespace
{

// Pictures of the new-purchase screen and its line sheet in French and Swahili, for a look by eye (run on demand
// with --gtest_also_run_disabled_tests; the folder is ZENDARO_CAPTURES or the working one).
class CapturesNouvelAchat : public BancAchat, public ::testing::WithParamInterface<const char *>
{
protected:
    // Lets the screen run for a while before grabbing it. The language ends the file name, as in
    // `nouvel_achat_fr.png`, so that one language does not overwrite the other's pictures.
    void capturer(const char *nom)
    {
        laisserTourner(300);
        const QString dossier = qEnvironmentVariable("ZENDARO_CAPTURES", u"."_qs);
        EXPECT_TRUE(racine().grab().save(
            dossier + u'/' + QString::fromLatin1(nom) + u'_' + QString::fromLatin1(GetParam()) + u".png"_qs));
    }
};

TEST_P(CapturesNouvelAchat, DISABLED_Ecrans)
{
    preparer();
    portee().definirLangue(QString::fromLatin1(GetParam()));
    racine().resize(440, 900);
    auto *ecran = montrer<EcranNouvelAchat>();
    attendrePret(ecran);
    // Added straight to the screen, without the sheet; the second picture goes through the sheet.
    ecran->ajouterLigne(
        LigneSaisie{ u"Riz — Sac"_qs, LigneAchat{ u"riz"_qs, u"riz-sac"_qs, Decimal(2), 40000, u"CDF"_qs } });
    ecran->ajouterLigne(LigneSaisie{
        u"Savon — Carton"_qs, LigneAchat{ u"savon"_qs, u"savon-carton"_qs, *Decimal::lire(u"1.5"), 1200, u"USD"_qs } });
    ecran->definirFournisseur(Fournisseur{ u"f1"_qs, u"Grossiste Kasa"_qs, std::nullopt });
    cliquer(u"reglementAchat_avance"_qs);
    taper(u"montantPaye"_qs, u"50000"_qs);
    capturer("nouvel_achat");

    cliquer(u"achatProduit"_qs);
    cliquerQuandPret(u"resultatAchat_riz"_qs);
    cliquerQuandPret(u"condAchat_riz-sac"_qs);
    trouver<QLineEdit>(u"quantiteAchat"_qs)->setText(u"4"_qs);
    taper(u"prixAchat"_qs, u"38500"_qs);
    capturer("ligne_achat");
}

INSTANTIATE_TEST_SUITE_P(Langues, CapturesNouvelAchat, ::testing::Values("fr", "sw"));

}
