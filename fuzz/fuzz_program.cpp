// Runs arbitrary bytes as a whole program text: line table, label pre-pass and the run loop, within a
// line budget.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sandbox.h"

namespace {

void runProgram(std::vector<char>& text) {
    basalt::fuzz::SandboxInterpreter in;
    in.programText = text.data();
    if (!in.initialise()) return;
    in.random.seed(1);
    in.run();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return basalt::fuzz::runInput(data, size, runProgram);
}
