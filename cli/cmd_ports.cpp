// velodat-cli ports: the rows of the interface dialog, each port with what a probe finds there.
#include <iostream>
#include <memory>

#include "commands.h"
#include "device_line.h"
#include "json.h"
#include "platform/ini.h"
#include "platform/serial/port_list.h"
#include "platform/serial/port_settings.h"

namespace vd::cli {

// Rows are fetched once and printed in one of two shapes. JSON gives path and description raw,
// with the description key present even when it is empty.
int cmdPorts(const Options& o) {
    if (!positional(o).empty())
        return operandError(o, 0, "");
    auto ini = std::make_shared<platform::IniFile>();
    // The port table is built from these settings, so they must load first; a nonzero status ends
    // the command before a port is listed.
    if (int rc = loadDeviceSettings(o, *ini))
        return rc;
    const auto rows = platform::listPorts(platform::portTableFromIni(ini));
    if (o.json) {
        JsonWriter j;
        j.beginObject().key("ok").value(true).key("ports").beginArray();
        for (const platform::PortRow& r : rows) {
            // The name --port takes: "COM13", not the dialog's "COM13:".
            const std::string name = r.name.ends_with(':') ? r.name.substr(0, r.name.size() - 1)
                                                           : r.name;
            j.beginObject().key("name").value(name).key("path").value(r.path);
            j.key("status").value(platform::availabilityText(r.status));
            j.key("description").value(r.description).endObject();
        }
        j.endArray().endObject();
        std::cout << j.str() << "\n";
        return 0;
    }
    for (const platform::PortRow& r : rows) {
        // Tab-separated columns: the name keeps its trailing colon here, and the description
        // column is left out when empty, so a row has three or four columns.
        std::cout << r.name << "\t" << shownName(r.path) << "\t"
                  << platform::availabilityText(r.status);
        if (!r.description.empty())
            std::cout << "\t" << shownName(r.description);
        std::cout << "\n";
    }
    return 0;
}

} // namespace vd::cli
