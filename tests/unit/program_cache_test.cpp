#include "tools/basalt/program_cache.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "scratch_directory.h"

namespace basalt_tool {
namespace {

namespace fs = std::filesystem;

using basalt::testing::readFile;
using basalt::testing::writeFile;

// A cache entry in a fresh directory, and a builder that writes "program of STAMP" and counts its builds.
class ProgramCache : public basalt::testing::ScratchDirectoryTest {
  protected:
    void SetUp() override {
        ScratchDirectoryTest::SetUp();
        program_ = dir_ / "cache" / "prog-1234";
    }

    bool claim(const std::string& stamp, CacheLock& lock, bool buildFails = false) {
        const ProgramBuilder build = [&](const fs::path& output) {
            ++builds_;
            writeFile(output, "program of " + stamp);
            return !buildFails;
        };
        return claimCachedProgram(program_, stamp, build, lock, errors_);
    }
    // The entry as a run sees it: the program its stamp promises, or nothing to trust.
    void expectEntryAgrees() {
        if (!fs::exists(stampPathOf(program_))) return;
        EXPECT_EQ(readFile(program_), "program of " + readFile(stampPathOf(program_)));
    }

    fs::path program_;
    int builds_ = 0;
    std::ostringstream errors_;
};

TEST_F(ProgramCache, BuildsOnlyWhenTheStampDiffers) {
    const struct {
        const char* stamp;
        int builds;  // in all, after claiming it
    } kClaims[] = {{"one", 1}, {"one", 1}, {"two", 2}, {"one", 3}, {"one", 3}};
    for (const auto& c : kClaims) {
        CacheLock lock;
        ASSERT_TRUE(claim(c.stamp, lock)) << c.stamp << ": " << errors_.str();
        EXPECT_TRUE(lock.held());
        EXPECT_EQ(builds_, c.builds) << c.stamp;
        EXPECT_EQ(readFile(program_), std::string("program of ") + c.stamp);
        EXPECT_EQ(readFile(stampPathOf(program_)), c.stamp);
    }
    EXPECT_FALSE(fs::exists(program_.string() + ".new")) << "a private name was left behind";
    EXPECT_EQ(errors_.str(), "");
}

TEST_F(ProgramCache, AFailedBuildLeavesNoStampThatLies) {
    CacheLock first;
    ASSERT_TRUE(claim("one", first));
    first.unlock();
    // A build removes the old stamp before it replaces anything, so a build that fails, or is interrupted
    // anywhere, never leaves the old stamp beside a new program.
    CacheLock failed;
    EXPECT_FALSE(claim("two", failed, true));
    EXPECT_FALSE(failed.held());
    EXPECT_FALSE(fs::exists(stampPathOf(program_)));
    EXPECT_EQ(readFile(program_), "program of one");
    EXPECT_FALSE(fs::exists(program_.string() + ".new"));
    CacheLock again;
    ASSERT_TRUE(claim("one", again));
    EXPECT_EQ(builds_, 3);
    expectEntryAgrees();
}

TEST_F(ProgramCache, AClaimHoldsTheEntryUntilReleased) {
    // While one run holds its claim (deciding and starting its program), no other can build; other runs of
    // the same program may share it.
    CacheLock starting;
    ASSERT_TRUE(claim("one", starting));
    CacheLock builder;
    EXPECT_FALSE(builder.tryLock(lockPathOf(program_), CacheLock::Mode::kExclusive));
    CacheLock reader;
    EXPECT_TRUE(reader.tryLock(lockPathOf(program_), CacheLock::Mode::kShared));
    reader.unlock();
    starting.unlock();
    EXPECT_TRUE(builder.tryLock(lockPathOf(program_), CacheLock::Mode::kExclusive));

    // And a claim that built keeps the entry from other builders too, until its program has started.
    builder.unlock();
    CacheLock rebuilt;
    ASSERT_TRUE(claim("two", rebuilt));
    EXPECT_FALSE(builder.tryLock(lockPathOf(program_), CacheLock::Mode::kExclusive));
    rebuilt.unlock();
    EXPECT_TRUE(builder.tryLock(lockPathOf(program_), CacheLock::Mode::kExclusive));
    expectEntryAgrees();
}

TEST_F(ProgramCache, AnUnusableCacheDirectoryIsReported) {
    writeFile(dir_ / "cache", "a file where the directory belongs");
    CacheLock lock;
    EXPECT_FALSE(claim("one", lock));
    EXPECT_FALSE(lock.held());
    EXPECT_NE(errors_.str().find("cannot create the cache directory"), std::string::npos) << errors_.str();
}

}  // namespace
}  // namespace basalt_tool
