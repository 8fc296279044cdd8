#pragma once
// Repeating timers addressed by (component, operation name), counted in game time.
#include <string>
#include <vector>

namespace sl {

class Component;

/// The repeating timers of one world.
class Timers {
public:
    /// Runs op of c first after delay seconds of game time, then every period seconds
    /// (period <= 0: once).
    void invokeRepeating(Component& c, const std::string& op, double now, double delay, double period);
    /// Cancels every timer of that component and operation name.
    void cancel(const Component& c, const std::string& op);
    /// Whether a timer of that component and operation is pending.
    bool isInvoking(const Component& c, const std::string& op) const;
    /// Number of pending timers of that component and operation.
    int count(const Component& c, const std::string& op) const;
    /// Fires, in due order, every timer due at or before now; returns how many ran.
    template <class Fire>
    int runDue(double now, Fire&& fire);

private:
    struct Entry {
        Component* component;
        std::string op;
        double due;
        double period;
        unsigned long long seq;
        bool cancelled;
    };
    std::vector<Entry> entries;
    unsigned long long nextSeq = 0;
    std::string firing;  // the operation being fired (a firing may add timers, moving entries)
};

template <class Fire>
int Timers::runDue(double now, Fire&& fire) {
    int ran = 0;
    // A bounded number of passes: a timer due again within this step fires again, in order.
    for (int guard = 0; guard < 10000; ++guard) {
        int best = -1;
        for (size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            if (e.cancelled || e.due > now + 1e-6) continue;
            if (best < 0 || e.due < entries[best].due ||
                (e.due == entries[best].due && e.seq < entries[best].seq))
                best = static_cast<int>(i);
        }
        if (best < 0) break;
        Entry& e = entries[best];
        Component* c = e.component;
        firing.assign(e.op);  // keeps its room from one firing to the next: no allocation
        if (e.period > 0.0) {
            e.due += e.period;
            e.seq = nextSeq++;
        } else {
            e.cancelled = true;
        }
        fire(*c, static_cast<const std::string&>(firing));
        ++ran;
    }
    std::erase_if(entries, [](const Entry& e) { return e.cancelled; });
    return ran;
}

}  // namespace sl
