#include "app/AppDelegate.h"
#include "sdk/AndroidLog.h"

// The desktop's native entry: one log line, then the application object runs the game until
// its window closes or the player quits.
int main() {
    android::logPrint(android::LogPriority::DEBUG, "main", "brimel native start");
    AppDelegate app;
    return app.run();
}
