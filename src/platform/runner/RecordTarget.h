#pragma once
// Where a recording (--record FILE) may go: checked before anything of the run is opened for
// writing, so that a mistyped path never truncates the save file, the settings file or the
// scene, and a pipe or a device never blocks the start-up.
#include <string>
#include <utility>
#include <vector>

namespace sl {

/// A file the run reads or keeps, named for the message ("the save file", path).
using RunFile = std::pair<std::string, std::string>;

/// Why the recording cannot be written to path, or "": it must be a regular file or a new file
/// in an existing folder, and none of the files the run reads or keeps (the same file under any
/// name: a link, another spelling, a hard link).
std::string recordTargetProblem(const std::string& path, const std::vector<RunFile>& kept);

}  // namespace sl
