#pragma once
// Pictures loaded from files, a world service: PNG files from the content folders for the
// game, pictures held in memory (or none) for tests. Content names a picture by its path inside
// the content folder ("signs/stop.png").
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Image.h"

namespace sl {

/// A picture that cannot be loaded: what() is "FILE: reason".
class ImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Why a picture name is refused ("" when it is a plain path inside the content folder:
/// relative, no "." or ".." parts, no backslashes or control characters).
std::string pictureNameRefusal(const std::string& name);

/// Loads named pictures.
class ImageFiles {
public:
    virtual ~ImageFiles() = default;
    /// The picture called name; throws ImageError naming the file and the reason when the
    /// name is refused or the file is missing, unreadable, not a PNG or damaged.
    virtual Image load(const std::string& name) = 0;
};

/// PNG files from a list of folders, searched in order (the content folders).
class FolderImages : public ImageFiles {
public:
    /// Largest width or height accepted, pixels.
    static constexpr int kMaxSide = 8192;
    /// Pictures from these folders.
    explicit FolderImages(std::vector<std::string> folders);
    Image load(const std::string& name) override;
    /// The folders searched.
    const std::vector<std::string>& folders() const { return dirs; }

private:
    std::vector<std::string> dirs;
};

/// No files: only the pictures added to it (none at first); any other name is an ImageError.
class NullImages : public ImageFiles {
public:
    /// Holds a picture under a name.
    void add(const std::string& name, Image image) { pictures[name] = std::move(image); }
    Image load(const std::string& name) override;

private:
    std::map<std::string, Image> pictures;
};

/// Decodes a PNG held in memory; file names the picture in errors. Throws ImageError.
Image decodePng(const std::string& bytes, const std::string& file);

}  // namespace sl
