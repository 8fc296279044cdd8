/*
 * Finds a picture by name and turns it into four-channel pixels. FolderImages checks the name,
 * takes the first folder that holds a regular file under it, reads that file whole and hands the
 * bytes to decodePng. NullImages skips both the name check and the decoder and looks the exact
 * name up in its map. Refused names and failed reads or decodes leave as ImageError.
 */
#include "platform/services/ImageFiles.h"

#include <stb_image.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

namespace sl {

namespace fs = std::filesystem;

namespace {

// 67,108,864 bytes, well inside an int, which decodePng relies on when it narrows the length for
// stb_image.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

std::string readFile(const fs::path& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    // If the size cannot be had, this check is skipped and the open below is left to report the
    // trouble.
    if (!ec && size > kMaxFileBytes) throw ImageError(path.string() + ": the file is larger than 64 MB");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ImageError(path.string() + ": cannot read the file: " + std::strerror(errno));
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw ImageError(path.string() + ": cannot read the file");
    return ss.str();
}

// Call it straight after the stb_image call that failed: the reason is the library's most recent
// one.
ImageError damaged(const std::string& file) {
    const char* why = stbi_failure_reason();
    return ImageError(file + ": the picture is damaged" + (why && *why ? std::string(" (") + why + ")" : ""));
}

}  // namespace

std::string pictureNameRefusal(const std::string& name) {
    if (name.empty()) return "a picture needs a file name";
    // Unsigned, so that bytes of 0x80 and up (UTF-8 letters) do not turn negative and pass for
    // control characters.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f) return "a picture name holds no control characters";
        if (c == '\\') return "picture names use '/' between folders";
    }
    const fs::path p(name);
    if (name.front() == '/') return "a picture is named by its path inside the content folder";
    for (const fs::path& part : p) {
        if (part == "." || part == "..") return "a picture name has no '.' or '..' parts";
    }
    // For "signs/" the last path part is empty, which the loop above lets through, so the slash is
    // checked by itself.
    if (name.back() == '/') return "a picture name ends with its file name";
    return "";
}

Image decodePng(const std::string& bytes, const std::string& file) {
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    // stb_image also reads other formats, such as JPEG and BMP; the signature keeps this to PNG.
    if (bytes.size() < 8 || bytes.compare(0, 8, signature, 8) != 0) throw ImageError(file + ": not a PNG file");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int len = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // Reads only the header, so an oversized picture is refused before memory for its pixels is
    // taken.
    if (!stbi_info_from_memory(data, len, &w, &h, &channels))
        throw damaged(file);
    if (w > FolderImages::kMaxSide || h > FolderImages::kMaxSide)
        throw ImageError(file + ": the picture is " + std::to_string(w) + " x " + std::to_string(h) +
                         " pixels, more than " + std::to_string(FolderImages::kMaxSide) + " a side");
    // The final 4 asks for four channels whatever the file has, while channels receives the file's
    // own count; sizes below must therefore use 4.
    std::unique_ptr<stbi_uc, void (*)(void*)> px(stbi_load_from_memory(data, len, &w, &h, &channels, 4),
                                                 stbi_image_free);
    if (!px) throw damaged(file);
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.assign(px.get(), px.get() + static_cast<size_t>(w) * h * 4);
    return img;
}

FolderImages::FolderImages(std::vector<std::string> folders) : dirs(std::move(folders)) {}

Image FolderImages::load(const std::string& name) {
    // This comes before the join below, because joining an absolute name to a folder would drop
    // the folder.
    if (const std::string why = pictureNameRefusal(name); !why.empty()) throw ImageError(name + ": " + why);
    for (const std::string& d : dirs) {
        std::error_code ec;
        const fs::path p = fs::path(d) / name;
        // The first match decides: if it is damaged the error goes out and later folders are not
        // tried. With ec given, a folder that does not exist just counts as no match.
        if (fs::is_regular_file(p, ec)) return decodePng(readFile(p), p.string());
    }
    std::string where;
    // Folders a and b give " a, b"; the leading space follows "looked in".
    for (const std::string& d : dirs) where += (where.empty() ? " " : ", ") + d;
    throw ImageError(name + ": no such picture file; looked in" + (dirs.empty() ? std::string(" no folder") : where));
}

Image NullImages::load(const std::string& name) {
    auto it = pictures.find(name);
    if (it == pictures.end()) throw ImageError(name + ": no such picture (pictures are not loaded from files here)");
    return it->second;
}

}  // namespace sl
