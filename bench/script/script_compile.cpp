// Compiling typical script source (SET, IF, calls with nested arguments, strings), as every old record is
// compiled at load time. The baseline copies the same source text.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "base/text.h"
#include "script/compiler.h"

namespace yeb {
namespace {

constexpr int Lines = 10000;

// Ten lines in the editor's style, repeated; the GOTO finds its label.
std::u16string typicalSource() {
    const char* block[] = {
        ":top",
        "SET damage = damage / 2",
        "IF Char(\"main\").HP <= 0 And Not dead",
        "MsgBox.Show(\"You have \" & Main.Money & \" gold.\", \"Yes\", \"No\")",
        "SET Char(\"guard\").X = Char(\"main\").X + 64 * (count - 1)",
        "ELSEIF answer = \"yes\" Or count > 3",
        "Sound.Play(\"door\", Char(\"main\").X, Char(\"main\").Y)",
        "GOTO top",
        "ELSE",
        "SET count = count + 1",
        "ENDIF",
    };
    std::string source;
    int lines = 0;
    while (lines < Lines) {
        for (const char* line : block) {
            source += line;
            source += "\r\n";
            if (line[0] != ':') ++lines;
        }
    }
    return fromUtf8(source);
}

void BM_CompileScript(benchmark::State& state) {
    Script script;
    script.source = typicalSource();
    for (auto _ : state) {
        compileScript(script);
        benchmark::DoNotOptimize(script.lines.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(script.lines.size()));
}
BENCHMARK(BM_CompileScript)->Unit(benchmark::kMillisecond);

void BM_CopySource(benchmark::State& state) {
    const std::u16string source = typicalSource();
    std::u16string copy(source.size(), u'\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), source.data(), source.size() * sizeof(char16_t));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}
BENCHMARK(BM_CopySource)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace yeb
