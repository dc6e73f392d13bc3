#include <QApplication>

#include <gtest/gtest.h>

#include "ui/widgets/ReglesWidgets.h"

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Screens are tested under the rules the application runs with.
    ReglesWidgets::installer();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
