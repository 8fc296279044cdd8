#include "shared/VehicleCatalogue.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "platform/core/ComponentType.h"
#include "platform/scene/DataFile.h"
#include "platform/world/World.h"

namespace sl {

namespace {

/// The newest catalogue format this build reads.
constexpr int kCatalogueVersion = 1;
/// A bought mask has a bit for each model of its class.
constexpr size_t kMaxModelsPerClass = 32;

Vec2 toVec2(const DataNode& n) {
    if (n.kind() != DataNode::Kind::Array || n.size() != 2) n.fail("expected [x, y], got " + n.shown());
    return {n[0].asFloat(), n[1].asFloat()};
}

std::vector<CurveKey> toKeys(const DataNode& n) {
    std::vector<CurveKey> keys;
    for (size_t i = 0; i < n.size(); ++i) {
        const DataNode k = n[i];
        if (k.kind() != DataNode::Kind::Array || k.size() != 2) k.fail("expected a key [time, value], got " + k.shown());
        keys.push_back({k[0].asFloat(), k[1].asFloat()});
    }
    if (keys.empty()) n.fail("a curve needs at least one key");
    for (size_t i = 1; i < keys.size(); ++i)
        if (!(keys[i].time > keys[i - 1].time)) n[i].fail("the keys' times must rise");
    return keys;
}

// Each whole number of list within [lo, hi], or one of the extra values allowed.
void checkEach(const DataNode& list, const std::vector<int32_t>& values, int32_t lo, int32_t hi,
               std::initializer_list<int32_t> extra, const std::string& what) {
    for (size_t i = 0; i < values.size(); ++i) {
        const int32_t v = values[i];
        if ((v >= lo && v <= hi) || std::find(extra.begin(), extra.end(), v) != extra.end()) continue;
        list[i].fail(what);
    }
}

void checkCount(const DataNode& list, size_t count, size_t want) {
    if (count != want) list.fail("expected " + std::to_string(want) + " entries, got " + std::to_string(count));
}

const std::initializer_list<const char*> kPowertrainKeys = {
    "like", "EngTrqMax_x", "EngTrqMax_y", "EngTrqMin_y", "EngTrqIdl_y", "EngPwrMax", "EngPwrCrk", "EngTrqCrkMax",
    "EngSpdRun", "TrnGearRatio", "TrfGearRatio", "DifGearRatio", "NrAxles", "TrkDrvResFacA", "Whl1TrqBrkFac",
    "Whl23TrqBrkFac", "TRNGearDesAry", "TrnLeverSlot", "TRFGearDesAry", "TrfLeverSlot", "FWDGearDesAry",
    "FwdLeverSlot", "ShiftPatternIndex", "AudSrcEngGroup", "AudPitch", "AudVol", "AudPitchTrf", "AudVolTrf",
    "AudPitchTrn", "AudVolTrn", "TransferWhine", "AudCrv0", "AudCrv1", "AudCrv2", "AudCrv3", "AudCrv4",
    "AudCrvTrn0", "AudCrvTrf0"};

/// The powertrains of the sets by name, each value looked up along its "like" chain.
class Powertrains {
public:
    explicit Powertrains(const DataNode& sets) {
        for (const std::string& name : sets.keys()) {
            const DataNode set = sets[name];
            const DataNode p = set["powertrain"];
            p.allowOnly(kPowertrainKeys);
            own.emplace(name, p);
        }
        for (const auto& [name, p] : own)
            if (const auto like = p.find("like")) {
                if (!own.count(like->asString())) like->fail("no set '" + like->asString() + "' to be like");
                std::set<std::string> seen{name};
                for (std::string at = like->asString();;) {
                    if (!seen.insert(at).second) like->fail("the sets are like each other in a circle");
                    const auto next = own.at(at).find("like");
                    if (!next) break;
                    at = next->asString();
                }
            }
    }

    /// The value of key for set name: its own, else that of the set it is like.
    DataNode get(const std::string& name, const char* key) const {
        for (std::string at = name;;) {
            const DataNode& p = own.at(at);
            if (const auto v = p.find(key)) return *v;
            const auto like = p.find("like");
            if (!like) p.fail(std::string("missing key '") + key + "'");
            at = like->asString();
        }
    }

    ParameterSet make(const std::string& name) const {
        ParameterSet s;
        s.name = name;
        auto floats = [&](const char* k) { return get(name, k).asFloats(); };
        auto ints = [&](const char* k) { return get(name, k).asInts(); };
        auto num = [&](const char* k) { return get(name, k).asFloat(); };
        s.EngTrqMax_x = floats("EngTrqMax_x");
        s.EngTrqMax_y = floats("EngTrqMax_y");
        s.EngTrqMin_y = floats("EngTrqMin_y");
        s.EngTrqIdl_y = floats("EngTrqIdl_y");
        // The set-up reads the top speeds from the last two points and the inertia from point 10.
        if (s.EngTrqMax_x.size() < 11) get(name, "EngTrqMax_x").fail("the engine curve needs at least 11 points");
        for (size_t i = 1; i < s.EngTrqMax_x.size(); ++i)
            if (!(s.EngTrqMax_x[i] > s.EngTrqMax_x[i - 1])) get(name, "EngTrqMax_x")[i].fail("the engine speeds must rise");
        for (const char* row : {"EngTrqMax_y", "EngTrqMin_y", "EngTrqIdl_y"})
            checkCount(get(name, row), get(name, row).size(), s.EngTrqMax_x.size());
        s.EngPwrMax = num("EngPwrMax");
        s.EngPwrCrk = num("EngPwrCrk");
        s.EngTrqCrkMax = num("EngTrqCrkMax");
        s.EngSpdRun = num("EngSpdRun");
        s.TrnGearRatio = floats("TrnGearRatio");
        if (s.TrnGearRatio.size() < 2) get(name, "TrnGearRatio").fail("a gearbox needs reverse and at least one forward gear");
        s.TrfGearRatio = floats("TrfGearRatio");
        if (s.TrfGearRatio.empty() || s.TrfGearRatio.size() > 2)
            get(name, "TrfGearRatio").fail("a transfer case has one range or two (high, low)");
        s.DifGearRatio = num("DifGearRatio");
        s.NrAxles = get(name, "NrAxles").asInt();
        if (s.NrAxles != 2 && s.NrAxles != 3) get(name, "NrAxles").fail("a truck has 2 axles or 3");
        s.TrkDrvResFacA = num("TrkDrvResFacA");
        s.Whl1TrqBrkFac = num("Whl1TrqBrkFac");
        s.Whl23TrqBrkFac = num("Whl23TrqBrkFac");
        const auto gears = static_cast<int32_t>(s.TrnGearRatio.size());
        s.TRNGearDesAry = ints("TRNGearDesAry");
        checkCount(get(name, "TRNGearDesAry"), s.TRNGearDesAry.size(), 7);
        checkEach(get(name, "TRNGearDesAry"), s.TRNGearDesAry, 0, gears - 1, {-1, -10},
                  "a gear button selects -1 (neutral), -10 (none) or a gear of TrnGearRatio (0 reverse)");
        s.TrnLeverSlot = ints("TrnLeverSlot");
        checkCount(get(name, "TrnLeverSlot"), s.TrnLeverSlot.size(), 7);
        checkEach(get(name, "TrnLeverSlot"), s.TrnLeverSlot, 0, 6, {}, "the gear lever's slots are 0..6 (TRN0..TRN6)");
        s.TRFGearDesAry = ints("TRFGearDesAry");
        checkCount(get(name, "TRFGearDesAry"), s.TRFGearDesAry.size(), 2);
        checkEach(get(name, "TRFGearDesAry"), s.TRFGearDesAry, 0, static_cast<int32_t>(s.TrfGearRatio.size()) - 1, {-10},
                  "a transfer button selects -10 (none) or a range of TrfGearRatio");
        s.TrfLeverSlot = ints("TrfLeverSlot");
        checkCount(get(name, "TrfLeverSlot"), s.TrfLeverSlot.size(), 3);
        checkEach(get(name, "TrfLeverSlot"), s.TrfLeverSlot, 0, 2, {}, "the transfer lever's slots are 0..2 (TRF0..TRF2)");
        s.FWDGearDesAry = ints("FWDGearDesAry");
        checkCount(get(name, "FWDGearDesAry"), s.FWDGearDesAry.size(), 2);
        checkEach(get(name, "FWDGearDesAry"), s.FWDGearDesAry, 0, 1, {-10}, "a front-drive button selects 0, 1 or -10 (none)");
        s.FwdLeverSlot = ints("FwdLeverSlot");
        checkCount(get(name, "FwdLeverSlot"), s.FwdLeverSlot.size(), 2);
        checkEach(get(name, "FwdLeverSlot"), s.FwdLeverSlot, 0, 1, {}, "the front-drive lever's slots are 0..1 (FWD0, FWD1)");
        s.ShiftPatternIndex = get(name, "ShiftPatternIndex").asInt();
        if (s.ShiftPatternIndex < 0) get(name, "ShiftPatternIndex").fail("a picture index is 0 or more");
        s.AudSrcEngGroup = get(name, "AudSrcEngGroup").asInt();
        if (s.AudSrcEngGroup < 0) get(name, "AudSrcEngGroup").fail("a source index is 0 or more");
        s.AudPitch = floats("AudPitch");
        checkCount(get(name, "AudPitch"), s.AudPitch.size(), 5);
        s.AudVol = floats("AudVol");
        checkCount(get(name, "AudVol"), s.AudVol.size(), 5);
        s.AudPitchTrf = num("AudPitchTrf");
        s.AudVolTrf = num("AudVolTrf");
        s.AudPitchTrn = ints("AudPitchTrn");
        s.AudVolTrn = floats("AudVolTrn");
        s.TransferWhine = get(name, "TransferWhine").asBool();
        const char* curves[5] = {"AudCrv0", "AudCrv1", "AudCrv2", "AudCrv3", "AudCrv4"};
        for (size_t i = 0; i < 5; ++i) s.AudCrv[i] = toKeys(get(name, curves[i]));
        s.AudCrvTrn0 = toKeys(get(name, "AudCrvTrn0"));
        s.AudCrvTrf0 = toKeys(get(name, "AudCrvTrf0"));
        return s;
    }

private:
    std::map<std::string, DataNode> own;
};

std::string relativeFile(const DataNode& n) {
    const std::string& f = n.asString();
    if (f.empty() || f.front() == '/') n.fail("expected a file name relative to the catalogue, got " + n.shown());
    return f;
}

std::string className(const DataNode& n, std::set<std::string>& seen, bool truck) {
    const std::string& name = n.asString();
    const bool known = std::any_of(std::begin(kVehicleClassNames), std::end(kVehicleClassNames),
                                   [&name](const char* k) { return name == k; });
    if (!known || isTruckClassName(name) != truck) {
        std::string list;
        for (const char* k : kVehicleClassNames)
            if (isTruckClassName(k) == truck) list += (list.empty() ? "" : ", ") + std::string(k);
        n.fail("'" + name + "' is not a " + (truck ? "truck" : "trailer") + " class a scene can name (" + list + ")");
    }
    if (!seen.insert(name).second) n.fail("the class '" + name + "' is listed twice");
    return name;
}

DataNode models(const DataNode& cls) {
    const DataNode list = cls["models"];
    if (list.size() == 0) list.fail("a class needs at least one model");
    if (list.size() > kMaxModelsPerClass)
        list.fail("a class holds at most " + std::to_string(kMaxModelsPerClass) + " models (one bit each of its bought mask)");
    return list;
}

int32_t price(const DataNode& model) {
    const int32_t p = model["price"].asInt();
    if (p < 0) model["price"].fail("a price is 0 credits or more");
    return p;
}

std::shared_ptr<const DataNode> objectOrNone(const DataNode& n, const char* key) {
    const auto v = n.find(key);
    if (!v) return nullptr;
    if (v->kind() != DataNode::Kind::Object) v->fail("expected an object, got " + v->shown());
    return std::make_shared<const DataNode>(*v);
}

// ---- the scene piece ----

std::string vec(Vec2 v) { return "[" + jsonNumber(v.x) + ", " + jsonNumber(v.y) + "]"; }

std::string textLabel(const std::string& text) {
    return "[{\"type\": \"TextLabel\", \"text\": " + jsonQuoted(text) + "}]";
}

// The trucks' tree: every class a group, every model an instance of its set's template. In the
// yard the cab stays hidden (the drive screen shows the chosen truck's) and each model shows its
// own picture and description; on the test drive each set's truck is as its file makes it.
std::string trucksTree(const VehicleCatalogue& cat, bool yard) {
    std::string out = "{\"name\": \"Trucks\", \"children\": [";
    for (size_t c = 0; c < cat.trucks.size(); ++c) {
        const TruckClass& tc = cat.trucks[c];
        out += std::string(c ? ",\n  " : "\n  ") + "{\"name\": " + jsonQuoted(tc.name) + ", \"children\": [";
        for (size_t m = 0; m < tc.models.size(); ++m) {
            const TruckModel& tm = tc.models[m];
            const TruckSet& set = *cat.set(tm.set);
            out += std::string(m ? ",\n    " : "\n    ") + "{\"template\": " + jsonQuoted(set.templ) +
                   ", \"name\": \"M" + std::to_string(m) + "\"";
            if (yard) out += ", \"position\": " + vec(set.yardAt);
            if (c != 0 || m != 0) out += ", \"active\": false";
            if (yard) {
                out += ", \"overrides\": {\"Cab.active\": false, \"Chassis/Body.Sprite.image\": " +
                       jsonQuoted(truckPictureName(tc.name, static_cast<int32_t>(m))) + "}";
                out += ", \"components\": " + textLabel(tm.description);
            }
            out += "}";
        }
        out += "]}";
    }
    return out + "]}";
}

// The trailers' tree: the first class shown, the others hidden until the garage shows them; in
// each class its first model. "No trailer" is a model without a body, its description only.
std::string trailersTree(const VehicleCatalogue& cat) {
    std::string out = "{\"name\": \"Trailers\", \"children\": [";
    for (size_t c = 0; c < cat.trailers.size(); ++c) {
        const TrailerClass& tc = cat.trailers[c];
        out += std::string(c ? ",\n  " : "\n  ") + "{\"name\": " + jsonQuoted(tc.name);
        if (c != 0) out += ", \"active\": false";
        out += ", \"children\": [";
        for (size_t m = 0; m < tc.models.size(); ++m) {
            const TrailerModel& tm = tc.models[m];
            out += std::string(m ? ",\n    " : "\n    ") + "{";
            if (tc.noTrailer) {
                out += "\"name\": \"M" + std::to_string(m) + "\"";
                if (m != 0) out += ", \"active\": false";
                out += ", \"components\": " + textLabel(tm.description);
            } else {
                out += "\"template\": " + jsonQuoted(tm.templ) + ", \"name\": \"M" + std::to_string(m) +
                       "\", \"position\": " + vec(tm.yardAt);
                if (m != 0) out += ", \"active\": false";
                out += ", \"args\": {\"description\": " + jsonQuoted(tm.description) +
                       ", \"picture\": " + jsonQuoted(trailerPictureName(tc.name, static_cast<int32_t>(m))) + "}";
            }
            out += "}";
        }
        out += "]}";
    }
    return out + "]}";
}

struct CatalogueSlot {
    std::shared_ptr<const VehicleCatalogue> catalogue;
};

}  // namespace

const TruckModel* VehicleCatalogue::truck(int32_t cls, int32_t model) const {
    if (cls < 0 || static_cast<size_t>(cls) >= trucks.size()) return nullptr;
    const std::vector<TruckModel>& m = trucks[static_cast<size_t>(cls)].models;
    return model >= 0 && static_cast<size_t>(model) < m.size() ? &m[static_cast<size_t>(model)] : nullptr;
}

const TruckSet* VehicleCatalogue::set(const std::string& name) const {
    for (const TruckSet& s : sets)
        if (s.name == name) return &s;
    return nullptr;
}

const ParameterSet* VehicleCatalogue::parameterSet(int32_t cls, int32_t model) const {
    const TruckModel* m = truck(cls, model);
    const TruckSet* s = m ? set(m->set) : nullptr;
    return s ? &s->powertrain : nullptr;
}

const TrailerModel* VehicleCatalogue::trailer(int32_t cls, int32_t model) const {
    if (cls < 0 || static_cast<size_t>(cls) >= trailers.size()) return nullptr;
    const std::vector<TrailerModel>& m = trailers[static_cast<size_t>(cls)].models;
    return model >= 0 && static_cast<size_t>(model) < m.size() ? &m[static_cast<size_t>(model)] : nullptr;
}

std::vector<int32_t> VehicleCatalogue::truckModelCounts() const {
    std::vector<int32_t> out;
    for (const TruckClass& c : trucks) out.push_back(static_cast<int32_t>(c.models.size()));
    return out;
}

std::string boughtMaskKey(const std::string& className) { return className + "modelsBought"; }

std::string truckPictureName(const std::string& className, int32_t model) {
    return "truck_" + className + "_M" + std::to_string(model);
}

std::string trailerPictureName(const std::string& className, int32_t model) {
    return "trailer_" + className + "_M" + std::to_string(model);
}

VehicleCatalogue parseVehicleCatalogue(const DataNode& t) {
    VehicleCatalogue cat;
    cat.file = t.file();
    t.allowOnly({"table", "version", "sets", "trailerFile", "outlines", "trucks", "trailers"});
    if (t["table"].asString() != "vehicles") t["table"].fail("expected the table \"vehicles\", got " + t["table"].shown());
    if (const auto v = t.find("version")) {
        const int32_t version = v->asInt();
        if (version > kCatalogueVersion)
            v->fail("format version " + std::to_string(version) + " is newer than this game reads (" +
                    std::to_string(kCatalogueVersion) + ")");
        if (version < 1) v->fail("format versions start at 1");
    }

    const DataNode sets = t["sets"];
    const Powertrains powertrains(sets);
    for (const std::string& name : sets.keys()) {
        const DataNode row = sets[name];
        row.allowOnly({"file", "template", "yardAt", "powertrain"});
        TruckSet s;
        s.name = name;
        s.file = relativeFile(row["file"]);
        s.templ = row["template"].asString();
        if (s.templ.empty()) row["template"].fail("expected a template's name");
        s.yardAt = toVec2(row["yardAt"]);
        s.powertrain = powertrains.make(name);
        cat.sets.push_back(std::move(s));
    }

    cat.trailerFile = relativeFile(t["trailerFile"]);
    const DataNode outlines = t["outlines"];
    for (const std::string& name : outlines.keys())
        if (outlines[name].kind() != DataNode::Kind::Object) outlines[name].fail("expected an outline, an object");
    cat.outlines = std::make_shared<const DataNode>(outlines);

    std::set<std::string> seen;
    const DataNode trucks = t["trucks"];
    if (trucks.size() == 0) trucks.fail("the catalogue needs at least one truck class (its first model is every player's)");
    for (size_t c = 0; c < trucks.size(); ++c) {
        const DataNode row = trucks[c];
        row.allowOnly({"class", "look", "models"});
        TruckClass tc;
        tc.name = className(row["class"], seen, true);
        tc.look = objectOrNone(row, "look");
        const DataNode list = models(row);
        for (size_t m = 0; m < list.size(); ++m) {
            const DataNode mr = list[m];
            mr.allowOnly({"set", "price", "description", "look", "synchroSecondThird"});
            TruckModel tm;
            tm.set = mr["set"].asString();
            if (!cat.set(tm.set)) mr["set"].fail("no set '" + tm.set + "' in the catalogue's sets");
            tm.price = price(mr);
            tm.description = mr["description"].asString();
            tm.look = objectOrNone(mr, "look");
            if (const auto f = mr.find("synchroSecondThird")) tm.synchroSecondThird = f->asBool();
            tc.models.push_back(std::move(tm));
        }
        cat.trucks.push_back(std::move(tc));
    }

    const DataNode trailers = t["trailers"];
    if (trailers.size() == 0) trailers.fail("the catalogue needs at least one trailer class");
    for (size_t c = 0; c < trailers.size(); ++c) {
        const DataNode row = trailers[c];
        row.allowOnly({"class", "noTrailer", "models"});
        TrailerClass tc;
        tc.name = className(row["class"], seen, false);
        if (const auto f = row.find("noTrailer")) tc.noTrailer = f->asBool();
        const DataNode list = models(row);
        if (tc.noTrailer && list.size() != 1) list.fail("the class without a trailer has exactly one model");
        for (size_t m = 0; m < list.size(); ++m) {
            const DataNode mr = list[m];
            TrailerModel tm;
            if (tc.noTrailer) {
                mr.allowOnly({"price", "description"});
            } else {
                mr.allowOnly({"template", "yardAt", "price", "description", "look"});
                tm.templ = mr["template"].asString();
                if (tm.templ.empty()) mr["template"].fail("expected a template's name");
                tm.yardAt = toVec2(mr["yardAt"]);
                tm.look = objectOrNone(mr, "look");
                if (!tm.look) mr.fail("missing key 'look'");
            }
            tm.price = price(mr);
            tm.description = mr["description"].asString();
            tc.models.push_back(std::move(tm));
        }
        cat.trailers.push_back(std::move(tc));
    }
    return cat;
}

std::shared_ptr<const VehicleCatalogue> readVehicleCatalogue(const std::string& path) {
    return std::make_shared<const VehicleCatalogue>(parseVehicleCatalogue(readDataFile(path)));
}

const VehicleCatalogue& gameVehicles() {
    // Read on first use; a failed read is tried again by the next caller.
    static const std::shared_ptr<const VehicleCatalogue> game =
        readVehicleCatalogue(std::string(SL_CONTENT_DIR) + "/vehicles.json");
    return *game;
}

const VehicleCatalogue& vehicleCatalogue(World& world) {
    const std::shared_ptr<const VehicleCatalogue>& own = world.global<CatalogueSlot>().catalogue;
    return own ? *own : gameVehicles();
}

bool hasVehicleCatalogue(World& world) { return world.global<CatalogueSlot>().catalogue != nullptr; }

void useVehicleCatalogue(World& world, std::shared_ptr<const VehicleCatalogue> catalogue) {
    world.global<CatalogueSlot>().catalogue = std::move(catalogue);
}

std::string vehicleScenePiece(const VehicleCatalogue& cat) {
    std::string out = "{\"version\": 1, \"include\": [";
    for (const TruckSet& s : cat.sets) out += jsonQuoted(s.file) + ", ";
    out += jsonQuoted(cat.trailerFile) + "],\n \"templates\": {\n";
    out += " \"GarageTrucks\": " + trucksTree(cat, true) + ",\n";
    out += " \"GarageTrailers\": " + trailersTree(cat) + ",\n";
    out += " \"TestDriveTrucks\": " + trucksTree(cat, false) + "}}\n";
    return out;
}

void registerVehicleTable(ComponentRegistry& registry) {
    registry.addTable("vehicles", [](const std::string& text, const std::string& file) {
        auto cat = std::make_shared<const VehicleCatalogue>(parseVehicleCatalogue(parseDataText(text, file)));
        ScenePiece piece;
        piece.text = vehicleScenePiece(*cat);
        piece.accept = [cat](World& world) { useVehicleCatalogue(world, cat); };
        return piece;
    });
}

}  // namespace sl
