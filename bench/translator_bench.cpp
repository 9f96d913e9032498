// How fast the build tool translates a large program: a 100,000-line file should take well under a
// second, so `basalt run` stays instant for any script a person writes.
#include <benchmark/benchmark.h>

#include <string>

#include "tools/basalt/source_text.h"
#include "tools/basalt/translator.h"

namespace {

// A program of `lines` lines that uses every kind of line the translator rewrites.
std::string makeProgram(int lines) {
    static const char* const kBlock[] = {
        "' a comment line",
        "DECLARE Scale(n:INT, s$:STRING)",
        "DEF total:INT, name$:STRING",
        "FOR i = 1 TO 100 STEP 2",
        "    total = total + Scale(i, \"unit\") ' trailing comment",
        "    IF total > 1000 THEN PRINT \"big:\", LEN(name$) ELSE total = INT(total / 2)",
        "NEXT",
        "SELECT total",
        "CASE 1, 2, 3",
        "    CALL Scale(total, LEFT$(name$, 3))",
        "CASE ELSE",
        "    name$ = UCASE$(MID$(name$, 2, 4)) + STR$(@@12)",
        "END SELECT",
        "",
        "SUB Scale(n:INT, s$:STRING)",
        "    RETURN n * SQR(ABS(n)) + FILESTATUS",
    };
    constexpr int kBlockLines = sizeof kBlock / sizeof kBlock[0];
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text += kBlock[i % kBlockLines];
        text += '\n';
    }
    return text;
}

void translate100kLines(benchmark::State& state) {
    const basalt_tool::SourceText source(makeProgram(100000));
    for (auto _ : state) {
        const basalt_tool::Translation t = basalt_tool::translateProgram(source.lines());
        benchmark::DoNotOptimize(t.image.data());
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(translate100kLines)->Unit(benchmark::kMillisecond);

}  // namespace
