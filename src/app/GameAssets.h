#pragma once
// The game's generated pictures and sounds as the game takes them: from the files the build
// makes of them (tools/make_assets.cpp: assets/art/NAME.qoi, assets/sounds/NAME.wav), each read
// when first wanted, so start-up reads only what the first frame draws; where a file is missing
// or damaged the picture or sound is generated in code instead, the same pixels and samples.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Image.h"
#include "shared/RouteTable.h"

namespace sl {

struct VehicleCatalogue;

/// The folders searched for the made files, in order: those added by addAssetFolder, then
/// assets/ in each data folder (ContentPath.h: beside the executable, installed).
std::vector<std::string> assetDirs(const std::string& exeDir);
/// Adds a folder searched first by assetDirs for the rest of the process: the test and
/// benchmark programs name the build's own (the game finds its folder from where it is).
void addAssetFolder(const std::string& dir);

/// Every picture the game draws by name, with how to make it: art/NAME.qoi from the first
/// folder holding it, else the generator (the route map from the routes of the table; the
/// vehicles' pictures and the garage's plots from the catalogue).
std::vector<std::pair<std::string, std::function<Image()>>> gameArtSources(const std::vector<std::string>& dirs,
                                                                           const RouteTableRef& routes,
                                                                           const VehicleCatalogue& vehicles);
/// One of the generated pictures of ArtBank.h: art/NAME.qoi where there is one, else generated.
Image gameArt(const std::string& name, const std::vector<std::string>& dirs);
/// Every picture the game draws by name, with its generator (what the made files hold): the
/// pictures of ArtBank.h, the route map of the table's routes, and the pictures and the garage's
/// engine plots of the catalogue's vehicles.
std::vector<std::pair<std::string, std::function<Image()>>> generatedArt(const RouteTableRef& routes,
                                                                         const VehicleCatalogue& vehicles);

/// A picture as the build writes it for the game to read (art/NAME.qoi): a QOI image
/// (platform/services/QoiImage.h; any QOI reader opens it), then the count of its bytes and their
/// CRC-32 (32 bits each, least significant byte first). At most 4096 a side and 4 Mi pixels (the
/// game's largest picture is 1024 x 779); a file whose size cannot hold what its header claims
/// (checked before it is read), whose count or checksum does not match, or whose QOI image is not
/// exactly one whole picture, is damaged, and the picture is generated instead. QOI is half the
/// size of the plain runs the files held before and is read as quickly (the route map: about
/// 0.5 ms, a PNG 7-13 ms).
std::string encodeArtFile(const Image& image);
/// The picture such a file holds; throws ImageError ("FILE: reason") when it is damaged.
Image decodeArtFile(const std::string& bytes, const std::string& file);

/// One sound clip: sounds/NAME.wav from the first folder holding it, else synthesised.
AudioClip gameSound(const std::string& name, const std::vector<std::string>& dirs);
/// Adds every sound clip of the game to the audio library.
void addGameSounds(AudioSystem& audio, const std::vector<std::string>& dirs);

}  // namespace sl
