/*
 * Turns the JSON description of a layout into a tree of live nodes. Control goes from createNode
 * to a Builder, which makes each node through the kinds() table, applies its size, its type's own
 * keys and the common keys, and then recurses into the children; a nested layout re-enters
 * createNode from inside that recursion. Two function-local statics, the list of open files and
 * the depth counter, carry state across these re-entries, so each push and increment needs its
 * matching pop and decrement. They have no lock, so two threads must not build at once.
 */
#include "engine/layout/LayoutLoader.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/layout/JsonObject.h"
#include "engine/layout/LayoutFile.h"
#include "engine/layout/Timeline.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextField.h"

namespace engine {

namespace {

// Full paths of the files being built, outermost first: a layout that nests itself stops
// there.
std::vector<std::string>& filesInProgress() {
    // createNode pushes a file before building it and pops it after, so this is the chain of open
    // files and not a list of every file read. The same layout may therefore appear twice side by
    // side, while A nesting B nesting A is caught.
    static std::vector<std::string> files;
    return files;
}

// How deep the node being built nests, nested layouts included.
int& buildDepth() {
    // Counts from 1 at the outermost root and goes on counting inside nested layouts, because
    // their roots pass through Builder::build too.
    static int depth = 0;
    return depth;
}

// A name from a fixed list of words; another word is reported and leaves `out` as it was.
template <class T>
void getWord(const JsonObject& o, const char* key, const std::map<std::string, T>& words, T& out) {
    std::string word;
    if (!o.getString(key, word)) {
        return;
    }
    // The match is exact, case included. Callers load `out` with the widget's current value first,
    // so an absent or unknown word keeps that value.
    auto it = words.find(word);
    if (it == words.end()) {
        o.problem(std::string("\"") + key + "\" has the unknown value \"" + word + "\", ignored");
        return;
    }
    out = it->second;
}

// The picture named under `key` when it exists; a missing one is reported and gives "".
std::string picture(const JsonObject& o, const char* key) {
    std::string file;
    // An absent key or an empty name gives "" without the report below, which is for a named file
    // that cannot be found.
    if (!o.getString(key, file) || file.empty()) {
        return "";
    }
    if (!FileUtils::getInstance()->isFileExist(file)) {
        o.problem("no picture \"" + file + "\", shown empty");
        return "";
    }
    return file;
}

void readSprite(Sprite* sprite, const JsonObject& o) {
    const std::string file = picture(o, "picture");
    if (!file.empty()) {
        sprite->setTexture(file);
    }
    Rect rect;
    if (o.getRect("textureRect", rect)) {
        sprite->setTextureRect(rect);
    }
    bool flipped = false;
    if (o.getBool("flipX", flipped)) {
        sprite->setFlippedX(flipped);
    }
    if (o.getBool("flipY", flipped)) {
        sprite->setFlippedY(flipped);
    }
}

void readImage(ImageView* image, const JsonObject& o) {
    // Unlike readSprite, this passes the empty name on when there is no picture, so loadTexture
    // has to accept it.
    image->loadTexture(picture(o, "picture"));
    Rect rect;
    if (o.getRect("textureRect", rect)) {
        image->setTextureRect(rect);
    }
}

void readButton(Button* button, const JsonObject& o) {
    button->loadTextures(picture(o, "normal"), picture(o, "pressed"), picture(o, "disabled"));
    // Serves two keys, as `number` does below. Each setter runs only after its own getter
    // succeeded, so a value left over from an earlier key is not applied.
    std::string text;
    if (o.getString("titleFontName", text)) {
        button->setTitleFontName(text);
    }
    float number = 0;
    if (o.getFloat("titleFontSize", number)) {
        button->setTitleFontSize(number);
    }
    Color3B color;
    if (o.getColor3B("titleColor", color)) {
        button->setTitleColor(color);
    }
    if (o.getString("title", text)) {
        button->setTitleText(text);
    }
    bool zoom = false;
    if (o.getBool("pressedZoom", zoom)) {
        button->setPressedActionEnabled(zoom);
    }
    if (o.getFloat("zoomScale", number)) {
        button->setZoomScale(number);
    }
}

void readText(Text* text, const JsonObject& o) {
    static const std::map<std::string, TextHAlignment> hWords = {{"left", TextHAlignment::LEFT},
                                                                 {"center", TextHAlignment::CENTER},
                                                                 {"right", TextHAlignment::RIGHT}};
    static const std::map<std::string, TextVAlignment> vWords = {
        {"top", TextVAlignment::TOP},
        {"center", TextVAlignment::CENTER},
        {"bottom", TextVAlignment::BOTTOM}};
    std::string value;
    if (o.getString("fontName", value)) {
        text->setFontName(value);
    }
    float size = 0;
    if (o.getFloat("fontSize", size)) {
        text->setFontSize(size);
    }
    Color4B color;
    if (o.getColor4B("textColor", color)) {
        text->setTextColor(color);
    }
    // Starting from the label's present alignment lets the setter run unconditionally: without a
    // usable word it puts back what was there.
    TextHAlignment h = text->getTextHorizontalAlignment();
    getWord(o, "hAlign", hWords, h);
    text->setTextHorizontalAlignment(h);
    TextVAlignment v = text->getTextVerticalAlignment();
    getWord(o, "vAlign", vWords, v);
    text->setTextVerticalAlignment(v);
    if (o.getString("text", value)) {
        text->setString(value);
    }
}

void readTextAtlas(TextAtlas* atlas, const JsonObject& o) {
    std::string text;
    std::string startChar;
    int width = 0;
    int height = 0;
    // The getters' results are not checked: the empty strings and zeros above stand for absent
    // keys. setProperty takes all five values together, so without a character map nothing is set,
    // the text included.
    o.getString("text", text);
    o.getString("startChar", startChar);
    o.getInt("itemWidth", width);
    o.getInt("itemHeight", height);
    const std::string charMap = picture(o, "charMap");
    if (!charMap.empty()) {
        atlas->setProperty(text, charMap, width, height, startChar);
    }
}

void readLoadingBar(LoadingBar* bar, const JsonObject& o) {
    static const std::map<std::string, LoadingBar::Direction> words = {
        {"left", LoadingBar::Direction::LEFT}, {"right", LoadingBar::Direction::RIGHT}};
    bar->loadTexture(picture(o, "picture"));
    LoadingBar::Direction direction = bar->getDirection();
    getWord(o, "direction", words, direction);
    bar->setDirection(direction);
    float percent = 0;
    if (o.getFloat("percent", percent)) {
        bar->setPercent(percent);
    }
}

void readSlider(Slider* slider, const JsonObject& o) {
    slider->loadBarTexture(picture(o, "bar"));
    slider->loadProgressBarTexture(picture(o, "progressBar"));
    slider->loadSlidBallTextures(picture(o, "ball"), picture(o, "ballPressed"),
                                 picture(o, "ballDisabled"));
    int percent = 0;
    if (o.getInt("percent", percent)) {
        slider->setPercent(percent);
    }
}

void readCheckBox(CheckBox* box, const JsonObject& o) {
    // Five names of the same type, told apart by position alone: background, selected background,
    // cross, disabled background, disabled cross.
    box->loadTextures(picture(o, "background"), picture(o, "backgroundSelected"),
                      picture(o, "cross"), picture(o, "backgroundDisabled"),
                      picture(o, "crossDisabled"));
    bool selected = false;
    if (o.getBool("selected", selected)) {
        box->setSelected(selected);
    }
}

void readTextField(TextField* field, const JsonObject& o) {
    std::string value;
    if (o.getString("fontName", value)) {
        field->setFontName(value);
    }
    float size = 0;
    if (o.getFloat("fontSize", size)) {
        field->setFontSize(size);
    }
    Color4B color;
    if (o.getColor4B("textColor", color)) {
        field->setTextColor(color);
    }
    if (o.getColor4B("placeholderColor", color)) {
        field->setPlaceHolderColor(color);
    }
    if (o.getString("placeholder", value)) {
        field->setPlaceHolder(value);
    }
    int length = 0;
    if (o.getInt("maxLength", length)) {
        // Giving a length also switches the limit on; without the key the field's own setting
        // stays. This precedes the text below, so the initial text is set with the limit in force.
        field->setMaxLengthEnabled(true);
        field->setMaxLength(length);
    }
    if (o.getString("text", value)) {
        field->setString(value);
    }
}

// Also runs for scroll views, and through readScrollView for list views, so both accept the
// panel's keys next to their own.
void readPanel(Layout* panel, const JsonObject& o) {
    Color3B color;
    if (o.getColor3B("backgroundColor", color)) {
        panel->setBackGroundColor(color);
    }
    uint8_t opacity = 0;
    if (o.getByte("backgroundOpacity", opacity)) {
        panel->setBackGroundColorOpacity(opacity);
    }
    const std::string image = picture(o, "backgroundImage");
    if (!image.empty()) {
        panel->setBackGroundImage(image);
    }
    bool clipping = false;
    if (o.getBool("clipping", clipping)) {
        panel->setClippingEnabled(clipping);
    }
}

void readScrollView(ScrollView* view, const JsonObject& o) {
    static const std::map<std::string, ScrollView::Direction> words = {
        {"none", ScrollView::Direction::NONE},
        {"vertical", ScrollView::Direction::VERTICAL},
        {"horizontal", ScrollView::Direction::HORIZONTAL},
        {"both", ScrollView::Direction::BOTH}};
    readPanel(view, o);
    ScrollView::Direction direction = view->getDirection();
    getWord(o, "direction", words, direction);
    view->setDirection(direction);
    Size inner;
    if (o.getSize("innerSize", inner)) {
        view->setInnerContainerSize(inner);
    }
}

void readListView(ListView* list, const JsonObject& o) {
    static const std::map<std::string, ListView::Gravity> words = {
        {"left", ListView::Gravity::LEFT},
        {"right", ListView::Gravity::RIGHT},
        {"center-horizontal", ListView::Gravity::CENTER_HORIZONTAL},
        {"top", ListView::Gravity::TOP},
        {"bottom", ListView::Gravity::BOTTOM},
        {"center-vertical", ListView::Gravity::CENTER_VERTICAL}};
    readScrollView(list, o);
    float margin = 0;
    if (o.getFloat("itemsMargin", margin)) {
        list->setItemsMargin(margin);
    }
    ListView::Gravity gravity = list->getGravity();
    getWord(o, "gravity", words, gravity);
    list->setGravity(gravity);
}

// Builds another layout file in place of a node and, if asked, starts its timeline. buildNode then
// applies the outer description's size, common keys and children to the returned root, so a name
// or position given there replaces the one from the nested file.
Node* createNested(const JsonObject& o) {
    std::string file;
    if (!o.getString("file", file)) {
        o.problem("a nested layout without \"file\", an empty node stands in");
        return Node::create();
    }
    const std::vector<std::string>& open = filesInProgress();
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(file);
    // Resolved paths are compared, so two spellings of one file still match. While B is built
    // inside A the list is A, B, and a request for A from within B is refused.
    if (std::find(open.begin(), open.end(), fullPath) != open.end()) {
        o.problem("the nested layout \"" + file + "\" contains itself, an empty node stands in");
        return Node::create();
    }
    Node* root = LayoutLoader::createNode(file);
    std::string animation;
    bool play = false;
    // "play" is either an animation's name, which plays that range, or a boolean: true plays the
    // whole timeline from frame 0, false creates no timeline. Looping is on unless "loop" turns it
    // off.
    if (o.getString("play", animation) || (o.getBool("play", play) && play)) {
        bool loop = true;
        o.getBool("loop", loop);
        Timeline* timeline = LayoutLoader::createTimeline(file);
        root->runAction(timeline);
        if (animation.empty()) {
            timeline->gotoFrameAndPlay(0, loop);
        } else {
            // An unknown name is logged by play() and leaves the timeline attached but not
            // playing.
            timeline->play(animation, loop);
        }
    }
    return root;
}

Node* createParticle(const JsonObject& o) {
    std::string file;
    if (!o.getString("file", file) || !FileUtils::getInstance()->isFileExist(file)) {
        o.problem("no particle list \"" + file + "\", an empty node stands in");
        return Node::create();
    }
    return ParticleSystem::create(file);
}

template <class T>
Node* make(const JsonObject&) {
    return T::create();
}

// Wraps a typed reader as a plain function pointer for the table. The cast is unchecked, so a row
// must name the same T here as in its `make`, which produced the node.
template <class T, void (*read)(T*, const JsonObject&)>
void readAs(Node* node, const JsonObject& o) {
    read(static_cast<T*>(node), o);
}

// A node type of the format: how to make its node and read its own keys.
struct Kind {
    Node* (*make)(const JsonObject& o);
    // Null for types without keys of their own and for those whose `make` has already read them.
    void (*readOptions)(Node* node, const JsonObject& o);
};

// A new type needs one row here. "panel" and "layout" are two words for the same widget and
// reader; "particle" and "nested" read their keys while making the node, since the file they name
// decides what is made.
const std::map<std::string, Kind>& kinds() {
    static const std::map<std::string, Kind> kinds = {
        {"node", {make<Node>, nullptr}},
        {"sprite", {make<Sprite>, readAs<Sprite, readSprite>}},
        {"image", {make<ImageView>, readAs<ImageView, readImage>}},
        {"button", {make<Button>, readAs<Button, readButton>}},
        {"text", {make<Text>, readAs<Text, readText>}},
        {"text-atlas", {make<TextAtlas>, readAs<TextAtlas, readTextAtlas>}},
        {"loading-bar", {make<LoadingBar>, readAs<LoadingBar, readLoadingBar>}},
        {"slider", {make<Slider>, readAs<Slider, readSlider>}},
        {"check-box", {make<CheckBox>, readAs<CheckBox, readCheckBox>}},
        {"text-field", {make<TextField>, readAs<TextField, readTextField>}},
        {"panel", {make<Layout>, readAs<Layout, readPanel>}},
        {"layout", {make<Layout>, readAs<Layout, readPanel>}},
        {"scroll-view", {make<ScrollView>, readAs<ScrollView, readScrollView>}},
        {"list-view", {make<ListView>, readAs<ListView, readListView>}},
        {"particle", {createParticle, nullptr}},
        {"nested", {createNested, nullptr}},
    };
    return kinds;
}

// Builds one node description and what it holds.
class Builder {
  public:
    explicit Builder(const std::string& file) : file_(file) {}

    // The counter surrounds the whole subtree, nested files included, and is restored in one
    // place, whatever path buildNode takes to its return.
    Node* build(const rapidjson::Value& value, const std::string& path) const {
        ++buildDepth();
        Node* node = buildNode(value, path);
        --buildDepth();
        return node;
    }

  private:
    // Children come last because their percent sizes and positions are worked out from this node's
    // content size as they are added, so everything that may set that size has to run before.
    Node* buildNode(const rapidjson::Value& value, const std::string& path) const {
        const JsonObject o(value, file_, path);
        std::string type = "node";
        o.getString("type", type);
        auto kind = kinds().find(type);
        const bool known = kind != kinds().end();
        if (!known) {
            o.problem("unknown type \"" + type + "\", an empty node stands in");
        }
        // A node of unknown type still gets its size, common keys and children below, so one wrong
        // word does not lose the subtree.
        Node* node = known ? kind->second.make(o) : Node::create();
        Widget* widget = dynamic_cast<Widget*>(node);
        readSize(node, widget, o);
        if (known && kind->second.readOptions) {
            kind->second.readOptions(node, o);
        }
        readCommon(node, widget, o);
        readChildren(node, o);
        return node;
    }

    // Before the pictures, so that a widget given a size keeps it.
    void readSize(Node* node, Widget* widget, const JsonObject& o) const {
        Size size;
        if (!o.getSize("size", size)) {
            return;
        }
        if (widget) {
            // A given size switches `ignoreSize` off unless the description says true. Without
            // "size" the "ignoreSize" key is not read at all.
            bool ignore = false;
            o.getBool("ignoreSize", ignore);
            widget->ignoreContentAdaptWithSize(ignore);
        }
        // For a nested layout this replaces the size from its own file after its children were
        // already placed; doLayout works out their percentages again.
        node->setContentSize(size);
    }

    void readCommon(Node* node, Widget* widget, const JsonObject& o) const {
        std::string name;
        if (o.getString("name", name)) {
            node->setName(name);
        }
        int number = 0;
        if (o.getInt("tag", number)) {
            node->setTag(number);
        }
        if (o.getInt("zOrder", number)) {
            node->setLocalZOrder(number);
        }
        Vec2 vec;
        if (o.getVec2("anchor", vec)) {
            node->setAnchorPoint(vec);
        }
        if (o.getVec2("position", vec)) {
            node->setPosition(vec);
        }
        if (o.getScale("scale", vec)) {
            node->setScale(vec.x, vec.y);
        }
        float rotation = 0;
        if (o.getFloat("rotation", rotation)) {
            node->setRotation(rotation);
        }
        uint8_t opacity = 0;
        if (o.getByte("opacity", opacity)) {
            node->setOpacity(opacity);
        }
        Color3B color;
        if (o.getColor3B("color", color)) {
            node->setColor(color);
        }
        bool flag = false;
        if (o.getBool("visible", flag)) {
            node->setVisible(flag);
        }
        // Called for other nodes too, so that percent keys on them are reported; the widget keys
        // after it are skipped there without a word.
        readPercents(widget, o);
        if (!widget) {
            return;
        }
        if (o.getBool("touchEnabled", flag)) {
            widget->setTouchEnabled(flag);
        }
        if (o.getBool("swallowTouches", flag)) {
            widget->setSwallowTouches(flag);
        }
        if (o.getBool("enabled", flag)) {
            widget->setEnabled(flag);
        }
        if (o.getBool("propagateTouches", flag)) {
            widget->setPropagateTouchEvents(flag);
        }
    }

    void readPercents(Widget* widget, const JsonObject& o) const {
        Vec2 percent;
        for (const char* key : {"sizePercent", "positionPercent"}) {
            if (!widget && o.has(key)) {
                o.problem(std::string("\"") + key + "\" needs a widget type, ignored");
            }
        }
        if (!widget) {
            return;
        }
        if (o.getVec2("sizePercent", percent)) {
            widget->setSizePercent(percent);
        }
        if (o.getVec2("positionPercent", percent)) {
            widget->setPositionPercent(percent);
        }
    }

    void readChildren(Node* node, const JsonObject& o) const {
        // Needed before the lookup below, because RapidJSON's operator[] asserts when the member
        // is missing.
        if (!o.has("children")) {
            return;
        }
        const rapidjson::Value& children = o.value()["children"];
        if (!children.IsArray()) {
            o.problem("\"children\" is not a list, ignored");
            return;
        }
        // The depth is that of the node itself: one at level 256 is built, but its children are
        // not. An empty list loses nothing and is not reported.
        if (buildDepth() >= LayoutFile::MAX_NESTING && !children.Empty()) {
            o.problem("\"children\" nest deeper than " + std::to_string(LayoutFile::MAX_NESTING) +
                      " levels, left out");
            return;
        }
        for (rapidjson::SizeType i = 0; i < children.Size(); ++i) {
            const rapidjson::Value& child = children[i];
            std::string childPath = o.node() + "/";
            // IsObject is tested first because HasMember may be asked of an object only. In
            // reports, the third child under "root/panel" reads "root/panel/menu" when named
            // "menu" and "root/panel/#2" when unnamed, counting from zero.
            if (child.IsObject() && child.HasMember("name") && child["name"].IsString()) {
                childPath += child["name"].GetString();
            } else {
                childPath += "#" + std::to_string(i);
            }
            if (!child.IsObject()) {
                JsonObject(child, file_, childPath).problem("not an object, ignored");
                continue;
            }
            Node* built = build(child, childPath);
            node->addChild(built, built->getLocalZOrder());
            if (auto* widget = dynamic_cast<Widget*>(built)) {
                // The parent is asked of the child, so percentages follow whichever node took it
                // in. The child's own children were added during build(), before this call;
                // doLayout goes over them again from the top down.
                widget->updateSizeAndPosition(built->getParent()->getContentSize());
            }
        }
    }

    // A reference, so the name must outlive the builder; the file pointer held by createNode sees
    // to that.
    const std::string& file_;
};

}  // namespace

Node* LayoutLoader::createNode(const std::string& filename) {
    // Held until the build ends, because the JSON values and the name used below live inside this
    // object.
    const std::shared_ptr<const LayoutFile> file = LayoutFile::get(filename);
    if (!file->getRoot()) {
        return Node::create();
    }
    filesInProgress().push_back(file->getFullPath());
    const rapidjson::Value& root = *file->getRoot();
    std::string rootPath = "root";
    if (root.HasMember("name") && root["name"].IsString()) {
        rootPath = root["name"].GetString();
    }
    Node* node = Builder(file->getName()).build(root, rootPath);
    filesInProgress().pop_back();
    return node;
}

Timeline* LayoutLoader::createTimeline(const std::string& filename) {
    const std::shared_ptr<const LayoutFile> file = LayoutFile::get(filename);
    // A file without a root was reported when it was read, so this line is kept for layouts that
    // have nodes but no timeline.
    if (file->getRoot() && !file->hasTimeline()) {
        log("layout \"%s\": no timeline, an empty one stands in", filename.c_str());
    }
    // The key frames are shared, so several timelines of one file use the same data.
    return Timeline::create(file->getTimeline());
}

// The root's own size and position are not touched, so the caller has to set its size first.
void LayoutLoader::doLayout(Node* root) {
    if (!root) {
        return;
    }
    for (Node* child : root->getChildren()) {
        if (auto* widget = dynamic_cast<Widget*>(child)) {
            // Comes before the recursion, so that grandchildren measure against the new size:
            // under an 800 wide root a child of half the width gets 400, and its own half-width
            // child 200.
            widget->updateSizeAndPosition(root->getContentSize());
        }
        doLayout(child);
    }
    // After the loop, so the list arranges items that already have their sizes.
    if (auto* list = dynamic_cast<ListView*>(root)) {
        list->refreshView();
    }
}

void LayoutLoader::purgeCache() {
    // Timelines already created hold their data through a shared pointer and can go on playing.
    LayoutFile::purge();
}

}  // namespace engine
