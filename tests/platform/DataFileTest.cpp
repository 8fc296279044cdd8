// Data tables: values read with the place they were written at, and bad files refused with
// file, place and reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "TestFolder.h"
#include "platform/scene/DataFile.h"

using namespace sl;

namespace {

TEST(DataFile, ReadsValuesOfEveryKindAndKnowsWhereEachWasWritten) {
    const DataNode t = parseDataText(R"(// a comment
      {"name": "light", "price": 1400, "ratio": 2.5, "on": true, "gears": [-3.5, 2.5, 1],
       "rows": [{"a": 1}, {"a": [1, 2, 3]}], /* another */ "odd key": null})",
                                     "t.json");
    EXPECT_EQ(t["name"].asString(), "light");
    EXPECT_EQ(t["price"].asInt(), 1400);
    EXPECT_FLOAT_EQ(t["ratio"].asFloat(), 2.5f);
    EXPECT_TRUE(t["on"].asBool());
    EXPECT_EQ(t["gears"].asFloats(), (std::vector<float>{-3.5f, 2.5f, 1.0f}));
    EXPECT_EQ(t["rows"][1]["a"].asInts(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(t["rows"][1]["a"][2].place(), "$.rows[1].a[2]");
    EXPECT_EQ(t["odd key"].place(), "$[\"odd key\"]");
    EXPECT_EQ(t["odd key"].kind(), DataNode::Kind::Null);
    EXPECT_EQ(t.keys(), (std::vector<std::string>{"name", "price", "ratio", "on", "gears", "rows", "odd key"}));
    EXPECT_TRUE(t.has("rows"));
    EXPECT_FALSE(t.find("nothing"));
    EXPECT_EQ(t["rows"].size(), 2u);
    EXPECT_EQ(t.file(), "t.json");
}

// What a reader asks of a value that is not what it should be, each refused where it was written.
TEST(DataFile, AValueOfTheWrongKindOrRangeIsRefusedAtItsPlace) {
    const DataNode t = parseDataText(R"({"half": 2.5, "huge": 1e39, "big": 3000000000, "text": "x",
                                         "list": [1, "two"], "rows": [{"a": 1}]})",
                                     "t.json");
    struct Case {
        const char* name;
        std::function<void()> read;
        const char* place;
        const char* reason;
    };
    const Case cases[] = {
        {"not whole", [&] { t["half"].asInt(); }, "$.half", "whole number"},
        {"past float range", [&] { t["huge"].asFloat(); }, "$.huge", "outside float range"},
        {"past 32 bits", [&] { t["big"].asInt(); }, "$.big", "32-bit range"},
        {"not a number", [&] { t["text"].asFloat(); }, "$.text", "expected a number, got a string"},
        {"a string in a list of numbers", [&] { t["list"].asInts(); }, "$.list[1]", "got a string"},
        {"missing key", [&] { t["rows"][0]["b"]; }, "$.rows[0]", "missing key 'b'"},
        {"past the end", [&] { t["rows"][3]; }, "$.rows", "no element 3"},
        {"not an array", [&] { t["text"].size(); }, "$.text", "expected an array"},
        {"unknown key", [&] { t["rows"][0].allowOnly({"b", "c"}); }, "$.rows[0].a", "unknown key 'a' (known: b, c)"},
    };
    for (const Case& c : cases) {
        try {
            c.read();
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const SceneError& e) {
            EXPECT_EQ(e.file(), "t.json") << c.name;
            EXPECT_EQ(e.place(), c.place) << c.name << ": " << e.what();
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

TEST(DataFile, BadTextIsRefusedWithItsPlace) {
    struct Case {
        const char* name;
        std::string text;
        const char* place;
        const char* reason;
    };
    const std::string deep = std::string(70, '[') + std::string(70, ']');
    const Case cases[] = {
        {"syntax", "{\"a\": 1,\n \"b\": }", "line 2, column 7", "unexpected"},
        {"key twice", R"({"rows": [{"a": 1}, {"a": 1, "a": 2}]})", "$.rows[1].a", "written twice"},
        {"key twice at the top", R"({"a": 1, "b": [1, 2], "a": 3})", "$.a", "written twice"},
        {"too deep", deep, "$", "nest deeper than 64"},
    };
    for (const Case& c : cases) {
        try {
            parseDataText(c.text, "bad.json");
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const SceneError& e) {
            EXPECT_EQ(e.file(), "bad.json") << c.name;
            EXPECT_EQ(e.place().rfind(c.place, 0), 0u) << c.name << ": " << e.what();
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

TEST(DataFile, AFileThatIsMissingOrNoFileIsRefusedByName) {
    const auto dir = sltest::freshTestFolder("sl_datafile");
    std::ofstream(dir / "ok.json") << R"({"a": [1, 2]})";
    EXPECT_EQ(readDataFile((dir / "ok.json").string())["a"].asInts(), (std::vector<int32_t>{1, 2}));
    for (const std::filesystem::path& p : {dir / "none.json", dir}) {
        try {
            readDataFile(p.string());
            ADD_FAILURE() << p << ": accepted";
        } catch (const SceneError& e) {
            EXPECT_EQ(e.file(), p.string());
        }
    }
    std::filesystem::remove_all(dir);
}

// Scene text written from a table reads back as what the table held.
TEST(DataFile, QuotedTextsAndNumbersReadBackTheSame) {
    for (const std::string s : {"plain", "<b>Quote \"this\"</b>\nand a tab\t and a backslash \\", ""}) {
        const DataNode n = parseDataText("[" + jsonQuoted(s) + "]", "q.json");
        EXPECT_EQ(n[0].asString(), s);
    }
    for (const float f : {0.0f, 1.15f, -5.05f, 2.75f, 0.1f, 1e-7f, 123456.789f}) {
        EXPECT_EQ(parseDataText("[" + jsonNumber(f) + "]", "n.json")[0].asFloat(), f) << jsonNumber(f);
    }
    EXPECT_EQ(jsonNumber(1.15f), "1.15");
}

}  // namespace
