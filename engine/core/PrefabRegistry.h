#pragma once
// Templates by name. Presets name their templates; the scene's builders register them here and the
// services that instantiate (pools, spawners) are handed the registry they should read.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Prefab.h"

namespace engine {

class PrefabRegistry {
public:
    // A second registration under the same name replaces the first.
    void Register(Prefab prefab) {
        std::string key = prefab.name;
        prefabs_.insert_or_assign(std::move(key), std::move(prefab));
    }
    void Register(std::string name, std::function<void(GameObject&)> build) {
        Register(Prefab{std::move(name), std::move(build)});
    }

    // Null when nothing carries that name (an empty name included).
    const Prefab* Find(std::string_view name) const {
        auto it = prefabs_.find(name);
        return it == prefabs_.end() ? nullptr : &it->second;
    }
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    std::size_t size() const { return prefabs_.size(); }

    // Sorted by name.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        out.reserve(prefabs_.size());
        for (const auto& [name, prefab] : prefabs_) out.push_back(name);
        return out;
    }

private:
    std::map<std::string, Prefab, std::less<>> prefabs_;
};

}  // namespace engine
