// velodat-cli tav5-settings FILE [--json]: the fields of a TAV5 settings file, keyed by the setup
// window's control names; velodat-cli tav5-settings --from-json J -o FILE: such fields (missing
// ones keep the window's defaults) written as a settings file.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iostream>
#include <set>
#include <variant>

#include "commands.h"
#include "common/datetime.h"
#include "common/file_io.h"
#include "json.h"
#include "tav5_settings_io.h"
#include "json_read.h"
#include "tav5setup/core/settings_check.h"
#include "tav5setup/core/settings_file.h"

namespace vd::cli {

namespace {

using namespace vd::tav5;

using Out = std::variant<long long, double, bool, std::string>;

// Call this only after is_string() has held: get_ref does not convert, and a value of another type
// is an error. The setters below test the type first in the same condition.
const std::string& text(const Json& v) { return v.get_ref<const std::string&>(); }

// One key: its value from the settings, and the settings from a JSON value (an error text when
// the value does not fit).
template <class T> struct Field {
    // The key is matched exactly, and it is also the name printed. A setter returns an empty text
    // on success; on an error it returns the reason and leaves the settings object as it was.
    std::string key;
    std::function<Out(const T&)> get;
    std::function<std::string(const Json&, T&)> set;
};

std::string rangeError(long long min, long long max) {
    return "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max);
}

std::string takeInt(const Json& v, long long min, long long max, long long& out) {
    // The checks run on the double, before the cast, because casting a value outside the target's
    // range is undefined. So 12.0 is taken as 12, while 12.5 and 1e30 are refused.
    if (!v.is_number() || v.get<double>() != std::trunc(v.get<double>()) ||
        v.get<double>() < double(min) || v.get<double>() > double(max))
        return rangeError(min, max);
    out = static_cast<long long>(v.get<double>());
    return {};
}

// One accessor serves both directions. It needs a non-const object, so the getter casts the const
// away, which is fine as long as the accessor does nothing but return a reference.
template <class T> Field<T> intField(std::string key, Range r, std::function<int&(T&)> ref) {
    return {key, [ref](const T& t) { return Out(static_cast<long long>(ref(const_cast<T&>(t)))); },
            [ref, r](const Json& v, T& t) {
                long long n = 0;
                auto err = takeInt(v, r.min, r.max, n);
                if (err.empty())
                    ref(t) = int(n);
                return err;
            }};
}

template <class T> Field<T> boolField(std::string key, std::function<bool&(T&)> ref) {
    return {key, [ref](const T& t) { return Out(ref(const_cast<T&>(t))); },
            [ref](const Json& v, T& t) -> std::string {
                // Only true and false fit; the numbers 0 and 1 are refused, unlike in the radio
                // group fields.
                if (!v.is_boolean())
                    return "must be true or false";
                ref(t) = v.get<bool>();
                return {};
            }};
}

// "HH:MM:SS" of a timer field: digits only, each part 0..255 as its byte holds it.
template <class T> Field<T> timerField(std::string key, std::function<ClockTime&(T&)> ref) {
    return {key, [ref](const T& t) { return Out(timerText(ref(const_cast<T&>(t)))); },
            [ref](const Json& v, T& t) -> std::string {
                // %n stores how many characters were read and does not count in sscanf's result of
                // 3. Comparing it with the full size refuses trailing text. Signs and blanks are
                // looked for separately because %d accepts them. "0:5:0" passes, as leading zeros
                // are not required here; "300:00:00" fails on the 255 limit.
                int h = 0, m = 0, s = 0, used = 0;
                if (!v.is_string() ||
                    std::sscanf(text(v).c_str(), "%3d:%3d:%3d%n", &h, &m, &s, &used) != 3 ||
                    used != int(text(v).size()) || text(v).find_first_of("+- ") != std::string::npos ||
                    h > 255 || m > 255 || s > 255)
                    return "must be a text \"HH:MM:SS\"";
                ref(t) = {h, m, s};
                return {};
            }};
}

std::string dateText(const Date& d) {
    char buf[16];
    // The precision pads with zeros, so 5 March 2024 becomes "2024-03-05", the same fixed width
    // that dateField() asks for when reading.
    std::snprintf(buf, sizeof buf, "%.4d-%.2d-%.2d", d.year, d.month, d.day);
    return buf;
}

Field<CommonSettings> dateField(std::string key, Date CommonSettings::*member) {
    return {key, [member](const CommonSettings& s) { return Out(dateText(s.*member)); },
            [member](const Json& v, CommonSettings& s) -> std::string {
                // Both the characters read and the text's size must be 10, so "2024-3-5" is
                // refused although sscanf finds three numbers in it. isValidDate() then judges the
                // day against its month and year, and year 0 is refused on top.
                int y = 0, m = 0, d = 0, used = 0;
                if (!v.is_string() ||
                    std::sscanf(text(v).c_str(), "%4d-%2d-%2d%n", &y, &m, &d, &used) != 3 ||
                    used != 10 || text(v).size() != 10 || !isValidDate(y, m, d) || y < 1)
                    return "must be a date \"YYYY-MM-DD\"";
                s.*member = {y, m, d};
                return {};
            }};
}

// A radio group of two: 0 the first choice, 1 the second.
Field<CommonSettings> choiceField(std::string key, std::function<bool&(CommonSettings&)> first) {
    return {key,
            [first](const CommonSettings& s) {
                // The stored flag means "first choice", so it is the reverse of the number: true
                // is written as 0 and false as 1, and the setter turns it back with n == 0.
                return Out(static_cast<long long>(first(const_cast<CommonSettings&>(s)) ? 0 : 1));
            },
            [first](const Json& v, CommonSettings& s) {
                long long n = 0;
                auto err = takeInt(v, 0, 1, n);
                if (err.empty())
                    first(s) = n == 0;
                return err;
            }};
}

// The order of this list is the order of the output. Keys must be unique within the list, because
// takeObject() stops at the first match. A field added here is at once both printed and accepted
// from JSON.
std::vector<Field<CommonSettings>> commonFields() {
    using S = CommonSettings;
    std::vector<Field<S>> f;
    f.push_back(intField<S>("sEdAlt", kAltitudeRange, [](S& s) -> int& { return s.altitude; }));
    // Pressure is a double and may have a fraction, so it does not go through takeInt(). The error
    // text spells out the limits and has to change together with kPressureRange.
    f.push_back({"sEdPressure", [](const S& s) { return Out(s.pressure); },
                 [](const Json& v, S& s) -> std::string {
                     if (!v.is_number() || v.get<double>() < kPressureRange.min ||
                         v.get<double>() > kPressureRange.max)
                         return "must be a number from 230 to 1100";
                     s.pressure = v.get<double>();
                     return {};
                 }});
    static constexpr std::pair<const char*, UnitChoice> kUnits[] = {
        {"rgAltitude", kUnitAltitude}, {"rgPressure", kUnitPressure},
        {"rgDistance", kUnitDistance}, {"rgTemperature", kUnitTemperature},
        {"rgWeight", kUnitWeight},     {"rgSpeed", kUnitSpeed}};
    // The unit is copied into the lambda, since the function object is called long after this loop
    // has ended.
    for (const auto& [key, unit] : kUnits)
        f.push_back(choiceField(key, [unit = unit](S& s) -> bool& { return s.firstUnit[unit]; }));
    f.push_back({"mEdTime",
                 [](const S& s) { return Out(timerText(s.time)); },
                 [](const Json& v, S& s) -> std::string {
                     // A time of day needs the full eight characters, so "7:05:00" is refused here
                     // while a timer field takes it. encodeTime() serves only as the range check;
                     // its result is not kept.
                     int h = 0, m = 0, sec = 0, used = 0;
                     if (!v.is_string() ||
                         std::sscanf(text(v).c_str(), "%2d:%2d:%2d%n", &h, &m, &sec, &used) != 3 ||
                         used != 8 || text(v).size() != 8 || !encodeTime(h, m, sec))
                         return "must be a time of day \"HH:MM:SS\"";
                     s.time = {h, m, sec};
                     return {};
                 }});
    // Only the hour of the second time is a setting, as a plain number and not as a clock text.
    f.push_back(intField<S>("mEdTime2", {0, 23}, [](S& s) -> int& { return s.time2Hour; }));
    f.push_back(dateField("DTPDate", &S::date));
    f.push_back(dateField("DTPBirth", &S::birth));
    f.push_back(intField<S>("sEdWeight", kBodyWeightRange, [](S& s) -> int& { return s.weight; }));
    f.push_back(intField<S>("cboSex", {0, 1}, [](S& s) -> int& { return s.sex; }));
    f.push_back(intField<S>("sEdFittness", kFitnessRange, [](S& s) -> int& { return s.fitness; }));
    f.push_back(intField<S>("sEdHMin", kHeartRateRange, [](S& s) -> int& { return s.hrMin; }));
    f.push_back(intField<S>("sEdHMax", kHeartRateRange, [](S& s) -> int& { return s.hrMax; }));
    f.push_back(intField<S>("sEdTMin", kHeartRateRange, [](S& s) -> int& { return s.targetMin; }));
    f.push_back(intField<S>("sEdTMax", kHeartRateRange, [](S& s) -> int& { return s.targetMax; }));
    f.push_back(timerField<S>("mEdCountdown", [](S& s) -> ClockTime& { return s.countdown; }));
    // Two stored numbers share one key. Both are assigned only after the whole text has passed, so
    // a bad minute cannot leave a new hour behind. The check passes 0 for the seconds, which the
    // alarm does not have.
    f.push_back({"mEdAlarm",
                 [](const S& s) {
                     char buf[16];
                     std::snprintf(buf, sizeof buf, "%.2d:%.2d", s.alarmHour, s.alarmMinute);
                     return Out(std::string(buf));
                 },
                 [](const Json& v, S& s) -> std::string {
                     int h = 0, m = 0, used = 0;
                     if (!v.is_string() ||
                         std::sscanf(text(v).c_str(), "%2d:%2d%n", &h, &m, &used) != 2 ||
                         used != 5 || text(v).size() != 5 || !encodeTime(h, m, 0))
                         return "must be a time of day \"HH:MM\"";
                     s.alarmHour = h;
                     s.alarmMinute = m;
                     return {};
                 }});
    f.push_back(boolField<S>("chkAlarmAct", [](S& s) -> bool& { return s.alarmActive; }));
    // As in the unit groups 0 is the first choice, so 0 stands for clock24 being true.
    f.push_back(choiceField("rgTime", [](S& s) -> bool& { return s.clock24; }));
    return f;
}

std::vector<Field<Profile>> profileFields() {
    using P = Profile;
    std::vector<Field<P>> f;
    static constexpr std::pair<const char*, DisplayItem> kDisplay[] = {
        {"chkAltitude", kShowAltitude},   {"chkSignal", kShowBeeper},
        {"chkSlope", kShowAscent},        {"chkVario", kShowVario},
        {"chkStoppwatch", kShowStopwatch}, {"chkCountDown", kShowCountdown},
        {"chkPower", kShowPower},         {"chkCalories", kShowCalories},
        {"chkFett", kShowFat},            {"chkTemperatur", kShowTemperature},
        {"chkAutoscroll", kShowAutoscroll}, {"chkSkiSpeed", kShowSkiSpeed},
        {"chkSpeed", kShowSpeed},         {"chkCadence", kShowCadence},
        {"chkHR", kShowHeartRate}};
    // Each table row ties a key to a slot of the display array, so the slot comes from the named
    // constant and the row order affects only the output.
    for (const auto& [key, item] : kDisplay)
        f.push_back(boolField<P>(key, [item = item](P& p) -> bool& { return p.display[item]; }));
    f.push_back({"rdgMemory", [](const P& p) { return Out(static_cast<long long>(p.intervalSeconds)); },
                 [](const Json& v, P& p) -> std::string {
                     // The value must equal one of the listed intervals; nothing is rounded to the
                     // nearest. The error text repeats the list and must follow changes to
                     // kIntervals.
                     for (int s : kIntervals)
                         if (v.is_number() && v.get<double>() == s) {
                             p.intervalSeconds = s;
                             return {};
                         }
                     return "must be 2, 5, 10 or 20 (seconds)";
                 }});
    // The common settings also have a key "sEdWeight". The two do not clash, because takeObject()
    // searches one list at a time and the text output puts the profile's name before this one.
    f.push_back(intField<P>("sEdWeight", kEquipmentWeightRange, [](P& p) -> int& { return p.weight; }));
    f.push_back(intField<P>("sedCircum", kCircumferenceRange, [](P& p) -> int& { return p.circumference; }));
    // The two managers have the same fields, so one body builds both sets: the first pass gives
    // keys such as "chkHRActive", the second "chkCADActive". The lambdas capture cad, manager and
    // z by value because they outlive the loops.
    for (const bool cad : {false, true}) {
        const std::string kind = cad ? "CAD" : "HR";
        auto manager = [cad](P& p) -> Manager& { return cad ? p.cad : p.hr; };
        f.push_back(boolField<P>("chk" + kind + "Active",
                                 [manager](P& p) -> bool& { return manager(p).active; }));
        f.push_back(intField<P>("sEd" + kind + "Counter", kCounterRange,
                                [manager](P& p) -> int& { return manager(p).counter; }));
        for (int z = 0; z < 3; ++z) {
            // Keys count the zones from 1, the array from 0: "sEdHRlow1" is zones[0] of the hr
            // manager, and "mEdCADTimer3" is zones[2] of cad.
            const std::string n = std::to_string(z + 1);
            auto zone = [manager, z](P& p) -> Zone& { return manager(p).zones[z]; };
            f.push_back(boolField<P>("chk" + kind + "Act" + n,
                                     [zone](P& p) -> bool& { return zone(p).active; }));
            f.push_back(timerField<P>("mEd" + kind + "Timer" + n,
                                      [zone](P& p) -> ClockTime& { return zone(p).timer; }));
            // The limits of both managers use the heart rate range, those of the cadence zones
            // too.
            f.push_back(intField<P>("sEd" + kind + "low" + n, kHeartRateRange,
                                    [zone](P& p) -> int& { return zone(p).low; }));
            f.push_back(intField<P>("sEd" + kind + "high" + n, kHeartRateRange,
                                    [zone](P& p) -> int& { return zone(p).high; }));
        }
    }
    // The totals are 64-bit members with limits up to 4294967295, which does not fit in an int of
    // 32 bits, so intField() with its int cast cannot serve them.
    auto total = [](std::string key, long long max, std::int64_t P::*member) {
        return Field<P>{key, [member](const P& p) { return Out(static_cast<long long>(p.*member)); },
                        [member, max](const Json& v, P& p) {
                            long long n = 0;
                            auto err = takeInt(v, 0, max, n);
                            if (err.empty())
                                p.*member = n;
                            return err;
                        }};
    };
    // The limit is the largest number of whole hours whose seconds fit in 32 bits: 4294967295 /
    // 3600 is 1193046 after the integer division drops the rest.
    f.push_back(total("sEdRecTime", 0xFFFFFFFFll / 3600, &P::totalHours));
    // Fractions of a kilometre are allowed. The upper limit is 4294967295 thousandths, the largest
    // 32-bit number counted in metres.
    f.push_back({"sEdDist", [](const P& p) { return Out(p.distanceKm); },
                 [](const Json& v, P& p) -> std::string {
                     if (!v.is_number() || v.get<double>() < 0 ||
                         v.get<double>() > 4294967.295)
                         return "must be a number of kilometres from 0 to 4294967.295";
                     p.distanceKm = v.get<double>();
                     return {};
                 }});
    f.push_back(total("sEdCal", 0xFFFFFFFFll, &P::calories));
    return f;
}

void writeValue(JsonWriter& w, const Out& v) {
    // The visitor picks the writer's overload by the type held, so numbers and booleans come out
    // bare and texts quoted.
    std::visit([&w](const auto& x) { w.value(x); }, v);
}

std::string valueText(const Out& v) {
    // A writer of its own for one value gives the plain listing the same form as the JSON output,
    // so its texts stand in quotes as well.
    JsonWriter w;
    writeValue(w, v);
    return w.str();
}

template <class T>
std::string takeObject(const Json& obj, const std::vector<Field<T>>& fields, T& into,
                       const std::set<std::string>& ignore, const std::string& where) {
    if (!obj.is_object())
        return where + "must be an object";
    // The loop goes over the keys of the input, not over the fields, so a field that is not
    // mentioned keeps what the object already held. The first bad key ends it, with earlier keys
    // already applied; the caller must then drop the object, as encode() does.
    for (const auto& m : obj.items()) {
        if (ignore.count(m.key()))
            continue;
        const auto f = std::find_if(fields.begin(), fields.end(),
                                    [&m](const Field<T>& x) { return x.key == m.key(); });
        if (f == fields.end())
            return where + "\"" + shownName(m.key()) + "\" is no setting";
        if (auto err = f->set(m.value(), into); !err.empty())
            return where + "\"" + m.key() + "\" " + err;
    }
    return {};
}

} // namespace

int printRecords(const Options& o, const tav5::SettingsRecords& recs) {
    CommonSettings common = defaultCommon();
    std::array<Profile, kProfileCount> profiles;
    // Profiles are numbered from 1 in defaultProfile() but from 0 in the array, so profiles[0]
    // gets defaultProfile(1).
    for (int k = 0; k < kProfileCount; ++k)
        profiles[k] = defaultProfile(k + 1);
    // Decoding comes after the defaults are in place, so the values from the records win.
    decodeAll(recs, common, profiles);

    const auto cf = commonFields();
    const auto pf = profileFields();
    if (o.json) {
        JsonWriter w;
        w.beginObject().key("ok").value(true);
        // The common fields lie directly in the top object and the profiles in an array below it.
        // encode() reads this same shape, so output saved from here can be edited and fed back.
        for (const auto& f : cf)
            writeValue(w.key(f.key), f.get(common));
        w.key("Profiles").beginArray();
        for (const Profile& p : profiles) {
            w.beginObject();
            for (const auto& f : pf)
                writeValue(w.key(f.key), f.get(p));
            w.endObject();
        }
        std::cout << w.endArray().endObject().str() << "\n";
        return 0;
    }
    // One "key value" line for each field; a profile's lines start with its name and a dot, since
    // the same keys come back for each profile.
    for (const auto& f : cf)
        std::cout << f.key << " " << valueText(f.get(common)) << "\n";
    for (int k = 0; k < kProfileCount; ++k)
        for (const auto& f : pf)
            std::cout << kProfileNames[k] << "." << f.key << " " << valueText(f.get(profiles[k]))
                      << "\n";
    return 0;
}

void warnLimitOrder(const std::string& file, const SettingsRecords& records) {
    // These are warnings only: they go to standard error and do not change the exit status, so
    // redirected output stays plain data.
    for (const FieldProblem& p : limitsInWrongOrder(records))
        std::cerr << "velodat-cli: " << shownName(file) << ": warning: " << problemText(p)
                  << "\n";
}

namespace {

int decode(const Options& o, const std::string& file) {
    std::vector<std::uint8_t> bytes;
    if (const FileStatus read = readFile(file, kMaxSettingsFileRead, bytes); !read.ok())
        return failFile(read);
    SettingsRecords recs;
    FieldProblem problem;
    // The problem's text is used for OutOfRange alone; other errors are described by their code.
    if (const FileError e = decodeSettingsFile(bytes, recs, &problem); e != FileError::None)
        return fail(file, e == FileError::OutOfRange ? "a damaged TAV5 settings file: " +
                                                           problemText(problem)
                                                     : std::string(fileErrorText(e)));
    warnLimitOrder(file, recs);
    return printRecords(o, recs);
}

int encode(const std::string& jsonFile, const std::string& out) {
    // A settings object is a few kilobytes; more is not one.
    constexpr std::size_t kMaxJsonBytes = 1u << 20;
    std::vector<std::uint8_t> bytes;
    if (const FileStatus read = readFile(jsonFile, kMaxJsonBytes, bytes); !read.ok())
        return failFile(read);
    std::string error;
    const auto doc = parseJson(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
    if (!doc)
        return fail(jsonFile, error);
    // The defaults are set before the JSON is applied, which is how missing keys get their values.
    CommonSettings common = defaultCommon();
    std::array<Profile, kProfileCount> profiles;
    for (int k = 0; k < kProfileCount; ++k)
        profiles[k] = defaultProfile(k + 1);
    // "Profiles" is handled on its own below. "ok" is skipped because printRecords() writes it,
    // and its output would otherwise be refused as an unknown setting.
    if (auto err = takeObject(*doc, commonFields(), common, {"Profiles", "ok"}, ""); !err.empty())
        return fail(jsonFile, err);
    if (const auto list = doc->find("Profiles"); list != doc->end()) {
        // The size must be checked before the loop, which uses the same index for the fixed
        // profiles array. A shorter list is fine: with two entries, the other profiles keep their
        // defaults, and without the key all of them do.
        if (!list->is_array() || list->size() > kProfileCount)
            return fail(jsonFile, "\"Profiles\" must be an array of at most 5 objects");
        const auto pf = profileFields();
        for (std::size_t k = 0; k < list->size(); ++k)
            if (auto err = takeObject((*list)[k], pf, profiles[k], {},
                                      std::string("profile ") + kProfileNames[k] + ": ");
                !err.empty())
                return fail(jsonFile, err);
    }
    const SettingsRecords recs = encodeAll(common, profiles);
    // The file must load again: what the window cannot show is refused here too.
    if (const auto problem = checkRecords(recs))
        return fail(jsonFile, problemText(*problem));
    warnLimitOrder(jsonFile, recs);
    const auto file = encodeSettingsFile(recs);
    // Reached only after each check has passed, so refused input never touches the output file.
    if (const FileStatus written = writeOutput(
            out, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
        !written.ok())
        return failFile(written);
    return 0;
}

} // namespace

int cmdTav5Settings(const Options& o) {
    // The device options are looked at first: --read wins over --write, and either one wins over
    // --from-json. Their handlers check the remaining operands themselves.
    if (hasOption(o, "--read"))
        return tav5SettingsRead(o);
    if (const std::string settings = optionValue(o, "--write"); !settings.empty())
        return tav5SettingsWrite(o, settings);
    const auto files = positional(o);
    const std::string json = optionValue(o, "--from-json");
    const std::string out = optionValue(o, "-o");
    // Encoding needs both options and no FILE, decoding one FILE and neither option. Whatever is
    // left is a usage error, and the tests below just choose the message.
    if (!json.empty() && !out.empty() && files.empty())
        return encode(json, out);
    if (files.size() == 1 && json.empty() && out.empty())
        return decode(o, files[0]);
    if (!json.empty() && out.empty())
        return usageError(o, "--from-json needs -o FILE");
    // With no FILE, -o alone lacks a source. With a FILE, for example "FILE -o OUT", the two modes
    // are mixed.
    if (!json.empty() || !out.empty())
        return files.empty() ? usageError(o, "-o FILE needs --from-json J, --read or --write")
                             : usageError(o, "a FILE to decode takes neither --from-json nor -o");
    // Neither option was given here, so the number of files is wrong: none, or more than one.
    return operandError(o, 1, "FILE, or one of --from-json, --read, --write");
}

} // namespace vd::cli
