#pragma once

#include <string>

#include "PictureFiles.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/FileUtils.h"
#include "support/Harness.h"

namespace engine_test {

// The fixture layouts of tests/data_files/layouts, with the pictures they name made in a
// scratch directory that is also a search path.
class LayoutFixture : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setDefaultResourceRootPath(std::string(BRIMEL_TEST_DATA_DIR) + "/layouts");
        files->addSearchPath(pictures.path());
        pictures.add("wide.png", 400, 40);
        pictures.add("button.png", 100, 50);
        // Twelve cells of 10 x 20: "./0123456789".
        pictures.add("digits.png", 120, 20);
    }
    void TearDown() override {
        HeadlessTest::TearDown();
        engine::LayoutLoader::purgeCache();
        engine::FileUtils::destroyInstance();
    }

    PictureFiles pictures;
};

}  // namespace engine_test
