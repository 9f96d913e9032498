/*
 * Turns a run-time executable and a program image into a new executable. bindExecutable first
 * resolves which file will be replaced, then reads the run-time and puts the scrambled image first
 * in a resource list, followed by the caller's extra resources. bindResources then writes that
 * list either as Windows resources or as a container appended after the run-time's own bytes. The
 * result goes to a randomly named sibling file, which is made executable and renamed over the
 * resolved output. parseTarget, parseResourceKey and defaultRuntimePath serve the command line.
 */
#include "tools/basalt/binder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>

#include "common/image_format.h"
#include "tools/basalt/pe_resources.h"

namespace basalt_tool {

namespace fs = std::filesystem;
using basalt::image::ResourceKey;

bool readWholeFile(const fs::path& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open '" + path.string() + "': " + std::strerror(errno);
        return false;
    }
    // istreambuf_iterator copies raw bytes without skipping whitespace, and an empty file yields
    // an empty vector and true; reaching end of file is the normal finish, so only bad() counts as
    // a read failure.
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot read '" + path.string() + "'";
        return false;
    }
    return true;
}

bool parseTarget(const std::string& text, Target& target) {
    if (text == "native") {
        target = Target::native;
    } else if (text == "win32") {
        target = Target::win32;
    } else {
        return false;
    }
    return true;
}

fs::path defaultRuntimePath(Target target) {
    std::error_code ec;
    // /proc/self/exe names the running tool on Linux; when it cannot be read, ec is set and the
    // current directory is used instead.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    const fs::path toolDirectory = ec ? fs::path(".") : self.parent_path();
    if (target == Target::native) return toolDirectory / "basalt-runtime";
    const fs::path beside = toolDirectory / "basalt-runtime.exe";
    if (fs::exists(beside, ec)) return beside;
    // The result is not checked for existence. Example: a tool at /x/build/bin/basalt gives
    // toolDirectory /x/build/bin, two parent_path steps give /x, and so
    // /x/build-win32/bin/basalt-runtime.exe.
    return toolDirectory.parent_path().parent_path() / "build-win32" / "bin" / "basalt-runtime.exe";
}

bool parseResourceKey(const std::string& text, ResourceKey& key, std::string& error) {
    if (text.empty()) {
        error = "a resource type or name cannot be empty";
        return false;
    }
    // The text is numeric only when every character is a digit, so "+5" or " 5" become text keys.
    bool numeric = true;
    for (char c : text)
        numeric = numeric && c >= '0' && c <= '9';
    if (numeric) {
        // Checking the length before stoul keeps long digit strings from throwing out_of_range.
        // "65536" has five digits, is parsed and then refused; "000001" has six characters and is
        // refused even though its value is 1.
        const unsigned long value = text.size() <= 5 ? std::stoul(text) : 65536;
        if (value > 65535) {
            error = "resource number '" + text + "' is larger than 65535";
            return false;
        }
        key = ResourceKey::ofNumber(static_cast<std::uint16_t>(value));
        return true;
    }
    if (text.size() > 255) {
        // Only the first 20 characters are quoted, to keep the message short.
        error = "resource name '" + text.substr(0, 20) + "...' is longer than 255 characters";
        return false;
    }
    key = ResourceKey::ofText(text);
    return true;
}

namespace {

// Phrases a file type so that it reads after "it is" in the refusal messages of resolveOutputPath.
const char* kindOfFile(fs::file_type type) {
    switch (type) {
        case fs::file_type::directory:
            return "a directory";
        case fs::file_type::character:
            return "a character device";
        case fs::file_type::block:
            return "a block device";
        case fs::file_type::fifo:
            return "a named pipe";
        case fs::file_type::socket:
            return "a socket";
        default:
            return "not a regular file";
    }
}

}  // namespace

bool resolveOutputPath(const fs::path& output, fs::path& file, std::string& error) {
    std::error_code ec;
    // symlink_status describes the link itself, not what it points to, so a link can be handled
    // apart from regular files.
    const fs::file_status link = fs::symlink_status(output, ec);
    // Tested before ec, so a missing path is accepted as a new file to create, whatever ec holds.
    if (link.type() == fs::file_type::not_found) {
        file = output;
        return true;
    }
    if (ec) {
        error = "cannot write '" + output.string() + "': " + ec.message();
        return false;
    }
    if (link.type() == fs::file_type::regular) {
        file = output;
        return true;
    }
    const std::string refusal = "will not replace '" + output.string() + "': ";
    // Directories, devices, pipes and sockets end here, each named by kindOfFile.
    if (link.type() != fs::file_type::symlink) {
        error = refusal + "it is " + kindOfFile(link.type()) + ", not an executable file";
        return false;
    }
    // status follows the link chain, so a dangling link reports not_found.
    const fs::file_status target = fs::status(output, ec);
    if (target.type() == fs::file_type::not_found) {
        error = refusal + "it is a symbolic link to nothing";
        return false;
    }
    // canonical resolves the whole link chain to an absolute path. The later rename then replaces
    // the file the link leads to and leaves the link in place. An error from status or from
    // canonical falls into the same message.
    if (!ec && target.type() == fs::file_type::regular) file = fs::canonical(output, ec);
    if (ec) {
        error = "cannot write '" + output.string() + "': " + ec.message();
        return false;
    }
    // Reached only when the link leads to something that is not a regular file.
    if (target.type() != fs::file_type::regular) {
        error =
            refusal + "it is a symbolic link to " + kindOfFile(target.type()) + ", not to an executable file";
        return false;
    }
    return true;
}

namespace {

// The executable's bytes with `resources` bound in: real resources for a Windows run-time, the appended
// container for a Linux one. A container or resource section from an earlier binding is replaced.
bool bindResources(std::vector<std::uint8_t>& host, const std::vector<basalt::image::Resource>& resources,
                   std::string& error) {
    // The run-time's format decides the binding: a PE host takes its resources in a resource
    // section, and any other host gets a container after its executable bytes.
    if (pe::looksLikePe(host)) {
        if (pe::writeResources(host, resources, error)) return true;
        error = "cannot bind into the Windows run-time: " + error;
        return false;
    }
    const basalt::image::MemorySource hostSource(host);
    host.resize(basalt::image::containerStart(hostSource));
    // The cut length is passed as the offset at which the container will start in the file.
    const auto container = basalt::image::encodeContainer(resources, host.size());
    if (!container) {
        // encodeContainer returns an empty optional when the resources do not fit its format.
        error = "too many resources or a resource name that is too long";
        return false;
    }
    host.insert(host.end(), container->begin(), container->end());
    return true;
}

}  // namespace

bool bindExecutable(const BindRequest& request, std::string& error) {
    fs::path output;
    // Resolved first, so a refused output is reported before the run-time is read.
    if (!resolveOutputPath(request.output, output, error)) return false;
    std::vector<std::uint8_t> host;
    if (!readWholeFile(request.runtime, host, error)) {
        error = "the run-time is missing: " + error;
        return false;
    }

    std::array<std::uint8_t, basalt::image::kKeyLength> key{};
    // buildImageKey fills the key that scrambleImage applies in place to the copy of plainImage
    // held in resources[0]; request.plainImage itself stays plain.
    basalt::image::buildImageKey(key);
    std::vector<basalt::image::Resource> resources;
    resources.push_back({ResourceKey::ofNumber(basalt::image::kImageResourceType),
                         ResourceKey::ofText(basalt::image::kImageResourceName), request.plainImage});
    basalt::image::scrambleImage(resources.back().bytes.data(), resources.back().bytes.size(), key);
    for (const auto& extra : request.extraResources) {
        // An extra resource whose type and name both match the image's would collide with it, so
        // it is refused rather than added.
        if (extra.type.matches(resources[0].type) && extra.name.matches(resources[0].name)) {
            error = "resource 10/E5D3A5CE is reserved for the program itself";
            return false;
        }
        resources.push_back(extra);
    }
    if (!bindResources(host, resources, error)) return false;

    // Written beside the file it replaces, so that the rename swaps it in whole, under a name of this build's
    // own: two builds of one output at once each write their own file, and the last rename wins whole.
    fs::path temporary;
    {
        std::random_device entropy;
        char suffix[32];
        // Two draws of random_device give sixteen hex digits, for example
        // "app.partial-0000002a00000007".
        std::snprintf(suffix, sizeof suffix, ".partial-%08x%08x", entropy(), entropy());
        temporary = output.string() + suffix;
    }
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            // Messages name request.output as the user wrote it, not the path resolved through a
            // link.
            error = "cannot write '" + request.output.string() + "': " + std::strerror(errno);
            return false;
        }
        out.write(reinterpret_cast<const char*>(host.data()), static_cast<std::streamsize>(host.size()));
        out.close();
        // After close, the stream state covers failures of both write and close; the incomplete
        // temporary is removed.
        if (!out) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            error = "cannot write '" + request.output.string() + "'";
            return false;
        }
    }
    std::error_code ec;
    // The 0755 mode is set before the rename, so the output never appears without its execute
    // bits. If setting it fails, the rename is skipped and the temporary is removed.
    fs::permissions(temporary,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec,
                    ec);
    // Because the temporary sits beside the output, both are on one filesystem, where rename
    // replaces an existing file in a single step.
    if (!ec) fs::rename(temporary, output, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        error = "cannot write '" + request.output.string() + "': " + ec.message();
        return false;
    }
    return true;
}

}  // namespace basalt_tool
