#include "scenery/TruckPosition.h"

#include "platform/World.h"

namespace sl {

float truckPositionX(const Component& asking) {
    // Read through the type table so that scenery does not depend on the powertrain's code.
    const ComponentType* t = asking.world().registry().find("TRK_Powertrain");
    const FieldDesc* f = t ? t->field("RbWheel1PosX") : nullptr;
    if (!f || !f->get) return 0.0f;
    const Component* holder = nullptr;
    if (f->classWide) {
        holder = &asking;  // a class-wide getter only needs some component of the same world
    } else {
        for (const Component* c : asking.world().liveComponents())
            if (&c->type() == t) { holder = c; break; }
    }
    if (!holder) return 0.0f;
    const FieldValue v = f->get(*holder);
    const float* x = std::get_if<float>(&v);
    return x ? *x : 0.0f;
}

}  // namespace sl
