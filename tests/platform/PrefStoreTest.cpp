// The preference store on real files in a temporary folder: round trips, the one write per
// operation, unreadable files set aside, failed writes, and crashes in the middle of a write.
#include <gtest/gtest.h>

#include "shared/PrefKeys.h"
#include "support/SavedKeys.h"
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <tuple>

#include "platform/core/Log.h"
#include "platform/storage/PrefStore.h"
#include "platform/world/World.h"

using namespace sl;
namespace fs = std::filesystem;

namespace {

// Each instance makes a folder of its own and removes it with all its contents when it ends. The
// tests declare it before their stores and logs, so by reverse order of destruction the stores are
// closed before the folder goes.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six X's in place, so it needs a writable string and not a literal.
        // The pointer it returns points into that string, which is why dir takes a copy before the
        // string goes out of scope.
        std::string pattern = (fs::temp_directory_path() / "sl-prefs-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        if (!made) throw std::runtime_error("mkdtemp failed");
        dir = made;
    }
    ~TempDir() {
        // The overload taking an error code reports a failed removal there instead of throwing,
        // since an exception leaving a destructor would end the whole test run.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Joins the names and touches nothing on disk, so the file need not exist and the name may
    // hold subfolders, as in "deep/er/prefs.txt".
    std::string path(const std::string& name) const { return (dir / name).string(); }

private:
    fs::path dir;
};

// Keeps what the store logs for the tests to check. Many of them demand that no line was captured,
// which shows that an open or a save had nothing to complain about.
struct QuietLog : Log {
    QuietLog() {
        setEchoToStderr(false);
        startCapture();
    }
    // Joins the captured lines, one per row, mostly for failure messages.
    std::string all() const {
        std::string out;
        for (const auto& l : capturedLines()) out += l + "\n";
        return out;
    }
};

// Reads the bytes unchanged, line ends included. A missing file gives an empty string and no
// error, so comparing the result with a text that has content also shows that the file exists.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces what the file held. The folder must exist already, as a failed open is not reported.
// The stream closes on return, so a store opened next sees the whole text.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

uint32_t bitsOf(float f) {
    uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// The inverse of bitsOf, which makes it possible to build a NaN with chosen payload bits, such as
// 0x7fc00123.
float floatOfBits(uint32_t b) {
    float f = 0;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

// Every key holds generation g: integers g, floats g + 0.5.
void setGeneration(PrefStore& store, int g) {
    // All values come from the same g, so a reader can take g from one key and check every other
    // key against it. This is how the kill test recognises a mixture of two saves.
    for (const auto& k : sl::savedProgressKeys(sl::gameRoutes()->count())) {
        if (k.isFloat) {
            // For g = 7 the integer keys hold 7 and the float keys 7.5. The half is exact in a
            // float as long as g stays below 2^23, so tests may compare with ==.
            store.setFloat(k.name, static_cast<float>(g) + 0.5f);
        } else {
            store.setInt(k.name, g);
        }
    }
}

// Tries the numbers 1 to 99 and does not stop at a gap. Copies named ".damaged-" are not counted.
int countAsideFiles(const std::string& target) {
    int n = 0;
    for (int i = 1; i < 100; ++i) n += fs::exists(target + ".unreadable-" + std::to_string(i)) ? 1 : 0;
    return n;
}

}  // namespace

TEST(PrefStore, ValuesAndOddKeysRoundTripBitForBit) {
    struct Case {
        std::string key;
        bool isFloat;
        uint32_t bits;  // the float's bits, or the integer's
    };
    // The keys include characters that a line-based text format has to escape, bytes that are not
    // UTF-8, and keys that look like lines of the file itself ("end 3"). The key with a zero byte
    // is built with its length of 8, because a plain literal would end at the zero.
    const Case cases[] = {
        {"PLRCredits", true, bitsOf(1234.567f)},
        {"negative zero", true, bitsOf(-0.0f)},
        {"largest", true, bitsOf(std::numeric_limits<float>::max())},
        {"lowest", true, bitsOf(std::numeric_limits<float>::lowest())},
        {"smallest subnormal", true, bitsOf(std::numeric_limits<float>::denorm_min())},
        {"reset value", true, bitsOf(0.0001f)},
        {"minus infinity", true, bitsOf(-std::numeric_limits<float>::infinity())},
        {"quiet NaN with payload", true, 0x7fc00123u},
        {"negative NaN", true, 0xffc00000u},
        {"int min", false, static_cast<uint32_t>(std::numeric_limits<int32_t>::min())},
        {"int max", false, static_cast<uint32_t>(std::numeric_limits<int32_t>::max())},
        {"minus one", false, static_cast<uint32_t>(-1)},
        {"", false, 42},
        {"a = b", false, 1},
        {"quote \" and \\ backslash", false, 2},
        {"line\nbreak\r\tand tab", false, 3},
        {"caf\xc3\xa9 \xe2\x9c\x93", false, 4},
        {std::string("nul\0byte", 8), false, 5},
        {"\xff\x80 not utf-8", false, 6},
        {"end 3", false, 7},
        {"i \"fake\" 9", true, bitsOf(9.0f)},
    };
    TempDir tmp;
    std::string file = tmp.path("prefs.txt");
    QuietLog log;
    {
        // The block ends this store before the next one opens, so the values checked below can
        // only have come from the file.
        PrefStore store;
        store.open(file, log);
        for (const auto& c : cases) {
            if (c.isFloat) {
                store.setFloat(c.key, floatOfBits(c.bits));
            } else {
                // The bits go back to a signed number here: 0xffffffff is stored as -1. The check
                // after reloading makes the same conversion.
                store.setInt(c.key, static_cast<int32_t>(c.bits));
            }
        }
        ASSERT_TRUE(store.flush());
    }
    PrefStore back;
    back.open(file, log);
    EXPECT_TRUE(log.capturedLines().empty()) << log.all();
    // An equal count shows that no two of the odd keys were merged into one and that none was
    // split into several.
    EXPECT_EQ(back.size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(back.hasKey(c.key));
        if (c.isFloat) {
            EXPECT_EQ(bitsOf(back.getFloat(c.key)), c.bits);
        } else {
            EXPECT_EQ(back.getInt(c.key), static_cast<int32_t>(c.bits));
        }
    }
}

TEST(PrefStore, ReadsAHandWrittenFile) {
    TempDir tmp;
    std::string file = tmp.path("prefs.txt");
    // The store gets a copy, so the fixture itself can't be changed by the test or by the lock
    // file made beside an opened file.
    fs::copy_file(SL_FIXTURES_DIR "/prefs/handwritten.txt", file);
    QuietLog log;
    PrefStore store;
    store.open(file, log);
    EXPECT_TRUE(log.capturedLines().empty()) << log.all();
    // These are the nine keys read below, so no line was dropped and none was added.
    EXPECT_EQ(store.size(), 9u);
    EXPECT_EQ(store.getFloat("PLRCredits"), 1234.5f);
    EXPECT_EQ(store.getInt("TRK0025modelsBought"), 5);
    EXPECT_EQ(store.getInt("key with space = \"q\" \\ end"), -7);
    EXPECT_EQ(store.getInt("caf\xc3\xa9"), 3);
    EXPECT_EQ(store.getInt("two\nlines"), 2);
    // Compared by bits, because a NaN is not equal to itself, and the negative zero on the next
    // line would also pass as a plain 0.
    EXPECT_EQ(bitsOf(store.getFloat("quiet")), 0x7fc00001u);
    EXPECT_EQ(bitsOf(store.getFloat("negzero")), 0x80000000u);
    EXPECT_EQ(store.getFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store.getFloat("huge"), -std::numeric_limits<float>::infinity());
    // Loading counts as no change, so a sound file is not written back merely because it was
    // opened.
    EXPECT_FALSE(store.dirty());
}

TEST(PrefStore, MissingFileAndKeysReadZeroAndTheFileIsMadeOnFirstWrite) {
    TempDir tmp;
    std::string file = tmp.path("deep/er/prefs.txt");
    QuietLog log;
    PrefStore store;
    store.open(file, log);
    EXPECT_EQ(store.size(), 0u);
    EXPECT_EQ(store.getInt("PLRCredits"), 0);
    EXPECT_EQ(store.getFloat("LVL01CrgPrg0"), 0.0f);
    // Comes after the getFloat of the same key on purpose: reading a missing key gives 0 but must
    // not create it.
    EXPECT_FALSE(store.hasKey("LVL01CrgPrg0"));
    // Opening takes the lock beside the file (its folder made for it), so that no other game
    // reads the file meanwhile; the file itself is made by the first write.
    EXPECT_TRUE(fs::is_regular_file(file + ".lock"));
    EXPECT_FALSE(fs::exists(file)) << "opening alone writes no save";

    store.setInt("TRK0025modelsBought", 1);
    ASSERT_TRUE(store.flush());
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_TRUE(log.capturedLines().empty()) << log.all();
    // A float stored under a key read as an integer is truncated, clamped and NaN-safe.
    store.setFloat("f", -2.75f);
    // Truncation goes towards zero, so -2.75 gives -2, where rounding down would give -3.
    EXPECT_EQ(store.getInt("f"), -2);
    store.setFloat("f", 1e30f);
    // 1e30 is far beyond int32_t, and a plain cast of such a value is undefined in C++, as is one
    // of a NaN. The getter therefore has to limit the value itself.
    EXPECT_EQ(store.getInt("f"), std::numeric_limits<int32_t>::max());
    store.setFloat("f", std::nanf(""));
    EXPECT_EQ(store.getInt("f"), 0);
}

TEST(PrefStore, AnOperationSettingEveryKeyWritesOnce) {
    // Both operations set the same values. The second differs only in running when the store
    // already holds them, which must not count as a change.
    struct Saver : Component {
        void SaveAll() { setGeneration(world().prefs(), 7); }
        void SaveNothingNew() { setGeneration(world().prefs(), 7); }
    };
    ComponentRegistry reg;
    reg.add<Saver>("Saver", [](TypeBuilder<Saver>& b) {
        b.op("SaveAll", &Saver::SaveAll).op("SaveNothingNew", &Saver::SaveNothingNew);
    });
    TempDir tmp;
    QuietLog log;
    PrefStore store;
    store.open(tmp.path("prefs.txt"), log);
    // The world is given this store, so the component's world().prefs() and the write count
    // checked below refer to the same object.
    World world(reg, WorldServices{&log, &store});
    auto& saver = world.createObject("Saver").addComponent<Saver>();
    world.activate();

    ASSERT_TRUE(world.invoke(saver, "SaveAll"));
    // The test never calls flush: the world saves at the end of the invoked operation. However
    // many keys SaveAll sets, the count goes from 0 to 1.
    EXPECT_EQ(store.writeCount(), 1);
    EXPECT_FALSE(store.dirty());
    world.fixedStep();
    world.frame(0.016f);
    EXPECT_EQ(store.writeCount(), 1) << "nothing changed, nothing to write";
    ASSERT_TRUE(world.invoke(saver, "SaveNothingNew"));
    EXPECT_EQ(store.writeCount(), 1) << "setting the values already held is no change";

    PrefStore back;
    back.open(store.path(), log);
    // The size must match the full list of saved keys, so the single write held all of them and
    // not just those set before some early save.
    EXPECT_EQ(back.size(), sl::test::savedKeyCount(sl::gameRoutes()->count()));
    EXPECT_EQ(back.getInt("TRL0100modelsBought"), 7);
    EXPECT_EQ(back.getFloat("LVL07TrnsMassOld7"), 7.5f);
}

TEST(PrefStore, AStoreWithoutAFileWritesNothing) {
    PrefStore store;
    store.setInt("a", 1);
    // With no path there is nothing to do, so flush succeeds, clears the dirty mark and leaves the
    // count at 0. A path that is refused behaves differently: there flush returns false.
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.dirty());
    EXPECT_EQ(store.writeCount(), 0);
    EXPECT_EQ(store.getInt("a"), 1);
}

TEST(PrefStore, UnreadableFilesAreSetAsideAndLogged) {
    struct Case {
        const char* fixture;
        const char* where;   // "line N" in the log line
        const char* reason;  // part of the log line
    };
    // Files that are no preference file of this game at all: nothing in them is taken.
    const Case cases[] = {
        {"empty.txt", "", "empty"},
        {"bad_magic.txt", "line 1", "not a preference file"},
        {"newer_version.txt", "line 1", "format version 2 is newer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        TempDir tmp;
        std::string file = tmp.path("prefs.txt");
        std::string original = readText(std::string(SL_FIXTURES_DIR "/prefs/") + c.fixture);
        writeText(file, original);
        QuietLog log;
        PrefStore store;
        store.open(file, log);

        EXPECT_EQ(store.size(), 0u);
        std::string aside = file + ".unreadable-1";
        // The file was moved and not copied, so the old name is free for the next save. The bytes
        // are compared at the new name.
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(readText(aside), original);
        ASSERT_EQ(log.capturedLines().size(), 1u) << log.all();
        const std::string& line = log.capturedLines()[0];
        EXPECT_NE(line.find(file + ":"), std::string::npos) << line;
        EXPECT_NE(line.find(c.where), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_NE(line.find("moved it to " + aside), std::string::npos) << line;

        // The game goes on from defaults and saves normally; the set-aside file stays as it was.
        store.setInt("PLRCredits", 3);
        ASSERT_TRUE(store.flush());
        // Replacing the store with a new one closes the old one and gives up its lock before back
        // opens the same file. The log must still hold just one line at the end, so back has to
        // open without a message.
        store = PrefStore();  // closed, as the game is at its end
        PrefStore back;
        back.open(file, log);
        EXPECT_EQ(back.getInt("PLRCredits"), 3);
        EXPECT_EQ(readText(aside), original);
        EXPECT_EQ(log.capturedLines().size(), 1u) << log.all();
    }
}

// A damaged line costs that line only: the rest is read, every line left out is logged with its
// number and reason, the original is copied aside byte for byte, and the next save writes a
// sound file again.
TEST(PrefStore, DamagedLinesAreLeftOutAndTheRestIsKept) {
    struct Case {
        const char* fixture;
        std::map<std::string, float> kept;   // key -> value (integers as floats)
        std::vector<std::string> logged;     // fragments, one log line each
    };
    const Case cases[] = {
        {"bad_line.txt", {{"LVL01CrgBit0", 1}}, {"line 3: expected 'i' or 'f'"}},
        {"bad_integer.txt", {}, {"line 2: bad integer \"12abc\""}},
        {"integer_out_of_range.txt", {}, {"line 2: bad integer \"4294967296\""}},
        {"bad_float.txt", {{"LVL01CrgBit0", 1}}, {"line 3: bad float \"1.5.5\" for key \"LVL01CrgPrg0\""}},
        {"bad_escape.txt", {}, {"line 2: bad escape"}},
        {"duplicate_key.txt", {{"LVL01CrgBit0", 1}}, {"line 3: key \"LVL01CrgBit0\" appears twice (the first is kept)"}},
        {"truncated_mid_line.txt", {{"LVL01CrgBit0", 1}},
         {"line 3: the last line \"f \\\"LVL01CrgPrg0\\\" 2.2\" has no line end", "line 4: no end line"}},
        {"truncated_no_end.txt", {{"LVL01CrgBit0", 1}, {"LVL01CrgPrg0", 2.25f}}, {"line 4: no end line, so the file may be cut short"}},
        {"end_count_mismatch.txt", {{"LVL01CrgBit0", 1}}, {"line 3: the end line counts 2 keys but the file holds 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        TempDir tmp;
        const std::string file = tmp.path("prefs.txt");
        const std::string original = readText(std::string(SL_FIXTURES_DIR "/prefs/") + c.fixture);
        writeText(file, original);
        QuietLog log;
        {
            PrefStore store;
            store.open(file, log);
            EXPECT_EQ(store.size(), c.kept.size());
            // One map serves both kinds of key, because an integer read through getFloat comes
            // back as its float value: the stored 1 reads as 1.0.
            for (const auto& [key, value] : c.kept) EXPECT_EQ(store.getFloat(key), value) << key;
            // The extra line is the closing one that says where the original was copied. The file
            // cut in the middle of a line thus gives three: two for the damage and one for the
            // copy.
            ASSERT_EQ(log.capturedLines().size(), c.logged.size() + 1) << log.all();
            for (size_t i = 0; i < c.logged.size(); ++i) {
                // The fragments stand in the order of the log lines, and each must follow the file
                // name directly, so the line number is checked along with the reason.
                EXPECT_NE(log.capturedLines()[i].find("prefs: " + file + ": " + c.logged[i]), std::string::npos)
                    << log.capturedLines()[i];
                EXPECT_NE(log.capturedLines()[i].find("the line is left out"), std::string::npos) << log.capturedLines()[i];
            }
            EXPECT_NE(log.capturedLines().back().find("the original is copied to " + file + ".damaged-1"), std::string::npos)
                << log.all();
            EXPECT_EQ(readText(file + ".damaged-1"), original);
            EXPECT_EQ(readText(file), original) << "nothing is written before the next save";
            // The store is dirty although no value was set. Without that mark the flush below
            // would have nothing to write and the damaged file would stay in place.
            EXPECT_TRUE(store.dirty());
            ASSERT_TRUE(store.flush());
        }
        // A fresh log, so that the messages of the first open don't hide whether the second one is
        // silent.
        QuietLog again;
        PrefStore back;
        back.open(file, again);
        EXPECT_TRUE(again.capturedLines().empty()) << again.all();
        EXPECT_EQ(back.size(), c.kept.size());
        EXPECT_EQ(readText(file + ".damaged-1"), original);
        // A second copy would mean that the rewritten file was again taken for damaged.
        EXPECT_FALSE(fs::exists(file + ".damaged-2"));
    }
}

// What editors do to a text file is no damage: a byte-order mark, CRLF line ends, blank lines,
// no line feed after the end line.
TEST(PrefStore, WhatEditorsWriteIsRead) {
    // The second file holds a single key, the TRK one, so its expected credits of 0 are what a
    // missing key reads as.
    const std::tuple<const char*, size_t, float> cases[] = {
        {"editor_saved.txt", 2, 1234.5f},           // BOM, CRLF, blank lines
        {"editor_no_last_line_end.txt", 1, 0.0f},  // no line feed after the end line
    };
    for (const auto& [fixture, keys, credits] : cases) {
        SCOPED_TRACE(fixture);
        TempDir tmp;
        const std::string file = tmp.path("prefs.txt");
        fs::copy_file(std::string(SL_FIXTURES_DIR "/prefs/") + fixture, file);
        QuietLog log;
        PrefStore store;
        store.open(file, log);
        EXPECT_TRUE(log.capturedLines().empty()) << log.all();
        EXPECT_EQ(store.size(), keys);
        EXPECT_EQ(store.getInt("TRK0025modelsBought"), 5);
        EXPECT_EQ(store.getFloat("PLRCredits"), credits);
        // Unlike a damaged file, an edited one is not marked for rewriting and no copy of it is
        // made.
        EXPECT_FALSE(store.dirty());
        EXPECT_FALSE(fs::exists(file + ".damaged-1"));
    }
}

// Progress loaded as a NaN or an infinity would stick for ever: it reads as a missing key does.
TEST(PrefStore, ANumberThatIsNotFiniteLoadsAsZeroWithALogLine) {
    TempDir tmp;
    const std::string file = tmp.path("prefs.txt");
    fs::copy_file(SL_FIXTURES_DIR "/prefs/not_finite.txt", file);
    QuietLog log;
    PrefStore store;
    store.open(file, log);
    // Opening accepts these values without a message, as they are valid in the format. The check
    // is made by loadFloat when a key is read, while getFloat hands out infinities and NaNs as
    // they are.
    EXPECT_TRUE(log.capturedLines().empty()) << log.all();
    EXPECT_EQ(store.loadFloat("LVL01TrnsMassOld0"), 5.0f);
    EXPECT_TRUE(log.capturedLines().empty()) << log.all();
    EXPECT_EQ(store.loadFloat("PLRCredits"), 0.0f);
    EXPECT_EQ(store.loadFloat("LVL01CrgPrg0"), 0.0f);
    // One line for each unusable value, in the order of the loadFloat calls. The finite 5 before
    // them added none.
    ASSERT_EQ(log.capturedLines().size(), 2u) << log.all();
    EXPECT_NE(log.capturedLines()[0].find(file + ": key \"PLRCredits\" holds nan:7fc00000, not a usable number; it reads as 0"),
              std::string::npos) << log.all();
    EXPECT_NE(log.capturedLines()[1].find("key \"LVL01CrgPrg0\" holds inf"), std::string::npos) << log.all();
}

// Only a regular file is read, set aside or replaced: a folder, a device or a pipe is refused
// at once (a pipe without waiting on it), left as it is, and nothing is written anywhere.
TEST(PrefStore, APathThatIsNoRegularFileIsRefusedAndLeftAlone) {
    TempDir tmp;
    fs::create_directory(tmp.path("folder"));
    // Nothing ever opens the writing end of this pipe, so a store that opened it for reading in
    // the ordinary way would block and the test would hang.
    ASSERT_EQ(::mkfifo(tmp.path("pipe").c_str(), 0600), 0);
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {tmp.path("folder"), "a folder, not a regular file"},
        {tmp.path("pipe"), "a pipe, not a regular file"},
        {"/dev/null", "a device, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        QuietLog log;
        PrefStore store;
        // open returns the reason for the refusal as text, so a caller can show it without
        // searching the log.
        const std::string why = store.open(c.path, log);
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        store.setInt("PLRCredits", 1);
        // The save fails, but the value stays usable in memory, as the next line checks.
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(store.getInt("PLRCredits"), 1);
        EXPECT_FALSE(fs::exists(c.path + ".unreadable-1"));
        EXPECT_FALSE(fs::exists(c.path + ".tmp"));
    }
    EXPECT_TRUE(fs::is_directory(tmp.path("folder")));
    EXPECT_TRUE(fs::is_fifo(tmp.path("pipe")));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// The temporary file is made new: a link planted where it goes is removed, never followed, and a
// file left by a killed run is replaced.
TEST(PrefStore, TheTemporaryFileIsNeverFollowedThroughALink) {
    TempDir tmp;
    const std::string file = tmp.path("prefs.txt");
    writeText(tmp.path("outside.txt"), "keep me\n");
    // The link points to a file that exists and has content, so a writer following it would
    // visibly overwrite "keep me".
    fs::create_symlink(tmp.path("outside.txt"), file + ".tmp");
    QuietLog log;
    PrefStore store;
    store.open(file, log);
    store.setInt("PLRCredits", 7);
    ASSERT_TRUE(store.flush()) << log.all();
    EXPECT_EQ(readText(tmp.path("outside.txt")), "keep me\n");
    // symlink_status looks at the link itself. A plain exists would follow it and miss a link
    // whose target is gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(file + ".tmp")));
    writeText(file + ".tmp", "left by a killed run");
    store.setInt("PLRCredits", 8);
    ASSERT_TRUE(store.flush()) << log.all();
    store = PrefStore();
    PrefStore back;
    back.open(file, log);
    EXPECT_EQ(back.getInt("PLRCredits"), 8);
    EXPECT_TRUE(log.capturedLines().empty()) << log.all();
}

// One game process per save file: while one store holds the file (its lock file locked), a
// second one reads it but never writes, and says so once.
TEST(PrefStore, ASecondGameOnTheSameFileReadsButDoesNotSave) {
    TempDir tmp;
    const std::string file = tmp.path("prefs.txt");
    QuietLog log;
    // An optional lets the test end this store at a chosen moment, with reset, while the rest of
    // the test goes on.
    std::optional<PrefStore> first(std::in_place);
    first->open(file, log);
    first->setInt("PLRCredits", 1);
    ASSERT_TRUE(first->flush());
    const std::string saved = readText(file);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Another process: reads the first one's values, cannot save, and says so once.
        QuietLog childLog;
        PrefStore second;
        second.open(file, childLog);
        // The child reports through its exit code, since a failed EXPECT in a forked process would
        // not reach the parent's results. 0 means all went well; a later failing check overwrites
        // the code of an earlier one.
        int code = second.getInt("PLRCredits") == 1 ? 0 : 10;
        second.setInt("PLRCredits", 2);
        // The second flush runs only if the first one failed, so a correct run makes two attempts.
        // The single log line demanded below therefore also shows that the message is not
        // repeated.
        if (second.flush() || second.flush()) code = 11;
        if (!second.heldElsewhere()) code = 12;
        if (childLog.capturedLines().size() != 1 ||
            childLog.capturedLines()[0].find("another game is using this save file, so this one does not save") ==
                std::string::npos)
            code = 13;
        // _exit runs no destructors. A normal return would destroy the child's copy of TempDir and
        // delete the folder the parent still uses, then carry on with the test run in a second
        // process.
        _exit(code);
    }
    int status = 0;
    // The parent waits before it resets the first store, so the child's whole run happens while
    // the file is held.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readText(file), saved);
    // Once the first is gone, a new game saves again.
    first.reset();
    PrefStore later;
    later.open(file, log);
    later.setInt("PLRCredits", 3);
    EXPECT_TRUE(later.flush());
    EXPECT_TRUE(log.capturedLines().empty()) << log.all();
}

TEST(PrefStore, EachUnreadableFileGetsANewName) {
    TempDir tmp;
    std::string file = tmp.path("prefs.txt");
    // Number 1 is taken beforehand, so the two broken files must get 2 and 3, and the old one must
    // not be overwritten.
    writeText(file + ".unreadable-1", "kept from long ago\n");
    QuietLog log;
    const char* broken[] = {"first broken\n", "second broken\n"};
    for (int i = 0; i < 2; ++i) {
        writeText(file, broken[i]);
        PrefStore store;
        store.open(file, log);
    }
    EXPECT_EQ(readText(file + ".unreadable-1"), "kept from long ago\n");
    EXPECT_EQ(readText(file + ".unreadable-2"), broken[0]);
    EXPECT_EQ(readText(file + ".unreadable-3"), broken[1]);
    ASSERT_EQ(log.capturedLines().size(), 2u);
    EXPECT_NE(log.capturedLines()[1].find(file + ".unreadable-3"), std::string::npos);
}

TEST(PrefStore, AFailedWriteKeepsThePreviousFileAndRetriesLater) {
    TempDir tmp;
    std::string file = tmp.path("prefs.txt");
    QuietLog log;
    PrefStore store;
    store.open(file, log);
    store.setFloat("PLRCredits", 10.0f);
    ASSERT_TRUE(store.flush());
    std::string before = readText(file);

    // A folder with something in it where the temporary file would go makes every write fail,
    // even for root (an empty one is removed and the write goes on).
    fs::create_directory(file + ".tmp");
    writeText(file + ".tmp/something", "the player's");
    store.setFloat("PLRCredits", 20.0f);
    EXPECT_FALSE(store.flush());
    // A failed write leaves the store dirty, which is what makes a later flush try again.
    EXPECT_TRUE(store.dirty());
    EXPECT_EQ(store.getFloat("PLRCredits"), 20.0f);
    EXPECT_EQ(readText(file), before);
    ASSERT_EQ(log.capturedLines().size(), 1u) << log.all();
    EXPECT_NE(log.capturedLines()[0].find("cannot write " + file), std::string::npos);
    EXPECT_NE(log.capturedLines()[0].find("previous file is kept"), std::string::npos);

    EXPECT_FALSE(store.flush());
    EXPECT_EQ(log.capturedLines().size(), 1u) << "a failure in a row is logged once";
    EXPECT_EQ(store.saveProblem(), "remove " + file + ".tmp, which is in the way") << "what the screen says";

    fs::remove_all(file + ".tmp");
    store.setInt("TRK0050modelsBought", 2);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(store.saveProblem(), "") << "saved: nothing more to say";
    // Only successful writes count: the first one and the last one. The two failed attempts in
    // between add nothing.
    EXPECT_EQ(store.writeCount(), 2);
    PrefStore back;
    back.open(file, log);
    // The 20 was set before the failures and not set again, so it reached the file through the
    // retry, together with the newer key.
    EXPECT_EQ(back.getFloat("PLRCredits"), 20.0f);
    EXPECT_EQ(back.getInt("TRK0050modelsBought"), 2);
}

TEST(PrefStore, AFolderThatCannotBeMadeIsLoggedAndTheValuesStay) {
    TempDir tmp;
    writeText(tmp.path("plain-file"), "not a folder");
    // The path leads through a plain file, so its folder can't be created, whatever rights the
    // user has.
    std::string file = tmp.path("plain-file/game/prefs.txt");
    QuietLog log;
    PrefStore store;
    store.open(file, log);
    // Opening says nothing about the folder. The problem is logged at the first write, when there
    // is something to lose.
    EXPECT_TRUE(log.capturedLines().empty()) << log.all();
    store.setInt("LVL01CrgBit0", 9);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(store.getInt("LVL01CrgBit0"), 9);
    ASSERT_EQ(log.capturedLines().size(), 1u) << log.all();
    EXPECT_NE(log.capturedLines()[0].find("is not a folder"), std::string::npos) << log.all();
    EXPECT_EQ(readText(tmp.path("plain-file")), "not a folder");
}

TEST(PrefStore, AKilledWriterLeavesTheOldOrTheNewFileNeverAMixture) {
    TempDir tmp;
    std::string file = tmp.path("prefs.txt");
    {
        QuietLog log;
        PrefStore store;
        store.open(file, log);
        // Generation 0 gives the first child a complete file to start from and matches the
        // starting value of lastGeneration.
        setGeneration(store, 0);
        ASSERT_TRUE(store.flush());
    }
    // The fixed seed repeats the same series of pauses with the same library, though the exact
    // point of each kill still depends on scheduling.
    std::mt19937 rng(20240606);
    // In microseconds, as usleep takes them, so a kill comes at most about 6 ms after the wait
    // begins, plus any delay in scheduling.
    std::uniform_int_distribution<int> pause(0, 6000);
    int lastGeneration = 0;
    // Many kills at random moments; each leaves a temporary file the next writer replaces.
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            QuietLog log;
            PrefStore store;
            store.open(file, log);
            // The child carries on from the generation on disk, so the numbers rise from round to
            // round and an old file can be told from a new one.
            int g = store.getInt("LVL01CrgBit0");
            // The previous child was killed, so this open also checks that its leftovers cause no
            // message. The codes 3, 4 and 5 tell the failures apart.
            if (!log.capturedLines().empty()) _exit(3);
            for (int i = 0; i < 100000; ++i) {
                setGeneration(store, ++g);
                if (!store.flush()) _exit(4);
                // The byte is sent only after the first flush has succeeded, so once the parent
                // has it, at least one new generation is on disk.
                if (i == 0 && write(ready[1], "r", 1) != 1) _exit(5);
            }
            _exit(0);
        }
        // The parent must close its own writing end. Otherwise, if the child ended before sending
        // the byte, the read below would wait for ever instead of returning 0.
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the writer did not start";
        close(ready[0]);
        usleep(static_cast<useconds_t>(pause(rng)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The loop is long enough that the kill should come first. A child that ended by itself,
        // with an error or after its last round, makes the round invalid.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own with " << WEXITSTATUS(status);

        QuietLog log;
        PrefStore store;
        store.open(file, log);
        ASSERT_TRUE(log.capturedLines().empty()) << log.all();
        ASSERT_EQ(store.size(), sl::test::savedKeyCount(sl::gameRoutes()->count()));
        int g = store.getInt("LVL01CrgBit0");
        // In the first round the child goes from 0 to at least 1 before it sends the byte, so
        // finding 0 here would mean that a finished write was lost.
        EXPECT_GT(g, lastGeneration) << "the first write had finished before the kill";
        // With g = 12 every integer must be 12 and every float 12.5. A single key left at 11 or
        // 11.5 would show a file mixed from two saves.
        for (const auto& k : sl::savedProgressKeys(sl::gameRoutes()->count())) {
            if (k.isFloat) {
                ASSERT_EQ(store.getFloat(k.name), static_cast<float>(g) + 0.5f) << k.name;
            } else {
                ASSERT_EQ(store.getInt(k.name), g) << k.name;
            }
        }
        lastGeneration = g;
    }
    // Through all the rounds no file was judged unreadable, neither by the children nor by the
    // parent.
    EXPECT_EQ(countAsideFiles(file), 0);
}

TEST(PrefStore, DefaultPathIsInTheUserDataFolder) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv may invalidate the pointer that getenv returned. After
    // that, old is only tested for null.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(PrefStore::defaultPath("SupplyLines"), "/data/home/SupplyLines/prefs.txt");
    // The environment belongs to the whole process, so it is put back for the tests that follow. A
    // variable that was not set is removed again, which is not the same as setting it to an empty
    // value.
    if (old) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}
