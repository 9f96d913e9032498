#include "tools/basalt/command_line.h"

#include <cstdio>
#include <iostream>

#include "tools/basalt/binder.h"

namespace basalt_tool {
namespace {

constexpr const char* kVersion = "0.1.0";

constexpr const char* kUsage =
    "usage: basalt <command> [options]\n"
    "\n"
    "commands:\n"
    "  bind --raw FILE -o OUT [--resource TYPE NAME FILE]...\n"
    "                  bind already-tokenized bytes as the program of a new executable\n"
    "  --help          show this text\n"
    "  --version       show the version\n";

int fail(const std::string& message) {
    std::cerr << "basalt: error: " << message << "\n";
    return 1;
}

int runBind(const std::vector<std::string>& args) {
    BindRequest request;
    std::string rawPath;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--raw" && i + 1 < args.size()) {
            rawPath = args[++i];
        } else if (a == "-o" && i + 1 < args.size()) {
            request.output = args[++i];
        } else if (a == "--runtime" && i + 1 < args.size()) {
            request.runtime = args[++i];
        } else if (a == "--resource" && i + 3 < args.size()) {
            basalt::image::Resource resource;
            std::string error;
            if (!parseResourceKey(args[i + 1], resource.type, error) ||
                !parseResourceKey(args[i + 2], resource.name, error) ||
                !readWholeFile(args[i + 3], resource.bytes, error)) {
                return fail(error);
            }
            request.extraResources.push_back(std::move(resource));
            i += 3;
        } else {
            return fail("bind: unexpected argument '" + a + "' (see basalt --help)");
        }
    }
    if (rawPath.empty()) return fail("bind: --raw FILE is required");
    if (request.output.empty()) return fail("bind: -o OUT is required");
    if (request.runtime.empty()) request.runtime = defaultRuntimePath();
    std::string error;
    if (!readWholeFile(rawPath, request.plainImage, error)) return fail(error);
    if (!bindExecutable(request, error)) return fail(error);
    return 0;
}

}  // namespace

int runCommandLine(const std::vector<std::string>& args) {
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::cout << kUsage;
        return args.empty() ? 1 : 0;
    }
    if (args[0] == "--version") {
        std::cout << "basalt " << kVersion << "\n";
        return 0;
    }
    if (args[0] == "bind") return runBind(args);
    return fail("unknown command '" + args[0] + "' (see basalt --help)");
}

}  // namespace basalt_tool
