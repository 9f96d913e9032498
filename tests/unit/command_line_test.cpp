// End-to-end checks of the basalt command: the real tool and real executables, run as child processes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "scratch_directory.h"

namespace {

namespace fs = std::filesystem;

// exitCode stays -1 when the child did not exit normally, so a test expecting 0 or 1 fails
// visibly.
struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

using basalt::testing::readFile;
using basalt::testing::writeFile;

// Each test works in its own scratch directory dir_, so outputs, captured streams and the cache
// never mix between tests.
class BasaltCommand : public basalt::testing::ScratchDirectoryTest {
  protected:
    // Runs a shell command line in the test directory, with the cache inside it.
    Outcome shell(const std::string& command) {
        // Paths are wrapped in single quotes so a scratch path with spaces still forms one shell
        // word.
        std::string line = "cd '";
        // XDG_CACHE_HOME points the tool's cache into the scratch directory, so runs leave the
        // user's cache alone and the cache test can find the files under cache/basalt.
        line.append(dir_.string()).append("' && XDG_CACHE_HOME='").append((dir_ / "cache").string());
        // Streams go to files, not pipes, and stdin is /dev/null, so a program that reads input
        // sees end of file instead of waiting.
        line.append("' ").append(command).append(" >stdout.txt 2>stderr.txt </dev/null");
        const int status = std::system(line.c_str());
        Outcome o;
        // std::system returns a wait status; WIFEXITED and WEXITSTATUS turn it into the process's
        // exit code.
        o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        o.out = readFile(dir_ / "stdout.txt");
        o.err = readFile(dir_ / "stderr.txt");
        return o;
    }
    Outcome basalt(const std::string& arguments) {
        std::string command = "'";
        // BASALT_BIN_DIR names the directory holding the tool under test.
        command.append(BASALT_BIN_DIR).append("/basalt' ").append(arguments);
        return shell(command);
    }
};

const std::string kReport =
    "Error\nAn error has occured\nLine number: 3\nPlease contact the program vendor\n1\n";

TEST_F(BasaltCommand, BuildMakesAnExecutableNamedAfterTheSource) {
    writeFile(dir_ / "quiet.bas", "' nothing to say\n\nEND\nFrobnicate\n");
    const Outcome built = basalt("build quiet.bas");
    EXPECT_EQ(built.exitCode, 0) << built.err;
    EXPECT_EQ(built.err, "");
    ASSERT_TRUE(fs::exists(dir_ / "quiet"));
    const Outcome ran = shell("./quiet");
    EXPECT_EQ(ran.exitCode, 0);
    EXPECT_EQ(ran.out + ran.err, "");

    writeFile(dir_ / "bad.bas", "'\n\nFrobnicate\n");
    // An unknown statement is a run-time error, not a build error, so building it still exits 0;
    // -o picks the executable's name.
    EXPECT_EQ(basalt("build bad.bas -o other").exitCode, 0);
    const Outcome failed = shell("./other");
    // The built program exits 0 even after its report and adds no file-and-line explanation; that
    // comes only from run.
    EXPECT_EQ(failed.exitCode, 0);
    EXPECT_EQ(failed.err, kReport);  // the executable itself prints only the run-time's report
}

TEST_F(BasaltCommand, BuildErrorsWriteNothing) {
    // The ';' draws a warning with its caret under column 8, and LEN used as a variable draws an
    // error; both are printed, the exit code is 1 and no executable is left.
    writeFile(dir_ / "bad.bas", "PRINT a; b\nlen = 5\n");
    const Outcome o = basalt("build bad.bas");
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(
        o.err,
        "bad.bas:1:8: warning: ';' is not a separator in this language (use ',')\nPRINT a; b\n       ^\n"
        "bad.bas:2:1: error: LEN is a reserved word\nlen = 5\n^\n");
    EXPECT_FALSE(fs::exists(dir_ / "bad"));
}

TEST_F(BasaltCommand, UnusableFilesAndArgumentsAreRefused) {
    // build and run refuse a missing source with the same message, text from the system error
    // included.
    Outcome o = basalt("build missing.bas");
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(o.err, "basalt: error: cannot open 'missing.bas': No such file or directory\n");
    o = basalt("run missing.bas");
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(o.err, "basalt: error: cannot open 'missing.bas': No such file or directory\n");

    writeFile(dir_ / "script.txt", "END\n");
    o = basalt("build script.txt");
    EXPECT_EQ(o.exitCode, 1);
    // A name without .bas is refused before anything is built.
    EXPECT_NE(o.err.find("does not end in .bas"), std::string::npos) << o.err;
    // A directory is refused even when its name ends in .bas.
    fs::create_directories(dir_ / "folder.bas");
    EXPECT_EQ(basalt("tokens folder.bas").exitCode, 1);
    // A missing source, an unknown option and an unknown verb each exit 1.
    EXPECT_EQ(basalt("build").exitCode, 1);
    EXPECT_EQ(basalt("tokens --frobnicate x.bas").exitCode, 1);
    EXPECT_EQ(basalt("frobnicate").exitCode, 1);

    writeFile(dir_ / "ok.bas", "END\n");
    o = basalt("build ok.bas --target mars");
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(o.err, "basalt: error: build: unknown target 'mars' (native or win32)\n");
    // A run-time that starts like a Windows executable gets real resources, or a reason why not.
    writeFile(dir_ / "fake.exe", std::string("MZ") + std::string(100, '\0'));
    // The check looks past the first two bytes; a file without a PE header is refused with its
    // reason, and no ok executable is left.
    o = basalt("build ok.bas --runtime fake.exe");
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(
        o.err,
        "basalt: error: cannot bind into the Windows run-time: not a Windows executable (no PE header)\n");
    EXPECT_FALSE(fs::exists(dir_ / "ok"));
}

TEST_F(BasaltCommand, OutputThatIsNotARegularFileIsNeverReplaced) {
    writeFile(dir_ / "ok.bas", "PRINT \"made\"\n");
    // ok.raw is the input for bind --raw, so both verbs can be tried against the same refused
    // outputs.
    writeFile(dir_ / "ok.raw", std::string("\xFF\xE0\xE0 \"raw\"\r\n") + '\0');
    writeFile(dir_ / "old", "an older build");
    // Sets up one output of each kind that must be refused, plus to-old, a link to a regular file
    // used at the end.
    ASSERT_EQ(shell("mkfifo pipe && mkdir folder && ln -s pipe to-pipe && ln -s /dev/null to-null && "
                    "ln -s nowhere dangling && ln -s old to-old")
                  .exitCode,
              0);
    const struct {
        const char* output;
        const char* why;
    } kRefused[] = {
        {"pipe", "it is a named pipe, not an executable file"},
        {"folder", "it is a directory, not an executable file"},
        {"to-pipe", "it is a symbolic link to a named pipe, not to an executable file"},
        {"to-null", "it is a symbolic link to a character device, not to an executable file"},
        {"dangling", "it is a symbolic link to nothing"},
    };
    for (const auto& c : kRefused) {
        // build and bind must refuse each output with the same message, so every target is tried
        // with both verbs.
        for (const std::string verb : {"build ok.bas -o ", "bind --raw ok.raw -o "}) {
            const Outcome o = basalt(verb + c.output);
            EXPECT_EQ(o.exitCode, 1) << verb << c.output;
            EXPECT_EQ(o.err,
                      "basalt: error: will not replace '" + std::string(c.output) + "': " + c.why + "\n")
                << verb << c.output;
        }
    }
    // Afterwards nothing was replaced: the fifo and links keep their types, /dev/null is still a
    // device, the dangling link's target was not created and the folder stays empty.
    EXPECT_EQ(fs::symlink_status(dir_ / "pipe").type(), fs::file_type::fifo);
    EXPECT_EQ(fs::symlink_status(dir_ / "to-null").type(), fs::file_type::symlink);
    EXPECT_EQ(fs::symlink_status(dir_ / "dangling").type(), fs::file_type::symlink);
    EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
    EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
    EXPECT_TRUE(fs::is_empty(dir_ / "folder"));
    // None of these attempts leaves a file with a .partial extension behind.
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_NE(entry.path().extension(), ".partial") << entry.path();

    // A link to a regular file is written through: the file it leads to is replaced, the link stays.
    const Outcome o = basalt("build ok.bas -o to-old");
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(fs::symlink_status(dir_ / "to-old").type(), fs::file_type::symlink);
    // Running ./old proves the new program was written into the link's target.
    EXPECT_EQ(shell("./old").out, "made\n");
}

// Builds of one output at the same moment never mix their bytes: the output is whole, from one of them.
TEST_F(BasaltCommand, SimultaneousBuildsOfOneOutputLeaveOneWholeProgram) {
    writeFile(dir_ / "a.bas", "PRINT \"first\"\n");
    writeFile(dir_ / "b.bas", "PRINT \"second\"\n");
    const std::string tool = std::string("'") + BASALT_BIN_DIR + "/basalt'";
    std::string line;
    // Four pairs of builds of different sources run in the background at once, all writing to out;
    // the final wait joins them.
    for (int i = 0; i < 4; ++i)
        line += tool + " build a.bas -o out & " + tool + " build b.bas -o out & ";
    ASSERT_EQ(shell(line + "wait").exitCode, 0);
    const Outcome ran = shell("./out");
    // Either whole program is acceptable; bytes mixed from both would print neither text or fail
    // to run.
    EXPECT_TRUE(ran.out == "first\n" || ran.out == "second\n") << ran.out << ran.err;
    // No .partial name may remain once every build has finished.
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().find(".partial"), std::string::npos) << entry.path();
}

TEST_F(BasaltCommand, OverlappingRunsOfAnEditedSourceEachRunTheirOwnVersion) {
    // The first run's program waits for input while the source is edited and run again; each program
    // first says which version it is, so the script knows it has started before going on.
    writeFile(dir_ / "overlap.sh",
              "set -e\n"
              "basalt=$1\n"
              "mkfifo in1 out1 in2 out2\n"
              "version() { printf 'DEF s:STRING\\nPRINT \"%s\"\\nINPUT s\\nPRINT \"%s \", s\\n' $1 $1 "
              ">prog.bas; }\n"
              "version one\n"
              "\"$basalt\" run prog.bas <in1 >out1 &\n"
              "exec 3>in1 4<out1\n"
              "read -r first <&4\n"
              "version two\n"
              "\"$basalt\" run prog.bas <in2 >out2 &\n"
              "exec 5>in2 6<out2\n"
              "read -r second <&6\n"
              "echo a >&3\n"
              "echo b >&5\n"
              "exec 3>&- 5>&-\n"
              "echo \"$first/$(cat <&4)/$second/$(cat <&6)\"\n"
              "wait\n");
    // The tool path is passed as $1. A read from out1 blocks until the first program has printed
    // its version, so the source is rewritten only while that program is running and waiting for
    // input.
    const Outcome o = shell(std::string("bash overlap.sh '") + BASALT_BIN_DIR + "/basalt'");
    EXPECT_EQ(o.exitCode, 0) << o.err;
    // "one/one a/two/two b" shows each run kept the program built from the source it saw, although
    // prog.bas was rewritten before the first run finished.
    EXPECT_EQ(o.out, "one/one a/two/two b\n") << o.err;
}

TEST_F(BasaltCommand, TokensShowsTheTranslation) {
    writeFile(dir_ / "t.bas", "' hi\nIF a THEN PRINT LEN(b$) ELSE x = @@3\n");
    Outcome o = basalt("tokens t.bas");
    EXPECT_EQ(o.exitCode, 0) << o.err;
    // The plain listing keeps the comment mark, shows words of the language as bracketed numbers,
    // and leaves names, operators and parentheses as written.
    EXPECT_EQ(o.out, "'\n⟨6⟩ a ⟨218⟩ ⟨0⟩ ⟨65⟩(b$) ⟨55⟩ x = ⟨@@3⟩\n");
    o = basalt("tokens --bytes t.bas");
    EXPECT_EQ(o.exitCode, 0) << o.err;
    // --bytes shows the stored form instead, with CRLF line ends and a trailing zero byte.
    EXPECT_EQ(o.out, std::string("'\r\n\xFF\xE0\xE6 a \xFF\xED\xEA \xFF\xE0\xE0 \xFF\xE4\xE1(b$) "
                                 "\xFF\xE3\xE7 x = \xFE\xE0\xE3\r\n") +
                         '\0');
}

TEST_F(BasaltCommand, RunExplainsARunTimeErrorAfterTheReport) {
    writeFile(dir_ / "fail.bas", "' a comment\n\n  Frobnicate  ' unknown\n");
    const Outcome o = basalt("run fail.bas");
    // run exits with the program's own status rather than an error code; the explanation follows
    // the report and shows the source line as written, indentation and comment included.
    EXPECT_EQ(o.exitCode, 0);  // the program's own status
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err,
              kReport +
                  "fail.bas:3: error 1: wrong form or count of arguments, a line that is neither a "
                  "statement, an assignment nor a sub call, a bad argument\n  Frobnicate  ' unknown\n");
}

TEST_F(BasaltCommand, RunReusesTheCacheUntilTheSourceChanges) {
    writeFile(dir_ / "prog.bas", "'\n\nFrobnicate\n");
    ASSERT_EQ(basalt("run prog.bas").exitCode, 0);
    fs::path cached;
    // Besides the built program, the cache holds .stamp and .lock files; any other entry is taken
    // as the program.
    for (const auto& entry : fs::directory_iterator(dir_ / "cache" / "basalt")) {
        if (entry.path().extension() != ".stamp" && entry.path().extension() != ".lock")
            cached = entry.path();
    }
    ASSERT_FALSE(cached.empty());
    struct stat first {};
    ASSERT_EQ(::stat(cached.c_str(), &first), 0);

    EXPECT_NE(basalt("run prog.bas").err.find("Line number: 3\n"), std::string::npos);
    struct stat second {};
    ASSERT_EQ(::stat(cached.c_str(), &second), 0);
    // The same inode after the second run means the cached file was not replaced.
    EXPECT_EQ(first.st_ino, second.st_ino) << "an unchanged program was built again";

    writeFile(dir_ / "prog.bas", "'\nFrobnicate\n");
    const Outcome changed = basalt("run prog.bas");
    EXPECT_NE(changed.err.find("Line number: 2\n"), std::string::npos) << changed.err;
    EXPECT_NE(changed.err.find("prog.bas:2: error 1:"), std::string::npos) << changed.err;
}

TEST_F(BasaltCommand, RunStopsAtBuildErrors) {
    writeFile(dir_ / "bad.bas", "NEXT\n");
    // NEXT with no open FOR is caught while building, so run prints the build diagnostic, exits 1
    // and runs nothing.
    const Outcome o = basalt("run bad.bas");
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(o.err,
              "bad.bas:1:1: error: NEXT without an open FOR: there is no counter to complete it\nNEXT\n^\n");
}

TEST_F(BasaltCommand, HelpAndVersion) {
    Outcome o = basalt("--help");
    EXPECT_EQ(o.exitCode, 0);
    for (const char* verb : {"build", "run", "tokens", "bind"})
        EXPECT_NE(o.out.find(verb), std::string::npos) << verb;
    o = basalt("--version");
    EXPECT_EQ(o.exitCode, 0);
    // rfind from position 0 checks that the output starts with "basalt ".
    EXPECT_EQ(o.out.rfind("basalt ", 0), 0u) << o.out;
}

}  // namespace
