// Running a program in a benchmark: translated once, then run in-process by a fresh Interpreter per
// iteration. A program that fails to start or ends in an error marks the benchmark as failed.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/interpreter.h"
#include "tools/basalt/translator.h"

namespace basalt_bench {

inline std::string translate(const std::vector<std::string>& lines) {
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    return basalt_tool::translateProgram(views).image;
}

inline void runProgram(benchmark::State& state, const std::string& image) {
    for (auto _ : state) {
        std::string text = image;  // the line table is built in place
        basalt::Interpreter in;
        in.programText = text.data();
        if (!in.initialise()) state.SkipWithError("initialise failed");
        if (!in.run()) state.SkipWithError("the program failed");
    }
}

}  // namespace basalt_bench
