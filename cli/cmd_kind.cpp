// velodat-cli kind FILE: the file kind found by content, as the main window decides it.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "commands.h"
#include "json.h"
#include "shell/core/file_kind.h"

namespace vd::cli {

int cmdKind(const Options& o) {
    auto files = positional(o);
    if (files.size() != 1)
        return usage("velodat-cli kind FILE [--json]");
    if (!std::ifstream(files[0], std::ios::binary))
        return fail(files[0], "cannot be opened");
    std::error_code ec;
    if (std::filesystem::is_directory(files[0], ec))
        return fail(files[0], "is a folder, not a file");
    int kind = static_cast<int>(shell::fileKind(files[0]));
    if (o.json)
        std::cout << JsonWriter().beginObject().key("FileKind").value(kind).endObject().str()
                  << "\n";
    else
        std::cout << "kind: " << kind << "\n";
    return 0;
}

} // namespace vd::cli
