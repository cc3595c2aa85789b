// Editing altitude, heart rate, cadence and temperature of one sample or a stretch
// ("Tour editieren"): the dialog's field rules and the write-back into the tour.
//
// The dialog's four fields hold whole numbers in display units; kEmptyField is an empty field.
// The write-back receives metric values, kEditNoValue meaning an empty field.
#pragma once

#include <climits>
#include <optional>
#include <string_view>

#include "tour/edit/edit_result.h"

namespace vd::tour::edit {

inline constexpr int kEmptyField = INT_MAX;
inline constexpr float kEditNoValue = 2147483648.0f; // 2^31

enum EditBits : unsigned {
    // "in markierten Bereich übernehmen" check boxes
    ebAltiRange = 0x01,
    ebPulsRange = 0x02,
    ebCadRange = 0x04,
    ebTempRange = 0x08,
    // mode
    ebChangeItem = 0x10, // "nachfolgende Werte &nicht verändern"
    ebChangeAll = 0x20,  // "alle nach&folgenden Werte anpassen"
    // field differs from its initial value
    ebAltiChanged = 0x40,
    ebPulsChanged = 0x80,
    ebTempChanged = 0x100,
    ebCadChanged = 0x200,
};

enum class EditField { Alti, Puls, Cad, Temp };

// The four fields in display units (altitude m or ft, temperature °C or °F).
struct TEditFields {
    int alti = kEmptyField;
    int puls = kEmptyField;
    int cad = kEmptyField;
    int temp = kEmptyField;
};

// Fields at construction: the sample at the range start (rows: the sample of that index),
// rounded to whole numbers; a value without value leaves its field empty. Nothing when the
// start does not exist.
std::optional<TEditFields> InitialEditFields(const TTourData& tour, const TRange& range,
                                             const TUnits& units);

// Leaving a field (ExitIntEdit): empty text gives kEmptyField; a whole number is clamped to
// altitude [-1000 m, 9000 m], heart rate and cadence [0, 254], temperature [-50 °C, 50 °C]
// (display units, whole parts). Anything else is nothing: the window shows "Ungültige
// Eingabe!\nIm Eingabefeld wird ein ganzzahliger Parameter erwartet." and keeps the focus.
std::optional<int> CheckEditField(EditField field, std::string_view text, const TUnits& units);

// The write-back's input. Values are metric (m, °C); kEditNoValue for an empty field.
struct TEditRequest {
    TRange range;
    unsigned bits = ebChangeItem; // EditBits: check boxes, mode, changed flags
    float alti = kEditNoValue;
    float puls = kEditNoValue;
    float cad = kEditNoValue;
    float temp = kEditNoValue;
};

// Builds the request from the dialog's initial and current fields (the value getters): values
// converted back to metric, changed flags where a field differs from its initial value.
// rangeBits are the check boxes and the mode.
TEditRequest MakeEditRequest(const TRange& range, unsigned rangeBits, const TEditFields& initial,
                             const TEditFields& current, const TUnits& units);

// The write-back after OK. A range start that does not exist changes nothing; so does a
// request that affects no channel. Clears Saved and sets kFlagEdited when something changed.
EditResult ApplyEdit(TTourData& tour, const TEditRequest& request, const TUnits& units);

} // namespace vd::tour::edit
