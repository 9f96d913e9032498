// The program builder: from a source file to a checked translation, and from there to an executable.
//
// Both `basalt build` and `basalt run` go through here, so they print the same diagnostics and refuse the
// same programs. Diagnostics go to the given stream as they are found; when any of them is an error,
// nothing is written.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/resource_container.h"
#include "tools/basalt/source_text.h"

namespace basalt_tool {

// Translates `source` (read from `fileName`) into the plain image bytes, writing every diagnostic to
// `errors`. False when there was an error; `image` is then unusable.
bool translateSource(const SourceText& source, std::string_view fileName, std::string& image,
                     std::ostream& errors);

// Translates `source` and binds it, with any extra resources, into a copy of `runtime` at `output`. False
// after reporting why.
bool buildProgram(const SourceText& source, std::string_view fileName, const std::filesystem::path& runtime,
                  const std::filesystem::path& output, std::ostream& errors,
                  const std::vector<basalt::image::Resource>& resources = {});

// Reads a source file; false after reporting why ("basalt: error: cannot open ...").
bool loadSource(const std::filesystem::path& path, std::string& bytes, std::ostream& errors);

}  // namespace basalt_tool
