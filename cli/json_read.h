// A small JSON reader for the CLI's --from-json input: the whole text into a tree of values.
// Nesting is limited, so a hostile file cannot exhaust the stack.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd::cli {

struct JsonMember;

struct JsonValue {
    enum class Type { Null, Bool, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<JsonValue> items;    // Array
    std::vector<JsonMember> members; // Object, in file order

    // Out of line: the members hold this type before it is complete.
    JsonValue();
    ~JsonValue();
    JsonValue(const JsonValue&);
    JsonValue(JsonValue&&) noexcept;
    JsonValue& operator=(const JsonValue&);
    JsonValue& operator=(JsonValue&&) noexcept;

    // The member of that name (the last one when a name repeats); nullptr when none.
    const JsonValue* find(std::string_view name) const;
};

struct JsonMember {
    std::string name;
    JsonValue value;
};

inline constexpr int kMaxJsonDepth = 64;

// The value of a JSON text; nothing with error set ("line 3: ...") when it is not valid JSON.
std::optional<JsonValue> parseJson(std::string_view text, std::string& error);

} // namespace vd::cli
