#pragma once
// The truck garage's plot of each truck model: full-load torque and power over engine speed and
// the gear ratios, drawn from the model's parameter set.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Image.h"

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sl {

struct ParameterSet;
class ComponentRegistry;
class GameObject;
class Sprite;
class TextLabel;
struct VehicleCatalogue;

/// The plot of one parameter set.
Image truckCurvesArt(const ParameterSet& set);
/// One plot per truck model of the catalogue, named as the garage asks for it
/// ("truck_curves_<class>_<model>"), each drawn when its function is called.
std::vector<std::pair<std::string, std::function<Image()>>> truckCurvesArtSources(const VehicleCatalogue& catalogue);

/// The same plot drawn large, for the garage's view of it (TruckCurvesView): wider lines, the
/// grid, the curves and the gears' bars, and no numbers (the view writes them as text).
Image truckCurvesViewArt(const ParameterSet& set);
/// The large plot's size, pixels.
Vec2 truckCurvesViewSize();
/// The large plots of the catalogue's trucks, named "truck_curves_view_<class>_<model>", drawn
/// when first shown (no file is made of them: few players open every one).
std::vector<std::pair<std::string, std::function<Image()>>> truckCurvesViewArtSources(const VehicleCatalogue& catalogue);

/// The large plot's numbers and where they go on it, pixels (y down).
struct CurvesViewLabels {
    struct Label {
        std::string text;
        Vec2 at;
    };
    std::vector<Label> ticks;             ///< engine speed in thousands of rpm, under the axis
    Label torquePeak, powerPeak;          ///< the peaks of torque (N m) and power (kW)
    std::vector<Label> ratios, gears;     ///< each gear's ratio over its bar, its name under it (reverse first)
};
/// The numbers of one parameter set's large plot.
CurvesViewLabels truckCurvesViewLabels(const ParameterSet& set);

/// The truck garage's plot opened large: Open shows View with the large plot of the truck whose
/// plot Source shows (in the world's vehicle catalogue), its numbers written into the labels
/// given; Close hides it. While open it follows a change of truck.
class TruckCurvesView : public Component {
public:
    Sprite* Source = nullptr;          ///< the garage's plot; its picture names the truck
    GameObject* View = nullptr;        ///< what Open shows
    Sprite* Plot = nullptr;            ///< the large plot
    std::vector<TextLabel*> Ticks;     ///< engine speed numbers (those left over stay empty)
    std::vector<TextLabel*> Ratios;    ///< gear ratios, reverse first
    std::vector<TextLabel*> Gears;     ///< gear names under the bars
    TextLabel* TorquePeak = nullptr;
    TextLabel* PowerPeak = nullptr;

    /// Shows the view of the truck shown now.
    void Open();
    /// Hides the view.
    void Close();
    /// Follows a change of truck while the view is open.
    void lateUpdate() override;

private:
    void refresh();
    std::string shownFor;  // the garage plot's picture the view was filled for
};

/// Registers TruckCurvesView.
void registerTruckCurvesView(ComponentRegistry& registry);

}  // namespace sl
