/*
 * Turns the vehicle catalogue's JSON into checked structs, and those structs into the text of a
 * scene piece. parseVehicleCatalogue reads the sets first, because the truck models name them, and
 * every refusal is raised on the value at fault, so its message can say where it stands. The tree
 * builders rely on those checks and look sets up without testing again. When a scene includes the
 * table, registerVehicleTable's reader parses it, writes the templates from it and leaves a
 * callback that puts the same catalogue into the world's slot. A world whose slot is empty is
 * served the game's own catalogue, read on first use and kept in a function static.
 */
#include "shared/VehicleCatalogue.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "platform/core/ComponentType.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TableValues.h"
#include "platform/world/World.h"

namespace sl {

namespace {

/// The newest catalogue format this build reads.
constexpr int kCatalogueVersion = 1;
/// A bought mask has a bit for each model of its class.
constexpr size_t kMaxModelsPerClass = 32;

Vec2 toVec2(const DataValue& n) {
    const std::vector<DataValue>& xy = dataArray(n);
    if (xy.size() != 2) n.fail("expected [x, y], " + std::to_string(xy.size()) + " numbers");
    return {dataFloat(xy[0]), dataFloat(xy[1])};
}

// Reads a curve as [time, value] pairs. Every entry either becomes a key or is refused, so keys[i]
// and n.items()[i] stay the same entry and the check on the times can point at the right one.
std::vector<CurveKey> toKeys(const DataValue& n) {
    std::vector<CurveKey> keys;
    for (const DataValue& k : dataArray(n)) {
        if (k.kind() != DataValue::Kind::Array || k.items().size() != 2)
            k.fail("expected a key [time, value], got " + k.described());
        keys.push_back({dataFloat(k.items()[0]), dataFloat(k.items()[1])});
    }
    if (keys.empty()) n.fail("a curve needs at least one key");
    // Times must rise strictly: 0, 5, 5 is refused at the third key. Written as !(a > b), the test
    // refuses a NaN as well as equal or falling times.
    for (size_t i = 1; i < keys.size(); ++i)
        if (!(keys[i].time > keys[i - 1].time)) n.items()[i].fail("the keys' times must rise");
    return keys;
}

// Each whole number of list within [lo, hi], or one of the extra values allowed.
void checkEach(const DataValue& list, const std::vector<int32_t>& values, int32_t lo, int32_t hi,
               std::initializer_list<int32_t> extra, const std::string& what) {
    // values must have been read from list one for one, as the index found in the one picks the
    // entry to blame in the other. With lo 0, hi 5 and the extras -1 and -10, the values 0 to 5,
    // -1 and -10 pass, while 6 and -2 are refused.
    for (size_t i = 0; i < values.size(); ++i) {
        const int32_t v = values[i];
        if ((v >= lo && v <= hi) || std::find(extra.begin(), extra.end(), v) != extra.end()) continue;
        list.items()[i].fail(what);
    }
}

void checkCount(const DataValue& list, size_t count, size_t want) {
    if (count != want) list.fail("expected " + std::to_string(want) + " entries, got " + std::to_string(count));
}

// The keys a powertrain row may have; the constructor refuses a row with any other. A parameter
// added to make() has to be added here too, or no set could give it.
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
    // Two passes: all rows are collected before any "like" is followed, so a set may be like one
    // that stands further down the file. Only pointers to the rows are kept, so the table must
    // outlive this object.
    explicit Powertrains(const DataValue& sets) {
        for (const auto& [name, set] : dataMember(sets, "sets").members()) {
            const DataValue& p = dataMember(set, "powertrain");
            dataAllowOnly(p, kPowertrainKeys);
            own.emplace(name, &p);
        }
        for (const auto& [name, p] : own)
            if (const DataValue* like = p->find("like")) {
                if (!own.count(dataString(*like))) like->fail("no set '" + like->string() + "' to be like");
                // The walk starts with the set's own name already seen, so a set like itself is
                // caught at the first step. With A like B and B like A, starting from A, B is new,
                // then A comes up again and is refused. get() follows the same links without a
                // guard and depends on this check to come to an end.
                std::set<std::string> seen{name};
                for (std::string at = like->string();;) {
                    if (!seen.insert(at).second) like->fail("the sets are like each other in a circle");
                    const DataValue* next = own.at(at)->find("like");
                    if (!next) break;
                    at = dataString(*next);
                }
            }
    }

    /// The value of key for set name: its own, else that of the set it is like.
    const DataValue& get(const std::string& name, const char* key) const {
        // The nearest set that has the key wins: if C is like B and B is like A, a key found only
        // in A is reached after C and B. A key is taken whole, so a set that gives its own array
        // replaces the inherited one and does not merge with it. When no set has the key, the
        // failure is raised on the last set of the chain, not on the one asked for.
        for (std::string at = name;;) {
            const DataValue& p = *own.at(at);
            if (const DataValue* v = p.find(key)) return *v;
            const DataValue* like = p.find("like");
            if (!like) p.fail(std::string("missing key '") + key + "'");
            at = like->string();
        }
    }

    // Builds the full parameter set of one name, inherited values included, and checks the values
    // in that combination. A set that shortens TrnGearRatio but inherits its gear buttons is
    // therefore checked against its own shorter gearbox, and the failure then points at the
    // inherited row.
    ParameterSet make(const std::string& name) const {
        ParameterSet s;
        s.name = name;
        auto floats = [&](const char* k) { return dataFloats(get(name, k)); };
        auto ints = [&](const char* k) { return dataInts(get(name, k)); };
        auto num = [&](const char* k) { return dataFloat(get(name, k)); };
        s.EngTrqMax_x = floats("EngTrqMax_x");
        s.EngTrqMax_y = floats("EngTrqMax_y");
        s.EngTrqMin_y = floats("EngTrqMin_y");
        s.EngTrqIdl_y = floats("EngTrqIdl_y");
        // The set-up reads the top speeds from the last two points and the inertia from point 10.
        if (s.EngTrqMax_x.size() < 11) get(name, "EngTrqMax_x").fail("the engine curve needs at least 11 points");
        // Strictly rising speeds keep neighbouring points apart, so no two torque values share one
        // engine speed.
        for (size_t i = 1; i < s.EngTrqMax_x.size(); ++i)
            if (!(s.EngTrqMax_x[i] > s.EngTrqMax_x[i - 1])) get(name, "EngTrqMax_x").items()[i].fail("the engine speeds must rise");
        // The torque rows have no speeds of their own: entry i belongs to speed point i, so each
        // row must be exactly as long as EngTrqMax_x.
        for (const char* row : {"EngTrqMax_y", "EngTrqMin_y", "EngTrqIdl_y"})
            checkCount(get(name, row), get(name, row).items().size(), s.EngTrqMax_x.size());
        s.EngPwrMax = num("EngPwrMax");
        s.EngPwrCrk = num("EngPwrCrk");
        s.EngTrqCrkMax = num("EngTrqCrkMax");
        s.EngSpdRun = num("EngSpdRun");
        s.TrnGearRatio = floats("TrnGearRatio");
        // Index 0 is reverse, so two ratios are the least that give a forward gear.
        if (s.TrnGearRatio.size() < 2) get(name, "TrnGearRatio").fail("a gearbox needs reverse and at least one forward gear");
        s.TrfGearRatio = floats("TrfGearRatio");
        if (s.TrfGearRatio.empty() || s.TrfGearRatio.size() > 2)
            get(name, "TrfGearRatio").fail("a transfer case has one range or two (high, low)");
        s.DifGearRatio = num("DifGearRatio");
        s.NrAxles = dataInt(get(name, "NrAxles"));
        if (s.NrAxles != 2 && s.NrAxles != 3) get(name, "NrAxles").fail("a truck has 2 axles or 3");
        s.TrkDrvResFacA = num("TrkDrvResFacA");
        s.Whl1TrqBrkFac = num("Whl1TrqBrkFac");
        s.Whl23TrqBrkFac = num("Whl23TrqBrkFac");
        // The count includes reverse, so the highest gear a button may select is gears - 1: with
        // six ratios, 0 to 5. The same entry may also be -1 for neutral or -10 for a button that
        // is not there.
        const auto gears = static_cast<int32_t>(s.TrnGearRatio.size());
        s.TRNGearDesAry = ints("TRNGearDesAry");
        checkCount(get(name, "TRNGearDesAry"), s.TRNGearDesAry.size(), 7);
        checkEach(get(name, "TRNGearDesAry"), s.TRNGearDesAry, 0, gears - 1, {-1, -10},
                  "a gear button selects -1 (neutral), -10 (none) or a gear of TrnGearRatio (0 reverse)");
        // The lever tables run the other way from the button tables, from a lever position to a
        // slot. No extra values are allowed here: each position must name a real slot, even on a
        // truck with fewer gears.
        s.TrnLeverSlot = ints("TrnLeverSlot");
        checkCount(get(name, "TrnLeverSlot"), s.TrnLeverSlot.size(), 7);
        checkEach(get(name, "TrnLeverSlot"), s.TrnLeverSlot, 0, 6, {}, "the gear lever's slots are 0..6 (TRN0..TRN6)");
        s.TRFGearDesAry = ints("TRFGearDesAry");
        checkCount(get(name, "TRFGearDesAry"), s.TRFGearDesAry.size(), 2);
        // The range follows the number of transfer ratios, already known to be one or two: with
        // one only 0 is allowed, with two 0 and 1. -10 stands for an absent button in both cases.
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
        s.ShiftPatternIndex = dataInt(get(name, "ShiftPatternIndex"));
        if (s.ShiftPatternIndex < 0) get(name, "ShiftPatternIndex").fail("a picture index is 0 or more");
        s.AudSrcEngGroup = dataInt(get(name, "AudSrcEngGroup"));
        // Only the lower end is checked here: the catalogue does not say how many sources there
        // are. The same goes for the picture index above.
        if (s.AudSrcEngGroup < 0) get(name, "AudSrcEngGroup").fail("a source index is 0 or more");
        s.AudPitch = floats("AudPitch");
        checkCount(get(name, "AudPitch"), s.AudPitch.size(), 5);
        s.AudVol = floats("AudVol");
        checkCount(get(name, "AudVol"), s.AudVol.size(), 5);
        s.AudPitchTrf = num("AudPitchTrf");
        s.AudVolTrf = num("AudVolTrf");
        s.AudPitchTrn = ints("AudPitchTrn");
        s.AudVolTrn = floats("AudVolTrn");
        s.TransferWhine = dataBool(get(name, "TransferWhine"));
        // The order of the names is the order of the array: AudCrv[i] takes the key AudCrv
        // followed by i.
        const char* curves[5] = {"AudCrv0", "AudCrv1", "AudCrv2", "AudCrv3", "AudCrv4"};
        for (size_t i = 0; i < 5; ++i) s.AudCrv[i] = toKeys(get(name, curves[i]));
        s.AudCrvTrn0 = toKeys(get(name, "AudCrvTrn0"));
        s.AudCrvTrf0 = toKeys(get(name, "AudCrvTrf0"));
        return s;
    }

private:
    // Each set's powertrain row by set name. The pointers lead into the table given to the
    // constructor and are not owned.
    std::map<std::string, const DataValue*> own;
};

// Returns the name as the file has it, without joining it to a folder; vehicleScenePiece writes it
// unchanged into the include list.
std::string relativeFile(const DataValue& n) {
    const std::string& f = dataString(n);
    if (f.empty() || f.front() == '/') n.fail("expected a file name relative to the catalogue, got \"" + f + "\"");
    return f;
}

// Checks a class name against the names a scene can give, and against the kind of list it stands
// in: TRL0100 is a known class but is refused among the trucks, with the truck classes listed in
// the message. The name enters seen only after that.
std::string className(const DataValue& n, std::set<std::string>& seen, bool truck) {
    const std::string& name = dataString(n);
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

// The rows returned belong to the table, so they are good only as long as it is. With at least one
// row guaranteed, every class has the M0 that the scene trees leave active for it or for the first
// class.
const std::vector<DataValue>& models(const DataValue& cls) {
    const DataValue& list = dataMember(cls, "models");
    const std::vector<DataValue>& rows = dataArray(list);
    if (rows.empty()) list.fail("a class needs at least one model");
    if (rows.size() > kMaxModelsPerClass)
        list.fail("a class holds at most " + std::to_string(kMaxModelsPerClass) + " models (one bit each of its bought mask)");
    return rows;
}

int32_t price(const DataValue& model) {
    const int32_t p = dataInt(dataMember(model, "price"));
    if (p < 0) dataMember(model, "price").fail("a price is 0 credits or more");
    return p;
}

// An absent key gives nullptr, which is not an error here; a caller that needs the object has to
// test for it. The result is a separate DataValue, so the catalogue keeps no pointer into the
// table it was read from.
std::shared_ptr<const DataValue> objectOrNone(const DataValue& n, const char* key) {
    const DataValue* v = dataOptional(n, key);
    if (!v) return nullptr;
    if (v->kind() != DataValue::Kind::Object) v->fail("expected an object, got " + v->described());
    return std::make_shared<const DataValue>(*v);
}

// ---- the scene piece ----

std::string vec(Vec2 v) { return "[" + jsonNumber(v.x) + ", " + jsonNumber(v.y) + "]"; }

// Makes a whole components array with the label as its one entry, so callers put it straight after
// "components". Quoting the text keeps quotation marks in a description from ending the JSON
// string early.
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
            // The dereference rests on the parser having refused any model whose set is unknown. A
            // catalogue put together in code must keep to the same rule.
            const TruckSet& set = *cat.set(tm.set);
            out += std::string(m ? ",\n    " : "\n    ") + "{\"template\": " + jsonQuoted(set.templ) +
                   ", \"name\": \"M" + std::to_string(m) + "\"";
            if (yard) out += ", \"position\": " + vec(set.yardAt);
            // The class groups get no flag; it is the models that are switched off, all but M0 of
            // the first class. With two classes of two models, only the first of the four trucks
            // starts active.
            if (c != 0 || m != 0) out += ", \"active\": false";
            if (yard) {
                // The override paths name objects inside the set's template: its Cab, and the Body
                // under its Chassis. The models of one set share a template and differ in the yard
                // only by this picture and the label below.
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
        // Hiding works on two levels here, unlike the trucks: the group is hidden for every class
        // but the first, and within each group every model but M0. Showing another class's group
        // is therefore enough to bring up its first model.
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
                // A trailer's text and picture go in as arguments of its template, where a truck
                // gets overrides and an added label.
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

// What a world keeps of its catalogue. An empty pointer is a normal state and means that the
// game's own is used.
struct CatalogueSlot {
    std::shared_ptr<const VehicleCatalogue> catalogue;
};

}  // namespace

// A selection out of range on either index gives nullptr, so callers can pass one on without
// checking it first. The pointer leads into the catalogue's own vector and holds only while the
// catalogue lives and that list is not changed.
const TruckModel* VehicleCatalogue::truck(int32_t cls, int32_t model) const {
    if (cls < 0 || static_cast<size_t>(cls) >= trucks.size()) return nullptr;
    const std::vector<TruckModel>& m = trucks[static_cast<size_t>(cls)].models;
    return model >= 0 && static_cast<size_t>(model) < m.size() ? &m[static_cast<size_t>(model)] : nullptr;
}

// A search from the front by exact name. The parser calls it as well, on the catalogue it is still
// filling, which works because all sets are in before the first truck model is read.
const TruckSet* VehicleCatalogue::set(const std::string& name) const {
    for (const TruckSet& s : sets)
        if (s.name == name) return &s;
    return nullptr;
}

// Goes from the model to its set's name and from there to the set; a miss at either step gives
// nullptr. Models that name the same set get the same ParameterSet object.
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

// For TRK0025 the key is TRK0025modelsBought. Progress is saved under this name, so a different
// spelling would no longer find the masks already saved.
std::string boughtMaskKey(const std::string& className) { return className + "modelsBought"; }

// Gives truck_TRK0025_M0 for the first model of TRK0025. The number counts from 0 without padding,
// as the M0, M1 object names in the scene trees do.
std::string truckPictureName(const std::string& className, int32_t model) {
    return "truck_" + className + "_M" + std::to_string(model);
}

std::string trailerPictureName(const std::string& className, int32_t model) {
    return "trailer_" + className + "_M" + std::to_string(model);
}

// Reads strictly: a key that a row is not meant to have is refused rather than passed over, so a
// misspelt optional key cannot go unnoticed. The first refusal ends the reading, and no
// half-filled catalogue is returned.
VehicleCatalogue parseVehicleCatalogue(const DataValue& t) {
    VehicleCatalogue cat;
    cat.file = t.file();
    dataAllowOnly(t, {"table", "version", "sets", "trailerFile", "outlines", "trucks", "trailers"});
    if (dataString(dataMember(t, "table")) != "vehicles")
        dataMember(t, "table").fail("expected the table \"vehicles\", got \"" + dataMember(t, "table").string() + "\"");
    // The version may be left out. When given, 1 passes, 2 is refused as too new and 0 as below
    // the first.
    if (const DataValue* v = dataOptional(t, "version")) {
        const int32_t version = dataInt(*v);
        if (version > kCatalogueVersion)
            v->fail("format version " + std::to_string(version) + " is newer than this game reads (" +
                    std::to_string(kCatalogueVersion) + ")");
        if (version < 1) v->fail("format versions start at 1");
    }

    // Built from all the sets before the loop makes the first one, since a set's values may come
    // from a row the loop has not reached yet.
    const Powertrains powertrains(t);
    for (const auto& [name, row] : dataMember(t, "sets").members()) {
        dataAllowOnly(row, {"file", "template", "yardAt", "powertrain"});
        TruckSet s;
        s.name = name;
        s.file = relativeFile(dataMember(row, "file"));
        s.templ = dataString(dataMember(row, "template"));
        if (s.templ.empty()) dataMember(row, "template").fail("expected a template's name");
        s.yardAt = toVec2(dataMember(row, "yardAt"));
        s.powertrain = powertrains.make(name);
        cat.sets.push_back(std::move(s));
    }

    cat.trailerFile = relativeFile(dataMember(t, "trailerFile"));
    const DataValue& outlines = dataMember(t, "outlines");
    for (const auto& [name, o] : outlines.members())
        if (o.kind() != DataValue::Kind::Object) o.fail("expected an outline, an object");
    if (outlines.kind() != DataValue::Kind::Object) outlines.fail("expected the outlines by name, an object");
    // The outlines are kept as data: beyond each being an object, nothing in them is checked here.
    cat.outlines = std::make_shared<const DataValue>(outlines);

    // One set of names serves both the truck and the trailer classes, so it has to live across the
    // two loops.
    std::set<std::string> seen;
    const DataValue& trucks = dataMember(t, "trucks");
    if (dataArray(trucks).empty()) trucks.fail("the catalogue needs at least one truck class (its first model is every player's)");
    for (const DataValue& row : trucks.items()) {
        dataAllowOnly(row, {"class", "look", "models"});
        TruckClass tc;
        tc.name = className(dataMember(row, "class"), seen, true);
        tc.look = objectOrNone(row, "look");
        for (const DataValue& mr : models(row)) {
            dataAllowOnly(mr, {"set", "price", "description", "look", "synchroSecondThird"});
            TruckModel tm;
            tm.set = dataString(dataMember(mr, "set"));
            // Refusing an unknown set here, where the place in the file is still known, is what
            // lets trucksTree use the set without a test.
            if (!cat.set(tm.set)) dataMember(mr, "set").fail("no set '" + tm.set + "' in the catalogue's sets");
            tm.price = price(mr);
            tm.description = dataString(dataMember(mr, "description"));
            tm.look = objectOrNone(mr, "look");
            if (const DataValue* f = dataOptional(mr, "synchroSecondThird")) tm.synchroSecondThird = dataBool(*f);
            tc.models.push_back(std::move(tm));
        }
        cat.trucks.push_back(std::move(tc));
    }

    const DataValue& trailers = dataMember(t, "trailers");
    if (dataArray(trailers).empty()) trailers.fail("the catalogue needs at least one trailer class");
    for (const DataValue& row : trailers.items()) {
        dataAllowOnly(row, {"class", "noTrailer", "models"});
        TrailerClass tc;
        tc.name = className(dataMember(row, "class"), seen, false);
        if (const DataValue* f = dataOptional(row, "noTrailer")) tc.noTrailer = dataBool(*f);
        const std::vector<DataValue>& list = models(row);
        // The one model stands for the choice itself: it has a price and a description but nothing
        // to place in the yard, which is why template, yardAt and look are refused for it below.
        if (tc.noTrailer && list.size() != 1) dataMember(row, "models").fail("the class without a trailer has exactly one model");
        for (const DataValue& mr : list) {
            TrailerModel tm;
            if (tc.noTrailer) {
                dataAllowOnly(mr, {"price", "description"});
            } else {
                dataAllowOnly(mr, {"template", "yardAt", "price", "description", "look"});
                tm.templ = dataString(dataMember(mr, "template"));
                if (tm.templ.empty()) dataMember(mr, "template").fail("expected a template's name");
                tm.yardAt = toVec2(dataMember(mr, "yardAt"));
                tm.look = objectOrNone(mr, "look");
                // A trailer must bring its own look, because a trailer class has none to share. A
                // truck model may leave its look out, as its class can have one.
                if (!tm.look) mr.fail("missing key 'look'");
            }
            tm.price = price(mr);
            tm.description = dataString(dataMember(mr, "description"));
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
    static const std::shared_ptr<const VehicleCatalogue> game = [] {
        std::string tried;
        for (const std::string& folder : fallbackContentFolders()) {
            const std::string file = (std::filesystem::path(folder) / "vehicles.json").string();
            // With an error code the test does not throw: a folder that is missing or cannot be
            // looked into counts as one without the file, and the search goes on.
            std::error_code ec;
            // The first folder with the file decides. If that file is then refused, the error goes
            // to the caller and the later folders are not tried.
            if (std::filesystem::is_regular_file(file, ec)) return readVehicleCatalogue(file);
            tried += (tried.empty() ? "" : ", ") + folder;
        }
        throw DataError("vehicles.json", "", "the game's vehicle catalogue is in none of the content folders (" +
                                                 (tried.empty() ? std::string("none named") : tried) + ")");
    }();
    return *game;
}

// Only a world without a catalogue of its own reaches gameVehicles, so only there can this call
// read a file and throw. The reference is good as long as the world keeps that catalogue;
// useVehicleCatalogue may release it.
const VehicleCatalogue& vehicleCatalogue(World& world) {
    const std::shared_ptr<const VehicleCatalogue>& own = world.global<CatalogueSlot>().catalogue;
    return own ? *own : gameVehicles();
}

// Returns the slot's pointer itself, not a copy, so a caller holding the reference sees a
// catalogue that is set later. It has to test for nullptr, as there is no fallback here.
const std::shared_ptr<const VehicleCatalogue>& vehicleCatalogueHeld(World& world) {
    return world.global<CatalogueSlot>().catalogue;
}

bool hasVehicleCatalogue(World& world) { return world.global<CatalogueSlot>().catalogue != nullptr; }

// The world shares ownership with whoever else holds the catalogue. Passing nullptr empties the
// slot and puts the world back on the game's own.
void useVehicleCatalogue(World& world, std::shared_ptr<const VehicleCatalogue> catalogue) {
    world.global<CatalogueSlot>().catalogue = std::move(catalogue);
}

// The comma after every set's file is right because the trailer file always follows. The included
// files bring the templates that the three trees then name.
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
        std::shared_ptr<const VehicleCatalogue> cat;
        try {
            cat = std::make_shared<const VehicleCatalogue>(parseVehicleCatalogue(readDataText(text, file)));
        } catch (const DataError& e) {
            // A refused scene is a SceneError, its message the table's own ("FILE: PLACE: REASON").
            const std::string what = e.what();
            // SceneError is given the file separately, so the leading "FILE: " is taken off to
            // keep it from appearing twice: "vehicles.json: sets: reason" becomes "sets: reason".
            // A message that does not begin that way is passed on whole.
            throw SceneError(file, "", what.rfind(file + ": ", 0) == 0 ? what.substr(file.size() + 2) : what);
        }
        ScenePiece piece;
        piece.text = vehicleScenePiece(*cat);
        // The callback holds its own share of the catalogue, which keeps it alive until a world
        // takes it. The text above was written from the same object, so the world's templates and
        // its catalogue agree on classes and models.
        piece.accept = [cat](World& world) { useVehicleCatalogue(world, cat); };
        return piece;
    });
}

}  // namespace sl
