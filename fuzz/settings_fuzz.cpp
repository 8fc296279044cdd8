// Fuzzes the settings file through real files: whatever the file holds, opening it never
// crashes, every setting read lies in its range, and once saved the file reads back whole to
// the same settings without one log line.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/storage/SettingsFile.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir = (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                                ("sl_settings_fuzz_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string file = (dir / "settings.txt").string();
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    sl::Settings read;
    {
        sl::Log log;
        log.setEchoToStderr(false);
        sl::SettingsFile settings;
        settings.open(file, log);
        read = settings.settings();
        if (!(read.masterVolume >= 0 && read.masterVolume <= 1 && read.engineVolume >= 0 && read.engineVolume <= 1 &&
              read.uiScale >= 0.5f && read.uiScale <= 2 && read.clutchReturnSeconds >= 0 &&
              read.clutchReturnSeconds <= 3 && read.cameraSmoothSeconds >= 0 && read.cameraSmoothSeconds <= 2))
            std::abort();
        // A file that could not even be moved aside is never saved over; anything else is.
        if (!settings.save(read)) return 0;
    }
    sl::Log log;
    log.setEchoToStderr(false);
    log.startCapture();
    sl::SettingsFile back;
    back.open(file, log);
    if (!log.capturedLines().empty()) std::abort();
    if (!(back.settings() == read)) std::abort();
    return 0;
}
