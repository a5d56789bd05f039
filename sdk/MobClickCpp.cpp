/*
 * Turns analytics calls into text and keeps them in memory instead of sending them. The reporting
 * methods convert their arguments with text, number or std::to_string and pass them to keep, which
 * writes the journal line, if a journal is set, and then stores the call. mainloop only raises a
 * counter. All state sits in one Record shared by the whole process, with no locking.
 */
#include "sdk/MobClickCpp.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include "engine/platform/FileUtils.h"

namespace umeng {

namespace {

struct Record {
    std::vector<MobClickCpp::Call> calls;
    int mainloops = 0;
    std::string journalPath;
};

Record& record() {
    // Built on first use, so a call made while other files' static objects are being set up still
    // finds it ready.
    static Record instance;
    return instance;
}

// Building a std::string from a null pointer is undefined, hence the test. A null and the text
// "null" look the same in the record.
std::string text(const char* value) {
    return value != nullptr ? value : "null";
}

// "%g" drops trailing zeros and keeps six significant digits: 5.0 becomes "5" and 1234567 becomes
// "1.23457e+06".
std::string number(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", value);
    return buf;
}

std::string jsonString(const std::string& value) {
    std::string out = "\"";
    for (unsigned char c : value) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

void keep(std::string name, std::vector<std::string> args) {
    Record& r = record();
    // The journal is written before the call is stored because the moves below empty `name` and
    // `args`. An event "a" with a null label gives {"call":"event","args":["a","null"]}.
    if (!r.journalPath.empty()) {
        // Opened for appending and closed again within each call, so the line has been handed to
        // the file before keep returns.
        std::ofstream journal(r.journalPath, std::ios::app);
        journal << "{\"call\":" << jsonString(name) << ",\"args\":[";
        for (size_t i = 0; i < args.size(); ++i) {
            journal << (i ? "," : "") << jsonString(args[i]);
        }
        journal << "]}\n";
    }
    r.calls.push_back({std::move(name), std::move(args)});
}

}  // namespace

void MobClickCpp::setLogEnabled(bool enabled) {
    keep("setLogEnabled", {enabled ? "true" : "false"});
}

void MobClickCpp::doNotCallItFromYourCode(const char* appKey, const char* channelId) {
    // The null test must come first, as strcmp needs two valid strings.
    const bool configured = appKey != nullptr && std::strcmp(appKey, applicationKey()) == 0;
    keep("doNotCallItFromYourCode", {configured ? "configured key" : "other key", text(channelId)});
}

void MobClickCpp::updateOnlineConfig(OnlineConfigCallback callback, void* userData) {
    // Only whether each pointer was given is kept; the callback is not called.
    keep("updateOnlineConfig",
         {callback != nullptr ? "callback" : "null", userData != nullptr ? "data" : "null"});
}

void MobClickCpp::mainloop(float) {
    ++record().mainloops;
}

void MobClickCpp::applicationDidEnterBackground() {
    keep("applicationDidEnterBackground", {});
}

void MobClickCpp::applicationWillEnterForeground() {
    keep("applicationWillEnterForeground", {});
}

void MobClickCpp::end() {
    keep("end", {});
}

void MobClickCpp::startLevel(const char* level) {
    keep("startLevel", {text(level)});
}

void MobClickCpp::finishLevel(const char* level) {
    keep("finishLevel", {text(level)});
}

void MobClickCpp::failLevel(const char* level) {
    keep("failLevel", {text(level)});
}

void MobClickCpp::event(const char* eventId, const char* label) {
    keep("event", {text(eventId), text(label)});
}

void MobClickCpp::eventWithAttributesString(const char* eventId, const char* attributes,
                                            int counter) {
    keep("eventWithAttributesString", {text(eventId), text(attributes), std::to_string(counter)});
}

void MobClickCpp::buy(const char* item, int amount, double price) {
    keep("buy", {text(item), std::to_string(amount), number(price)});
}

void MobClickCpp::pay(double cash, int source, double coin) {
    keep("pay", {number(cash), std::to_string(source), number(coin)});
}

void MobClickCpp::bonus(double coin, int source) {
    keep("bonus", {number(coin), std::to_string(source)});
}

void MobClickCpp::bonus(const char* item, int amount, double price, int source) {
    keep("bonus", {text(item), std::to_string(amount), number(price), std::to_string(source)});
}

const char* MobClickCpp::applicationKey() {
    return BRIMEL_ANALYTICS_KEY;
}

// This is the live list: a later call can move its elements and clearCalls empties it, so copy
// what must outlast either.
const std::vector<MobClickCpp::Call>& MobClickCpp::calls() {
    return record().calls;
}

int MobClickCpp::mainloopCount() {
    return record().mainloops;
}

void MobClickCpp::clearCalls() {
    // The journal's path and file are left alone, so journalling goes on after a clear.
    record().calls.clear();
    record().mainloops = 0;
}

void MobClickCpp::setJournalFile(const std::string& fileName) {
    record().journalPath =
        fileName.empty() ? "" : engine::FileUtils::getInstance()->getWritablePath() + fileName;
}

}  // namespace umeng
