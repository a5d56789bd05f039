// Start-up cost of bringing the database up to date from the packaged resources.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/DBConnector.h"
#include "core/DBSqlite.h"
#include "core/Table.h"
#include "data/PlayTables.h"
#include "engine/platform/FileUtils.h"

namespace {

std::string makeWritableDir() {
    // mkdtemp writes the chosen name over the six X's, so the pattern has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/brimel-bench-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(BRIMEL_RES_DIR);
    engine::FileUtils::getInstance()->setWritablePath(dir);
    return dir;
}

// One start: schema file and seed files read anew, the shared connection opened, every table
// upgraded.
void start() {
    // Both shared objects are dropped first, so that the getInstance calls below build new ones;
    // otherwise a second start would reuse the connection and tables of the one before.
    DBConnector::destroyInstance();
    Table::destroyInstance();
    data::usePlayTables();
    Table::getInstance()->upgradeAll(DBConnector::getInstance()->open());
}

void BM_FirstStart(benchmark::State& state) {
    const std::string dir = makeWritableDir();
    for (auto _ : state) {
        state.PauseTiming();
        // The connection goes before its file does, outside the timing, so that start() has to
        // build the database from nothing. The directory itself stays for the whole run.
        DBConnector::destroyInstance();
        std::filesystem::remove(dir + "/" + DBSqlite::DB_NAME);
        state.ResumeTiming();
        start();
    }
    state.counters["tables"] = static_cast<double>(Table::getInstance()->getTableNames().size());
    DBConnector::destroyInstance();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FirstStart)->Unit(benchmark::kMillisecond);

void BM_WarmStart(benchmark::State& state) {
    const std::string dir = makeWritableDir();
    // An untimed start makes the tables, so the timed ones find a database that is already up to
    // date.
    start();
    for (auto _ : state) {
        start();
    }
    state.counters["tables"] = static_cast<double>(Table::getInstance()->getTableNames().size());
    DBConnector::destroyInstance();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WarmStart)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
