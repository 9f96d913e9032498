// How fast the run-time executes typical programs: a counted loop with arithmetic, recursive sub calls, and
// text building. Each program is translated once, then run in-process by a fresh Interpreter per iteration.
#include <benchmark/benchmark.h>

#include <string>

#include "program_runner.h"

namespace {

using basalt_bench::runProgram;
using basalt_bench::translate;

void BM_CountedLoop(benchmark::State& state) {
    static const std::string image = translate({
        "DEF i:INT",
        "DEF total:DOUBLE",
        "FOR i = 1 TO 100000",
        "    total = total + i * 2",
        "NEXT i",
    });
    runProgram(state, image);
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_CountedLoop)->Unit(benchmark::kMillisecond);

void BM_RecursiveCalls(benchmark::State& state) {
    static const std::string image = translate({
        "DECLARE Fib(n:INT)",
        "x = Fib(18)",
        "END",
        "SUB Fib(n:INT)",
        "    IF n < 2 THEN RETURN n",
        "    RETURN Fib(n - 1) + Fib(n - 2)",
        "END SUB",
    });
    runProgram(state, image);
    state.SetItemsProcessed(state.iterations() * 8361);  // calls of Fib(18)
}
BENCHMARK(BM_RecursiveCalls)->Unit(benchmark::kMillisecond);

void BM_TextBuilding(benchmark::State& state) {
    static const std::string image = translate({
        "DEF s:STRING",
        "DEF n:INT",
        "WHILE n < 20000",
        "    s = LEFT$(s + CHR$(65 + n % 26), 200)",
        "    n = n + 1",
        "WEND",
    });
    runProgram(state, image);
    state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(BM_TextBuilding)->Unit(benchmark::kMillisecond);

}  // namespace
