/*
 * Turns a parsed "timeline" object into plain data, in the order frame rate, duration, named
 * ranges, tracks. read() hands each track object to readTrack(), which resolves the property name
 * first because readKeyFrame() needs it to know how to read "value". The readers return false for
 * a part that cannot be used, and the caller one level up drops it and goes on, so one bad key
 * frame costs neither its track nor the file.
 */
#include "engine/layout/TimelineData.h"

#include <algorithm>
#include <map>

#include "engine/layout/JsonObject.h"

namespace engine {

namespace {

// Built on the first call and shared afterwards. It doubles as the list of accepted names:
// readTrack() rejects whatever is not a key here, and matching is case-sensitive.
const std::map<std::string, TimelineData::Property>& propertyNames() {
    static const std::map<std::string, TimelineData::Property> names = {
        {"position", TimelineData::Property::POSITION},
        {"scale", TimelineData::Property::SCALE},
        {"rotation", TimelineData::Property::ROTATION},
        {"opacity", TimelineData::Property::OPACITY},
        {"visible", TimelineData::Property::VISIBLE},
        {"picture", TimelineData::Property::PICTURE},
    };
    return names;
}

// The element objects of the array under `key`; other elements are reported and skipped.
std::vector<JsonObject> objectsOf(const JsonObject& parent, const char* key,
                                  const std::string& what) {
    // A missing key gives an empty list without a message, since these lists are optional; a key
    // that holds something other than an array is reported.
    std::vector<JsonObject> objects;
    if (!parent.has(key)) {
        return objects;
    }
    const rapidjson::Value& list = parent.value()[key];
    if (!list.IsArray()) {
        parent.problem(std::string("\"") + key + "\" is not a list, ignored");
        return objects;
    }
    for (const rapidjson::Value& element : list.GetArray()) {
        if (element.IsObject()) {
            objects.emplace_back(element, parent.file(), parent.node());
        } else {
            parent.problem("a " + what + " that is not an object, ignored");
        }
    }
    return objects;
}

}  // namespace

TimelineData TimelineData::read(const JsonObject& timeline) {
    TimelineData data;
    timeline.getFloat("frameRate", data.frameRate);
    // Written as a negated range test so that NaN, which fails every comparison, also ends in the
    // fallback.
    if (!(data.frameRate > 0 && data.frameRate <= MAX_FRAME_RATE)) {
        timeline.problem("the timeline's frame rate is not above 0 and at most " +
                         std::to_string(static_cast<int>(MAX_FRAME_RATE)) + ", 60 used");
        data.frameRate = 60.0f;
    }
    timeline.getInt("duration", data.duration, -MAX_FRAME, MAX_FRAME);
    for (const JsonObject& object : objectsOf(timeline, "animations", "timeline animation")) {
        Animation animation;
        // All three fields are required, and the || chain stops at the first one that cannot be
        // read.
        if (!object.getString("name", animation.name) ||
            !object.getInt("start", animation.start, -MAX_FRAME, MAX_FRAME) ||
            !object.getInt("end", animation.end, -MAX_FRAME, MAX_FRAME)) {
            timeline.problem("an animation without name, start and end, ignored");
            continue;
        }
        data.animations.push_back(animation);
    }
    for (const JsonObject& object : objectsOf(timeline, "tracks", "timeline track")) {
        Track track;
        if (readTrack(object, track)) {
            data.tracks.push_back(std::move(track));
        }
    }
    return data;
}

bool TimelineData::readTrack(const JsonObject& object, Track& track) {
    std::string property;
    object.getString("node", track.node);
    // The lookup here guarantees that the at() below finds its key and does not throw. The node
    // name is read before this test so that the message can include it.
    if (!object.getString("property", property) || !propertyNames().count(property)) {
        object.problem("a timeline track of node \"" + track.node +
                       "\" has no known property, ignored");
        return false;
    }
    track.property = propertyNames().at(property);
    for (const JsonObject& frameObject : objectsOf(object, "frames", "key frame")) {
        KeyFrame frame;
        if (readKeyFrame(frameObject, track.property, frame)) {
            track.frames.push_back(frame);
        } else {
            object.problem("a key frame of the " + property + " of node \"" + track.node +
                           "\" has no frame or no fitting value, ignored");
        }
    }
    // The file may list key frames in any order. A stable sort keeps those with equal numbers in
    // file order: frames 10 (A), 0, 10 (B) become 0, 10 (A), 10 (B).
    std::stable_sort(track.frames.begin(), track.frames.end(),
                     [](const KeyFrame& a, const KeyFrame& b) { return a.frame < b.frame; });
    // False for a track left without key frames, so each track that read() keeps has at least one.
    return !track.frames.empty();
}

bool TimelineData::readKeyFrame(const JsonObject& object, Property property, KeyFrame& frame) {
    if (!object.getInt("frame", frame.frame, -MAX_FRAME, MAX_FRAME)) {
        return false;
    }
    object.getBool("tween", frame.tween);
    switch (property) {
        case Property::POSITION:
            return object.getVec2("value", frame.value);
        case Property::SCALE:
            return object.getScale("value", frame.value);
        case Property::ROTATION:
        case Property::OPACITY:
            // A single number goes into x; y keeps its default.
            return object.getFloat("value", frame.value.x);
        case Property::VISIBLE: {
            bool visible = true;
            // Set after the file's "tween" was read and so overrides it: on/off values and picture
            // names have nothing between two key frames to move through.
            frame.tween = false;
            if (!object.getBool("value", visible)) {
                return false;
            }
            frame.value.x = visible ? 1.0f : 0.0f;
            return true;
        }
        case Property::PICTURE:
            frame.tween = false;
            return object.getString("value", frame.picture);
    }
    return false;
}

}  // namespace engine
