#pragma once

#include <string>
#include <vector>

namespace umeng {

// Stand-in for the analytics SDK. Every call is kept in order so tests can read what the game
// reported; a journal file, when set, gets the same calls as JSON lines. The application key is
// never recorded or written: its call shows only whether the configured key was passed.
class MobClickCpp {
  public:
    struct Call {
        std::string name;
        std::vector<std::string> args;  // each argument as text; a null text is "null"

        bool operator==(const Call& other) const {
            return name == other.name && args == other.args;
        }
    };

    using OnlineConfigCallback = void (*)(void* userData);

    static void setLogEnabled(bool enabled);
    // The start of a session: the application key and the channel (null: none).
    static void doNotCallItFromYourCode(const char* appKey, const char* channelId);
    static void updateOnlineConfig(OnlineConfigCallback callback, void* userData);
    // Once per frame; counted, not recorded.
    static void mainloop(float dt);
    static void applicationDidEnterBackground();
    static void applicationWillEnterForeground();
    static void end();

    static void startLevel(const char* level);
    static void finishLevel(const char* level);
    static void failLevel(const char* level);
    static void event(const char* eventId, const char* label = nullptr);
    static void eventWithAttributesString(const char* eventId, const char* attributes, int counter);
    static void buy(const char* item, int amount, double price);
    static void pay(double cash, int source, double coin);
    static void bonus(double coin, int source);
    static void bonus(const char* item, int amount, double price, int source);

    // The build setting the game starts the session with.
    static const char* applicationKey();

    static const std::vector<Call>& calls();
    static int mainloopCount();
    static void clearCalls();
    // Appends each later call as one JSON line to this file of the writable directory; an
    // empty name stops the journal.
    static void setJournalFile(const std::string& fileName);
};

}  // namespace umeng
