/*
 * Maps biomes to their display options and answers icon lookups from that map.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/configs/ScriptableConfig.h"

namespace archipel {

enum class Biome : int32_t { Grass = 0, Winter = 1, Sand = 2, Volcano = 3 };

// How each biome of the islands looks.
class BiomesConfig : public ConfigOf<BiomesConfig> {
public:
    struct Options {
        std::string icon;
        template <class V>
        void Fields(V& v) {
            v("icon", icon);
        }
    };
    std::map<Biome, Options> options;

    // A biome with no entry gives an empty string; find keeps the lookup const and, unlike
    // operator[], adds no entry.
    std::string GetIcon(Biome biome) const {
        auto it = options.find(biome);
        return it == options.end() ? std::string() : it->second.icon;
    }

    template <class V>
    void Fields(V& v) {
        v("options", options);
    }
};

}  // namespace archipel
