// How the cost of declaring grows with the number of names: a program of N labels (all declared by the
// pre-pass before the first line runs), a program of N variable declarations, and N anonymous variables made
// by NEW and then disposed. Each runs at several sizes and Google Benchmark fits the growth (the "BigO"
// rows): declaring must stay linear in N, however many names already exist.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "program_runner.h"

namespace {

using basalt_bench::translate;

// Runs a program whose size is the benchmark's argument, for the fit of the growth.
void runSized(benchmark::State& state, const std::string& image) {
    basalt_bench::runProgram(state, image);
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// N lines, each `before`, the line's number and `after`.
std::string numberedLines(long n, const std::string& before, const std::string& after) {
    std::vector<std::string> lines;
    for (long i = 0; i < n; ++i)
        lines.push_back(before + std::to_string(i) + after);
    return translate(lines);
}

template <int kFrom, int kTo>
void growing(benchmark::internal::Benchmark* b) {
    b->RangeMultiplier(2)->Range(kFrom, kTo)->Complexity()->Unit(benchmark::kMillisecond);
}

void BM_DeclareLabels(benchmark::State& state) {
    runSized(state, numberedLines(state.range(0), "Label", ":"));
}
BENCHMARK(BM_DeclareLabels)->Apply(growing<10000, 40000>);

void BM_DeclareVariables(benchmark::State& state) {
    runSized(state, numberedLines(state.range(0), "DEF v", ":INT"));
}
BENCHMARK(BM_DeclareVariables)->Apply(growing<10000, 40000>);

// Every variable is made before the first is disposed, so the anonymous chain holds N records at its peak.
void BM_NewThenDispose(benchmark::State& state) {
    const std::string n = std::to_string(state.range(0));
    runSized(state, translate({
                        "DEF p[" + n + "]:POINTER",
                        "DEF i:INT",
                        "FOR i = 0 TO " + n + " - 1",
                        "    p[i] = NEW(INT, 1)",
                        "NEXT i",
                        "FOR i = 0 TO " + n + " - 1",
                        "    DISPOSE p[i]",
                        "NEXT i",
                    }));
}
BENCHMARK(BM_NewThenDispose)->Apply(growing<50000, 200000>);

}  // namespace
