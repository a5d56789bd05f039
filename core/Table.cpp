/*
 * Loads table definitions on demand and feeds them, with any seed text, to the database upgrade.
 * The schema dictionary and the seed prefix live in one lazily made instance, while the
 * player-table rule is kept outside it. Lookups fill an empty dictionary first, so setXml or
 * setPrefix is needed only for other sources than the defaults.
 */
#include "core/Table.h"

#include "core/DBSqlite.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

Table* instance = nullptr;

std::function<bool(const std::string&)>& playTableRule() {
    static std::function<bool(const std::string&)> rule;
    return rule;
}

}  // namespace

Table* Table::getInstance() {
    if (instance == nullptr) {
        instance = new Table();
    }
    return instance;
}

void Table::destroyInstance() {
    delete instance;
    instance = nullptr;
}

void Table::loadSchemaIfEmpty() {
    if (schemas_.empty()) {
        setXml(XML_PATH);
    }
}

std::string Table::getTableByName(const std::string& name) {
    loadSchemaIfEmpty();
    // Uses find because indexing would insert the unknown name, and getTableNames would then list
    // it.
    auto found = schemas_.find(name);
    return found == schemas_.end() ? std::string() : found->second;
}

void Table::setXml(const std::string& path) {
    const engine::VariantVector root =
        engine::FileUtils::getInstance()->getVariantVectorFromFile(path);
    // Cleared before the check, so a failed load leaves no old entries and the next lookup tries
    // the default file.
    schemas_.clear();
    if (root.empty()) {
        engine::log("Table: %s holds no table dictionary", path.c_str());
        return;
    }
    for (const auto& entry : root[0].asVariantMap()) {
        schemas_[entry.first] = entry.second.asString();
    }
}

// "hero" becomes "sql/hero.csv" under the default prefix; setting an empty prefix brings that
// default back.
std::string Table::seedPath(const std::string& name) {
    if (prefix_.empty()) {
        setPrefix(DEFAULT_PREFIX);
    }
    return prefix_ + "/" + name + ".csv";
}

std::string Table::getCSVByName(const std::string& name) {
    return engine::FileUtils::getInstance()->getStringFromFile(seedPath(name));
}

void Table::setPrefix(const std::string& prefix) {
    prefix_ = prefix;
}

bool Table::hasCSV(const std::string& name) {
    return engine::FileUtils::getInstance()->isFileExist(seedPath(name));
}

std::vector<std::string> Table::getTableNames() {
    loadSchemaIfEmpty();
    std::vector<std::string> names;
    for (const auto& entry : schemas_) {
        names.push_back(entry.first);
    }
    return names;
}

bool Table::isPlayerTable(const std::string& name) {
    return !playTableRule() || playTableRule()(name);
}

void Table::setPlayTableRule(std::function<bool(const std::string& name)> rule) {
    playTableRule() = std::move(rule);
}

void Table::upgradeAll(DBSqlite* db) {
    // Each table stays its own unit inside; one commit for the whole run keeps a first start
    // from paying a disk sync per table.
    db->transaction([&] {
        for (const std::string& name : getTableNames()) {
            // Asked first because getCSVByName gives the empty text for a missing file, which
            // would look like an empty seed.
            if (hasCSV(name)) {
                db->upgrade(name, getTableByName(name), getCSVByName(name));
            } else {
                db->upgrade(name, getTableByName(name));
            }
        }
        return true;
    });
}
