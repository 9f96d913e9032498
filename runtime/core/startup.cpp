// Start-up owns the plain program text for the whole run: the Interpreter and its line table point into it.
// A missing or unreadable image is not an error a user can act on, so it ends the process quietly.
#include "core/startup.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "common/image_format.h"
#include "core/interpreter.h"
#include "platform/platform.h"

namespace basalt {
namespace {

// The directory of the executable with its final separator; the whole path when it has none.
std::string directoryOf(const std::string& path, char separator) {
    const std::size_t cut = path.rfind(separator);
    return cut == std::string::npos ? path : path.substr(0, cut + 1);
}

// Sub calls nest on the host stack, one nested line loop per active call; the control stack allows about
// 2,000 of them. The run gets a stack big enough that the control stack, not the host stack, is the limit.
constexpr std::size_t kRunStackBytes = sizeof(void*) >= 8 ? (std::size_t{1} << 30) : (std::size_t{256} << 20);

struct Run {
    char* programText;
    std::string directory;
};

void runProgram(void* raw) {
    auto* run = static_cast<Run*>(raw);
    auto interpreter = std::make_unique<Interpreter>();
    interpreter->programText = run->programText;
    if (interpreter->initialise()) {
        interpreter->exeDir.assign(run->directory.c_str());
        interpreter->run();
    }
}

}  // namespace

int startUp() {
    platform::prepareStandardStreams();
    const std::string path = platform::executablePath();
    std::array<std::uint8_t, image::kKeyLength> key{};
    image::buildImageKey(key);

    auto image = platform::loadOwnResource(image::ResourceKey::ofNumber(image::kImageResourceType),
                                           image::ResourceKey::ofText(image::kImageResourceName));
    if (!image) return 0;

    // One byte more than the image: a malformed image without its final NUL still ends inside the copy.
    const std::size_t size = image->size();
    std::unique_ptr<char[]> programText(new (std::nothrow) char[size + 1]);
    if (!programText) return 0;
    if (size > 0) std::memcpy(programText.get(), image->data(), size);
    programText[size] = '\0';
    image.reset();
    image::unscrambleImage(reinterpret_cast<std::uint8_t*>(programText.get()), size, key);

    Run run{programText.get(), directoryOf(path, platform::pathSeparator())};
    platform::runWithStack(kRunStackBytes, runProgram, &run);
    return 0;
}

}  // namespace basalt
