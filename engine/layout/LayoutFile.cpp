/*
 * Loads layout files and shares each parsed one through a cache for the whole process. On a miss,
 * get has read parse the JSON, find the root node and build the timeline, after which
 * checkTimeline logs tracks and pictures that match nothing. A file that cannot be used still
 * yields an object and is cached like the others, so its problem is logged once rather than on
 * each request. The cache has no lock, so get and purge must not run on several threads at once.
 */
#include "engine/layout/LayoutFile.h"

#include <rapidjson/error/en.h>

#include <set>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/layout/JsonObject.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

std::unordered_map<std::string, std::shared_ptr<const LayoutFile>>& files() {
    static std::unordered_map<std::string, std::shared_ptr<const LayoutFile>> cache;
    return cache;
}

// Gathers the node names of a description tree down to the nesting limit the loader builds to;
// tells whether it nests other layouts.
bool collectNames(const rapidjson::Value& node, std::set<std::string>& names, int depth = 1) {
    bool nests = node.HasMember("type") && node["type"].IsString() &&
                 std::string(node["type"].GetString()) == "nested";
    if (node.HasMember("name") && node["name"].IsString()) {
        names.insert(node["name"].GetString());
    }
    // The root is depth 1, so children are visited only down to MAX_NESTING. This also bounds the
    // recursion, which the depth of the file would otherwise decide.
    if (depth < LayoutFile::MAX_NESTING && node.HasMember("children") &&
        node["children"].IsArray()) {
        for (const rapidjson::Value& child : node["children"].GetArray()) {
            if (child.IsObject()) {
                // The call stands left of the || so that a child is still walked for its names
                // once a nested layout has been found.
                nests = collectNames(child, names, depth + 1) || nests;
            }
        }
    }
    return nests;
}

}  // namespace

std::shared_ptr<const LayoutFile> LayoutFile::get(const std::string& filename) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(filename);
    // Unresolved names all have the same empty path, so the requested name tells them apart.
    // Resolved ones use the full path, which lets two spellings of one file share an entry.
    const std::string key = fullPath.empty() ? "missing:" + filename : fullPath;
    auto it = files().find(key);
    if (it != files().end()) {
        return it->second;
    }
    std::shared_ptr<LayoutFile> file(new LayoutFile(filename, fullPath));
    file->read();
    files()[key] = file;
    return file;
}

// Drops only the cache's own references: a layout still held elsewhere stays valid, and the next
// get reads the file again.
void LayoutFile::purge() {
    files().clear();
}

// Starts with an empty timeline, so timeline_ points to something even when read stops early or
// the file has none.
LayoutFile::LayoutFile(std::string name, std::string fullPath)
    : name_(std::move(name)),
      fullPath_(std::move(fullPath)),
      timeline_(std::make_shared<TimelineData>()) {}

void LayoutFile::read() {
    if (fullPath_.empty()) {
        log("layout \"%s\": no such file, an empty node stands in", name_.c_str());
        return;
    }
    const std::string text = FileUtils::getInstance()->getStringFromFile(fullPath_);
    // Iterative parsing: no nesting depth can exhaust the stack.
    document_.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (document_.HasParseError()) {
        log("layout \"%s\": not valid JSON at offset %zu (%s), an empty node stands in",
            name_.c_str(), document_.GetErrorOffset(),
            rapidjson::GetParseError_En(document_.GetParseError()));
        return;
    }
    // The order matters: HasMember needs an object, and the lookup by name needs the member to
    // exist.
    if (!document_.IsObject() || !document_.HasMember("root") || !document_["root"].IsObject()) {
        log("layout \"%s\": no \"root\" node object, an empty node stands in", name_.c_str());
        return;
    }
    // Points into document_, so it holds only while document_ lives and is not parsed again.
    root_ = &document_["root"];
    if (document_.HasMember("timeline")) {
        const rapidjson::Value& timeline = document_["timeline"];
        if (timeline.IsObject()) {
            hasTimeline_ = true;
            timeline_ = std::make_shared<TimelineData>(
                TimelineData::read(JsonObject(timeline, name_, "timeline")));
            checkTimeline();
        } else {
            log("layout \"%s\": \"timeline\" is not an object, ignored", name_.c_str());
        }
    }
}

void LayoutFile::checkTimeline() const {
    std::set<std::string> names;
    // Nodes of nested layouts are not known here.
    const bool nests = collectNames(*root_, names);
    for (const TimelineData::Track& track : timeline_->tracks) {
        // One nested layout anywhere turns this check off for the whole file, as the name could
        // belong to it.
        if (!track.node.empty() && !nests && !names.count(track.node)) {
            log("layout \"%s\": node \"%s\": animated but not in the layout", name_.c_str(),
                track.node.c_str());
        }
        for (const TimelineData::KeyFrame& frame : track.frames) {
            // Runs whether or not layouts are nested, and only logs; the key frame is kept.
            if (!frame.picture.empty() && !FileUtils::getInstance()->isFileExist(frame.picture)) {
                log("layout \"%s\": node \"%s\": no picture \"%s\" at frame %d", name_.c_str(),
                    track.node.c_str(), frame.picture.c_str(), frame.frame);
            }
        }
    }
}

}  // namespace engine
