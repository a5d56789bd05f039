#pragma once

#include <functional>
#include <vector>

namespace data {

// Every data singleton is created on first use and lives until exit. Each one registers its
// destruction here so that a test can start a case from a fresh database and fresh singletons.
class SingletonRegistry {
  public:
    static void add(std::function<void()> destroy) { destroyers().push_back(std::move(destroy)); }

    // Destroys every singleton made so far, newest first; the next getInstance() makes a new one.
    static void destroyAll() {
        auto& list = destroyers();
        while (!list.empty()) {
            auto destroy = std::move(list.back());
            list.pop_back();
            destroy();
        }
    }

  private:
    static std::vector<std::function<void()>>& destroyers() {
        static std::vector<std::function<void()>> list;
        return list;
    }
};

// Base of the data singletons: `class User : public Singleton<User>` with
// `friend class Singleton<User>;` and a private constructor.
template <class T>
class Singleton {
  public:
    static T* getInstance() {
        if (!instance_) {
            instance_ = new T();
            SingletonRegistry::add([] {
                delete instance_;
                instance_ = nullptr;
            });
        }
        return instance_;
    }

  protected:
    Singleton() = default;
    virtual ~Singleton() = default;

  private:
    static inline T* instance_ = nullptr;
};

}  // namespace data
