// The binder: makes an executable from a copy of the run-time and a program image.
//
// The plain image bytes are scrambled with the shared key and bound, with any extra resources, into a copy
// of basalt-runtime. A Linux run-time gets them appended as a resource container
// (common/resource_container.h); a Windows run-time (a PE file, "MZ" at its start) gets them as real
// resources in a resource section (pe_resources.h). Resources of an earlier binding are replaced, so
// binding is repeatable.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/resource_container.h"

namespace basalt_tool {

struct BindRequest {
    std::filesystem::path runtime;         // the basalt-runtime executable to copy
    std::vector<std::uint8_t> plainImage;  // tokenized program text, final NUL included
    std::vector<basalt::image::Resource> extraResources;
    std::filesystem::path output;
};

// Writes the executable (mode 0755). On failure returns false with a message in `error`; no partial
// output file is left behind.
bool bindExecutable(const BindRequest& request, std::string& error);

// The file an executable for `output` is written to: `output` itself when it does not exist or is a regular
// file (which is replaced), or the regular file that the symbolic link `output` leads to (replaced, the link
// kept). Anything else that exists there, a device, a named pipe, a directory, a socket, a link to one of
// those or to nothing, is refused with a message in `error`: replacing it would destroy what is not an
// executable.
bool resolveOutputPath(const std::filesystem::path& output, std::filesystem::path& file, std::string& error);

// The two builds of the run-time a program can be bound into.
enum class Target { native, win32 };

// Reads a target as the command line names it ("native" or "win32").
bool parseTarget(const std::string& text, Target& target);

// The run-time of a target as the builds lay it out. native: basalt-runtime beside the running tool
// (build/bin/). win32: basalt-runtime.exe beside the tool when there is one, else in the win32 build
// directory beside the tool's build directory (build-win32/bin/).
std::filesystem::path defaultRuntimePath(Target target = Target::native);

// Reads a whole file; false with a message in `error`.
bool readWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes, std::string& error);

// Parses a resource type or name as the command line writes it: a number 0..65535 or a text.
bool parseResourceKey(const std::string& text, basalt::image::ResourceKey& key, std::string& error);

}  // namespace basalt_tool
