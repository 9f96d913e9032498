#include "sandbox.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#include "core/error_codes.h"
#include "platform/platform.h"
#include "statements/core/release.h"
#include "values/subs.h"

namespace basalt::fuzz {
namespace {

// Families whose statements compute, declare, branch, print, or work on files, directories and memory blocks
// (kept inside the private directory and the size limits), and nothing else. Left out: input, console and
// external_calls (standard input, key polling, the console, shell and sound, library functions) and every
// family not named here.
constexpr std::string_view kHarmlessFamilies[] = {
    "print",   "flow",       "conditionals",      "assignment", "declarations", "subs",  "types",
    "release", "formatting", "clock_and_queries", "numeric",    "text",         "files", "file_system",
    "memory",
};

// The private directory of this fuzzing process, made at start-up.
std::filesystem::path& fileDirectory() {
    static std::filesystem::path directory;
    return directory;
}

// Empties the private directory (what the last input left there), making it when it is missing.
void emptyFileDirectory() {
    const std::filesystem::path& directory = fileDirectory();
    if (directory.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
    std::filesystem::create_directories(directory, ignored);
}

// DECLARE "library", Name(...) would load a shared library: refused as a library that cannot be loaded.
// Plain sub declarations run as they are.
bool sandboxDeclareSub(Interpreter& in, StatementRecord& record) {
    if (record.argc >= 2) return raiseError(in, kErrLibraryLoad);
    return stmtDeclareSub(in, record);
}

// FREELIB would release a shared library: nothing is loaded here, so nothing to release.
bool sandboxFreeLibrary(Interpreter&, StatementRecord&) {
    return true;
}

bool harmless(const CommandRow& row) {
    for (std::string_view family : kHarmlessFamilies)
        if (family == row.family) return true;
    return false;
}

CommandTable buildSandboxTable() {
    CommandTable table = commandTable();
    for (const CommandRow& row : filledCommandRows()) {
        Handler& slot = table.handlers[static_cast<std::size_t>(row.slot)];
        if (!harmless(row))
            slot = stmtDefault;
        else if (row.handler == stmtDeclareSub)
            slot = sandboxDeclareSub;
        else if (row.handler == stmtFreeLibrary)
            slot = sandboxFreeLibrary;
    }
    return table;
}

constexpr std::size_t kStackBytes = std::size_t{1} << 30;

}  // namespace

const CommandTable& sandboxCommandTable() {
    static const CommandTable table = buildSandboxTable();
    return table;
}

std::string token(int slot) {
    return std::string{static_cast<char>(0xFF), static_cast<char>(0xE0 + slot / 16),
                       static_cast<char>(0xE0 + slot % 16)};
}

bool runPrelude(SandboxInterpreter& in, std::vector<char>& text) {
    const std::string def = token(21) + " ";
    const std::string program =
        def + "i:INT\r\n" + def + "d:DOUBLE\r\n" + def + "s:STRING\r\n" + def + "arr[10]:INT\r\n" +
        token(74) + " Point\r\n" + def + "x:INT\r\n" + def + "y:DOUBLE\r\n" + token(75) + "\r\n" + def +
        "p:Point\r\n" + token(83) +
        " Twice(n:INT)\r\n"
        "i = 7\r\nd = 2.5\r\ns = \"hello\"\r\narr[3] = 4\r\np.x = 1\r\np.y = 0.5\r\n" +
        token(22) + "\r\n" + token(56) + " Twice(n:INT)\r\n" + token(45) + " n * 2\r\n";
    text.assign(program.begin(), program.end());
    text.push_back('\0');
    in.programText = text.data();
    if (!in.initialise()) return false;
    in.random.seed(1);
    const bool ran = in.run();
    in.linesRun = 0;
    return ran;
}

int runInput(const std::uint8_t* data, std::size_t size, void (*body)(std::vector<char>& text)) {
    struct Task {
        std::vector<char> text;
        void (*body)(std::vector<char>&);
    };
    emptyFileDirectory();
    // Again for every input: libFuzzer installs its own handler for the signal of an oversized file after
    // start-up, and the limit must make a write fail, not end the process.
    platform::confineFiles(fileDirectory().string(), kMaxFileBytes);
    Task task{std::vector<char>(size + 1, '\0'), body};
    if (size > 0) std::memcpy(task.text.data(), data, size);
    platform::runWithStack(
        kStackBytes, [](void* raw) { static_cast<Task*>(raw)->body(static_cast<Task*>(raw)->text); }, &task);
    return 0;
}

}  // namespace basalt::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!std::freopen("/dev/null", "w", stdout)) std::fclose(stdout);
    // A directory of this process's own: several fuzzers may run at once.
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    std::random_device entropy;
    basalt::fuzz::fileDirectory() = (error ? std::filesystem::path("/tmp") : base) /
                                   ("basalt-fuzz-" + std::to_string(entropy()) + std::to_string(entropy()));
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(basalt::fuzz::fileDirectory(), ignored);
    });
    return 0;
}
