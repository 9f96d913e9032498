/*
 * Turns a source file into a program in two stages: translateSource runs the translator and prints
 * every diagnostic with its source line, and buildProgram hands the resulting image, with any
 * extra resources, to the binder. Any failure is reported to `errors`, prefixed "basalt: error:"
 * where it comes from the binder or from reading the file.
 */
#include "tools/basalt/program_builder.h"

#include "tools/basalt/binder.h"
#include "tools/basalt/diagnostics.h"
#include "tools/basalt/translator.h"

namespace basalt_tool {

bool translateSource(const SourceText& source, std::string_view fileName, std::string& image,
                     std::ostream& errors) {
    Translation translation = translateProgram(source.lines());
    for (const Diagnostic& d : translation.diagnostics) {
        // The offending source line is looked up for each diagnostic; a number outside the file
        // prints with an empty line.
        errors << formatDiagnostic(d, fileName, source.line(d.line));
    }
    // Warnings alone do not stop the build: only an error-severity diagnostic does.
    if (translation.failed()) return false;
    image = std::move(translation.image);
    return true;
}

bool buildProgram(const SourceText& source, std::string_view fileName, const std::filesystem::path& runtime,
                  const std::filesystem::path& output, std::ostream& errors,
                  const std::vector<basalt::image::Resource>& resources) {
    std::string image;
    if (!translateSource(source, fileName, image, errors)) return false;
    BindRequest request;
    request.runtime = runtime;
    request.plainImage.assign(image.begin(), image.end());
    request.output = output;
    request.extraResources = resources;
    std::string error;
    if (!bindExecutable(request, error)) {
        errors << "basalt: error: " << error << "\n";
        return false;
    }
    return true;
}

bool loadSource(const std::filesystem::path& path, std::string& bytes, std::ostream& errors) {
    std::string error;
    if (readSourceFile(path, bytes, error)) return true;
    errors << "basalt: error: " << error << "\n";
    return false;
}

}  // namespace basalt_tool
