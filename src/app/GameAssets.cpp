#include "app/GameAssets.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/ContentPath.h"
#include "app/SoundBank.h"
#include "app/TruckCurvesArt.h"
#include "platform/ImageFiles.h"
#include "platform/WavFile.h"
#include "scenery/ArtBank.h"

namespace sl {

namespace fs = std::filesystem;

std::vector<std::string> assetDirs(const std::string& exeDir) {
    std::vector<std::string> dirs;
    if (!exeDir.empty()) {
        dirs.push_back((fs::path(exeDir) / "assets").string());
        dirs.push_back((fs::path(exeDir) / ".." / "share" / "supplylines" / "assets").lexically_normal().string());
    }
    dirs.push_back(SL_ASSET_DIR);
    return dirs;
}

std::vector<std::pair<std::string, std::function<Image()>>> generatedArt() {
    std::vector<std::pair<std::string, std::function<Image()>>> out;
    for (const std::string& name : artNames()) out.emplace_back(name, [name] { return makeArt(name); });
    for (auto& source : truckCurvesArtSources()) out.push_back(std::move(source));
    return out;
}

namespace {

// art/NAME.png from the first folder holding it; empty when none does or the file is damaged
// (the generator draws the same picture).
Image readArtFile(const std::string& name, const std::vector<std::string>& dirs) {
    const std::string path = findContentFile("art/" + name + ".png", dirs);
    if (path.empty()) return {};
    std::ifstream f(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    try {
        return decodePng(bytes, path);
    } catch (const ImageError&) {
        return {};
    }
}

}  // namespace

std::vector<std::pair<std::string, std::function<Image()>>> gameArtSources(const std::vector<std::string>& dirs) {
    auto out = generatedArt();
    // (name copied by an init-capture: the web build's compiler cannot capture a structured binding.)
    for (auto& [name, generate] : out)
        generate = [name = name, dirs, generate = std::move(generate)] {
            Image img = readArtFile(name, dirs);
            return img.width > 0 ? img : generate();
        };
    return out;
}

Image gameArt(const std::string& name, const std::vector<std::string>& dirs) {
    Image img = readArtFile(name, dirs);
    return img.width > 0 ? img : makeArt(name);
}

AudioClip gameSound(const std::string& name, const std::vector<std::string>& dirs) {
    if (const std::string path = findContentFile("sounds/" + name + ".wav", dirs); !path.empty()) {
        AudioClip clip = readWav(path);
        if (!clip.samples.empty()) return clip;
    }
    return synthesizeClip(name);
}

void addGameSounds(AudioSystem& audio, const std::vector<std::string>& dirs) {
    for (const std::string& name : soundClipNames()) audio.addClip(name, gameSound(name, dirs));
}

}  // namespace sl
