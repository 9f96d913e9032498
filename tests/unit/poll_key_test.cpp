// Key polling on a real terminal: a pseudo-terminal stands in for the console as standard input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/platform.h"

namespace {

class PollKey : public ::testing::Test {
protected:
    // A fresh pseudo-terminal is opened for each test, and its slave end replaces standard input.
    void SetUp() override {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(grantpt(master_), 0);
        ASSERT_EQ(unlockpt(master_), 0);
        const int slave = ::open(ptsname(master_), O_RDWR | O_NOCTTY);
        ASSERT_GE(slave, 0);
        termios raw{};
        ASSERT_EQ(tcgetattr(slave, &raw), 0);
        // Raw mode passes bytes through at once, without waiting for a line or echoing.
        cfmakeraw(&raw);
        ASSERT_EQ(tcsetattr(slave, TCSANOW, &raw), 0);
        savedStdin_ = ::dup(STDIN_FILENO);
        // Standard input is saved first so that TearDown can restore it.
        ASSERT_EQ(::dup2(slave, STDIN_FILENO), STDIN_FILENO);
        ::close(slave);
    }
    void TearDown() override {
        // Restoring standard input drops the last reference to the slave, and closing the master
        // then ends the terminal.
        if (savedStdin_ >= 0) ::dup2(savedStdin_, STDIN_FILENO);
        if (savedStdin_ >= 0) ::close(savedStdin_);
        if (master_ >= 0) ::close(master_);
    }
    // Types keys and waits until the terminal has them ready.
    void type(const std::string& keys) {
        ASSERT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
        pollfd ready{STDIN_FILENO, POLLIN, 0};
        // Waiting until standard input is readable keeps pollKey from running before the bytes
        // arrive.
        ASSERT_EQ(::poll(&ready, 1, 5000), 1);
    }

    int master_ = -1;
    int savedStdin_ = -1;
};

TEST_F(PollKey, NothingPendingGivesZeroAtOnce) { EXPECT_EQ(basalt::platform::pollKey(false), 0); }

TEST_F(PollKey, CharacterOrVirtualKey) {
    type("a");
    EXPECT_EQ(basalt::platform::pollKey(false), 'a');
    type("a");
    EXPECT_EQ(basalt::platform::pollKey(true), 'A');
    type("\x1b[A");
    // With the flag set, an escape sequence yields a numeric key code. Without the flag it yields
    // 0, as the next case shows.
    EXPECT_EQ(basalt::platform::pollKey(true), 38);
    type("\x1b[D");
    EXPECT_EQ(basalt::platform::pollKey(false), 0);
    type("\x1bOP");
    EXPECT_EQ(basalt::platform::pollKey(true), 112);
}

TEST_F(PollKey, KeysAfterTheFirstAreDiscarded) {
    type("xy");
    // The second key is thrown away, not kept for the next call.
    EXPECT_EQ(basalt::platform::pollKey(false), 'x');
    EXPECT_EQ(basalt::platform::pollKey(false), 0);
}

}  // namespace
