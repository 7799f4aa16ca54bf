/*
 * Turns JSON failures into one error type whose text says which source, which member and why.
 * While a document is parsed, a stack of open objects and arrays tracks the position, so a library
 * error can be given a member path. While records are read, each level instead catches the error
 * and puts its own name in front, so the path grows from the inside out. The rest checks types and
 * number ranges and reads the small math types through the same calls as records.
 */
#include "engine/data/Json.h"

#include <cmath>

namespace engine {
namespace {

std::string Compose(const std::string& reason, const std::string& member, const std::string& source) {
    std::string text;
    if (!source.empty()) text += source + ": ";
    if (!member.empty()) text += "member '" + member + "': ";
    return text + reason;
}

}  // namespace

// The base is initialized first, so Compose sees all three strings before the members move them
// away.
DataError::DataError(std::string reason, std::string member, std::string source)
    : std::runtime_error(Compose(reason, member, source)),
      reason_(std::move(reason)),
      member_(std::move(member)),
      source_(std::move(source)) {}

// Builds a new error so that what() is composed again with the longer path. An index joins without
// a dot: "levels" around "[2].cost" gives "levels[2].cost", while "[2]" around "cost" gives
// "[2].cost".
DataError DataError::Within(std::string_view outer) const {
    std::string path(outer);
    if (!member_.empty()) {
        if (member_.front() != '[') path += '.';
        path += member_;
    }
    return DataError(reason_, std::move(path), source_);
}

DataError DataError::From(std::string_view source) const { return DataError(reason_, member_, std::string(source)); }

std::optional<float> FloatFromDouble(double d) {
    if (std::isnan(d)) return std::numeric_limits<float>::quiet_NaN();
    constexpr double kMax = std::numeric_limits<float>::max();
    // Halfway between the largest float and the next power of two: from there on a double rounds to
    // infinity.
    constexpr double kRoundsToInfinity = kMax + 0x1p103;
    // Infinity ends here too, as does 1e39.
    if (std::fabs(d) >= kRoundsToInfinity) return std::nullopt;
    // Between the largest float and the halfway point the value is clamped, since casting a double
    // outside the float range is undefined.
    if (d > kMax) return std::numeric_limits<float>::max();
    if (d < -kMax) return -std::numeric_limits<float>::max();
    return static_cast<float>(d);
}

nlohmann::json ParseJson(std::string_view text, std::string_view sourceName) {
    return ParseJsonAs<nlohmann::json>(text, sourceName);
}

namespace detail {

void ParsePath::Event(nlohmann::json::parse_event_t event, const std::string* key) {
    using E = nlohmann::json::parse_event_t;
    switch (event) {
        case E::object_start: frames_.push_back(Frame{}); break;
        case E::array_start: frames_.push_back(Frame{true, {}, 0}); break;
        case E::key:
            if (!frames_.empty() && key) frames_.back().key = *key;
            break;
        case E::object_end:
        case E::array_end:
            if (!frames_.empty()) frames_.pop_back();
            // Runs after the pop, so the closed container counts as an element of the array around
            // it.
            ElementDone();
            break;
        case E::value: ElementDone(); break;
    }
}

void ParsePath::ElementDone() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().count;
}

// An array's count of finished elements is the index of the one being read: failing in the second
// wave's speed gives "waves[1].speed".
std::string ParsePath::Text() const {
    std::string text;
    for (const Frame& f : frames_) {
        if (f.array) {
            text += '[';
            text += std::to_string(f.count);
            text += ']';
        } else {
            if (!text.empty()) text += '.';
            text += f.key;
        }
    }
    return text;
}

std::string LibraryMessage(const nlohmann::json::exception& e) {
    std::string message = e.what();
    if (!message.empty() && message.front() == '[')
        if (auto close = message.find("] "); close != std::string::npos) message.erase(0, close + 2);
    return message;
}

void ThrowWrongType(const nlohmann::json& j, const char* expected) {
    std::string got = j.type_name();
    // A number of the wrong sort is clearer with its value ("got number 2.5").
    if (j.is_number()) {
        got += ' ';
        got += j.dump();
    }
    throw DataError(std::string("expected ") + expected + ", got " + got);
}

void RequireObject(const nlohmann::json& j) {
    if (!j.is_object()) ThrowWrongType(j, "an object");
}

// Expects an integer. Unsigned values are fetched as such because those above the int64_t maximum
// would not fit the signed type.
void CheckIntRange(const nlohmann::json& j, long double lo, long double hi) {
    const long double v = j.is_number_unsigned() ? static_cast<long double>(j.get<uint64_t>())
                                                 : static_cast<long double>(j.get<int64_t>());
    if (v < lo || v > hi) throw DataError(j.dump() + " is out of range");
}

}  // namespace detail

void from_json(const nlohmann::json& j, Vector2& v) {
    detail::RequireObject(j);
    Read(j, "x", v.x);
    Read(j, "y", v.y);
}

void from_json(const nlohmann::json& j, Vector3& v) {
    detail::RequireObject(j);
    Read(j, "x", v.x);
    Read(j, "y", v.y);
    Read(j, "z", v.z);
}

// Components are stored one at a time and not normalized; a bad y throws after x was already
// written.
void from_json(const nlohmann::json& j, Quaternion& q) {
    detail::RequireObject(j);
    Read(j, "x", q.x);
    Read(j, "y", q.y);
    Read(j, "z", q.z);
    Read(j, "w", q.w);
}

}  // namespace engine
