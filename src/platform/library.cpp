/*
 * Turns a Windows-style library name into a shared object's path and owns the handle that dlopen
 * gives for it. Moving hands the handle on and leaves the source null, so one object closes it; a
 * failed load also leaves null, and symbol() then returns nullptr.
 */
#include "platform/library.h"

#include <dlfcn.h>

#include <cctype>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

namespace vd::platform {

namespace fs = std::filesystem;

std::string programDir() {
    std::error_code ec;
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return fs::current_path(ec).string();
    return exe.parent_path().string();
}

std::string libraryFileName(const std::string& dllName) {
    std::string base = dllName;
    constexpr std::string_view kDll = ".dll";
    // The strict comparison keeps a bare ".dll" whole, while "Foo.DLL" is cut to "Foo" and gives
    // "libFoo.so".
    if (base.size() > kDll.size()) {
        std::string tail = base.substr(base.size() - kDll.size());
        for (char& c : tail)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (tail == kDll)
            base.resize(base.size() - kDll.size());
    }
    return "lib" + base + ".so";
}

bool libraryExists(const std::string& folder, const std::string& dllName) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(folder) / libraryFileName(dllName), ec);
}

Library::Library(const std::string& folder, const std::string& dllName) {
    // Always a full path: dlopen must not search the library path for a name of ours.
    std::error_code ec;
    auto path = fs::absolute(fs::path(folder) / libraryFileName(dllName), ec);
    // RTLD_NOW makes a library with unresolved functions fail here, not at a later call.
    if (!ec)
        handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

Library::~Library() {
    if (handle_)
        dlclose(handle_);
}

Library::Library(Library&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

Library& Library::operator=(Library&& other) noexcept {
    if (this != &other) {
        // Function addresses taken from the old library may dangle after this.
        if (handle_)
            dlclose(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

void* Library::symbol(const char* name) const {
    return handle_ ? dlsym(handle_, name) : nullptr;
}

} // namespace vd::platform
