/*
 * Parses a JSON text with nlohmann-json under a callback that also stops on deep nesting and
 * repeated keys, and turns either kind of exception into an empty result plus a reason in error.
 */
#include "json_read.h"

#include <set>
#include <vector>

#include "common/file_io.h"

namespace vd::cli {

namespace {

// Not derived from Json::exception, so it has its own catch below and its text goes out without
// the "not JSON: " prefix.
struct Refusal {
    std::string why;
};

} // namespace

std::optional<Json> parseJson(std::string_view text, std::string& error) {
    std::vector<std::set<std::string>> keys; // of each object being read, innermost last
    const Json::parser_callback_t check = [&keys](int depth, Json::parse_event_t event,
                                                  Json& parsed) {
        using Event = Json::parse_event_t;
        if (depth > kMaxJsonDepth) throw Refusal{"nested too deeply"};
        if (event == Event::object_start) keys.emplace_back();
        if (event == Event::object_end && !keys.empty()) keys.pop_back();
        // One set per open object lets {"a":{"a":1}} pass, while the second "a" of {"a":1,"a":2}
        // fails to insert.
        if (event == Event::key && !keys.empty() &&
            !keys.back().insert(parsed.get<std::string>()).second)
            throw Refusal{"\"" + shownName(parsed.get<std::string>()) +
                          "\" is given twice in one object"};
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), check);
    } catch (const Refusal& r) {
        error = r.why;
    } catch (const Json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." without the id.
        const std::string what = e.what();
        const auto at = what.find("] ");
        error = "not JSON: " + (at == std::string::npos ? what : what.substr(at + 2));
    }
    return std::nullopt;
}

} // namespace vd::cli
