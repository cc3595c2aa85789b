// velodat-cli kind FILE: the file kind found by content, as the main window decides it.
#include <iostream>

#include "commands.h"
#include "json.h"
#include "shell/core/file_kind.h"

namespace vd::cli {

int cmdKind(const Options& o) {
    auto files = positional(o);
    if (files.size() != 1)
        return operandError(o, 1, "FILE");
    FileStatus read;
    const shell::FileKind k = shell::fileKind(files[0], &read);
    const int kind = static_cast<int>(k);
    if (!read.ok())
        return failFile(read);
    if (o.json) {
        JsonWriter w;
        w.beginObject().key("ok").value(true).key("FileKind").value(kind);
        if (shell::isForeignRide(k))
            w.key("Name").value(std::string(shell::kindName(k)));
        std::cout << w.endObject().str() << "\n";
    }
    else
        std::cout << "kind: " << kind << "\n";
    return 0;
}

} // namespace vd::cli
