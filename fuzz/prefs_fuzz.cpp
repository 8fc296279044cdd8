// Fuzzes the save-file reader through real files: whatever the file holds, opening it never
// crashes, and what was kept is written back sound: the next open reads it whole, without one
// log line, with the same keys.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/storage/PrefStore.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // In memory when the machine has it: every save is synced twice.
    static const fs::path dir = (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                                ("sl_prefs_fuzz_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string file = (dir / "prefs.txt").string();
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    size_t kept = 0;
    {
        sl::Log log;
        log.setEchoToStderr(false);
        sl::PrefStore store;
        store.open(file, log);
        store.setInt("fuzz", 1);
        kept = store.size();
        if (!store.flush()) std::abort();
    }
    sl::Log log;
    log.setEchoToStderr(false);
    log.startCapture();
    sl::PrefStore back;
    back.open(file, log);
    if (!log.capturedLines().empty()) std::abort();
    if (back.size() != kept) std::abort();
    if (back.getInt("fuzz") != 1) std::abort();
    return 0;
}
