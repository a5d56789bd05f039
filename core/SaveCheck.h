#pragma once

#include <string>

// Looks at the save file before the game opens it, so that a damaged save never costs the
// player's progress unseen and nothing is ever deleted:
// - missing or empty: a fresh save, nothing said;
// - SQLite cannot open it, run its quick check or read the player's rows: it is moved aside
//   beside itself as "<name>.damaged-YYYYMMDD-HHMMSS" (local time; its journal with it), one error
//   line names both files, and the game starts on a fresh save;
// - it reads but fails the quick check: a copy is put aside under that name, one error line
//   names both, and the save stays in use, so its progress stays the player's;
// - a move that fails leaves the file as it is; one error line says so, and the game must not
//   touch it (it runs on a database in memory, saving nothing).
class SaveCheck {
  public:
    enum class Outcome {
        SOUND,   // open it
        FRESH,   // open it: SQLite makes a new save
        COPIED,  // open it: a copy is aside (or its copy failed, which was reported)
        MOVED,   // open it: SQLite makes a new save, the damaged one is aside
        LEFT,    // do not open it: it could not be moved aside
    };

    // `path` is the full path of the save.
    static Outcome run(const std::string& path);
};
