// The `basalt` command line: parses the verb and its options and runs it.
#pragma once

#include <string>
#include <vector>

namespace basalt_tool {

// Runs the tool with the given arguments (without the program name); returns the exit status.
int runCommandLine(const std::vector<std::string>& args);

}  // namespace basalt_tool
