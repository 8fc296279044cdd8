// Data tables included by scenes: the program's reader of each kind makes a scene piece of the
// rows, read in the table's place; what the world takes from the table it takes only once the
// whole scene has been accepted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SceneTestTypes.h"
#include "TestFolder.h"
#include "platform/scene/TableValues.h"
#include "platform/scene/SceneLoader.h"
#include "platform/world/World.h"

using namespace sl;
using sltest::Gadget;

namespace {

// Loads small scenes whose include list names a table, and checks what reaches the World. The
// registered reader turns the rows into template JSON and hands back an accept callback, which
// writes to Taken, a record kept as a world global. Because the callback counts its own runs, a
// test can tell whether and how often a table was applied. The fixture puts a good table on disk
// before each test, and the tests load scenes that stand, fail after the include, or name a table
// that is refused.
struct Taken {
    int times = 0;
    std::string first;
};

// A kind of table listing gadget names: each row becomes a child of template "Gadgets".
ComponentRegistry registryWithGadgetTable() {
    ComponentRegistry reg = sltest::makeTestRegistry();
    reg.addTable("gadgets", [](const std::string& text, const std::string& file) {
        std::vector<std::string> names;
        try {
            const DataValue table = readDataText(text, file);
            for (const DataValue& row : dataArray(dataMember(table, "rows"))) names.push_back(dataString(row));
        } catch (const DataError& e) {
            // The DataError text already starts with the file name and ": ", which SceneError adds
            // itself, so those file.size() + 2 characters are cut to avoid naming the file twice.
            throw SceneError(file, "", std::string(e.what()).substr(file.size() + 2));
        }
        std::string children;
        // The row index becomes count, so rows left and right give 0 and 1, which lets a test
        // check the order.
        for (size_t i = 0; i < names.size(); ++i)
            children += std::string(i ? ", " : "") + "{\"name\": " + jsonQuoted(names[i]) +
                        ", \"components\": [{\"type\": \"Gadget\", \"count\": " + std::to_string(i) + "}]}";
        ScenePiece piece;
        piece.text = "{\"templates\": {\"Gadgets\": {\"name\": \"Gadgets\", \"children\": [" + children + "]}}}";
        const std::string first = names.empty() ? "" : names[0];
        // The callback runs after this reader has returned, so it holds its own copy of the name
        // rather than a reference to the local list.
        piece.accept = [first](World& w) {
            ++w.global<Taken>().times;
            w.global<Taken>().first = first;
        };
        return piece;
    });
    return reg;
}

class SceneTable : public ::testing::Test {
protected:
    // Must stay declared before world, which is constructed from it.
    ComponentRegistry reg = registryWithGadgetTable();
    World world{reg};
    std::filesystem::path dir = sltest::freshTestFolder("sl_scenetable");
    void SetUp() override {
        std::ofstream(dir / "gadgets.json") << R"(// the rows
            {"table": "gadgets", "rows": ["left", "right"]})";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Written beside gadgets.json, so a bare file name in an include finds the table.
    std::string scene(const std::string& body) {
        const std::string path = (dir / "scene.json").string();
        std::ofstream(path) << body;
        return path;
    }
};

TEST_F(SceneTable, AnIncludedTableGivesItsTemplatesAndTheWorldWhatItTakes) {
    loadScene(world, scene(R"({"include": ["gadgets.json", "gadgets.json"], "objects": [{"template": "Gadgets"}]})"));
    ASSERT_NE(world.findPathAny("Gadgets/left"), nullptr);
    EXPECT_EQ(world.findPathAny("Gadgets/right")->getComponent<Gadget>()->count, 1);
    // Read once, however often it is included; taken once the scene stood.
    EXPECT_EQ(world.global<Taken>().times, 1);
    EXPECT_EQ(world.global<Taken>().first, "left");
}

TEST_F(SceneTable, ARefusedSceneLeavesTheWorldWithoutWhatItsTableWouldHaveGiven) {
    // The unknown type sits in the second object, so the refusal comes with a good table and a
    // good first object before it.
    EXPECT_THROW(loadScene(world, scene(R"({"include": ["gadgets.json"], "objects": [{"template": "Gadgets"},
                                           {"name": "x", "components": [{"type": "NoSuchType"}]}]})")),
                 SceneError);
    EXPECT_EQ(world.global<Taken>().times, 0);
    // The first object would have loaded alone, yet it must not remain either.
    EXPECT_EQ(world.rootCount(), 0u);
}

TEST_F(SceneTable, AnUnknownKindOrABadRowIsRefusedInTheTablesFile) {
    std::ofstream(dir / "odd.json") << R"({"table": "widgets", "rows": []})";
    std::ofstream(dir / "bad.json") << R"({"table": "gadgets", "rows": ["left", 7]})";
    struct Case {
        const char* include;
        const char* place;
        const char* reason;
    };
    for (const Case c : {Case{"odd.json", "$.table", "no kind of table 'widgets' (known: gadgets)"},
                         Case{"bad.json", "$.rows[1]", "expected a string, got a whole number"}}) {
        try {
            loadScene(world, scene(std::string(R"({"include": [")") + c.include + R"("]})"));
            ADD_FAILURE() << c.include << ": accepted";
        } catch (const SceneError& e) {
            // Errors carry the normalised path, so the expected one is normalised too.
            const std::string file = (dir / c.include).lexically_normal().string();
            EXPECT_EQ(e.file(), file) << e.what();
            EXPECT_EQ(std::string(e.what()), file + ": " + c.place + ": " + c.reason) << e.what();
        }
    }
}

// Scene text written from a table reads back as what the table held.
TEST(SceneText, QuotedTextsAndNumbersReadBackTheSame) {
    for (const std::string s : {"plain", "<b>Quote \"this\"</b>\nand a tab\t and a backslash \\", ""})
        EXPECT_EQ(readDataText("[" + jsonQuoted(s) + "]", "q.json").items()[0].string(), s);
    // Compared exactly, without tolerance: each float must come back as the same value.
    for (const float f : {0.0f, 1.15f, -5.05f, 2.75f, 0.1f, 1e-7f, 123456.789f})
        EXPECT_EQ(dataFloat(readDataText("[" + jsonNumber(f) + "]", "n.json").items()[0]), f) << jsonNumber(f);
    EXPECT_EQ(jsonNumber(1.15f), "1.15");  // the shortest that reads back so
}

}  // namespace
