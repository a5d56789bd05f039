#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Variant.h"

namespace engine {

// Finds and reads resource files. A relative name is looked up in the default root (the
// packaged res/) first and then in each search path in the order added; the first hit wins.
// Lookups happen on the main thread; worker threads get full paths.
class FileUtils {
  public:
    static FileUtils* getInstance();
    // Drops the instance; the next getInstance() starts over with the defaults (tests).
    static void destroyInstance();

    void setDefaultResourceRootPath(const std::string& path);
    const std::string& getDefaultResourceRootPath() const { return root_; }

    // A relative search path is taken under the default root; each is kept ending in "/".
    void addSearchPath(const std::string& path);
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The full path of the first match, or "" when there is none.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;

    // The whole file; empty when it is missing or unreadable.
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<unsigned char> getDataFromFile(const std::string& filename) const;

    // Property lists; empty (and one log line naming the file) when missing or malformed.
    VariantMap getVariantMapFromFile(const std::string& filename) const;
    VariantVector getVariantVectorFromFile(const std::string& filename) const;

    // The one directory the application writes to, created when missing, ending in "/".
    // By default $XDG_DATA_HOME/brimel/, else ~/.local/share/brimel/.
    std::string getWritablePath();
    void setWritablePath(const std::string& path);

  private:
    FileUtils();

    static std::string withSlash(const std::string& path);
    // Full path under the root for a relative path, the path itself when absolute.
    std::string underRoot(const std::string& path) const;

    std::string root_;
    std::vector<std::string> relativeSearchPaths_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    mutable std::unordered_map<std::string, std::string> fullPathCache_;
};

}  // namespace engine
