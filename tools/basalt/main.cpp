/*
 * Passes the arguments after the program name to runCommandLine and exits with its result.
 */
#include <string>
#include <vector>

#include "tools/basalt/command_line.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return basalt_tool::runCommandLine(args);
}
