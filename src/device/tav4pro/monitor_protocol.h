// The TAV4Pro monitor: ASCII commands without line end, hex digits upper case.
//
//   "v"          get version   answer: the version text (at least 10 bytes)
//   "b%04X"      set address   answer: 5 bytes, the first four the digits sent
//   "r"          read value    answer: hex digits ended by CR (5 bytes); the address advances
//   "w%04X"      write value   no answer; the address advances to the next word
//   "F%04X"      set register  no answer; the register is the address set before (0 to 11);
//                              register 0 is the program counter, so the value is a jump target
//
// The bootloader that the update loads at 0xFC00 speaks the same commands and answers "v" with a
// text beginning "REMOTE". Flash is erased and programmed in 512-byte segments through the flash
// controller registers below; every value written to them carries the key 0xA5 in its high byte.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vd::device::tav4pro {

inline constexpr std::uint16_t kFctl1 = 0x0128;
inline constexpr std::uint16_t kFctl2 = 0x012A;
inline constexpr std::uint16_t kFctl3 = 0x012C;
inline constexpr std::uint16_t kConfigWord = 0x0200;

inline constexpr std::uint16_t kFctl1Erase = 0xA502;
inline constexpr std::uint16_t kFctl1Write = 0xA540;
inline constexpr std::uint16_t kFctl1Idle = 0xA500;
inline constexpr std::uint16_t kFctl2Clock = 0xA548; // clock selection and divider
inline constexpr std::uint16_t kFctl3Unlock = 0xA500;
inline constexpr std::uint16_t kFctl3Lock = 0xA510;
inline constexpr std::uint16_t kConfigValue = 0xA548;
inline constexpr std::uint16_t kFlashKey = 0xA500;
inline constexpr std::uint16_t kFlashKeyMask = 0xFF00;
inline constexpr std::uint16_t kEraseStart = 0xFFFF; // the dummy write that starts an erase

inline constexpr std::uint32_t kFlashSegmentSize = 512;
inline constexpr int kRegisterCount = 12;
inline constexpr int kProgramCounter = 0;
inline constexpr std::uint16_t kBootloaderStart = 0xFC00;
inline constexpr std::uint16_t kProgramStart = 0x8000;

inline constexpr char kCmdVersion = 'v';
inline constexpr char kCmdSetAddress = 'b';
inline constexpr char kCmdRead = 'r';
inline constexpr char kCmdWrite = 'w';
inline constexpr char kCmdSetRegister = 'F';
inline constexpr char kAnswerEnd = '\r';

inline constexpr std::size_t kVersionMinBytes = 10;
inline constexpr std::size_t kAddressAnswerBytes = 5;
inline constexpr std::size_t kValueAnswerBytes = 5;
inline constexpr const char* kBootloaderName = "REMOTE";

// The command letter followed by four upper-case hex digits.
std::string commandWithWord(char command, std::uint16_t value);
// The four upper-case hex digits of a word.
std::string hexWord(std::uint16_t value);
// A value answer: hex digits up to CR or the end; nothing when there is no digit or another
// character comes first.
std::optional<std::uint16_t> parseValueAnswer(std::span<const std::uint8_t> answer);

} // namespace vd::device::tav4pro
