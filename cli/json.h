// A small streaming JSON writer for the CLI's --json output.
#pragma once

#include <string>

namespace vd::cli {

class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(const std::string& k);
    JsonWriter& value(const std::string& s);
    JsonWriter& value(const char* s) { return value(std::string(s)); }
    JsonWriter& value(long long v);
    JsonWriter& value(int v) { return value(static_cast<long long>(v)); }
    JsonWriter& value(unsigned v) { return value(static_cast<long long>(v)); }
    JsonWriter& value(bool b);
    // Shortest text that reads back to the same 32-bit float (at most 9 significant digits).
    JsonWriter& value(float f);
    // Shortest text that reads back to the same double.
    JsonWriter& value(double d);
    JsonWriter& null();

    const std::string& str() const { return out_; }

private:
    void separate();
    std::string out_;
    bool needComma_ = false;
};

std::string jsonEscape(const std::string& s);

} // namespace vd::cli
