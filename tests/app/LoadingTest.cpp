/*
 * These tests drive the way from the logo through the loading scene to the next scene, frame by
 * frame. The loading scene starts the shared Loader after a second, the Loader reports ticks by
 * LOAD_PROGRESS and ends with LOAD_COMPLETE, and the scene turns these into the bar's percent and
 * the choice between NewHand and Main. The Loader is a singleton that reads its picture list once,
 * so a test that wants another list must put it in place before the Loader is first asked for its
 * pictures. Pictures arrive from another thread, so waits for them are bounded by wall time, not
 * by a number of frames.
 */
#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <thread>

#include "app/Loader.h"
#include "app/Loading.h"
#include "app/Logo.h"
#include "art/Manifest.h"
#include "core/Clock.h"
#include "core/DBSqlite.h"
#include "core/Event.h"
#include "core/LibDate.h"
#include "core/UIHelpers.h"
#include "data/Huodong.h"
#include "data/User.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "home/Main.h"
#include "home/NewHand.h"
#include "support/ScreenTest.h"

namespace {

engine::Director* director() {
    return engine::Director::getInstance();
}

// The helpers below set up a resource root, fill a picture list and wait for the Loader. None of
// them resets the Loader, so their order within a test matters.
class LoadingTest : public screen_test::ScreenTest {
  protected:
    // A resource root like the packaged one but for its picture list: `list` as "pic.xml", none
    // when empty.
    void usePictureList(const std::string& list) {
        namespace fs = std::filesystem;
        const std::string root = writablePath() + "res/";
        fs::create_directories(root);
        for (const fs::directory_entry& entry : fs::directory_iterator(BRIMEL_RES_DIR)) {
            const fs::path link = root + entry.path().filename().string();
            // "pic.xml" is left out of the links so that writing the list below makes a new file
            // and cannot write through a link into the real resources. A name already linked is
            // skipped, which lets a test call this twice.
            if (entry.path().filename() != "pic.xml" && !fs::exists(link)) {
                fs::create_symlink(entry.path(), link);
            }
        }
        // A list from an earlier call goes first; with an empty `list` nothing replaces it and the
        // root has no list at all.
        fs::remove(root + "pic.xml");
        if (!list.empty()) {
            std::ofstream(root + "pic.xml") << list;
        }
        // The root takes effect for files read from here on; a Loader that has already read its
        // list keeps it.
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(root);
    }

    // A list of the first `count` generals' pictures.
    static std::string generalPictures(int count) {
        std::string list = "<plist version=\"1.0\"><dict><key>GeneralIcon</key><array>";
        for (int i = 1; i <= count; ++i) {
            list += "<string>wujiang" + std::to_string(i) + "</string>";
        }
        return list + "</array></dict></plist>";
    }

    // Steps frames until every listed picture and table has ticked (pictures arrive from the
    // texture cache's thread).
    static void loadEverything() {
        Loader* loader = Loader::getInstance();
        // The goal is every table and every listed picture, not getTickTotal(): the packaged list
        // may hold more than the 193 pictures its total of 250 counts, and these extra ones tick
        // after completion.
        const int all = Loader::TABLE_TICKS + static_cast<int>(loader->getPictures().size());
        // After 20 s the wait ends without failing by itself; the caller's checks on the counts
        // then show what did not arrive.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (loader->getTickCount() < all && std::chrono::steady_clock::now() < giveUp) {
            stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One more frame lets a scene change asked for by the last tick take place.
        stepFrames(1);
    }

    Loading* addLoading() {
        Loading* loading = Loading::create();
        scene()->addChild(loading);
        return loading;
    }

    static engine::LoadingBar* barOf(Loading* loading) {
        return seekChildByNameWithRetType<engine::LoadingBar>(loading, "LoadingBar_1");
    }
};

TEST_F(LoadingTest, TheLogoFadesInHoldsFadesOutAndHandsOver) {
    scene()->addChild(Logo::create());
    engine::Sprite* logo = nullptr;
    // The loop keeps what the last child casts to, so the sprite has to be the last child of the
    // logo layer; any other child after it would leave null here.
    for (engine::Node* child : scene()->getChildren().front()->getChildren()) {
        logo = dynamic_cast<engine::Sprite*>(child);
    }
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getOpacity(), 0);

    // Half of a fade-in of 0.5 s: 255 * 0.5 is about 128. The margin of 10 allows for the step not
    // ending exactly on a frame.
    step(0.25f);
    EXPECT_NEAR(logo->getOpacity(), 128, 10);
    step(0.3f);  // 0.55 s: in, held until 1.2 s
    EXPECT_EQ(logo->getOpacity(), 255);
    // The logo shows on black at the centre of the screen.
    const screen_test::Screenshot shot = screenshot("Logo");
    const engine::Size visible = director()->getVisibleSize();
    int brightest = 0;
    // Samples the middle row every 4 units between 30% and 70% of the width. Only one sample has
    // to be bright, as the picture may have dark or clear parts; the sum of three channels reaches
    // 765 at most.
    for (float x = visible.width * 0.3f; x < visible.width * 0.7f; x += 4) {
        const engine::Color4B c = shot.at(engine::Vec2(x, visible.height / 2));
        brightest = std::max(brightest, c.r + c.g + c.b);
    }
    EXPECT_GT(brightest, 300);
    const engine::Color4B corner = shot.at(engine::Vec2(20, 20));
    EXPECT_EQ(corner.r + corner.g + corner.b, 0);
    step(0.6f);  // 1.15 s
    EXPECT_EQ(logo->getOpacity(), 255);
    // The fade-out runs from 1.2 s to 1.5 s, so 0.15 s into it the opacity is again about 128.
    step(0.2f);  // 1.35 s: half way out
    EXPECT_NEAR(logo->getOpacity(), 128, 10);
    EXPECT_EQ(runningLayer<Loading>(), nullptr);
    step(0.15f);  // 1.5 s
    // The scene change asked for at the end of the fade needs a frame to take effect.
    stepFrames(1);
    EXPECT_NE(runningLayer<Loading>(), nullptr);
}

TEST_F(LoadingTest, TheLoaderStartsOneSecondAfterTheLoadingScene) {
    events.listen(LOAD_PROGRESS, LOAD_COMPLETE);
    addLoading();
    step(0.95f);
    EXPECT_TRUE(events.records().empty());
    step(0.1f);
    // At least, not exactly: the table ticks have all come by 1.05 s, and pictures may have added
    // theirs.
    EXPECT_GE(events.of(LOAD_PROGRESS).size(), static_cast<size_t>(Loader::TABLE_TICKS));
}

TEST_F(LoadingTest, TheBarShowsWithTheFirstProgressInWholePercent) {
    Loading* loading = addLoading();
    engine::LoadingBar* bar = barOf(loading);
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible());

    // The last two numbers are the ticks done and the total: 57 / 250 is 22.8%, shown as 22.
    custom::send(LOAD_PROGRESS, std::array<int, 3>{0, 57, 250});
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->getPercent(), 22);
    screenshot("Loading");

    struct Case {
        int ticks, total, percent;
    };
    // Percents are cut, not rounded (1 of 3 gives 33), and a total of 0 gives 0 where a plain
    // division would fail.
    for (const Case& c : {Case{57, 250, 22}, Case{0, 250, 0}, Case{1, 3, 33}, Case{250, 250, 100},
                          Case{29, 29, 100}, Case{5, 0, 0}}) {
        EXPECT_EQ(Loading::percentOf(c.ticks, c.total), c.percent) << c.ticks << "/" << c.total;
    }
}

TEST_F(LoadingTest, TheGuideProgressChoosesTheNextScene) {
    struct Case {
        int progress;
        bool firstRun;
    };
    // Only progress 0 leads to the first-run scene; -1 and 3 both lead home. The row is written
    // before the loading scene is made.
    for (const Case& c : {Case{0, true}, Case{-1, false}, Case{3, false}}) {
        SCOPED_TRACE(c.progress);
        ASSERT_TRUE(db()->query("UPDATE `newhand` SET `progress` = " + std::to_string(c.progress)));
        director()->replaceScene(Loading::createScene());
        stepFrames(1);
        ASSERT_NE(runningLayer<Loading>(), nullptr);

        custom::send(LOAD_COMPLETE, 0);
        // The listeners are gone as soon as completion is handled, before the next frame swaps the
        // scene, so a later tick or a second completion cannot reach the old scene.
        engine::EventDispatcher* dispatcher = custom::centralDispatcher();
        EXPECT_FALSE(dispatcher->hasEventListener(LOAD_PROGRESS.text()));
        EXPECT_FALSE(dispatcher->hasEventListener(LOAD_COMPLETE.text()));
        stepFrames(1);
        EXPECT_EQ(runningLayer<NewHand>() != nullptr, c.firstRun);
        EXPECT_EQ(runningLayer<Main>() != nullptr, !c.firstRun);
    }
}

// How many pictures "pic.xml" lists, and the tick total that gives.
struct ListCase {
    const char* name;
    int listed;  // -1: the packaged list; 0: no list at all
    int total;
};
// GoogleTest finds this by its name and prints the case's name in failures in place of the
// struct's raw bytes.
void PrintTo(const ListCase& c, std::ostream* out) {
    *out << c.name;
}

class LoadingCompletionTest : public LoadingTest, public ::testing::WithParamInterface<ListCase> {};

// Total by case: 57 table ticks plus the pictures, so 57 + 10 = 67 and 57 + 0 = 57, while the
// packaged list stops at 57 + 193 = 250 however long it is.
TEST_P(LoadingCompletionTest, CompletesOnceAfterTheTablesAndPictures) {
    const ListCase& c = GetParam();
    if (c.listed >= 0) {
        // This must come before addLoading(), whose Loader reads the list once. A count of 0
        // passes an empty text, which leaves no file rather than an empty list.
        usePictureList(c.listed > 0 ? generalPictures(c.listed) : "");
    }
    events.listen(LOAD_PROGRESS, LOAD_COMPLETE);
    addLoading();
    step(1.0f);
    loadEverything();

    Loader* loader = Loader::getInstance();
    EXPECT_EQ(loader->getTickTotal(), c.total);
    EXPECT_EQ(loader->getTickCount(),
              Loader::TABLE_TICKS + static_cast<int>(loader->getPictures().size()));
    EXPECT_EQ(events.of(LOAD_COMPLETE).size(), 1u);
    EXPECT_EQ(events.of(LOAD_PROGRESS).size(), static_cast<size_t>(loader->getTickCount()));
    // Completion follows the progress of the last tick it needed.
    const std::vector<std::string> names = events.names();
    // Only progress and completion are recorded, so the index of the completion is the number of
    // progress events before it: with ten pictures 0 to 66 are progress and 67 is the completion.
    const size_t complete = std::find(names.begin(), names.end(), "loadComplete") - names.begin();
    EXPECT_EQ(complete, static_cast<size_t>(c.total));
    EXPECT_NE(runningLayer<NewHand>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Lists, LoadingCompletionTest,
                         ::testing::Values(ListCase{"Packaged", -1, 250},
                                           ListCase{"TenPictures", 10, 67},
                                           ListCase{"NoList", 0, 57}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadingTest, ThePackagedListIsLongEnoughAndEveryPictureIsMade) {
    const std::vector<std::string>& pictures = Loader::getInstance()->getPictures();
    EXPECT_GE(pictures.size(), 193u) << "fewer pictures than the 193 the tick total of 250 needs";
    std::vector<art::Entry> entries;
    std::string error;
    ASSERT_TRUE(art::readManifest(std::string(BRIMEL_RES_DIR) + "/../tools/art-manifest.txt",
                                  entries, error))
        << error;
    std::set<std::string> made;
    for (const art::Entry& entry : entries) {
        made.insert(entry.path);
    }
    // Each listed picture must have an entry with the same path in the manifest; listing one
    // without adding it there fails here by name.
    for (const std::string& picture : pictures) {
        EXPECT_TRUE(made.count(picture)) << picture << " is not in the art manifest";
    }
}

TEST_F(LoadingTest, TheLoaderIsMadeOnceAndReadsItsListOnce) {
    usePictureList(generalPictures(10));
    Loader* loader = Loader::getInstance();
    ASSERT_EQ(loader->getPictures().size(), 10u);
    // A picture's path is made of the list's key as folder, the entry, and ".png".
    EXPECT_EQ(loader->getPictures().front(), "GeneralIcon/wujiang1.png");
    // The file now lists 3, yet the same Loader still holds 10.
    usePictureList(generalPictures(3));
    EXPECT_EQ(Loader::getInstance(), loader);
    EXPECT_EQ(loader->getPictures().size(), 10u);
}

TEST_F(LoadingTest, TheChargeBenefitResetsForAStartAfterTheStoredTime) {
    const int64_t start = 1767225600;  // the loader's creation
    struct Case {
        int64_t stored;
        int taken;
    };
    // The flags are cleared only when the start is later than the stored time: one second later
    // clears both, the same second or an earlier start keeps them at 1.
    for (const Case& c : {Case{start - 1, 0}, Case{start, 1}, Case{start + 60, 1}}) {
        SCOPED_TRACE(c.stored - start);
        // The clock is fixed before the Loader is made, since its creation time is what is
        // compared.
        custom::Clock::setFixed(start);
        data::Huodong* huodong = data::Huodong::getInstance();
        huodong->setChongZhiFuliTime(custom::LibDate(c.stored).datetime("", "", "", true));
        huodong->setChongZhiFuli1Rev(1);
        huodong->setChongZhiFuli2Rev(1);
        Loader::getInstance()->getMainData();
        EXPECT_EQ(huodong->getChongZhiFuli1RevOrnot(), c.taken);
        EXPECT_EQ(huodong->getChongZhiFuli2RevOrnot(), c.taken);
        // The Loader keeps its creation time, so each case needs new singletons.
        restartSingletons();
    }
}

}  // namespace
