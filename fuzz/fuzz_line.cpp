// Parses one arbitrary line and dispatches it, after a prelude has declared variables and a sub.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/line_parser.h"
#include "sandbox.h"

namespace {

void runLine(std::vector<char>& line) {
    basalt::fuzz::SandboxInterpreter in;
    std::vector<char> prelude;
    if (!basalt::fuzz::runPrelude(in, prelude)) __builtin_trap();  // the harness itself is broken
    in.errorCode = 0;
    in.currentLine = 0;
    if (!basalt::parseLine(in, *in.runRecord, line.data())) {
        in.errorCode = 0;
        basalt::dispatch(in, *in.runRecord);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return basalt::fuzz::runInput(data, size, runLine);
}
