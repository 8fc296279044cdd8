// Writes the game's generated pictures and sounds as the files the game reads them from:
// make_assets DIR ROUTES VEHICLES makes DIR/art/NAME.qoi for every picture (GameAssets.h:
// encodeArtFile; the route map from the route table ROUTES, content/routes/routes.json; the
// vehicles and the garage's engine plots from the vehicle catalogue VEHICLES,
// content/vehicles.json) and DIR/sounds/NAME.wav for every sound clip, then DIR/made.txt listing
// them (the build's mark that the folder is complete). Files in DIR/art and DIR/sounds it did not
// make are removed.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <vector>

#include "app/GameAssets.h"
#include "app/SoundBank.h"
#include "platform/audio/WavFile.h"
#include "platform/scene/DataFile.h"
#include "platform/services/ImageFiles.h"
#include "shared/VehicleCatalogue.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: make_assets DIR ROUTES VEHICLES\n";
        return 2;
    }
    const fs::path dir = argv[1];
    sl::RouteTableRef routes;
    std::shared_ptr<const sl::VehicleCatalogue> vehicles;
    try {
        routes = std::make_shared<const sl::RouteTable>(sl::readRouteTable(argv[2]));
        vehicles = sl::readVehicleCatalogue(argv[3]);
    } catch (const sl::DataError& e) {
        std::cerr << "make_assets: " << e.what() << "\n";
        return 2;
    }
    std::error_code ec;
    fs::create_directories(dir / "art", ec);
    fs::create_directories(dir / "sounds", ec);
    std::string made;
    std::set<std::string> madeFiles;
    auto fail = [](const std::string& why) {
        std::cerr << "make_assets: " << why << "\n";
        return 1;
    };
    for (const auto& [name, generate] : sl::generatedArt(routes, *vehicles)) {
        const std::string file = "art/" + name + ".qoi";
        std::string bytes;
        try {
            bytes = sl::encodeArtFile(generate());
        } catch (const sl::ImageError& e) {
            return fail(file + ": " + e.what());
        }
        std::ofstream out(dir / file, std::ios::binary);
        if (!(out << bytes) || !out.flush()) return fail("cannot write " + (dir / file).string());
        made += file + "\n";
        madeFiles.insert(file);
    }
    for (const std::string& name : sl::soundClipNames()) {
        const std::string file = "sounds/" + name + ".wav";
        if (const std::string why = sl::writeWav(sl::synthesizeClip(name), (dir / file).string()); !why.empty())
            return fail(why);
        made += file + "\n";
        madeFiles.insert(file);
    }
    // Files an older build made that this one does not (the pictures were PNG once, then plain runs) would be
    // installed with the rest: they go.
    std::vector<fs::path> stale;
    for (const char* sub : {"art", "sounds"}) {
        for (const fs::directory_entry& e : fs::directory_iterator(dir / sub, ec)) {
            if (!madeFiles.count(std::string(sub) + "/" + e.path().filename().string())) stale.push_back(e.path());
        }
    }
    for (const fs::path& p : stale) fs::remove(p, ec);
    std::ofstream list(dir / "made.txt", std::ios::binary);
    if (!(list << made) || !list.flush()) return fail("cannot write " + (dir / "made.txt").string());
    return 0;
}
