// JSON for the CLI's --json output, through nlohmann-json. JsonWriter builds the document in the
// order of its calls (keys stay in that order) and prints it compact, as UTF-8.
//
// Numbers print as a reader expects them: a whole number as an integer ("10"), any other as the
// shortest text that reads back to the same value ("0.1"). A 32-bit float gets the shortest text
// for the float (at most 9 significant digits), and the no-value mark its full nine digits,
// "3.40282347e+38", as scripts look for it by that text. Infinities and NaN print as null.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace vd::cli {

using Json = nlohmann::ordered_json;

// A number as described above.
Json jsonNumber(float f);
Json jsonNumber(double d);

// The compact text of a value; bytes that are not UTF-8 become U+FFFD.
std::string jsonText(const Json& j);

class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(const std::string& k);
    JsonWriter& value(const std::string& s) { return add(Json(s)); }
    JsonWriter& value(const char* s) { return add(Json(s)); }
    JsonWriter& value(long long v) { return add(Json(v)); }
    JsonWriter& value(int v) { return add(Json(v)); }
    JsonWriter& value(unsigned v) { return add(Json(v)); }
    JsonWriter& value(bool b) { return add(Json(b)); }
    JsonWriter& value(float f) { return add(jsonNumber(f)); }
    JsonWriter& value(double d) { return add(jsonNumber(d)); }
    JsonWriter& value(const Json& j) { return add(j); }
    JsonWriter& null() { return add(Json()); }

    // The document written so far.
    std::string str() const { return jsonText(root_); }

private:
    JsonWriter& add(Json v);
    JsonWriter& open(Json container);

    Json root_;
    std::vector<Json*> open_; // the containers not yet ended, innermost last
    std::string key_;         // the key of the next value in an object
};

} // namespace vd::cli
