// Evaluates arbitrary bytes as an expression, with variables of several kinds and a sub to call.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sandbox.h"
#include "values/evaluator.h"

namespace {

void evaluate(std::vector<char>& text) {
    basalt::fuzz::SandboxInterpreter in;
    std::vector<char> prelude;
    if (!basalt::fuzz::runPrelude(in, prelude)) __builtin_trap();  // the harness itself is broken
    in.errorCode = 0;
    basalt::evaluateExpression(in, text.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return basalt::fuzz::runInput(data, size, evaluate);
}
