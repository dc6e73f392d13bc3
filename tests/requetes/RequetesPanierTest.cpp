#include "donnees/requetes/RequetesPanier.h"

#include <gtest/gtest.h>

#include "BaseTemporaire.h"

using namespace Qt::StringLiterals;

namespace
{

// The cart's customer search, as the store runs it: a part of the name whatever its case, or digits of the phone
// whatever the spaces on either side; the typed text is plain, never a pattern.
class ClientsCherches : public ::testing::Test
{
protected:
    void SetUp() override
    {
        attendre(m_base.base().lireMeta(u"schema"_s));
        (void)BaseTemporaire::brut(m_base.chemin(), uR"(
INSERT INTO clients (id, nom, telephone, solde_du) VALUES
  ('c1', 'Amina Diallo', '+243 81 000 1111', 0), ('c2', 'Baraka', NULL, 5500),
  ('c3', 'Émile 50%_off', '0990 123 456', 0), ('c4', 'AMINATA', '+243810001111', 0),
  ('c5', 'Zawadi', '+243 97 555 0000', 0);
)"_s);
    }

    QStringList ids(const QString &recherche, qint64 limite = 500)
    {
        QStringList resultat;
        for (const Client &c : attendre(RequetesPanier(m_base.base()).clientsParNom(recherche, limite)))
            resultat.append(c.id);
        return resultat;
    }

    BaseTemporaire m_base;
};

TEST_F(ClientsCherches, ParUnMorceauDuNomOuDesChiffresDuTelephone)
{
    const struct {
        const char *recherche;
        QStringList attendus; // by name
    } cas[] = {
        { "", { u"c4"_s, u"c1"_s, u"c2"_s, u"c5"_s, u"c3"_s } },
        { "   ", { u"c4"_s, u"c1"_s, u"c2"_s, u"c5"_s, u"c3"_s } },
        { "amina", { u"c4"_s, u"c1"_s } },
        { "  INA D ", { u"c1"_s } }, // across the space between two words
        { "a d", { u"c1"_s } },
        { "amina diallo x", {} },
        { "ÉMILE", { u"c3"_s } },
        { "%", { u"c3"_s } },
        { "_", { u"c3"_s } },
        { "81 000", { u"c4"_s, u"c1"_s } }, // spaces count on neither side
        { "8100 01111", { u"c4"_s, u"c1"_s } },
        { "990123", { u"c3"_s } },
        { "0990 123 456", { u"c3"_s } },
        { "5550", { u"c5"_s } },
        { "baraka 1", {} }, // a customer without a phone is found by the name only
    };
    for (const auto &c : cas)
        EXPECT_EQ(ids(QString::fromUtf8(c.recherche)), c.attendus) << c.recherche;
}

TEST_F(ClientsCherches, AuPlusLaLimitePremiersParNom)
{
    EXPECT_EQ(ids(QString(), 2), (QStringList{ u"c4"_s, u"c1"_s }));
    EXPECT_EQ(ids(u"a"_s, 3), (QStringList{ u"c4"_s, u"c1"_s, u"c2"_s }));
}

} // namespace
