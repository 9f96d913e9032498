/*
 * Parses the basalt command line and dispatches to one of four verbs. runCommandLine handles help
 * and version itself, then passes the whole argument list, with the verb at index 0, to runBuild,
 * runRun, runTokens or runBind. The first three share readSourceOptions, which accepts only the
 * flags its bitmask allows and fills in a default run-time. bind parses its own flags, because it
 * takes a raw byte file and repeated resources instead of a source file. Errors go to stderr
 * through fail, and each verb returns the process exit code.
 */
#include "tools/basalt/command_line.h"

#include <cstdio>
#include <iostream>

#include "tools/basalt/binder.h"
#include "tools/basalt/keyword_table.h"
#include "tools/basalt/program_builder.h"
#include "tools/basalt/runner.h"
#include "tools/basalt/version.h"

namespace basalt_tool {
namespace {

namespace fs = std::filesystem;

// Printed on stdout for an explicit help request and on stderr when no command is given.
constexpr const char* kUsage =
    "usage: basalt <command> [options]\n"
    "\n"
    "commands:\n"
    "  build FILE.bas [-o OUT]   translate FILE.bas and bind it into the executable OUT\n"
    "                            (default: FILE without .bas)\n"
    "  run FILE.bas              build into a cache when needed and run it\n"
    "  tokens [--bytes] FILE.bas show the translated text, tokens as <slot> and <@@n>; with --bytes,\n"
    "                            write the exact program bytes\n"
    "  bind --raw FILE -o OUT [--resource TYPE NAME FILE]...\n"
    "                            bind already-tokenized bytes as the program of a new executable\n"
    "  --help                    show this text\n"
    "  --version                 show the version\n"
    "\n"
    "build, run and bind take --target win32 to bind into the 32-bit Windows run-time instead of the\n"
    "native one (run starts it with wine), and --runtime PATH to use another copy of basalt-runtime.\n";

// Returns 1, so that callers can write return fail(...) as their exit code.
int fail(const std::string& message) {
    std::cerr << "basalt: error: " << message << "\n";
    return 1;
}

// The options shared by build, run and tokens: one source file, and the verb's own flags.
struct SourceOptions {
    fs::path source;
    fs::path output;
    fs::path runtime;
    Target target = Target::native;
    bool bytes = false;
};

// Bits are ORed into the allowed mask. For example, build passes 1|2 = 3, which accepts -o,
// --runtime and --target and turns --bytes into an unexpected argument.
enum OptionSet : unsigned { kOutputOption = 1, kRuntimeOption = 2, kBytesOption = 4 };

bool readSourceOptions(const std::vector<std::string>& args, unsigned allowed, SourceOptions& options,
                       std::string& error) {
    const std::string& verb = args[0];
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A flag given as the last argument, with no value after it, matches nothing and ends in
        // the unexpected-argument error; "build a.bas -o" is an example.
        if ((allowed & kOutputOption) && a == "-o" && i + 1 < args.size()) {
            options.output = args[++i];
        } else if ((allowed & kRuntimeOption) && a == "--runtime" && i + 1 < args.size()) {
            options.runtime = args[++i];
        } else if ((allowed & kRuntimeOption) && a == "--target" && i + 1 < args.size()) {
            if (!parseTarget(args[++i], options.target)) {
                error = verb + ": unknown target '" + args[i] + "' (native or win32)";
                return false;
            }
        } else if ((allowed & kBytesOption) && a == "--bytes") {
            options.bytes = true;
        } else if (options.source.empty() && !a.empty() && a[0] != '-') {
            options.source = a;
        } else {
            error = verb + ": unexpected argument '" + a + "' (see basalt --help)";
            return false;
        }
    }
    if (options.source.empty()) {
        error = verb + ": a source file is required (see basalt --help)";
        return false;
    }
    // The default depends on the target, so it is filled in only after every argument is read,
    // which lets --target appear anywhere.
    if (options.runtime.empty()) options.runtime = defaultRuntimePath(options.target);
    return true;
}

// FILE.bas -> FILE; no default for a name without the .bas ending, which would be the source itself.
bool defaultOutput(const fs::path& source, fs::path& output) {
    std::string name = source.string();
    // Four characters or fewer leave no name before ".bas". The ending is compared
    // case-insensitively, so "Prog.BAS" gives "Prog".
    if (name.size() <= 4) return false;
    std::string ending = name.substr(name.size() - 4);
    for (char& c : ending)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (ending != ".bas") return false;
    output = name.substr(0, name.size() - 4);
    return true;
}

int runBuild(const std::vector<std::string>& args) {
    SourceOptions options;
    std::string error;
    if (!readSourceOptions(args, kOutputOption | kRuntimeOption, options, error)) return fail(error);
    if (options.output.empty() && !defaultOutput(options.source, options.output)) {
        return fail("build: '" + options.source.string() +
                    "' does not end in .bas; name the output with -o OUT");
    }
    std::error_code ec;
    // equivalent returns false and sets ec when the output does not exist yet, so a new output
    // passes. Only an existing path to the same file, such as -o FILE.bas or a hard link to it, is
    // refused.
    if (fs::equivalent(options.source, options.output, ec)) {
        return fail("build: the output would overwrite the source file '" + options.source.string() + "'");
    }
    std::string bytes;
    if (!loadSource(options.source, bytes, std::cerr)) return 1;
    const SourceText source(std::move(bytes));
    // The source path is passed as text for use in diagnostics, and the exit code is 0 only when
    // buildProgram succeeds.
    return buildProgram(source, options.source.string(), options.runtime, options.output, std::cerr) ? 0 : 1;
}

int runRun(const std::vector<std::string>& args) {
    SourceOptions options;
    std::string error;
    if (!readSourceOptions(args, kRuntimeOption, options, error)) return fail(error);
    // run accepts no -o; only the source and the run-time are passed on, and runSourceFile's
    // result becomes the exit code.
    return runSourceFile({options.source, options.runtime}, std::cerr);
}

int runTokens(const std::vector<std::string>& args) {
    SourceOptions options;
    std::string error;
    if (!readSourceOptions(args, kBytesOption, options, error)) return fail(error);
    std::string bytes;
    if (!loadSource(options.source, bytes, std::cerr)) return 1;
    const SourceText source(std::move(bytes));
    std::string image;
    if (!translateSource(source, options.source.string(), image, std::cerr)) return 1;
    // With --bytes the image is written exactly as is; otherwise describeImage renders it as
    // readable text.
    if (options.bytes) {
        std::cout.write(image.data(), static_cast<std::streamsize>(image.size()));
    } else {
        std::cout << describeImage(image);
    }
    std::cout.flush();
    // Checked after the flush, so a failed write to stdout still gives exit code 1.
    return std::cout ? 0 : 1;
}

int runBind(const std::vector<std::string>& args) {
    BindRequest request;
    std::string rawPath;
    Target target = Target::native;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--raw" && i + 1 < args.size()) {
            rawPath = args[++i];
        } else if (a == "-o" && i + 1 < args.size()) {
            request.output = args[++i];
        } else if (a == "--runtime" && i + 1 < args.size()) {
            request.runtime = args[++i];
        } else if (a == "--target" && i + 1 < args.size()) {
            if (!parseTarget(args[++i], target))
                return fail("bind: unknown target '" + args[i] + "' (native or win32)");
        } else if (a == "--resource" && i + 3 < args.size()) {
            basalt::image::Resource resource;
            std::string error;
            if (!parseResourceKey(args[i + 1], resource.type, error) ||
                !parseResourceKey(args[i + 2], resource.name, error) ||
                !readWholeFile(args[i + 3], resource.bytes, error)) {
                return fail(error);
            }
            request.extraResources.push_back(std::move(resource));
            // Skips the three values; the loop's own ++i then moves past the last of them.
            i += 3;
        } else {
            return fail("bind: unexpected argument '" + a + "' (see basalt --help)");
        }
    }
    // Checked after the loop, so options may come in any order.
    if (rawPath.empty()) return fail("bind: --raw FILE is required");
    if (request.output.empty()) return fail("bind: -o OUT is required");
    // Filled in only here, once any --target has been read.
    if (request.runtime.empty()) request.runtime = defaultRuntimePath(target);
    std::string error;
    // The raw file is bound unchanged as the program image, with no translation step.
    if (!readWholeFile(rawPath, request.plainImage, error)) return fail(error);
    if (!bindExecutable(request, error)) return fail(error);
    return 0;
}

}  // namespace

int runCommandLine(const std::vector<std::string>& args) {
    // With no arguments the usage goes to stderr and the exit code is 1; an explicit help request
    // prints to stdout and returns 0.
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        (args.empty() ? std::cerr : std::cout) << kUsage;
        return args.empty() ? 1 : 0;
    }
    if (args[0] == "--version") {
        std::cout << "basalt " << kToolVersion << "\n";
        return 0;
    }
    if (args[0] == "build") return runBuild(args);
    if (args[0] == "run") return runRun(args);
    if (args[0] == "tokens") return runTokens(args);
    if (args[0] == "bind") return runBind(args);
    return fail("unknown command '" + args[0] + "' (see basalt --help)");
}

}  // namespace basalt_tool
