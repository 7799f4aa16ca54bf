#pragma once
// The parameters of an analytics event: string keys with boxed values, in the order the caller
// added them. ToJson writes them as a managed JSON serializer does by default: one compact object,
// keys in insertion order, numbers as numbers, a whole float with ".0" ({"time":41.0}), a float
// in its shortest round-trip form (41.5f as 41.5, never 41.500000...).
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine::sdk {

using EventParamValue = std::variant<bool, int, float, double, std::string>;

struct EventParam {
    EventParam(std::string key_, int value_) : key(std::move(key_)), value(value_) {}
    EventParam(std::string key_, float value_) : key(std::move(key_)), value(value_) {}
    EventParam(std::string key_, double value_) : key(std::move(key_)), value(value_) {}
    EventParam(std::string key_, bool value_) : key(std::move(key_)), value(value_) {}
    EventParam(std::string key_, std::string value_) : key(std::move(key_)), value(std::move(value_)) {}
    // Without it a string literal would turn into a bool.
    EventParam(std::string key_, const char* value_) : key(std::move(key_)), value(std::string(value_)) {}

    std::string key;
    EventParamValue value;
};

class EventParams {
public:
    EventParams() = default;
    // Throws std::invalid_argument on a repeated key, like a dictionary's Add.
    EventParams(std::initializer_list<EventParam> params);

    // Throws std::invalid_argument when the key is already there.
    void Add(EventParam param);

    const std::vector<EventParam>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const EventParamValue* Find(std::string_view key) const;

    std::string ToJson() const;

private:
    std::vector<EventParam> entries_;
};

}  // namespace engine::sdk
