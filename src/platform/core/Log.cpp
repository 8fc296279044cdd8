/*
 * Hands each line to whichever sinks are switched on, independently.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace sl {

void Log::line(const std::string& text) {
    if (echo) {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    if (file.is_open()) {
        file << text << '\n';
        // Flushed per line, so a crash of the program loses none.
        file.flush();
    }
    if (capturing) {
        captured.push_back(text);
    }
}

bool Log::openFile(const std::string& path) {
    file.open(path, std::ios::app);
    return file.is_open();
}

}  // namespace sl
