// Recording files in the profile folder: "<profile>/<device id>/VX2007_ddmmyy_iii.dat".
//
// The bytes are collected in memory and the file appears only when the reception is whole,
// written to a temporary name and renamed; a failed reception leaves no file behind, and an
// older file of the same name stays until the new one replaces it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "antlink/core/file_receiver.h"

namespace vd::antlink {

// "VX2007_%2d%02d%02d_%03d.dat" from the day of month (blank-padded), month, year modulo 100
// and the recording index.
std::string recordingFileName(int day, int month, int year, std::uint16_t index);

// The folder of a device's recordings: profile folder, device id, trailing slash.
std::string deviceFolder(const std::string& profileDir, std::uint32_t deviceId);

// A sink writing folder + name on completion. Creates every missing level of folder; nothing
// when the folder cannot be created or written, or name is not a plain file name.
std::unique_ptr<RecordingSink> createRecordingFile(const std::string& folder,
                                                   const std::string& name);

} // namespace vd::antlink
