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
    const int kind = static_cast<int>(shell::fileKind(files[0], &read));
    if (!read.ok())
        return failFile(read);
    if (o.json)
        std::cout << JsonWriter().beginObject().key("ok").value(true).key("FileKind").value(kind).endObject().str()
                  << "\n";
    else
        std::cout << "kind: " << kind << "\n";
    return 0;
}

} // namespace vd::cli
