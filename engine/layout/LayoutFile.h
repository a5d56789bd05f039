#pragma once

#include <rapidjson/document.h>

#include <memory>
#include <string>

#include "engine/layout/TimelineData.h"

namespace engine {

// One layout file, read and checked once per full path and kept for the process: its root node
// description and its timeline. A missing or malformed file is reported once, with the reason,
// and reads as a file without nodes.
class LayoutFile {
  public:
    // Nodes nest at most this deep, nested layouts included; deeper ones are left out.
    static constexpr int MAX_NESTING = 256;

    // Never null.
    static std::shared_ptr<const LayoutFile> get(const std::string& filename);
    // Forgets every file read (tests that rewrite their fixtures).
    static void purge();

    const std::string& getName() const { return name_; }
    // Where the file was found; empty when it was not.
    const std::string& getFullPath() const { return fullPath_; }
    // The "root" object, or null when there is none.
    const rapidjson::Value* getRoot() const { return root_; }
    // Empty (no tracks, length 0) when the file has no timeline.
    const std::shared_ptr<const TimelineData>& getTimeline() const { return timeline_; }
    bool hasTimeline() const { return hasTimeline_; }

  private:
    LayoutFile(std::string name, std::string fullPath);
    void read();
    // Reports tracks of nodes the layout lacks and key frames of missing pictures.
    void checkTimeline() const;

    std::string name_;
    std::string fullPath_;
    rapidjson::Document document_;
    const rapidjson::Value* root_ = nullptr;
    std::shared_ptr<const TimelineData> timeline_;
    bool hasTimeline_ = false;
};

}  // namespace engine
