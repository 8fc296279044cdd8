#pragma once
// The debug log: standard error, optionally a file, and a capture buffer for tests.
#include <fstream>
#include <string>
#include <vector>

namespace sl {

/// Writes debug lines to standard error and optional sinks.
class Log {
public:
    /// Writes one line (no trailing newline needed).
    void line(const std::string& text);
    /// Also appends every line to this file; returns false if it cannot be opened.
    bool openFile(const std::string& path);
    /// Stops or starts echoing to standard error.
    void setEchoToStderr(bool on) { echo = on; }
    /// Starts keeping every line in memory (for tests).
    void startCapture() { capturing = true; captured.clear(); }
    /// The lines kept since startCapture().
    const std::vector<std::string>& capturedLines() const { return captured; }

private:
    bool echo = true;
    bool capturing = false;
    std::vector<std::string> captured;
    std::ofstream file;
};

}  // namespace sl
