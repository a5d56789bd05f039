/*
 * Finds files by name, reads them whole and supplies the directory for saved data. The readers
 * take a name through fullPathForFilename(), which tries the resource root and then the search
 * paths in order; a name not found becomes an empty path, and the raw readers return an empty
 * result for it. Search paths are kept both as given and resolved against the root, so that they
 * can be resolved again when the root changes.
 */
#include "engine/platform/FileUtils.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/platform/PropertyList.h"

namespace engine {

namespace {

std::unique_ptr<FileUtils>& instance() {
    static std::unique_ptr<FileUtils> fileUtils;
    return fileUtils;
}

bool isRegularFile(const std::string& path) {
    struct stat info;
    // Directories are refused, so a name that matches a folder does not count as found.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

template <typename Container>
Container readWhole(const std::string& fullPath) {
    Container result;
    if (fullPath.empty()) {
        return result;
    }
    // One sized read: every start reads all seed files, so this is on the start-up path.
    std::ifstream in(fullPath, std::ios::binary | std::ios::ate);
    if (!in) {
        return result;
    }
    // The stream was opened at its end, so the position is the file's size. It is -1 on failure,
    // which the test below treats like an empty file.
    const std::streamsize size = in.tellg();
    if (size <= 0) {
        return result;
    }
    result.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(result.data()), size)) {
        // A short read keeps the bytes that did arrive and cuts off the unfilled rest.
        result.resize(static_cast<size_t>(in.gcount()));
    }
    return result;
}

std::string defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value is ignored in favour of the home directory, and without HOME the path
    // starts at the working directory.
    if (xdg != nullptr && xdg[0] == '/') {
        return std::string(xdg) + "/brimel/";
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : ".") + "/.local/share/brimel/";
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    std::unique_ptr<FileUtils>& fileUtils = instance();
    if (!fileUtils) {
        fileUtils.reset(new FileUtils());
    }
    return fileUtils.get();
}

void FileUtils::destroyInstance() {
    instance().reset();
}

FileUtils::FileUtils() : root_(withSlash(BRIMEL_PACKAGED_RES_DIR)) {}

std::string FileUtils::withSlash(const std::string& path) {
    // Empty stays empty: adding a slash would turn it into the file system's root.
    if (path.empty() || path.back() == '/') {
        return path;
    }
    return path + "/";
}

std::string FileUtils::underRoot(const std::string& path) const {
    // With root "/res/", "ui" becomes "/res/ui/", while "/data" only gains its slash.
    return withSlash(!path.empty() && path[0] == '/' ? path : root_ + path);
}

void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    root_ = withSlash(path);
    // Resolves the search paths against the new root. The copy is needed because setSearchPaths()
    // takes a reference and clears relativeSearchPaths_ before it loops; passed directly, the list
    // would be empty by then.
    setSearchPaths(std::vector<std::string>(relativeSearchPaths_));
}

void FileUtils::addSearchPath(const std::string& path) {
    relativeSearchPaths_.push_back(path);
    searchPaths_.push_back(underRoot(path));
    fullPathCache_.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    relativeSearchPaths_.clear();
    searchPaths_.clear();
    fullPathCache_.clear();
    for (const std::string& path : paths) {
        addSearchPath(path);
    }
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) {
        return "";
    }
    if (filename[0] == '/') {
        // Absolute names skip both the search and the cache, so the disk is asked each time.
        return isRegularFile(filename) ? filename : "";
    }
    auto cached = fullPathCache_.find(filename);
    if (cached != fullPathCache_.end()) {
        return cached->second;
    }
    std::string found;
    // The root wins over the search paths, and among those the one added first wins.
    if (isRegularFile(root_ + filename)) {
        found = root_ + filename;
    } else {
        for (const std::string& dir : searchPaths_) {
            if (isRegularFile(dir + filename)) {
                found = dir + filename;
                break;
            }
        }
    }
    // Only hits are kept: a missing file may still appear (the writable directory).
    if (!found.empty()) {
        // Hits stay valid until the root or the search paths change, which clears the cache; a
        // later file in an earlier directory is not noticed before that.
        fullPathCache_.emplace(filename, found);
    }
    return found;
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    return readWhole<std::string>(fullPathForFilename(filename));
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename) const {
    return readWhole<std::vector<unsigned char>>(fullPathForFilename(filename));
}

VariantMap FileUtils::getVariantMapFromFile(const std::string& filename) const {
    return PropertyList::readMap(fullPathForFilename(filename), filename);
}

VariantVector FileUtils::getVariantVectorFromFile(const std::string& filename) const {
    return PropertyList::readVector(fullPathForFilename(filename), filename);
}

std::string FileUtils::getWritablePath() {
    if (writablePath_.empty()) {
        // The default is chosen and created on the first request, so a path set earlier prevents
        // the default directory from being made.
        setWritablePath(defaultWritablePath());
    }
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& path) {
    writablePath_ = withSlash(path);
    std::error_code error;
    // Uses the error-code form, which reports failure without throwing. The path is kept even
    // then, so callers still get a path from getWritablePath().
    std::filesystem::create_directories(writablePath_, error);
    if (error) {
        log("FileUtils: cannot create the writable directory %s: %s", writablePath_.c_str(),
            error.message().c_str());
    }
}

}  // namespace engine
