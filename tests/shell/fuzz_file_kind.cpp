// Fuzz target: recognising a file by the start of its content.
#include <cstddef>
#include <cstdint>

#include "shell/core/file_kind.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vd::shell::fileKindOf({data, size});
    return 0;
}
