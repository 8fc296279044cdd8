// The UI types as scene files see them: their fields, the control bindings and the watchable
// properties.
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "platform/world/World.h"

namespace sl {
namespace {

using uitest::UiWorld;

// Throws instead of returning null, so a misspelt field name ends the test with a message naming
// the type and the field, and callers can use the reference unchecked.
const FieldDesc& fieldOf(const Component& c, const std::string& name) {
    const FieldDesc* f = c.type().field(name);
    if (!f) throw std::runtime_error(c.type().name + " has no field " + name);
    return *f;
}

// The check goes one way: a listed name that is gone fails, while a field added to a type and not
// listed here passes.
TEST(UiRegistration, EveryTypeHasItsFieldsUnderTheMemberNames) {
    const ComponentRegistry reg = uitest::uiRegistry();
    const std::map<std::string, std::vector<std::string>> expected{
        {"Button", {"size", "interactable", "pressed", "onPress", "onRelease", "color", "onClick"}},
        {"Slider", {"size", "interactable", "pressed", "onPress", "onRelease", "minValue", "maxValue", "vertical",
                    "initialValue", "value", "onValueChanged"}},
        {"TextLabel", {"text", "fontSize", "color", "align"}},
        {"Sprite", {"image", "color", "size", "order"}},
        {"UiAnchor", {"anchor"}},
    };
    for (const auto& [type, fields] : expected) {
        const ComponentType* t = reg.find(type);
        // Has to stop the test here, since the next loop dereferences t.
        ASSERT_NE(t, nullptr) << type;
        for (const std::string& f : fields) EXPECT_NE(t->field(f), nullptr) << type << "." << f;
    }
    EXPECT_EQ(reg.find("Button")->field("onClick")->kind, FieldKind::Bindings);
    EXPECT_TRUE(reg.find("Button")->field("pressed")->readOnly);
    EXPECT_FALSE(reg.find("Slider")->field("value")->readOnly);
    EXPECT_EQ(reg.nameOf(std::type_index(typeid(Control))), "Control");
}

// onClick holds code listeners and scene bindings side by side. Setting the field puts in the
// scene's bindings and leaves the code listener added before it, so one click runs all three.
TEST(UiRegistration, ABindingSetThroughTheFieldRunsTheOperation) {
    UiWorld u;
    auto& b = u.control<Button>("Btn", {0, 0}, {50, 50});
    int codeCalls = 0;
    b.onClick.push_back(Listener{nullptr, {}, [&] { ++codeCalls; }});
    const FieldDesc& f = fieldOf(b, "onClick");
    // An empty string means success; a refusal comes back as its reason.
    ASSERT_EQ(f.set(b, std::vector<Binding>{{u.counter, "Tick"}, {u.counter, "Pres"}}), "");
    u.world->activate();
    EXPECT_TRUE(b.click());
    EXPECT_EQ(u.counter->ticks, 1);
    EXPECT_EQ(u.counter->presses, 1);
    EXPECT_EQ(codeCalls, 1) << "code listeners survive a scene binding";
    // Reading the field gives the two scene bindings in the order they were set, without the code
    // listener, which has no target or operation to name.
    const auto back = std::get<std::vector<Binding>>(f.get(b));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].target, u.counter);
    EXPECT_EQ(back[1].op, "Pres");
}

// A set is all or nothing: "Tick" is valid, but the bad second entry must keep it out as well, so
// the "Changed" binding from before is still the only one.
TEST(UiRegistration, ABindingToAMissingOperationIsRefusedAndChangesNothing) {
    UiWorld u;
    auto& s = u.control<Slider>("S", {0, 0}, {50, 50});
    s.onValueChanged.push_back(u.bound("Changed"));
    const FieldDesc& f = fieldOf(s, "onValueChanged");
    const std::string err = f.set(s, std::vector<Binding>{{u.counter, "Tick"}, {u.counter, "Tikc"}});
    EXPECT_NE(err.find("'Tikc'"), std::string::npos) << err;
    EXPECT_NE(err.find("Counter"), std::string::npos) << err;
    // A binding without a target is refused even though the operation name is a real one.
    EXPECT_NE(f.set(s, std::vector<Binding>{{nullptr, "Tick"}}), "");
    ASSERT_EQ(s.onValueChanged.size(), 1u);
    EXPECT_EQ(s.onValueChanged[0].op, "Changed");
}

TEST(UiRegistration, SliderValueAndLabelTextAreWatchableAndSettable) {
    UiWorld u;
    auto& s = u.control<Slider>("S", {0, 0}, {50, 50});
    s.onValueChanged.push_back(u.bound("Changed"));
    auto& label = u.uiObject("L", {0, 0}).addComponent<TextLabel>();
    u.world->activate();
    const FieldDesc& value = fieldOf(s, "value");
    // 3.0 is accepted without an error, stored as 1.0, and reported to the listeners once.
    ASSERT_EQ(value.set(s, FieldValue{3.0f}), "");
    EXPECT_FLOAT_EQ(std::get<float>(value.get(s)), 1.0f) << "clamped like setValue";
    EXPECT_EQ(u.counter->changes, 1);
    EXPECT_FALSE(std::get<bool>(fieldOf(s, "pressed").get(s)));
    u.ui().pointerDown(0, u.px({0, 0}));
    EXPECT_TRUE(std::get<bool>(fieldOf(s, "pressed").get(s)));
    ASSERT_EQ(fieldOf(label, "text").set(label, FieldValue{std::string("42")}), "");
    EXPECT_EQ(label.text, "42");
}

}  // namespace
}  // namespace sl
