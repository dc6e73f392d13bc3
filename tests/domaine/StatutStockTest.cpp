/*
 * Checks how an article's nature, alert threshold and quantity, the last two held as optional
 * text, lead to a stock status. Nature is decisive first: a service has no status whatever its
 * figures. Then a quantity that is missing, unreadable or not above zero means rupture, and the
 * threshold separates faible from suffisant.
 */
#include "domaine/StatutStock.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

TEST(StatutStock, SelonLaQuantiteEtLeSeuil)
{
    // The threshold itself is still faible: 5.000 against 5, where 5.01 is suffisant. Without a
    // readable threshold, a positive quantity is suffisant. The last row needs exponents to be
    // compared beyond the range of a double.
    const struct {
        QString nature;
        std::optional<QString> seuil;
        std::optional<QString> quantite;
        std::optional<StatutStock> attendu;
    } cas[] = {
        { u"service"_s, u"5"_s, u"0"_s, std::nullopt },
        { u"service"_s, std::nullopt, std::nullopt, std::nullopt },
        { u"marchandise"_s, std::nullopt, std::nullopt, StatutStock::rupture },
        { u"marchandise"_s, u"5"_s, u"0"_s, StatutStock::rupture },
        { u"marchandise"_s, u"5"_s, u"-2.5"_s, StatutStock::rupture },
        { u"marchandise"_s, u"5"_s, u"abc"_s, StatutStock::rupture },
        { u"marchandise"_s, u"5"_s, u"0.001"_s, StatutStock::faible },
        { u"marchandise"_s, u"5"_s, u"5.000"_s, StatutStock::faible },
        { u"marchandise"_s, u"5"_s, u"5.01"_s, StatutStock::suffisant },
        { u"matiere"_s, u"0.5"_s, u"0.25"_s, StatutStock::faible },
        { u"marchandise"_s, std::nullopt, u"0.5"_s, StatutStock::suffisant },
        { u"marchandise"_s, u"pas un nombre"_s, u"1"_s, StatutStock::suffisant },
        { u"marchandise"_s, u"0"_s, u"1"_s, StatutStock::suffisant },
        { u"marchandise"_s, u"1e999999999"_s, u"1e50"_s, StatutStock::faible },
    };
    for (const auto &c : cas) {
        EXPECT_EQ(statutStock(c.nature, c.seuil, c.quantite), c.attendu)
            << c.nature.toStdString() << ' ' << c.seuil.value_or(u"-"_s).toStdString() << ' '
            << c.quantite.value_or(u"-"_s).toStdString();
    }
}

TEST(StatutStock, SeLitDepuisUnArticleEnregistre)
{
    // This type is local to the test, so the overload must accept any type with suitable nature
    // and seuilAlerte members.
    struct Article {
        QString nom;
        QString nature;
        std::optional<QString> seuilAlerte;
    };
    EXPECT_EQ(statutStock(Article{ u"Riz"_s, u"marchandise"_s, u"10"_s }, u"3"_s), StatutStock::faible);
    EXPECT_EQ(statutStock(Article{ u"Pose"_s, u"service"_s, std::nullopt }, u"3"_s), std::nullopt);
}

}
