#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "engine/base/Vec2.h"

namespace engine {

class JsonObject;

// The animation part of a layout file: its frame rate, its length in frames, named frame
// ranges, and per animated node and property the key frames. Read once per file and shared by
// every timeline made from it.
class TimelineData {
  public:
    enum class Property { POSITION, SCALE, ROTATION, OPACITY, VISIBLE, PICTURE };

    struct KeyFrame {
        int frame = 0;
        // Position and scale use both, rotation, opacity and visibility (0 or 1) the first.
        Vec2 value;
        std::string picture;
        // Numbers move evenly towards the next key frame; otherwise they hold until it.
        bool tween = true;
    };

    struct Track {
        // The animated node's name ("" is the layout's root).
        std::string node;
        Property property = Property::POSITION;
        // In frame order.
        std::vector<KeyFrame> frames;
    };

    struct Animation {
        std::string name;
        int start = 0;
        int end = 0;
    };

    // Frame numbers (key frames, ranges, the length) are clamped to ± this, so the distance of
    // any two fits an int; frame rates lie above 0 and at most MAX_FRAME_RATE.
    static constexpr int MAX_FRAME = 1000000;
    static constexpr float MAX_FRAME_RATE = 1000.0f;

    // From a layout file's "timeline" object; problems are logged and the faulty parts left out.
    static TimelineData read(const JsonObject& timeline);

    float frameRate = 60.0f;
    // The last frame; a timeline plays frames 0 to duration.
    int duration = 0;
    std::vector<Animation> animations;
    std::vector<Track> tracks;

  private:
    static bool readTrack(const JsonObject& object, Track& track);
    static bool readKeyFrame(const JsonObject& object, Property property, KeyFrame& frame);
};

}  // namespace engine
