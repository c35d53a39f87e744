// Entry point of every test binary: one QApplication under the offscreen platform, and
// the Brazilian number and date settings pinned whatever the machine's locale says.
#include "platform/format/FormatSettings.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    display::FormatSettings::current() = display::FormatSettings::brazilian();
    return RUN_ALL_TESTS();
}
