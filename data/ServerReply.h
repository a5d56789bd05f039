#pragma once

#include <optional>
#include <string>

#include <rapidjson/document.h>

namespace data {

// A game-server reply, checked as it is read. Each lookup names the member it wants and its
// JSON kind; a body that is no JSON object, a missing member or one of another kind refuses the
// whole reply (one log line) and the lookup gives an empty value. A handler reads everything it
// needs first and uses it only while ok() holds, so a malformed or hostile reply changes nothing.
class ServerReply {
  public:
    using Value = rapidjson::Value;

    // Items the server grants are kept only in amounts of 1 to this.
    static constexpr int MAX_ITEM_AMOUNT = 1000000;

    // `action` names the reply in log lines.
    ServerReply(const std::string& body, std::string action);
    ServerReply(const ServerReply&) = delete;
    ServerReply& operator=(const ServerReply&) = delete;

    bool ok() const { return ok_; }
    // The reply object; an empty object when the body is not one.
    const Value& root() const;

    // Whether the object has the member, of any kind.
    bool has(const Value& object, const char* name) const;
    // Whether the reply carries "data", of any kind.
    bool hasData() const { return has(root(), "data"); }
    // The reply's "data", which must be an object.
    const Value& data() { return object(root(), "data"); }
    // The same, but a missing member refuses the reply.
    bool present(const Value& from, const char* name);
    const Value& object(const Value& from, const char* name);
    const Value& array(const Value& from, const char* name);
    int integer(const Value& from, const char* name);
    std::string text(const Value& from, const char* name);
    // A JSON string holding a whole decimal number.
    int textInteger(const Value& from, const char* name);
    // An array element, which must be an object.
    const Value& element(const Value& item);

    // Whether a granted item is one the game knows: "other" 1 (gold) or 2 (yuanbao), "goods"
    // with a catalogue goods id, "general" or "generalFragment" with a catalogue gid, in an
    // amount of 1 to MAX_ITEM_AMOUNT. The reply stays usable; a dropped item is logged.
    bool keepItem(const std::string& type, int index, int num) const;

    // A whole decimal number that fits an int, optionally signed; nothing else.
    static std::optional<int> toInt(const std::string& text);

  private:
    // The member, or null after refusing the reply.
    const Value* member(const Value& from, const char* name);
    void refuse(const std::string& reason);

    rapidjson::Document document_;
    const Value emptyObject_;
    const Value emptyArray_;
    std::string action_;
    bool ok_ = true;
};

}  // namespace data
