/*
 * Builds the parameter list of an event and turns it into one line of JSON text. Every entry
 * enters through Add, from the constructor too, so keys stay unique and entries_ keeps the order
 * of insertion. ToJson walks that order and joins the pieces by hand, with ValueText picking the
 * text form by the type held in the variant.
 */
#include "engine/sdk/EventParams.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine::sdk {

namespace {

template <class F>
std::string FloatText(F value) {
    // The serializer writes what cannot be a JSON number as a string.
    if (std::isnan(value)) return "\"NaN\"";
    if (std::isinf(value)) return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    std::string text = fmt::format("{}", value);  // shortest text that reads back the same value
    // A whole value printed as 41 becomes 41.0, so it still reads as a float; 1e+20 already has an
    // exponent and stays as it is.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

std::string StringText(const std::string& s) {
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string ValueText(const EventParamValue& value) {
    struct Visitor {
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        // Formatted as a float, not widened first: 0.1f gives 0.1, where the same value as a
        // double would give 0.10000000149011612.
        std::string operator()(float f) const { return FloatText(f); }
        std::string operator()(double d) const { return FloatText(d); }
        std::string operator()(const std::string& s) const { return StringText(s); }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace

EventParams::EventParams(std::initializer_list<EventParam> params) {
    for (const EventParam& p : params) Add(p);
}

void EventParams::Add(EventParam param) {
    if (Find(param.key)) throw std::invalid_argument("EventParams: an item with the same key has already been added: " + param.key);
    entries_.push_back(std::move(param));
}

// The pointer leads into entries_, so a later Add may reallocate the vector and leave it dangling.
const EventParamValue* EventParams::Find(std::string_view key) const {
    for (const EventParam& p : entries_)
        if (p.key == key) return &p.value;
    return nullptr;
}

std::string EventParams::ToJson() const {
    std::string out = "{";
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (i) out += ',';
        out += StringText(entries_[i].key);
        out += ':';
        out += ValueText(entries_[i].value);
    }
    out += '}';
    return out;
}

}  // namespace engine::sdk
