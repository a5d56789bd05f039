#include <benchmark/benchmark.h>

#include <string>

#include "core/csv/Parser.h"

namespace {

// A seed text like the packaged ones: a header and rows of short numbers and names, CRLF line
// ends, every fifth value quoted with a comma inside.
std::string seedText(int rows, int columns) {
    std::string text;
    for (int c = 0; c < columns; ++c) {
        text += (c ? "," : "") + std::string("column_") + std::to_string(c);
    }
    text += "\r\n";
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            text += c ? "," : "";
            text += c % 5 == 4 ? "\"name " + std::to_string(r) + ", part\"" : std::to_string(r * c);
        }
        text += "\r\n";
    }
    return text;
}

void BM_CsvParse(benchmark::State& state) {
    const std::string text = seedText(2000, 20);
    for (auto _ : state) {
        csv::Parser parser(text, csv::ePURE, ',');
        std::string sql = parser.printSql("seed");
        benchmark::DoNotOptimize(sql);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CsvParse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
