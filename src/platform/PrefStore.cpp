// Placeholder until the durable store lands.
#include "platform/PrefStore.h"

namespace sl {
int32_t PrefStore::getInt(const std::string& key) const {
    auto it = values.find(key);
    if (it == values.end()) return 0;
    if (auto* i = std::get_if<int32_t>(&it->second)) return *i;
    return static_cast<int32_t>(std::get<float>(it->second));
}
float PrefStore::getFloat(const std::string& key) const {
    auto it = values.find(key);
    if (it == values.end()) return 0.0f;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return static_cast<float>(std::get<int32_t>(it->second));
}
bool PrefStore::hasKey(const std::string& key) const { return values.count(key) != 0; }
void PrefStore::setInt(const std::string& key, int32_t v) { values[key] = v; isDirty = true; }
void PrefStore::setFloat(const std::string& key, float v) { values[key] = v; isDirty = true; }
void PrefStore::deleteAll() { values.clear(); isDirty = true; }
bool PrefStore::flush() { isDirty = false; return true; }
void PrefStore::open(const std::string& p, Log& l) { filePath = p; log = &l; }
std::string PrefStore::defaultPath(const std::string& game) { return game + "/prefs.txt"; }
}  // namespace sl
