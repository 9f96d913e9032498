// File management and directory listings: results as values, the wildcard rules, and listing handles.
#include "statements/system/file_system.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/error_codes.h"
#include "file_test_fixture.h"
#include "platform/platform.h"

namespace basalt::testing {
namespace {

class FileSystem : public FileTest {
  protected:
    std::int32_t run(Handler handler, std::initializer_list<Arg> args) {
        EXPECT_EQ(call(handler, args), 0);
        EXPECT_EQ(resultType(), kTypeInt);
        return intResult();
    }
    // FINDFIRST on a pattern inside the test directory; 0 when nothing matches.
    std::int32_t findFirst(const std::string& pattern) { return run(stmtFindFirst, {str(path(pattern))}); }
    std::string findNext(std::int32_t handle) {
        EXPECT_EQ(call(stmtFindNext, {num(std::to_string(handle))}), 0);
        EXPECT_EQ(resultType(), kTypeString);
        return text();
    }
    // Every name of a listing; the listing must then keep giving the empty text.
    std::set<std::string> list(const std::string& pattern) {
        std::set<std::string> names;
        const std::int32_t handle = findFirst(pattern);
        if (handle == 0) return names;
        for (std::string name = findNext(handle); !name.empty() && names.size() < 100;
             name = findNext(handle))
            names.insert(name);
        EXPECT_EQ(findNext(handle), "") << pattern;
        EXPECT_EQ(call(stmtFindClose, {num(std::to_string(handle))}), 0);
        return names;
    }
};

TEST_F(FileSystem, CopyFileKeepsOrReplacesTheDestination) {
    makeFile("source", "payload");
    makeFile("other", "old");
    EXPECT_EQ(run(stmtCopyFile, {str(path("source")), str(path("copy")), num("1")}), 1);
    EXPECT_EQ(fileText("copy"), "payload");
    EXPECT_EQ(run(stmtCopyFile, {str(path("source")), str(path("other")), num("1")}), 0);
    EXPECT_EQ(fileText("other"), "old");
    EXPECT_EQ(run(stmtCopyFile, {str(path("source")), str(path("other")), num("0")}), 1);
    EXPECT_EQ(fileText("other"), "payload");
    // Copying a file onto itself must not empty it.
    EXPECT_EQ(run(stmtCopyFile, {str(path("source")), str(path("source")), num("0")}), 0);
    EXPECT_EQ(fileText("source"), "payload");
    EXPECT_EQ(run(stmtCopyFile, {str(path("missing")), str(path("x")), num("0")}), 0);
    EXPECT_EQ(run(stmtCopyFile, {str(dir), str(path("x")), num("0")}), 0);
    EXPECT_EQ(run(stmtCopyFile, {str(path("source")), str(path("no/dir")), num("0")}), 0);
    EXPECT_FALSE(std::filesystem::exists(path("x")));
    EXPECT_EQ(call(stmtCopyFile, {str(path("source")), str(path("y"))}), kErrWrongArgCount);
}

TEST_F(FileSystem, DirectoriesAndDeletion) {
    EXPECT_EQ(run(stmtMakeDirectory, {str(path("d"))}), 1);
    EXPECT_EQ(run(stmtMakeDirectory, {str(path("d"))}), 0);
    EXPECT_EQ(run(stmtMakeDirectory, {str(path("no/d"))}), 0);
    makeFile("d/f", "x");
    EXPECT_EQ(run(stmtRemoveDirectory, {str(path("d"))}), 0);
    EXPECT_EQ(run(stmtDeleteFile, {str(path("d"))}), 0);
    EXPECT_EQ(run(stmtDeleteFile, {str(path("d/f"))}), 1);
    EXPECT_EQ(run(stmtDeleteFile, {str(path("d/f"))}), 0);
    EXPECT_EQ(run(stmtRemoveDirectory, {str(path("d"))}), 1);
    EXPECT_FALSE(std::filesystem::exists(path("d")));
    for (Handler h :
         {stmtDeleteFile, stmtMakeDirectory, stmtRemoveDirectory, stmtFindFirst, stmtFindNext, stmtFindClose})
        EXPECT_EQ(call(h, {}), kErrWrongArgCount);
}

TEST_F(FileSystem, ListingsFollowTheWildcardRules) {
    for (const char* file : {"a.txt", "B.TXT", "c.dat", "cc.dat", "noext"})
        makeFile(file, "");
    ASSERT_TRUE(std::filesystem::create_directory(path("sub")));
    using Names = std::set<std::string>;
    const Names all{".", "..", "a.txt", "B.TXT", "c.dat", "cc.dat", "noext", "sub"};
    struct Case {
        const char* pattern;
        Names names;
    };
    const Case cases[] = {
        {"*.txt", {"a.txt", "B.TXT"}},
        {"*.TxT", {"a.txt", "B.TXT"}},
        {"?.dat", {"c.dat"}},
        {"c*.dat", {"c.dat", "cc.dat"}},
        {"*", all},
        {"*.*", all},
        {"noext.*", {"noext"}},
        {"sub", {"sub"}},
        {"sub/*.*", {".", ".."}},
        {"x*", {}},
        {"missing/*", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list(c.pattern), c.names) << c.pattern;
}

TEST_F(FileSystem, AListingRefusesAFullPathOfMoreThan259Characters) {
    makeFile("one", "");
    // A relative pattern of n characters: its full path is the directory, a separator and the pattern.
    auto pattern = [&](std::size_t fullLength) {
        const std::size_t n = fullLength - dir.size() - 1;
        return "." + std::string(n - 4, '/') + "one";
    };
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    const std::int32_t accepted = run(stmtFindFirst, {str(pattern(259))});
    const std::int32_t refused = run(stmtFindFirst, {str(pattern(260))});
    std::filesystem::current_path(previous);
    EXPECT_NE(accepted, 0);
    EXPECT_EQ(refused, 0);
}

TEST_F(FileSystem, HandlesNameOnlyOpenListings) {
    makeFile("one", "");
    const std::int32_t first = findFirst("one");
    const std::int32_t second = findFirst("one");
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(findNext(first), "one");
    EXPECT_EQ(findNext(first), "");
    EXPECT_EQ(findNext(first), "");
    EXPECT_EQ(call(stmtFindClose, {num(std::to_string(first))}), 0);
    EXPECT_EQ(in.openSearches.size(), 1u);
    // A closed handle and a number that names no listing reach nothing; handle 0 changes nothing at all.
    EXPECT_EQ(findNext(first), "");
    EXPECT_EQ(findNext(123456), "");
    EXPECT_EQ(call(stmtFindClose, {num("123456")}), 0);
    std::strcpy(reinterpret_cast<char*>(in.systemString->storage), "kept");
    EXPECT_EQ(findNext(0), "kept");
    EXPECT_EQ(call(stmtFindClose, {num("0")}), 0);
    EXPECT_EQ(findNext(second), "one");
    // A later listing does not get a closed listing's handle back.
    const std::int32_t third = findFirst("one");
    EXPECT_NE(third, first);
    EXPECT_EQ(call(stmtFindNext, {num("1.5")}), kErrIntegerExpected);
    EXPECT_EQ(in.openSearches.size(), 2u);
}

// Confined (as the fuzzing harnesses run programs), every path a script names lies inside one directory:
// paths that could reach outside name nothing, and a file cannot grow past the limit.
TEST_F(FileSystem, ConfinedPathsStayInsideTheirDirectory) {
    makeFile("inside.txt", "kept");
    platform::confineFiles(dir, 16);
    struct Confinement {
        ~Confinement() { platform::confineFiles("", 0); }
    } lift;
    for (const char* outside : {"/etc/hostname", "../inside.txt", "a/../../x", "C:x", "a\\b", ""})
        EXPECT_EQ(platform::openSharedFile(outside, "r"), nullptr) << outside;
    EXPECT_FALSE(platform::makeDirectory("/tmp/basalt-confined-never"));
    EXPECT_FALSE(platform::deleteFile("../inside.txt"));

    std::FILE* inside = platform::openSharedFile("inside.txt", "r");
    ASSERT_NE(inside, nullptr);
    std::fclose(inside);
    EXPECT_TRUE(platform::makeDirectory("sub"));
    EXPECT_TRUE(platform::copyFile("inside.txt", "sub/copy.txt", true));
    EXPECT_EQ(fileText("sub/copy.txt"), "kept");
    std::vector<std::string> names;
    EXPECT_TRUE(platform::listDirectory("sub/*.txt", names));
    EXPECT_EQ(names, std::vector<std::string>{"copy.txt"});

    // Beyond the limit a write fails like a full disk; the process goes on.
    std::FILE* big = platform::openSharedFile("big.bin", "wb");
    ASSERT_NE(big, nullptr);
    const std::string bytes(64, 'x');
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), big) == bytes.size();
    const bool flushed = std::fflush(big) == 0;
    std::fclose(big);
    EXPECT_FALSE(written && flushed);
}

}  // namespace
}  // namespace basalt::testing
