// DELETE, DISPOSE and FREELIB: what they release, and that nothing is released twice.
#include "statements/core/release.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "core/error_codes.h"
#include "file_test_fixture.h"
#include "statements/core/files.h"
#include "values/declarations.h"

namespace basalt::testing {
namespace {

// Adds pointer helpers to FileTest, whose interpreter and file paths the file tests below also
// need.
class Release : public FileTest {
  protected:
    // NEW(type, 1) and a POINTER variable that refers to the new variable, as an assignment leaves it.
    Variable* newInto(const char* pointer, const char* type) {
        // NEW leaves the reference word of the new anonymous variable in the system pointer;
        // copying that word into the POINTER variable is what an assignment would do.
        EXPECT_EQ(call(stmtNew, {name(type), num("1")}), 0);
        Variable* p = find(pointer).variable;
        // An existing pointer variable is reused, so a second call with the same name overwrites
        // its word.
        if (!p) p = declare(pointer, kTypePointer);
        std::memcpy(p->storage, in.systemPointer->storage, kWordSize);
        // The word is decoded back into the variable it names, which lets tests compare it with
        // interpreter lists.
        return referencedPlace(in, loadValue<std::uintptr_t>(p->storage)).variable;
    }
    using StatementTest::pointAt;
    void pointAt(const char* pointer, Variable* target) { pointAt(find(pointer).variable, target); }
    // A pointer counts as cleared when the word stored at its address is zero.
    bool cleared(const char* pointer) { return loadValue<std::uintptr_t>(find(pointer).address) == 0; }
};

TEST_F(Release, DisposeDeletesATargetOnceWhateverThePointersSay) {
    Variable* made = newInto("p", "DOUBLE");
    ASSERT_NE(made, nullptr);
    // A NEW variable is linked into the anonymous list, which DISPOSE must unlink again.
    EXPECT_EQ(in.anonymous.next, made);
    declare("q", kTypePointer);
    pointAt("q", made);

    // DISPOSE through p deletes the anonymous variable, empties the list and zeroes p; q still
    // holds the same word at this point.
    EXPECT_EQ(call(stmtFreePointer, {name("p")}), 0);
    EXPECT_TRUE(cleared("p"));
    EXPECT_EQ(in.anonymous.next, nullptr);
    // The copy still names the deleted variable: it is only cleared.
    EXPECT_EQ(call(stmtFreePointer, {name("q")}), 0);
    EXPECT_TRUE(cleared("q"));
    // Disposing a pointer that is already zero is no error.
    EXPECT_EQ(call(stmtFreePointer, {name("q")}), 0);

    // A named variable is deleted through a pointer, but not after DELETE removed it already.
    declare("x", kTypeInt);
    declare("y", kTypeInt);
    pointAt("p", find("x").variable);
    pointAt("q", find("y").variable);
    // y is gone before q is disposed, so disposing q only clears it and deletes nothing a second
    // time.
    EXPECT_EQ(call(stmtDeleteVariables, {name("y")}), 0);
    EXPECT_EQ(call(stmtFreePointer, {name("q")}), 0);
    EXPECT_TRUE(cleared("q"));
    EXPECT_EQ(call(stmtFreePointer, {name("p")}), 0);
    EXPECT_FALSE(find("x"));

    // What is never disposed is freed with the run (the leak checker watches this one).
    ASSERT_NE(newInto("r", "INT"), nullptr);
}

// Each call fails with its own code; the system variable is refused but the pointer is still
// zeroed and the variable itself stays.
TEST_F(Release, DisposeErrorsStillClearThePointer) {
    declare("p", kTypePointer);
    declare("i", kTypeInt);
    EXPECT_EQ(call(stmtFreePointer, {}), kErrWrongArgCount);
    EXPECT_EQ(call(stmtFreePointer, {name("p"), name("p")}), kErrWrongArgCount);
    EXPECT_EQ(call(stmtFreePointer, {name("i")}), kErrWrongType);
    pointAt("p", in.systemInt);
    EXPECT_EQ(call(stmtFreePointer, {name("p")}), kErrSystemVariable);
    EXPECT_TRUE(cleared("p"));
    EXPECT_NE(in.systemInt, nullptr);
}

TEST_F(Release, DeleteStopsAtTheFirstNameItCannotDelete) {
    declare("a", kTypeInt);
    declare("b", kTypeString);
    EXPECT_EQ(call(stmtDeleteVariables, {}), 0);
    // DELETE works through its names in order: a is deleted, SYSTEM_STDOUT0 stops it, and b is
    // never reached.
    EXPECT_EQ(call(stmtDeleteVariables, {name("a"), name("SYSTEM_STDOUT0"), name("b")}), kErrSystemVariable);
    EXPECT_FALSE(find("a"));
    in.errorCode = 0;
    EXPECT_TRUE(find("b"));
    EXPECT_EQ(call(stmtDeleteVariables, {name("SYSTEM_INT0")}), kErrSystemVariable);
    // The second b is already deleted by the first, so it is an unknown name.
    EXPECT_EQ(call(stmtDeleteVariables, {name("b"), name("b")}), kErrUnknownName);
}

TEST_F(Release, DeletingAFileVariableClosesItsFile) {
    declare("f", kTypeFile);
    declare("g", kTypeFile);
    ASSERT_EQ(call(stmtOpen, {name("f"), str(path("d.txt")), str("W")}), 0);
    // g shares f's stream word, so after f is deleted g names a stream that is no longer open.
    std::memcpy(find("g").address, find("f").address, kWordSize);
    EXPECT_EQ(call(stmtWrite, {name("f"), str("written")}), 0);
    // Deleting f flushes and closes its file, which is why the text is on disk and the open-stream
    // table is empty.
    EXPECT_EQ(call(stmtDeleteVariables, {name("f")}), 0);
    EXPECT_EQ(fileText("d.txt"), "written\n");
    EXPECT_EQ(in.openStreams.size(), 0u);
    EXPECT_EQ(call(stmtWrite, {name("g"), str("late")}), kErrFileNotOpen);
}

// The library is opened twice so each FREELIB can be seen dropping exactly one reference.
TEST_F(Release, FreeLibraryReleasesOneLoad) {
    const char* library = "libbz2.so.1";
    auto loaded = [&] {
        // RTLD_NOLOAD only finds a library that is already loaded and adds a reference, so the
        // probe closes what it opened.
        void* probe = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
        if (probe) dlclose(probe);
        return probe != nullptr;
    };
    // A library the process itself holds could never be seen unloading, so the test is skipped.
    if (loaded()) GTEST_SKIP() << library << " is part of the process";
    void* first = dlopen(library, RTLD_LAZY);
    if (!first) GTEST_SKIP() << library << " is not installed";
    ASSERT_NE(dlopen(library, RTLD_LAZY), nullptr);
    EXPECT_EQ(call(stmtFreeLibrary, {str(library)}), 0);
    EXPECT_TRUE(loaded());
    EXPECT_EQ(call(stmtFreeLibrary, {str(library)}), 0);
    EXPECT_FALSE(loaded());
    // With no load left, FREELIB still succeeds.
    EXPECT_EQ(call(stmtFreeLibrary, {str(library)}), 0);

    EXPECT_EQ(call(stmtFreeLibrary, {}), kErrWrongArgCount);
    EXPECT_EQ(call(stmtFreeLibrary, {num("3")}), kErrWrongType);
}

}  // namespace
}  // namespace basalt::testing
