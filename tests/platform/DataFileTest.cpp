// Data files (tables of game data): read whole, every value with its place, in the file's order;
// a file that is missing, not a regular file or not well-formed JSON is refused with the file,
// the place and the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TestNames.h"
#include "platform/TestFolder.h"
#include "platform/scene/DataFile.h"

namespace sl {
namespace {

TEST(DataFile, ValuesKeepTheirPlacesKindsAndTheFilesOrder) {
    // The text contains both comment styles, so the reader must skip them without disturbing
    // values or places.
    const DataValue v = readDataText(R"(// a table
        {"b": [1, 2.5, "x", true, null], /* two */ "a": {"z": 1, "y": 2}})",
                                     "t.json");
    ASSERT_TRUE(v.isObject());
    ASSERT_EQ(v.members().size(), 2u);
    EXPECT_EQ(v.members()[0].first, "b");  // as written, not sorted
    const DataValue& b = *v.find("b");
    ASSERT_EQ(b.items().size(), 5u);
    EXPECT_TRUE(b.items()[0].isInteger());
    EXPECT_FALSE(b.items()[1].isInteger());
    EXPECT_EQ(b.items()[1].number(), 2.5);
    EXPECT_EQ(b.items()[2].string(), "x");
    EXPECT_TRUE(b.items()[3].boolean());
    EXPECT_EQ(b.items()[4].kind(), DataValue::Kind::Null);
    // A place starts at $ for the root and adds .key or [index] for each step down, counting from
    // zero. The third item of b is therefore $.b[2].
    EXPECT_EQ(b.items()[2].place(), "$.b[2]");
    EXPECT_EQ(v.find("a")->members()[0].first, "z");
    EXPECT_EQ(v.find("a")->find("y")->place(), "$.a.y");
    EXPECT_EQ(v.find("a")->find("y")->file(), "t.json");
    EXPECT_EQ(v.find("c"), nullptr);
    try {
        // fail() throws, putting the file and the value's place before the message. FAIL() is
        // reached only if it returns.
        b.items()[2].fail("not this one");
        FAIL();
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(), "t.json: $.b[2]: not this one");
    }
}

struct BadData {
    const char* name;
    std::string text;
    std::string message;  // what() in full
};

// GoogleTest finds this by argument type and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const BadData& b, std::ostream* os) { *os << b.name; }

class BadDataText : public ::testing::TestWithParam<BadData> {};

TEST_P(BadDataText, IsRefusedWithItsPlace) {
    try {
        readDataText(GetParam().text, "t.json");
        FAIL() << "accepted";
    } catch (const DataError& e) {
        // Compares the entire message, so any change in wording, place or position fails the case.
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

// In the syntax error, the second line is " 2,]}", which puts the unexpected bracket in column 4.
// The number 1e400 is refused because a double ends near 1.8e308.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadDataText,
    ::testing::Values(
        BadData{"a key twice", R"({"a": 1, "r": [{"k": 1}, {"k": 2, "k": 3}]})",
                "t.json: $.r[1].k: key \"k\" is written twice in one object"},
        BadData{"a syntax error", "{\"a\": [1,\n 2,]}",
                "t.json: line 2, column 4: syntax error while parsing value - unexpected ']'; expected '[', '{', or a literal"},
        BadData{"nested too deep", std::string(101, '[') + std::string(101, ']'),
                "t.json: $" + [] {
                    // The outermost of the 101 arrays is $ itself, so the first one past the limit
                    // lies 100 steps down.
                    std::string p;
                    for (int i = 0; i < 100; ++i) p += "[0]";
                    return p;
                }() + ": arrays and objects nested deeper than 100 levels"},
        BadData{"a number past a double", "{\"a\": 1e400}",
                "t.json: line 1, column 7: number overflow parsing '1e400'"}),
    sltest::PrintedName());

TEST(DataFile, AMissingFileOrAFolderIsRefusedByItsName) {
    const std::filesystem::path dir = sltest::freshTestFolder("sl_datafile");
    // The second path is the folder itself, which exists but is not a regular file.
    for (const std::filesystem::path& p : {dir / "none.json", dir}) {
        try {
            readDataFile(p.string());
            FAIL() << p;
        } catch (const DataError& e) {
            // Checks only that the message starts with the path and a colon, leaving the reason
            // after it open.
            EXPECT_EQ(std::string(e.what()).rfind(p.string() + ": ", 0), 0u) << e.what();
        }
    }
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before it is read.
    std::ofstream(dir / "ok.json") << "{\"a\": 1}";
    EXPECT_EQ(readDataFile((dir / "ok.json").string()).find("a")->number(), 1.0);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sl
