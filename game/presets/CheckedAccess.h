#pragma once

// Position lookups into preset lists are checked: an index outside the list throws an error naming
// the collection and the index, which the engine's dispatch boundary logs (the frame goes on).

#include <cstddef>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace preset_access {

[[noreturn]] inline void ThrowOutOfRange(std::string_view collection, int index, std::size_t count) {
    throw std::out_of_range(fmt::format("{}: index {} is out of range ({} entries)", collection, index, count));
}

template <class T>
const T& At(const std::vector<T>& items, int index, std::string_view collection) {
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) ThrowOutOfRange(collection, index, items.size());
    return items[static_cast<std::size_t>(index)];
}

}  // namespace preset_access
