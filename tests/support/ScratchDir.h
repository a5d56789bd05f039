#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace engine_test {

// A fresh directory under /tmp, removed with everything in it when the object goes.
class ScratchDir {
  public:
    ScratchDir() {
        char pattern[] = "/tmp/brimel-test-XXXXXX";
        path_ = ::mkdtemp(pattern);
    }
    ~ScratchDir() { std::filesystem::remove_all(path_); }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // No trailing "/".
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace engine_test
