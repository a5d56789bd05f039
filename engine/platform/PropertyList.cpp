/*
 * Reads an XML property list into a Variant tree. readRoot() has parse() load the file and
 * convert() walk the elements recursively, then checks the root's type. All of them report through
 * one error string: the first problem stops the walk, the partial tree is dropped, and readRoot()
 * logs the reason.
 */
#include "engine/platform/PropertyList.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Dicts and arrays nest at most this deep.
constexpr int kMaxNesting = 256;

// Converts one value element; sets `error` on anything it does not understand.
Variant convert(const pugi::xml_node& node, std::string& error, int depth = 1) {
    const char* kind = node.name();
    const bool container = std::strcmp(kind, "dict") == 0 || std::strcmp(kind, "array") == 0;
    // Bounds the recursion and so the stack. The root counts as level 1, so a container at level
    // 256 is read and one at level 257 is refused; plain values inside level 256 still pass.
    if (container && depth > kMaxNesting) {
        error = "dicts and arrays nest deeper than " + std::to_string(kMaxNesting) + " levels";
        return Variant();
    }
    if (std::strcmp(kind, "dict") == 0) {
        VariantMap map;
        for (pugi::xml_node key = node.first_child(); key && error.empty();
             key = key.next_sibling()) {
            // Entries are sibling pairs. For key a, integer 1, key b, string x, the first round
            // takes a and 1, then steps over the value to b. A last key without a value is an
            // error.
            pugi::xml_node value = key.next_sibling();
            if (std::strcmp(key.name(), "key") != 0 || !value) {
                error = "a dict entry without a key and a value";
                break;
            }
            // A repeated key replaces the earlier value. An error inside the value ends the loop
            // through its condition.
            map[key.child_value()] = convert(value, error, depth + 1);
            key = value;
        }
        return map;
    }
    if (std::strcmp(kind, "array") == 0) {
        VariantVector vector;
        for (pugi::xml_node item = node.first_child(); item && error.empty();
             item = item.next_sibling()) {
            vector.push_back(convert(item, error, depth + 1));
        }
        return vector;
    }
    if (std::strcmp(kind, "string") == 0 || std::strcmp(kind, "date") == 0 ||
        std::strcmp(kind, "data") == 0) {
        // Dates and data stay as their raw text; data is not decoded.
        return std::string(node.child_value());
    }
    if (std::strcmp(kind, "integer") == 0 || std::strcmp(kind, "real") == 0) {
        const char* text = node.child_value();
        char* end = nullptr;
        // strtoll() and strtod() set errno on a range error but do not clear it on success, so an
        // old value would look like an overflow.
        errno = 0;
        Variant number = kind[0] == 'i'
                             ? Variant(static_cast<int64_t>(std::strtoll(text, &end, 10)))
                             : Variant(std::strtod(text, &end));
        // Whitespace after the number is allowed: "42" with a trailing newline gives 42, while
        // "42x" stops at the x and is refused. An empty element leaves end at text and is refused
        // too.
        while (end != nullptr && (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r')) {
            ++end;
        }
        if (end == text || *end != '\0' || errno == ERANGE) {
            error = std::string("a bad ") + kind + " \"" + text + "\"";
        }
        return number;
    }
    if (std::strcmp(kind, "true") == 0 || std::strcmp(kind, "false") == 0) {
        return kind[0] == 't';
    }
    error = std::string("an unknown element <") + kind + ">";
    return Variant();
}

// The root value of the file, or null with `error` set.
Variant parse(const std::string& fullPath, std::string& error) {
    error.clear();
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_file(fullPath.c_str());
    if (!parsed) {
        error = std::string("malformed XML (") + parsed.description() + " at offset " +
                std::to_string(parsed.offset) + ")";
        return Variant();
    }
    // Only the first element under plist is read.
    pugi::xml_node root = document.child("plist").first_child();
    if (!root) {
        error = "no <plist> root value";
        return Variant();
    }
    Variant value = convert(root, error);
    // One bad element anywhere discards the whole tree.
    return error.empty() ? value : Variant();
}

// The root value when it is of `type`; otherwise null, and one log line naming the file.
Variant readRoot(const std::string& fullPath, const std::string& name, Variant::Type type) {
    // This text stands when the path is empty; otherwise parse() clears it before loading.
    std::string error = "file not found";
    Variant value;
    if (!fullPath.empty()) {
        value = parse(fullPath, error);
    }
    // Checked only after a clean parse, so a parse error is not overwritten by a type complaint.
    if (error.empty() && value.getType() != type) {
        error = type == Variant::Type::MAP ? "the root is not a dict" : "the root is not an array";
    }
    if (!error.empty()) {
        log("PropertyList: cannot read \"%s\": %s", name.c_str(), error.c_str());
        return Variant();
    }
    return value;
}

}  // namespace

VariantMap PropertyList::readMap(const std::string& fullPath, const std::string& name) {
    return readRoot(fullPath, name, Variant::Type::MAP).asVariantMap();
}

VariantVector PropertyList::readVector(const std::string& fullPath, const std::string& name) {
    return readRoot(fullPath, name, Variant::Type::VECTOR).asVariantVector();
}

}  // namespace engine
