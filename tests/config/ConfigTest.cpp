#include "config.h"

#include <QDateTime>
#include <QFileInfo>
#include <ctime>

#include <gtest/gtest.h>

#include "plateforme/coeur/FuseauLocal.h"

// The deployment values must be usable as host names whatever the build sets.
TEST(Config, DeploymentValuesAreHostLabels)
{
    EXPECT_FALSE(Config::domaineDefaut().isEmpty());
    EXPECT_EQ(Config::domainesSecours().size(), 2);
    EXPECT_FALSE(Config::libelleAdmin().contains(u'.'));
    EXPECT_TRUE(Config::lienDiscussion().startsWith(u"https://"));
}

// Fixing the local zone names the system's own file: local times read the same before and after, and a zone the
// caller set is kept.
TEST(FuseauLocal, NommeLeFichierDuSystemeSansChangerLHeureLocale)
{
    const QByteArray avant = qgetenv("TZ");
    const QDateTime instant = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    qunsetenv("TZ");
    tzset();
    const int decalageSysteme = instant.toLocalTime().offsetFromUtc();
    figerFuseauLocal();
    if (QFileInfo::exists(QStringLiteral("/etc/localtime"))) {
        EXPECT_EQ(qgetenv("TZ"), QByteArray(":/etc/localtime"));
    }
    EXPECT_EQ(instant.toLocalTime().offsetFromUtc(), decalageSysteme);

    qputenv("TZ", "Asia/Tokyo");
    tzset();
    figerFuseauLocal();
    EXPECT_EQ(qgetenv("TZ"), QByteArray("Asia/Tokyo"));
    EXPECT_EQ(instant.toLocalTime().offsetFromUtc(), 9 * 3600);

    if (avant.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", avant);
    tzset();
}
