/*
 * Adds, cancels and counts the entries that runDue, in the header, fires and finally erases,
 * matching them by component address and operation name.
 */
#include "platform/core/Timers.h"

#include <algorithm>

namespace sl {

void Timers::invokeRepeating(Component& c, const std::string& op, double now, double delay, double period) {
    entries.push_back({&c, op, now + delay, period, nextSeq++, false});
}

void Timers::cancel(const Component& c, const std::string& op) {
    // Entries are only marked, since a firing may cancel while runDue is working; it erases them
    // after its loop.
    for (Entry& e : entries)
        if (e.component == &c && e.op == op) e.cancelled = true;
}

bool Timers::isInvoking(const Component& c, const std::string& op) const {
    return count(c, op) > 0;
}

int Timers::count(const Component& c, const std::string& op) const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const Entry& e) {
        return !e.cancelled && e.component == &c && e.op == op;
    }));
}

}  // namespace sl
