/*
 * Parses a reply once and hands out its members by kind. The first failure clears ok_, and from
 * then on every typed lookup gives an empty value, so a handler can chain its reads and test ok()
 * once at the end. Returned references point into the document or to the two empty members, so
 * they must not outlive the ServerReply. keepItem judges single items and leaves ok_ alone.
 */
#include "data/ServerReply.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "data/General.h"
#include "data/Goods.h"
#include "engine/base/Log.h"

namespace data {

ServerReply::ServerReply(const std::string& body, std::string action)
    : emptyObject_(rapidjson::kObjectType),
      emptyArray_(rapidjson::kArrayType),
      action_(std::move(action)) {
    // Iterative parsing: no nesting depth can exhaust the stack.
    document_.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(
        body.data(), body.size());
    // The checks run in the constructor body because refuse logs action_, which must be
    // initialised by then.
    if (document_.HasParseError()) {
        refuse("not JSON");
    } else if (!document_.IsObject()) {
        refuse("not a JSON object");
    }
}

const ServerReply::Value& ServerReply::root() const {
    return document_.IsObject() ? document_ : emptyObject_;
}

bool ServerReply::has(const Value& object, const char* name) const {
    // HasMember may only be called on an object, so the kind is tested first.
    return object.IsObject() && object.HasMember(name);
}

const ServerReply::Value* ServerReply::member(const Value& from, const char* name) {
    // After a refusal nothing more is looked up, and the first reason stays the only one logged.
    if (!ok_) {
        return nullptr;
    }
    if (!from.IsObject()) {
        refuse(std::string("\"") + name + "\" looked up in a value that is no object");
        return nullptr;
    }
    const auto found = from.FindMember(name);
    if (found == from.MemberEnd()) {
        refuse(std::string("no member \"") + name + "\"");
        return nullptr;
    }
    return &found->value;
}

bool ServerReply::present(const Value& from, const char* name) {
    return member(from, name) != nullptr;
}

const ServerReply::Value& ServerReply::object(const Value& from, const char* name) {
    const Value* value = member(from, name);
    // A null value was already refused by member, so only a wrong kind is refused here. The other
    // typed getters follow the same pattern.
    if (value && !value->IsObject()) {
        refuse(std::string("\"") + name + "\" is no object");
        value = nullptr;
    }
    return value ? *value : emptyObject_;
}

const ServerReply::Value& ServerReply::array(const Value& from, const char* name) {
    const Value* value = member(from, name);
    if (value && !value->IsArray()) {
        refuse(std::string("\"") + name + "\" is no array");
        value = nullptr;
    }
    return value ? *value : emptyArray_;
}

int ServerReply::integer(const Value& from, const char* name) {
    const Value* value = member(from, name);
    // IsInt looks at how the number was written as well as its size: 3 passes, while 3.0 is parsed
    // as a double and refused.
    if (value && !value->IsInt()) {
        refuse(std::string("\"") + name + "\" is no 32-bit integer");
        value = nullptr;
    }
    return value ? value->GetInt() : 0;
}

std::string ServerReply::text(const Value& from, const char* name) {
    const Value* value = member(from, name);
    if (value && !value->IsString()) {
        refuse(std::string("\"") + name + "\" is no text");
        value = nullptr;
    }
    if (!value) {
        return std::string();
    }
    // The explicit length carries an escaped NUL into the string, where the search below can find
    // it; a plain C-string copy would silently cut the text there.
    std::string result(value->GetString(), value->GetStringLength());
    // SQL statements and C strings end at a NUL: such a text could not be kept as it came.
    if (result.find('\0') != std::string::npos) {
        refuse(std::string("\"") + name + "\" holds a NUL character");
        return std::string();
    }
    return result;
}

int ServerReply::textInteger(const Value& from, const char* name) {
    const std::string number = text(from, name);
    if (!ok_) {
        return 0;
    }
    const std::optional<int> value = toInt(number);
    if (!value) {
        refuse(std::string("\"") + name + "\" is no number text");
        return 0;
    }
    return *value;
}

const ServerReply::Value& ServerReply::element(const Value& item) {
    if (ok_ && !item.IsObject()) {
        refuse("an array element is no object");
    }
    // Once the reply is refused, even a well-formed element is replaced by the empty object.
    return ok_ ? item : emptyObject_;
}

bool ServerReply::keepItem(const std::string& type, int index, int num) const {
    // Stays false for an unlisted type, so such an item is dropped whatever its index.
    bool known = false;
    if (type == "other") {
        known = index == 1 || index == 2;
    } else if (type == "goods") {
        known = !Goods::getInstance()->getGoodsByGoodsid(index).empty();
    } else if (type == "general" || type == "generalFragment") {
        known = General::getInstance()->getGeneralByGID(index).count("gid") != 0;
    }
    if (known && num >= 1 && num <= MAX_ITEM_AMOUNT) {
        return true;
    }
    engine::log("%s: dropped an item of type \"%s\", index %d, amount %d", action_.c_str(),
                type.c_str(), index, num);
    return false;
}

std::optional<int> ServerReply::toInt(const std::string& text) {
    const char* begin = text.c_str();
    const bool signedText = *begin == '-' || *begin == '+';
    const char* digits = begin + (signedText ? 1 : 0);
    // strtol would skip leading blanks, so a digit is required right after the optional sign. This
    // turns away "", " 5" and "+-5", while "+7" passes.
    if (*digits < '0' || *digits > '9') {
        return std::nullopt;
    }
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an older error would look like a
    // failure here.
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    // The end must be the end of the whole text, which refuses "12a". The range test matters where
    // long has 64 bits: 3000000000 parses there but does not fit an int.
    if (errno != 0 || end != begin + text.size() || value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

void ServerReply::refuse(const std::string& reason) {
    if (ok_) {
        engine::log("%s: reply refused: %s", action_.c_str(), reason.c_str());
    }
    ok_ = false;
}

}  // namespace data
