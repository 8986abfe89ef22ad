// SIGTERM, SIGINT and SIGHUP reach the program's exit from the event loop.
#include "qt/exitsignals.h"

#include <QTest>
#include <gtest/gtest.h>

#include <signal.h>

namespace {

void ignoreSignal(int) {}

TEST(ExitSignals, EachSignalRunsTheExitFromTheEventLoopNotFromTheHandler)
{
    for (int number : {SIGTERM, SIGINT, SIGHUP}) {
        int exits = 0;
        const qt::ExitSignals exitSignals([&] { ++exits; });
        ASSERT_EQ(raise(number), 0);
        EXPECT_EQ(exits, 0) << number;
        EXPECT_TRUE(QTest::qWaitFor([&] { return exits == 1; })) << number;
    }
}

TEST(ExitSignals, TheSignalsGetTheirHandlingBackWhenItGoes)
{
    struct sigaction own {};
    own.sa_handler = ignoreSignal;
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGHUP, &own, &before), 0);
    {
        const qt::ExitSignals exitSignals([] {});
        struct sigaction during {};
        sigaction(SIGHUP, nullptr, &during);
        EXPECT_NE(during.sa_handler, ignoreSignal);
    }
    struct sigaction after {};
    sigaction(SIGHUP, &before, &after);
    EXPECT_EQ(after.sa_handler, ignoreSignal);
}

} // namespace
