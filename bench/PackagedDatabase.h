#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/DBConnector.h"
#include "core/Table.h"
#include "data/PlayTables.h"
#include "data/Singleton.h"
#include "engine/platform/Audio.h"
#include "engine/platform/FileUtils.h"

// A database brought up to date from the packaged resources in a scratch directory, on the
// silent audio backend; the data singletons, the connection and the audio go with it.
class PackagedDatabase {
  public:
    PackagedDatabase() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        char pattern[] = "/tmp/brimel-bench-XXXXXX";
        dir_ = mkdtemp(pattern);
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(BRIMEL_RES_DIR);
        engine::FileUtils::getInstance()->setWritablePath(dir_ + "/");
        data::usePlayTables();
        Table::getInstance()->upgradeAll(DBConnector::getInstance()->open());
    }
    ~PackagedDatabase() {
        data::SingletonRegistry::destroyAll();
        DBConnector::destroyInstance();
        Table::destroyInstance();
        engine::Audio::destroyInstance();
        std::filesystem::remove_all(dir_);
    }
    PackagedDatabase(const PackagedDatabase&) = delete;
    PackagedDatabase& operator=(const PackagedDatabase&) = delete;

  private:
    std::string dir_;
};
