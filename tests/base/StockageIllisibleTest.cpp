#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "BaseTemporaire.h"
#include "StockageAbime.h"
#include "donnees/base/ErreurBase.h"

#include <sqlite3.h>

namespace
{

using stockage_abime::Dommage;

struct CasDommage {
    const char *nom;
    Dommage dommage;
    int code; // SQLite's primary result code
};

// Printed by name: the default would dump the padding bytes.
void PrintTo(const CasDommage &cas, std::ostream *flux)
{
    *flux << cas.nom;
}

class StockageAbime : public ::testing::TestWithParam<CasDommage>
{
protected:
    QTemporaryDir m_dossier;
    const QString m_chemin = m_dossier.filePath(Base::nomFichier);
};

// Every job fails with an error that names the file and says it cannot be read; the store says once that it is
// unusable; the file keeps every byte.
TEST_P(StockageAbime, ChaqueTravailEchoueLisiblementEtLeFichierResteIntact)
{
    stockage_abime::creerAbime(m_chemin, GetParam().dommage);
    const QByteArray avant = stockage_abime::octets(m_chemin);
    {
        auto base = Base::surFichier(m_chemin);
        int annonces = 0;
        QObject::connect(base.get(), &Base::stockageInutilisable, base.get(), [&annonces] { ++annonces; });
        EXPECT_FALSE(base->erreurStockage());
        for (int essai = 0; essai < 2; ++essai) {
            try {
                (void)attendre(base->lireMeta(QStringLiteral("droits")));
                ADD_FAILURE() << "read a damaged store";
            } catch (const ErreurBase &e) {
                EXPECT_EQ(e.code() & 0xff, GetParam().code) << e.what();
                EXPECT_EQ(e.nature(), NatureEchecBase::Illisible);
                EXPECT_EQ(e.fichier(), QFileInfo(m_chemin).absoluteFilePath());
            }
        }
        EXPECT_THROW(attendre(base->ecrireMeta(QStringLiteral("droits"), QStringLiteral("[]"))), ErreurBase);
        EXPECT_TRUE(base->erreurStockage());
        EXPECT_EQ(annonces, 1);
    }
    EXPECT_EQ(stockage_abime::octets(m_chemin), avant);
}

INSTANTIATE_TEST_SUITE_P(Base,
    StockageAbime,
    ::testing::Values(CasDommage{ "tronque", Dommage::Tronque, SQLITE_CORRUPT },
        CasDommage{ "enTete", Dommage::EnTete, SQLITE_NOTADB },
        CasDommage{ "page", Dommage::Page, SQLITE_CORRUPT }),
    [](const auto &info) { return std::string(info.param.nom); });

// A write the store refuses on a sound file: the error says why in its nature, and the store stays usable.
struct CasRefus {
    const char *nom;
    const char *reglage; // run on the store's own connection before the write
    NatureEchecBase nature;
};

void PrintTo(const CasRefus &cas, std::ostream *flux)
{
    *flux << cas.nom;
}

class RefusEcriture : public ::testing::TestWithParam<CasRefus>
{
};

TEST_P(RefusEcriture, NatureDuRefusEtStockageUtilisable)
{
    BaseTemporaire b;
    Base &base = b.base();
    attendre(base.ecrireMeta(QStringLiteral("droits"), QStringLiteral("[]")));
    const QString reglage = QString::fromUtf8(GetParam().reglage);
    attendre(base.transaction([reglage](Transaction &t) { t.connexion().executer(reglage); }));
    // Larger than the free room of any page: a full store must grow to keep it.
    const QString grande(200'000, u'x');
    try {
        attendre(base.ecrireMeta(QStringLiteral("grande"), grande));
        ADD_FAILURE() << "the write went through";
    } catch (const ErreurBase &e) {
        EXPECT_EQ(e.nature(), GetParam().nature) << e.what();
        EXPECT_EQ(e.fichier(), QFileInfo(b.chemin()).absoluteFilePath());
    }
    EXPECT_FALSE(base.erreurStockage());
    EXPECT_EQ(attendre(base.lireMeta(QStringLiteral("droits"))), QStringLiteral("[]"));
}

INSTANTIATE_TEST_SUITE_P(Base,
    RefusEcriture,
    ::testing::Values(CasRefus{ "disquePlein", "PRAGMA max_page_count = 1", NatureEchecBase::DisquePlein },
        CasRefus{ "lectureSeule", "PRAGMA query_only = 1", NatureEchecBase::LectureSeule },
        CasRefus{ "regleDuSchema",
            "CREATE TEMP TRIGGER refus BEFORE INSERT ON meta BEGIN SELECT RAISE(ABORT, 'refus'); END",
            NatureEchecBase::Autre }),
    [](const auto &info) { return std::string(info.param.nom); });

}
