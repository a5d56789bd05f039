#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "core/Event.h"
#include "engine/base/Variant.h"
#include "sdk/MobClickCpp.h"

class DBSqlite;

namespace engine {
class AudioSilent;
}  // namespace engine

namespace data_test {

// Records chosen custom events of the central dispatcher, in order, with their payload as a
// Variant (numbers, texts and maps; null for a payload of another kind or none). Each name
// brings its payload type, so the recorder reads it as the senders write it. Listeners go with
// the recorder.
class EventRecorder {
  public:
    struct Record {
        std::string name;
        bool hadPayload = false;
        engine::Variant value;
    };

    EventRecorder() = default;
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;
    ~EventRecorder();

    // Any event name with its payload type, so that tables of names of different types can be
    // listened to.
    class Name {
      public:
        template <class P>
        Name(const custom::EventName<P>& name)
            : text_(name.text()),
              listen_([name](EventRecorder& recorder) { recorder.listenTo(name); }) {}

        const char* text() const { return text_; }

      private:
        friend class EventRecorder;
        const char* text_;
        std::function<void(EventRecorder&)> listen_;
    };

    template <class... N>
    void listen(const N&... names) {
        (Name(names).listen_(*this), ...);
    }
    const std::vector<Record>& records() const { return records_; }
    std::vector<Record> of(const Name& name) const;
    std::vector<std::string> names() const;
    void clear() { records_.clear(); }
    void stopListening();

  private:
    template <class T>
    static engine::Variant asVariant(const T& value) {
        if constexpr (std::is_pointer_v<T>) {
            using Pointee = std::remove_cv_t<std::remove_pointer_t<T>>;
            if constexpr (std::is_arithmetic_v<Pointee>) {
                return value ? engine::Variant(*value) : engine::Variant();
            } else {
                return engine::Variant();
            }
        } else if constexpr (std::is_constructible_v<engine::Variant, const T&>) {
            return engine::Variant(value);
        } else {
            return engine::Variant();
        }
    }

    template <class P>
    void listenTo(const custom::EventName<P>& name) {
        const std::string text = name.text();
        if constexpr (std::is_void_v<P>) {
            listeners_.push_back(custom::listen(name, [this, text] {
                records_.push_back({text, false, engine::Variant()});
            }));
        } else {
            listeners_.push_back(custom::listen(name, [this, text](const P& payload) {
                bool present = true;
                if constexpr (std::is_pointer_v<P>) {
                    present = payload != nullptr;
                }
                records_.push_back({text, present, asVariant(payload)});
            }));
        }
        // Held, so that stopping is safe also after the director (and its dispatcher) went.
        listeners_.back()->retain();
    }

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
