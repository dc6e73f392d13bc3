#include "config.h"

#include <gtest/gtest.h>

// The deployment values must be usable as host names whatever the build sets.
TEST(Config, DeploymentValuesAreHostLabels)
{
    EXPECT_FALSE(Config::domaineDefaut().isEmpty());
    EXPECT_EQ(Config::domainesSecours().size(), 2);
    EXPECT_FALSE(Config::libelleAdmin().contains(u'.'));
    EXPECT_TRUE(Config::lienDiscussion().startsWith(u"https://"));
}
