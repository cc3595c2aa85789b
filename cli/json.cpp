#include "json.h"

#include <cfloat>
#include <charconv>
#include <cmath>

namespace vd::cli {

namespace {

// Whole numbers up to 2^53 are exact in a double; past that the exponent form says more.
constexpr double kLargestExactWhole = 9007199254740992.0;

Json wholeOrFraction(double d) {
    if (d == std::trunc(d) && std::fabs(d) <= kLargestExactWhole && !(d == 0 && std::signbit(d)))
        return static_cast<std::int64_t>(d);
    return d;
}

} // namespace

Json jsonNumber(float f) {
    if (!std::isfinite(f)) return nullptr;
    if (f == FLT_MAX) return 3.40282347e+38;
    // The shortest decimal for the float, held as the double nearest to it: nlohmann-json then
    // prints that same decimal, as it prints the shortest text of a double.
    // to_chars and from_chars, unlike printf and strtod, never follow the process locale.
    char buf[32];
    char* end = buf;
    for (int prec = 1; prec <= 9; ++prec) {
        end = std::to_chars(buf, buf + sizeof buf, double(f), std::chars_format::general, prec).ptr;
        float back = 0;
        std::from_chars(buf, end, back);
        if (back == f) break;
    }
    double d = 0;
    std::from_chars(buf, end, d);
    return wholeOrFraction(d);
}

Json jsonNumber(double d) {
    if (!std::isfinite(d)) return nullptr;
    return wholeOrFraction(d);
}

std::string jsonText(const Json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

JsonWriter& JsonWriter::add(Json v) {
    if (open_.empty()) {
        root_ = std::move(v);
    } else if (open_.back()->is_array()) {
        open_.back()->push_back(std::move(v));
    } else {
        (*open_.back())[key_] = std::move(v);
    }
    return *this;
}

JsonWriter& JsonWriter::open(Json container) {
    add(std::move(container));
    Json* added = &root_;
    if (!open_.empty())
        added = open_.back()->is_array() ? &open_.back()->back() : &(*open_.back())[key_];
    open_.push_back(added);
    return *this;
}

JsonWriter& JsonWriter::beginObject() { return open(Json::object()); }
JsonWriter& JsonWriter::beginArray() { return open(Json::array()); }

JsonWriter& JsonWriter::endObject() {
    if (!open_.empty()) open_.pop_back();
    return *this;
}
JsonWriter& JsonWriter::endArray() { return endObject(); }

JsonWriter& JsonWriter::key(const std::string& k) {
    key_ = k;
    return *this;
}

} // namespace vd::cli
