#pragma once
// The vehicle catalogue (content/vehicles.json): every truck and trailer model the garages offer,
// one row a model, in the garages' order. The classes and models (how many, their prices,
// descriptions and flags), each truck's parameter set and each vehicle's look come from it; the
// game, the powertrain, the garages, the pictures and the tests all read it. A scene that
// includes the table gets every model as templates (vehicleScenePiece) and its world uses that
// catalogue; any other world uses the game's own. docs/vehicles.md describes the file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Curve.h"
#include "platform/core/Math.h"

namespace sl {

class ComponentRegistry;
class DataValue;
class World;

/// One truck's powertrain parameters, as the set-up copies them onto the component.
struct ParameterSet {
    std::string name;  ///< the set's name in the catalogue ("A" ... "F"), for messages and tests

    std::vector<float> EngTrqMax_x;  ///< engine speed points, rpm
    std::vector<float> EngTrqMax_y;  ///< full-load torque per point, N*m
    std::vector<float> EngTrqMin_y;  ///< closed-throttle torque per point, N*m
    std::vector<float> EngTrqIdl_y;  ///< idle-governor torque per point, N*m

    float EngPwrMax = 0.0f;     ///< nominal power (stored only)
    float EngPwrCrk = 0.0f;     ///< starter power, W
    float EngTrqCrkMax = 0.0f;  ///< starter torque limit, N*m
    float EngSpdRun = 0.0f;     ///< starter cut-out speed, rpm

    std::vector<float> TrnGearRatio;  ///< index 0 reverse, 1..n forward
    std::vector<float> TrfGearRatio;  ///< high (or only) range, then low range
    float DifGearRatio = 1.0f;
    int32_t NrAxles = 2;
    float TrkDrvResFacA = 0.0f;
    float Whl1TrqBrkFac = 0.0f;  ///< front wheel full brake torque, N*m, negative
    float Whl23TrqBrkFac = 0.0f; ///< rear wheels' full brake torque, N*m, negative

    std::vector<int32_t> TRNGearDesAry;  ///< gear of buttons TRN0..TRN6 (-1 N, 0 R, -10 absent)
    std::vector<int32_t> TRFGearDesAry;  ///< transfer position of TRF0, TRF1
    std::vector<int32_t> FWDGearDesAry;  ///< front-drive position of FWD0, FWD1
    /// Gear-lever slot (0..6 = TRN0..TRN6) for N, 1, 2, 3, 4, 5, R.
    std::vector<int32_t> TrnLeverSlot;
    /// Transfer-lever slot (0..2 = TRF0..TRF2) for N, LO, HI.
    std::vector<int32_t> TrfLeverSlot;
    /// Front-drive-lever slot (0..1 = FWD0..FWD1) for IN, OUT.
    std::vector<int32_t> FwdLeverSlot;
    int32_t ShiftPatternIndex = 0;  ///< picture index in ShiftPatternSprites

    int32_t AudSrcEngGroup = 0;  ///< first index of the set's five sources in AudSrcEng
    std::vector<float> AudPitch;  ///< AudPitch0..AudPitch4
    std::vector<float> AudVol;    ///< AudVol0..AudVol4
    float AudPitchTrf = 0.0f;
    float AudVolTrf = 0.0f;
    std::vector<int32_t> AudPitchTrn;  ///< per gear index 0..5
    std::vector<float> AudVolTrn;      ///< per gear index
    bool TransferWhine = false;        ///< AudScrTrf0 enabled
    std::vector<CurveKey> AudCrv[5];   ///< AudCrv0..AudCrv4 keys
    std::vector<CurveKey> AudCrvTrn0;
    std::vector<CurveKey> AudCrvTrf0;
};

/// One drivable truck: its body (a template of a content file) and its powertrain.
struct TruckSet {
    std::string name;       ///< "A" ...
    std::string file;       ///< its scene file, relative to the catalogue ("trucks/set_A.json")
    std::string templ;      ///< the template there that makes its truck ("TruckA")
    Vec2 yardAt;            ///< where its models stand in the yard (the front wheel)
    ParameterSet powertrain;
};

/// One truck model.
struct TruckModel {
    std::string set;          ///< its parameter set's name
    int32_t price = 0;        ///< credits
    std::string description;  ///< what the garage shows
    /// Second and third gear engage at any speed while the clutch is pressed past its release
    /// point (a synchromesh on those two).
    bool synchroSecondThird = false;
    /// What its look changes from its class's (scenery reads it).
    std::shared_ptr<const DataValue> look;
};

/// One truck class of the garage.
struct TruckClass {
    std::string name;  ///< its group object's name, "TRK0025" ...
    /// The look its models share (scenery reads it).
    std::shared_ptr<const DataValue> look;
    std::vector<TruckModel> models;
};

/// One trailer model.
struct TrailerModel {
    std::string templ;        ///< the template that makes it (none for "no trailer")
    Vec2 yardAt;              ///< where it stands in the yard
    int32_t price = 0;        ///< credits
    std::string description;  ///< what the garage shows
    /// Its picture's style, size and paint (scenery reads it; none for "no trailer").
    std::shared_ptr<const DataValue> look;
};

/// One trailer class of the garage.
struct TrailerClass {
    std::string name;  ///< its group object's name, "TRL0000" ...
    /// The class that stands for driving without a trailer: nothing to couple, always owned,
    /// no bought mask.
    bool noTrailer = false;
    std::vector<TrailerModel> models;
};

/// The catalogue.
struct VehicleCatalogue {
    std::string file;                  ///< where it was read from
    std::vector<TruckSet> sets;        ///< in the file's order
    std::string trailerFile;           ///< the trailers' templates, relative to the catalogue
    std::shared_ptr<const DataValue> outlines;  ///< the pictures' shapes by name (scenery reads them)
    std::vector<TruckClass> trucks;    ///< by class index
    std::vector<TrailerClass> trailers;  ///< by class index

    /// Truck model (cls, model), or nullptr.
    const TruckModel* truck(int32_t cls, int32_t model) const;
    /// The set of that name, or nullptr.
    const TruckSet* set(const std::string& name) const;
    /// The parameter set of truck model (cls, model), or nullptr when that selection has none.
    const ParameterSet* parameterSet(int32_t cls, int32_t model) const;
    /// Trailer model (cls, model), or nullptr.
    const TrailerModel* trailer(int32_t cls, int32_t model) const;
    /// Model counts of the truck classes, by class index.
    std::vector<int32_t> truckModelCounts() const;
};

/// Every vehicle class a scene can give the game (its group object and model list are fields of
/// the game controller, in this order): the catalogue's classes are among them, the garages hide
/// the others.
inline constexpr const char* kVehicleClassNames[] = {
    "TRK0025", "TRK0050", "TRK0075", "TRK0150", "TRK0250", "TRL0000", "TRL0025", "TRL0100",
    "TRK0100", "TRK0400", "TRK0500", "TRK0600", "TRK0750", "TRK1000", "TRK1200", "TRK1800", "TRK3800",
    "TRL0200", "TRL0350", "TRL0500", "TRL0600", "TRL0700", "TRL0800", "TRL1000", "TRL1250", "TRL1600",
    "TRL2000", "TRL4000", "TRL4500"};
/// Whether a class name is a truck class's ("TRK...") rather than a trailer class's ("TRL...").
inline bool isTruckClassName(const std::string& name) { return name.rfind("TRK", 0) == 0; }

/// The saved key of a class's bought mask: its name and "modelsBought".
std::string boughtMaskKey(const std::string& className);
/// The name of a truck model's picture: "truck_<class>_M<model>".
std::string truckPictureName(const std::string& className, int32_t model);
/// The name of a trailer model's picture: "trailer_<class>_M<model>".
std::string trailerPictureName(const std::string& className, int32_t model);

/// Reads a catalogue from its table (the whole file); throws DataError (platform/scene/DataFile.h)
/// naming the file, the place and the reason for anything it refuses.
VehicleCatalogue parseVehicleCatalogue(const DataValue& table);
/// Reads the catalogue file at path; throws DataError.
std::shared_ptr<const VehicleCatalogue> readVehicleCatalogue(const std::string& path);
/// The game's own catalogue, for worlds whose scene brought none: vehicles.json of the first of
/// the content folders every scene load searches last (addFallbackContentFolder: the test and
/// benchmark programs name the source tree's; the game gives its worlds the one it finds beside
/// it before they start), read once; throws DataError when it cannot be read.
const VehicleCatalogue& gameVehicles();
/// The catalogue a world uses: the one its scene included (or useVehicleCatalogue gave it),
/// else the game's own.
const VehicleCatalogue& vehicleCatalogue(World& world);
/// Where a world holds a catalogue of its own (empty: none, the game's is used): the same place
/// for the world's life, for a caller that reads the catalogue every step.
const std::shared_ptr<const VehicleCatalogue>& vehicleCatalogueHeld(World& world);
/// Whether a world has a catalogue of its own.
bool hasVehicleCatalogue(World& world);
/// Gives a world its catalogue (before its activation).
void useVehicleCatalogue(World& world, std::shared_ptr<const VehicleCatalogue> catalogue);

/// The scene piece a catalogue makes: the includes of its sets' and trailers' files and the
/// templates GarageTrucks, GarageTrailers (every model in route 1's yard as the garages show
/// them) and TestDriveTrucks (every truck at the test drive's start, the first one active).
std::string vehicleScenePiece(const VehicleCatalogue& catalogue);
/// Declares the table kind "vehicles": a scene including a catalogue gets its scene piece, and
/// its world the catalogue.
void registerVehicleTable(ComponentRegistry& registry);

}  // namespace sl
