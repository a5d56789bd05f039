/*
 * Registers the game's resource folders with the engine's file lookup, so that a test can name a
 * packaged file without its folder.
 */
#pragma once

#include "engine/platform/FileUtils.h"

namespace engine_test {

// The game's resource search paths, in its order: tests find packaged files as the game does.
inline void addGameSearchPaths() {
    // The order is part of the behaviour: when two folders hold a file of the same name, the
    // earlier one hides the later. A path added to the game belongs at the same place here.
    for (const char* path : {"sql",
                             "studioRes",
                             "studioRes/ui",
                             "studioRes/shibing",
                             "studioRes/zhanche",
                             "studioRes/toushiche",
                             "studioRes/dici",
                             "studioRes/jianta",
                             "studioRes/blood",
                             "studioRes/liba",
                             "battletips",
                             "battletips/battletips",
                             "particle",
                             "GeneralIcon",
                             "skill",
                             "skilleffect",
                             "pd",
                             "music",
                             "other",
                             "effects",
                             "battlebg"}) {
        engine::FileUtils::getInstance()->addSearchPath(path);
    }
}

}  // namespace engine_test
