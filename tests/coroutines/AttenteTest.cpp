// The code awaits calls directly (`co_await base.lire(cle)`), with temporaries among their arguments. GCC 12 is known
// to destroy some temporaries of a co_await expression twice; these cases pin down, with the compiler in use and under
// the sanitizers of the test build, that each form the code uses destroys every object exactly once. The form it
// breaks, a capturing lambda built inside the co_await expression (called there or passed as an argument), is kept
// out of the sources by the scan below; a braced list as an argument does not compile there at all.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <gtest/gtest.h>

#include "Attendre.h"

namespace
{
using namespace std::chrono_literals;

// Counts lives; a second destruction of the same object shows as a negative balance (and as a use after free under
// AddressSanitizer, since the text lives on the heap).
struct Temoin {
    static inline int vivants = 0;
    QString texte;
    explicit Temoin(int n = 1)
        : texte(QString(64, QChar(u'a' + n % 26)))
    {
        ++vivants;
    }
    Temoin(const Temoin &autre)
        : texte(autre.texte)
    {
        ++vivants;
    }
    Temoin(Temoin &&autre) noexcept
        : texte(std::move(autre.texte))
    {
        ++vivants;
    }
    Temoin &operator=(const Temoin &) = default;
    ~Temoin()
    {
        --vivants;
    }
    int taille() const
    {
        return int(texte.size());
    }
};

// Suspends for real, so the awaiting frame is resumed from the event loop as in the product.
QCoro::Task<int> parValeur(Temoin t, QString s)
{
    co_await QCoro::sleepFor(1ms);
    co_return t.taille() + int(s.size());
}

QCoro::Task<int> parReference(const Temoin &t, const QString &s)
{
    co_await QCoro::sleepFor(1ms);
    co_return t.taille() + int(s.size());
}

QCoro::Task<int> parListe(std::vector<Temoin> liste)
{
    co_await QCoro::sleepFor(1ms);
    int total = 0;
    for (const Temoin &t : liste)
        total += t.taille();
    co_return total;
}

QCoro::Task<int> parFonction(std::function<int()> f)
{
    co_await QCoro::sleepFor(1ms);
    co_return f();
}

QCoro::Task<Temoin> rend(int n)
{
    co_await QCoro::sleepFor(1ms);
    co_return Temoin(n);
}

struct Service {
    QCoro::Task<int> lire(const QString &cle) const
    {
        co_await QCoro::sleepFor(1ms);
        co_return int(cle.size());
    }
};

struct Forme {
    const char *nom;
    QCoro::Task<int> (*attendreLaForme)();
    int attendu;
};

// Each form as the code writes it: the awaited call holds its temporaries in the same expression.
const Forme formes[] = {
    { "TemporairesParValeur",
        []() -> QCoro::Task<int> { co_return co_await parValeur(Temoin(1), QStringLiteral("ab")); },
        66 },
    { "TemporairesParReference",
        []() -> QCoro::Task<int> { co_return co_await parReference(Temoin(2), QString::number(42)); },
        66 },
    { "ListeDeTemporaires",
        []() -> QCoro::Task<int> { co_return co_await parListe(std::vector<Temoin>(3, Temoin(2))); },
        192 },
    { "AppelDeMembreSurUnTemporaire",
        []() -> QCoro::Task<int> {
            const Service service;
            co_return co_await service.lire(QStringLiteral("cle-") + QString::number(7));
        },
        5 },
    { "ResultatTemporaire", []() -> QCoro::Task<int> { co_return (co_await rend(3)).taille(); }, 64 },
    { "ResultatDansUneCondition",
        []() -> QCoro::Task<int> {
            if ((co_await rend(4)).taille() == 64)
                co_return 1;
            co_return 0;
        },
        1 },
    { "ResultatGarde",
        []() -> QCoro::Task<int> {
            const Temoin t = co_await rend(5);
            co_return t.taille();
        },
        64 },
    // A closure that captures is built in its own statement: built inside the co_await expression, GCC 12 destroys
    // its captures twice (the scan below keeps that form out).
    { "FermetureNommeeEnArgument",
        []() -> QCoro::Task<int> {
            const Temoin capture(6);
            const auto fermeture = [capture] {
                return capture.taille();
            };
            co_return co_await parFonction(fermeture);
        },
        64 },
    { "TacheNommee",
        []() -> QCoro::Task<int> {
            const Temoin t(7);
            auto tache = parValeur(t, QStringLiteral("abc"));
            co_return co_await tache;
        },
        67 },
};

class FormesDAttente : public ::testing::TestWithParam<Forme>
{
};

TEST_P(FormesDAttente, ChaqueObjetEstDetruitUneFois)
{
    Temoin::vivants = 0;
    const Forme &forme = GetParam();
    EXPECT_EQ(attendre(forme.attendreLaForme()), forme.attendu);
    // attendre has destroyed every frame by now.
    EXPECT_EQ(Temoin::vivants, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Coroutines, FormesDAttente, ::testing::ValuesIn(formes), [](const ::testing::TestParamInfo<Forme> &info) {
        return std::string(info.param.nom);
    });

// The expression of each co_await: from the keyword to the `;` or closing bracket that ends it.
QStringList expressionsAttendues(const QString &source)
{
    QStringList expressions;
    static const QRegularExpression motCle(QStringLiteral(R"(\bco_await\b)"));
    for (auto m = motCle.globalMatch(source); m.hasNext();) {
        const auto trouve = m.next();
        int profondeur = 0;
        qsizetype i = trouve.capturedEnd();
        for (; i < source.size(); ++i) {
            const QChar c = source.at(i);
            if (c == u'(' || c == u'[' || c == u'{')
                ++profondeur;
            else if (c == u')' || c == u']' || c == u'}') {
                if (--profondeur < 0)
                    break;
            } else if (c == u';' && profondeur == 0)
                break;
        }
        expressions << source.mid(trouve.capturedEnd(), i - trouve.capturedEnd());
    }
    return expressions;
}

TEST(Coroutines, AucuneLambdaQuiCaptureNEstConstruiteDansUnCoAwait)
{
    // A capture list that is not empty, then the lambda's parameters or body.
    static const QRegularExpression lambdaQuiCapture(
        QStringLiteral(R"(\[[^\[\]]+\]\s*(\([^()]*\))?\s*(mutable\s*)?(->[^{;]*)?\{)"));
    static const QRegularExpression commentaire(QStringLiteral(R"(//[^\n]*)"));
    for (const char *lambda : { " [c = Temoin(5)]() -> QCoro::Task<int> { co_return 1; }()",
             " parFonction([capture] { return capture.taille(); })",
             " m_base->executer([this, id](Connexion &c) mutable -> int {" })
        ASSERT_TRUE(lambdaQuiCapture.match(QString::fromUtf8(lambda)).hasMatch()) << lambda;
    for (const char *appel : { " m_coffre.ecrire(avant[i].first, *avant[i].second)", " parFonction(fermeture)" })
        ASSERT_FALSE(lambdaQuiCapture.match(QString::fromUtf8(appel)).hasMatch()) << appel;

    int fichiers = 0;
    for (const char *dossier : { "/src", "/serveur_local", "/tests" }) {
        QDirIterator it(QStringLiteral(ZENDARO_SOURCE_DIR) + QString::fromUtf8(dossier),
            { QStringLiteral("*.cpp"), QStringLiteral("*.h") },
            QDir::Files,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
            ++fichiers;
            const QString source = QString::fromUtf8(f.readAll()).remove(commentaire);
            for (const QString &expression : expressionsAttendues(source))
                EXPECT_FALSE(lambdaQuiCapture.match(expression).hasMatch())
                    << f.fileName().toStdString() << ": co_await" << expression.left(160).toStdString();
        }
    }
    EXPECT_GT(fichiers, 100);
}

} // namespace
