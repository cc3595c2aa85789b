// Loading the system's own libraries by name from the program's folder.
//
// Libraries keep the names the program knows them by ("ZirkoVXImport.dll"); on this system the
// file is "lib" + base name + ".so" in the folder of the running program.
#pragma once

#include <string>

namespace vd::platform {

// Folder of the running program, ending without a slash.
std::string programDir();
// "ZirkoVXImport.dll" -> "libZirkoVXImport.so"; a name without ".dll" just gets the prefix and
// ".so".
std::string libraryFileName(const std::string& dllName);
// Whether the library file of dllName exists in folder.
bool libraryExists(const std::string& folder, const std::string& dllName);

// One loaded library; unloaded when the object goes.
class Library {
public:
    Library() = default;
    // Loads the library file of dllName from folder; loaded() tells whether that worked.
    Library(const std::string& folder, const std::string& dllName);
    ~Library();
    Library(Library&& other) noexcept;
    Library& operator=(Library&& other) noexcept;
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    // The address of an exported function, or nullptr.
    void* symbol(const char* name) const;
    template <typename Fn> Fn function(const char* name) const {
        return reinterpret_cast<Fn>(symbol(name));
    }

private:
    void* handle_ = nullptr;
};

} // namespace vd::platform
