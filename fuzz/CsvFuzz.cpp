// A seed file, parsed and written into its table as the table upgrade does.
#include "FuzzSupport.h"
#include "core/DBSqlite.h"
#include "core/csv/Parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::scene();
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        csv::Parser(text, csv::ePURE, ',').printSql("seed");
    } catch (const csv::Error&) {
        // The one way the reader refuses a text.
    }
    DBSqlite db;
    db.setMemoryDB();
    db.upgrade("seed", "CREATE TABLE `seed` (`id` INTEGER PRIMARY KEY, `name` TEXT, `num` INTEGER)",
               text);
    return 0;
}
