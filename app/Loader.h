#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/LibDate.h"
#include "data/Singleton.h"

namespace engine {
class Texture;
}  // namespace engine

// Brings the game up to date behind the loading scene: it asks the texture cache for every
// picture of "pic.xml" (decoded on the cache's thread) and brings every database table up to
// date with the packaged schema and seed files. Each table and each picture is one tick, sent as
// "loadProgress"; when the ticks reach the total it warms up the main data singletons and sends
// "loadComplete", once. The date it holds is the moment it was made.
//
// The total is 250 when "pic.xml" lists enough pictures; when it lists fewer, or is missing, the
// total is the tables and the pictures there are, so loading still completes once every one has
// ticked.
class Loader : public data::Singleton<Loader>, public custom::LibDate {
  public:
    static constexpr char PICTURE_LIST[] = "pic.xml";
    static constexpr int PICTURE_BASE_COUNT = 150;
    static constexpr int TABLE_TICKS = 57;

    // Starts the pictures and then the tables; the argument has no effect. Runs once per process.
    void load(int mode);
    // Asks the texture cache for every listed picture; each calls back with one tick.
    void uiPreload();
    // Brings every table up to date in one unit, refreshes the daily tasks, then ticks once per
    // seeded table.
    void createTable();
    // One tick, from a picture (null when it could not be read) or a table.
    void loadingCallback(engine::Texture* texture);
    // Reads what the home scene shows first, and clears the charge-benefit flags when the loader
    // was made after the stored claim time.
    void getMainData();

    // Send their events with the argument as payload.
    void progress(const std::array<int, 3>& data);
    void complete(int data);

    // The pictures "pic.xml" lists, in group order, as paths under the resource root.
    const std::vector<std::string>& getPictures() const { return pictures_; }
    int getTickCount() const { return tickCount_; }
    int getTickTotal() const { return tickTotal_; }

  private:
    friend class data::Singleton<Loader>;
    Loader();

    void readPictureList();

    int pictureBaseCount_ = 0;
    std::vector<std::string> pictures_;
    // Fills the first place of the progress and completion payloads; nothing sets it.
    int reserved_ = 0;
    int tickCount_ = 0;
    int tickTotal_ = 0;
    bool started_ = false;
    // Pictures still on the way call back through this, so none reaches a loader gone since.
    std::shared_ptr<Loader*> self_;
};
