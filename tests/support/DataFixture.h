#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Variant.h"
#include "sdk/MobClickCpp.h"

class DBSqlite;

namespace engine {
class AudioSilent;
class EventListenerCustom;
}  // namespace engine

namespace data_test {

// Records chosen custom events of the central dispatcher, in order, with their payload decoded
// as the sender's type. Listeners go with the recorder.
class EventRecorder {
  public:
    enum class Payload { None, Int, Float, String, Map };

    struct Record {
        std::string name;
        bool hadPayload = false;
        engine::Variant value;  // null for Payload::None or a null payload
    };

    EventRecorder() = default;
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;
    ~EventRecorder();

    void listen(const std::string& name, Payload payload = Payload::None);
    const std::vector<Record>& records() const { return records_; }
    std::vector<Record> of(const std::string& name) const;
    std::vector<std::string> names() const;
    void clear() { records_.clear(); }
    void stopListening();

  private:
    std::vector<engine::EventListenerCustom*> listeners_;
    std::vector<Record> records_;
};

// A test case on a fresh database in its own temporary writable directory, brought up to date
// from the packaged res/, with every data singleton, the clock, the random script, the
// analytics record and the audio backend reset.
class DataFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The shared connection the data singletons use.
    DBSqlite* db();
    const std::string& writablePath() const { return writable_; }
    // What was asked of the audio engine since the case started.
    engine::AudioSilent* audio();
    const std::vector<umeng::MobClickCpp::Call>& analytics() const;
    // Destroys every data singleton, as a restart of the game would.
    void restartSingletons();

    // Makes every `operation` ("INSERT", "UPDATE" or "DELETE") on `table` fail, as a full disk
    // or a damaged file would, until allowWrites().
    void refuseWrites(const std::string& table, const std::string& operation);
    void allowWrites();
    // Keeps a copy of the database file (no unit may be open), and puts it back with the
    // singletons and the connection restarted.
    void snapshot();
    void restore();

    EventRecorder events;

  private:
    std::string writable_;
};

}  // namespace data_test
