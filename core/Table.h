#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

class DBSqlite;

// Hands out each table's packaged CREATE text (from the schema file) and seed text (from the
// seed folder), and tells which tables hold what play writes, by the rule the data model hands
// it (core names no table).
class Table {
  public:
    static Table* getInstance();
    // Forgets the loaded schema file and the seed folder (tests).
    static void destroyInstance();

    // The CREATE text, or the empty text for a table the schema file lacks. Loads the schema
    // file on the first call (and again while it has given no table).
    std::string getTableByName(const std::string& name);
    // Replaces the schema dictionary with element 0 of the property list at that path.
    void setXml(const std::string& path);
    // The whole seed text of the table; the empty text when it has no seed file.
    std::string getCSVByName(const std::string& name);
    void setPrefix(const std::string& prefix);
    bool hasCSV(const std::string& name);

    // Every table of the schema file, in name order.
    std::vector<std::string> getTableNames();

    // Whether play writes rows or values of the table, so a refill must only add missing rows
    // and its rows are never served from memory. Until a rule is set every table counts as
    // written by play, which loses nothing (refills only add rows) but caches no content.
    static bool isPlayerTable(const std::string& name);
    // Set once before the first upgrade (start-up, test fixtures); it outlives the instance.
    static void setPlayTableRule(std::function<bool(const std::string& name)> rule);

    // Upgrades every table of the schema file on `db`: with its seed text when it has a seed
    // file, schema only otherwise.
    void upgradeAll(DBSqlite* db);

  private:
    Table() = default;

    void loadSchemaIfEmpty();
    std::string seedPath(const std::string& name);

    std::map<std::string, std::string> schemas_;
    std::string prefix_;
    static constexpr char XML_PATH[] = "sql/sql.xml";
    static constexpr char DEFAULT_PREFIX[] = "sql";
};
