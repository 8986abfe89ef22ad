// SIGTERM, SIGINT and SIGHUP reach the program's exit from the event loop; a
// second one ends the program, once a file being written is whole; an ignored one
// stays ignored.
#include "qt/exitsignals.h"
#include "system/exitsignalhold.h"

#include <QTest>
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

namespace {

void ignoreSignal(int) {}

// The signals as a program started from a terminal finds them, whatever started the tests.
void defaultExitSignals()
{
    for (int number : os::ExitSignalNumbers)
        signal(number, SIG_DFL);
}

TEST(ExitSignals, EachSignalRunsTheExitFromTheEventLoopNotFromTheHandler)
{
    defaultExitSignals();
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

// Started under nohup: the hang-up stays ignored, through the program's life and after.
TEST(ExitSignals, ASignalIgnoredFromTheStartStaysIgnored)
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGHUP, &ignore, &before), 0);
    int exits = 0;
    {
        const qt::ExitSignals exitSignals([&] { ++exits; });
        struct sigaction during {};
        sigaction(SIGHUP, nullptr, &during);
        EXPECT_EQ(during.sa_handler, SIG_IGN);
        ASSERT_EQ(raise(SIGHUP), 0);
        QCoreApplication::processEvents();
    }
    struct sigaction after {};
    sigaction(SIGHUP, &before, &after);
    EXPECT_EQ(after.sa_handler, SIG_IGN);
    EXPECT_EQ(exits, 0);
}

// The first signal asks for the exit; a second one, landing on another thread (one
// that was running before, so that it does not block it) while a file is written,
// ends the program only once the file is whole.
TEST(ExitSignalsDeathTest, ASecondSignalWaitsForTheFileBeingWritten)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            defaultExitSignals();
            const qt::ExitSignals exitSignals([] {});
            std::promise<void> go;
            std::thread other([ready = go.get_future()]() mutable {
                ready.wait();
                raise(SIGINT);
            });
            raise(SIGTERM);
            {
                const os::ExitSignalHold writing;
                go.set_value();
                other.join();
                std::fputs("written whole\n", stderr);
            }
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGINT), "written whole");
}

} // namespace
