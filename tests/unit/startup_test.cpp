// End-to-end checks of start-up: executables bound by the tool, run as child processes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/resource_container.h"
#include "raw_image.h"
#include "tools/basalt/binder.h"

namespace {

using basalt_test::Outcome;
using basalt_test::runProgram;
namespace fs = std::filesystem;

using StartUp = basalt_test::RawImageTest;

// The run-time started on its own, with no image bound into it, runs nothing.
TEST_F(StartUp, WithoutAnImageExitsZeroSilently) {
    const Outcome o = runProgram(runtime());
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.output, "");
}

TEST_F(StartUp, ImageOfOneNulRunsNothing) {
    const Outcome o = runProgram(bind({0}, "nul"));
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.output, "");
}

// The five bytes are a comment line and a lone quote with no NUL after it; the run still ends
// cleanly.
TEST_F(StartUp, ImageWithoutFinalNulIsReadOnlyWithinItsCopy) {
    const Outcome o = runProgram(bind({'\'', 'x', '\r', '\n', '\''}, "nonul"));
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.output, "");
}

TEST_F(StartUp, EndStatementStopsQuietly) {
    // These bytes are token(22), END, followed by CR LF and the final NUL.
    const Outcome o = runProgram(bind({0xFF, 0xE1, 0xE6, '\r', '\n', 0}, "end"));
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.output, "");
}

TEST_F(StartUp, ErrorIsReportedWithLineNumberAndExitZero) {
    // Line 3 (after a comment and a blank line) is slot 249, which has no handler: error 1.
    const Outcome o = runProgram(bind({'\'', '\r', '\n', '\r', '\n', 0xFF, 0xEF, 0xE9, '\r', '\n', 0}, "bad"));
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.output, "Error\nAn error has occured\nLine number: 3\nPlease contact the program vendor\n1\n");
}

// A valid executable is bound and read back, then damaged copies of it are run; none may print or
// exit nonzero.
TEST_F(StartUp, CorruptContainersExitZeroSilently) {
    const fs::path good = bind({0xFF, 0xE1, 0xE6, 0}, "good");
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(basalt_tool::readWholeFile(good, bytes, error)) << error;

    const auto writeAndRun = [&](const std::vector<std::uint8_t>& content, const std::string& name) {
        const fs::path p = dir_ / name;
        {
            std::ofstream out(p, std::ios::binary);
            out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
        }
        // owner_all includes the execute bit that popen needs to start the copy.
        fs::permissions(p, fs::perms::owner_all);
        const Outcome o = runProgram(p);
        EXPECT_EQ(o.exitCode, 0) << name;
        EXPECT_EQ(o.output, "") << name;
    };
    // Truncated by a few bytes: the footer is gone.
    writeAndRun(std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 5), "truncated");
    // Footer fields overwritten with noise and with absurd sizes.
    auto noisy = bytes;
    // Each of the last 24 bytes becomes its index times 37, cut to a byte.
    for (std::size_t i = noisy.size() - 24; i < noisy.size(); ++i) noisy[i] = static_cast<std::uint8_t>(i * 37);
    writeAndRun(noisy, "noisy");
    auto absurd = bytes;
    for (std::size_t i = absurd.size() - 16; i < absurd.size(); ++i) absurd[i] = 0xFF;
    writeAndRun(absurd, "absurd");
    auto hugeEntry = bytes;
    // The directory entry is taken to begin 16 + 3 + 10 bytes before the footer; its bytes 8 to 15
    // are set to 0x7F, an eight-byte field that is huge in either byte order.
    const std::size_t directory = hugeEntry.size() - basalt::image::kFooterSize - (16 + 3 + 10);
    for (std::size_t i = directory + 8; i < directory + 16; ++i) hugeEntry[i] = 0x7F;
    writeAndRun(hugeEntry, "hugeentry");
}

}  // namespace
