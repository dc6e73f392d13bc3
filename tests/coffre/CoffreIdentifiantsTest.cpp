/*
 * Tests a vault that keeps text values in a store whose secrets are limited in size, by cutting
 * long values into pieces. An in-memory store replaces the system one; the tests write and read
 * through the vault, then look directly at the stored secrets or make chosen operations fail. The
 * first piece is kept under the prefix and key, and further ones add '#', a set number and a piece
 * number. The last test runs a whole Session on top of the vault.
 */
#include "plateforme/coeur/CoffreIdentifiants.h"

#include <QMap>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "Attendre.h"
#include "donnees/session/Session.h"

using Json = nlohmann::ordered_json;
using namespace Qt::StringLiterals;

namespace
{

// The Credential Manager as the vault sees it: secrets of at most 2560 bytes, and failures on demand.
class MagasinMemoire final : public MagasinIdentifiants
{
public:
    // The failure hook is asked before the map, so a test can make even an existing secret
    // unreadable. Absent and failed are separate outcomes: the vault turns the first into an empty
    // optional and the second into an exception.
    Lecture lire(const QString &cible) override
    {
        // An empty std::function throws when called, so it is tested first.
        if (m_echec && m_echec(u"lire"_s, cible))
            return { Issue::Echec, {}, u"Le service est indisponible"_s };
        const auto trouve = m_secrets.constFind(cible);
        if (trouve == m_secrets.cend())
            return { Issue::Absent, {}, {} };
        return { Issue::Fait, *trouve, {} };
    }

    Resultat ecrire(const QString &cible, const QByteArray &octets) override
    {
        if (m_echec && m_echec(u"ecrire"_s, cible))
            return { Issue::Echec, u"Le service est indisponible"_s };
        // An oversized secret is refused before the map is touched, so the former content stays.
        if (octets.size() > tailleMaximale)
            return { Issue::Echec, u"Paramètre incorrect"_s };
        m_secrets[cible] = octets;
        return { Issue::Fait, {} };
    }

    Resultat supprimer(const QString &cible) override
    {
        if (m_echec && m_echec(u"supprimer"_s, cible))
            return { Issue::Echec, u"Le service est indisponible"_s };
        // remove returns the number of entries taken out; 0 means there was nothing to delete,
        // which is not a failure.
        return { m_secrets.remove(cible) > 0 ? Issue::Fait : Issue::Absent, {} };
    }

    // Public so that the tests can count the pieces or take one away without going through the
    // vault.
    QMap<QString, QByteArray> m_secrets;
    // (operation, target) -> fail
    std::function<bool(const QString &, const QString &)> m_echec;
};

class CoffreIdentifiantsTest : public ::testing::Test
{
protected:
    CoffreIdentifiantsTest()
    {
        auto magasin = std::make_unique<MagasinMemoire>();
        // The raw pointer is taken before the move, since the unique_ptr is empty afterwards.
        m_magasin = magasin.get();
        m_coffre = std::make_unique<CoffreIdentifiants>(u"Zendaro"_s, std::move(magasin));
    }

    // The secrets kept for one key, whatever their piece.
    [[nodiscard]] QStringList secretsDe(const QString &cle) const
    {
        QStringList resultat;
        // Matches the bare name or the name followed by '#'. A plain prefix test would also count
        // a key such as "entreprise2".
        for (const QString &cible : m_magasin->m_secrets.keys())
            if (cible == u"Zendaro/"_s + cle || cible.startsWith(u"Zendaro/"_s + cle + u'#'))
                resultat << cible;
        return resultat;
    }

    // Builds a text of the given size in UTF-8 bytes, not characters. With 'é', two bytes long,
    // 500 bytes make 250 characters; an odd size would come out one byte short.
    static QString longue(qsizetype octets, QChar motif = u'x')
    {
        const qsizetype tailleMotif = QString(motif).toUtf8().size();
        return QString(octets / tailleMotif, motif);
    }

    // Borrowed: the store belongs to the vault, so this pointer is valid only while m_coffre
    // lives.
    MagasinMemoire *m_magasin = nullptr;
    std::unique_ptr<CoffreIdentifiants> m_coffre;
};

TEST_F(CoffreIdentifiantsTest, ValuesOfEveryLengthComeBackWholeInSecretsWithinTheLimit)
{
    // The last column is the number of secrets expected. An empty value still takes one, which
    // keeps it distinct from a key that was never written.
    const struct {
        const char *nom;
        QString valeur;
        qsizetype secrets;
    } cas[] = {
        { "empty", QString(), 1 },
        { "short, accented", u"Boutique Ndeye ✓ é"_s, 1 },
        { "one full piece", longue(CoffreIdentifiants::taillePiece), 1 },
        { "one byte over", longue(CoffreIdentifiants::taillePiece + 1), 2 },
        { "longer than the system's limit", longue(MagasinIdentifiants::tailleMaximale + 10), 2 },
        // Two-byte characters split across pieces.
        { "three pieces of accents", longue(2 * CoffreIdentifiants::taillePiece + 500, u'é'), 3 },
    };
    // Every case overwrites the one before under the same key, so the count also fails if pieces
    // of the former value remain.
    for (const auto &c : cas) {
        attendre(m_coffre->ecrire(u"entreprise"_s, c.valeur));
        EXPECT_EQ(attendre(m_coffre->lire(u"entreprise"_s)), c.valeur) << c.nom;
        EXPECT_EQ(secretsDe(u"entreprise"_s).size(), c.secrets) << c.nom;
        for (const QByteArray &secret : std::as_const(m_magasin->m_secrets))
            EXPECT_LE(secret.size(), MagasinIdentifiants::tailleMaximale) << c.nom;
    }
}

TEST_F(CoffreIdentifiantsTest, ReplacingOrDeletingLeavesNoPieceBehind)
{
    // Two full pieces plus one byte, the smallest size that needs a third.
    const QString troisPieces = longue(2 * CoffreIdentifiants::taillePiece + 1);
    attendre(m_coffre->ecrire(u"entreprise"_s, troisPieces));
    // A neighbouring key that must come through every replacement and the deletion unharmed.
    attendre(m_coffre->ecrire(u"utilisateur"_s, u"voisin"_s));
    ASSERT_EQ(secretsDe(u"entreprise"_s).size(), 3);

    attendre(m_coffre->ecrire(u"entreprise"_s, u"court"_s));
    EXPECT_EQ(secretsDe(u"entreprise"_s), QStringList{ u"Zendaro/entreprise"_s });
    EXPECT_EQ(attendre(m_coffre->lire(u"entreprise"_s)), u"court"_s);

    attendre(m_coffre->ecrire(u"entreprise"_s, troisPieces));
    // Old and new value both need three pieces, so a count above 3 would mean that the old set was
    // left beside the new one.
    attendre(m_coffre->ecrire(u"entreprise"_s, troisPieces + u"y"_s));
    EXPECT_EQ(secretsDe(u"entreprise"_s).size(), 3);
    EXPECT_EQ(attendre(m_coffre->lire(u"entreprise"_s)), troisPieces + u"y"_s);

    attendre(m_coffre->supprimer(u"entreprise"_s));
    EXPECT_TRUE(secretsDe(u"entreprise"_s).isEmpty());
    EXPECT_EQ(attendre(m_coffre->lire(u"entreprise"_s)), std::nullopt);
    // Deleting a key that is already gone succeeds.
    EXPECT_NO_THROW(attendre(m_coffre->supprimer(u"entreprise"_s)));
    EXPECT_EQ(attendre(m_coffre->lire(u"utilisateur"_s)), u"voisin"_s);
}

TEST_F(CoffreIdentifiantsTest, AFailingStoreGivesAnErrorNamingKeyAndOperationButNotTheValue)
{
    const QString secret = u"jeton-tres-secret"_s;
    attendre(m_coffre->ecrire(u"jeton"_s, secret));
    // The calls are stored, not run: each must start only after the loop has set the failure for
    // its operation.
    const struct {
        const char *operation;
        std::function<void()> appel;
        const char *attendu;
    } cas[] = {
        { "lire", [&] { attendre(m_coffre->lire(u"jeton"_s)); }, "Coffre : lecture de « jeton » impossible" },
        { "ecrire",
            [&] { attendre(m_coffre->ecrire(u"jeton"_s, secret)); },
            "Coffre : écriture de « jeton » impossible" },
        { "supprimer",
            [&] { attendre(m_coffre->supprimer(u"jeton"_s)); },
            "Coffre : suppression de « jeton » impossible" },
    };
    for (const auto &c : cas) {
        const QString operation = QString::fromLatin1(c.operation);
        // Fails the one operation under test, whatever the target. The lambda refers to a local of
        // this loop pass, so it has to be replaced or cleared before the vault is used again.
        m_magasin->m_echec = [&](const QString &op, const QString &) {
            return op == operation;
        };
        try {
            c.appel();
            ADD_FAILURE() << c.operation << " did not fail";
        } catch (const ErreurCoffre &erreur) {
            const QString texte = QString::fromStdString(erreur.what());
            EXPECT_TRUE(texte.startsWith(QString::fromUtf8(c.attendu))) << texte.toStdString();
            EXPECT_TRUE(texte.contains(u"Le service est indisponible"_s)) << texte.toStdString();
            // The key may appear in the message, the value may not, since error texts can end up
            // in logs or on screen.
            EXPECT_FALSE(texte.contains(secret)) << texte.toStdString();
        }
    }
    m_magasin->m_echec = nullptr;
    // The failed deletion left the value in place and readable.
    EXPECT_EQ(attendre(m_coffre->lire(u"jeton"_s)), secret);
}

TEST_F(CoffreIdentifiantsTest, AWriteBrokenOffKeepsTheOldValueAndAMissingPieceIsAnError)
{
    // Five bytes over one piece, so the value takes two secrets: the main one and "#0.2".
    const QString ancienne = longue(CoffreIdentifiants::taillePiece + 5, u'a');
    attendre(m_coffre->ecrire(u"entreprise"_s, ancienne));
    // Breaks the write at two points: on the third piece of the new set, then on the main secret.
    // New pieces go under another set number (#1 beside #0), so the old set stays readable until
    // the main secret is replaced.
    for (const char *cible : { "Zendaro/entreprise#1.3", "Zendaro/entreprise" }) {
        m_magasin->m_echec = [&](const QString &op, const QString &c) {
            return op == u"ecrire"_s && c == QString::fromLatin1(cible);
        };
        // Exactly three full pieces, so the target "#1.3" is really written. If the piece names
        // changed, nothing would fail and this check would report it.
        EXPECT_THROW(attendre(m_coffre->ecrire(u"entreprise"_s, longue(3 * CoffreIdentifiants::taillePiece, u'b'))),
            ErreurCoffre)
            << cible;
        m_magasin->m_echec = nullptr;
        EXPECT_EQ(attendre(m_coffre->lire(u"entreprise"_s)), ancienne) << cible;
    }

    // Removes the second piece of the old value behind the vault's back. The read must then throw,
    // not return the first piece as if it were the whole text.
    m_magasin->m_secrets.remove(u"Zendaro/entreprise#0.2"_s);
    try {
        attendre(m_coffre->lire(u"entreprise"_s));
        ADD_FAILURE() << "a missing piece was not noticed";
    } catch (const ErreurCoffre &erreur) {
        EXPECT_TRUE(QString::fromStdString(erreur.what()).contains(u"contenu incomplet"_s)) << erreur.what();
    }
}

// A company map longer than one secret, as a real company's can be, survives a restart.
TEST_F(CoffreIdentifiantsTest, ASessionWithALongCompanyMapSurvivesARestart)
{
    Json entreprise{ { "nom", "Boutique Démo" }, { "devise_principale", "CDF" } };
    // 120 colours take about 2770 bytes as JSON, above the 2560 that one secret can hold.
    for (int i = 0; i < 120; ++i)
        entreprise["theme"]["couleurs"]["couleur_" + std::to_string(i)] = "#2563EB";
    // Guards the premise: with a smaller map the test would pass without any splitting.
    ASSERT_GT(entreprise.dump().size(), std::size_t(MagasinIdentifiants::tailleMaximale));
    {
        // This session is destroyed at the end of the block, so the next one can get its content
        // only from the vault.
        Session session(*m_coffre);
        attendre(session.charger());
        attendre(session.ouvrir(u"demo"_s,
            Json{ { "token", "t-1" },
                { "prefixe", "K7" },
                { "utilisateur", { { "id", "u1" } } },
                { "entreprise", entreprise } }));
    }
    // A new Session on the same vault stands for the restarted program; loading alone must bring
    // back the open state and the entire map.
    Session relue(*m_coffre);
    attendre(relue.charger());
    EXPECT_TRUE(relue.estOuverte());
    EXPECT_EQ(relue.entreprise(), entreprise);
}

}
