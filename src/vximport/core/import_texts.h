// The texts of the import library's windows in German, English and French.
#pragma once

#include <string>

namespace vd::vximport {

enum Language : int { kGerman = 1, kEnglish = 2, kFrench = 3 };

enum TextId : int {
    txTourCount = 1,      // "Tourenanzahl:"
    txDeleteRecorder = 2, // the delete button
    txAbort = 3,
    txColId = 4,
    txColDate = 5,
    txColTime = 6,
    txColRecTime = 7,
    txColBlocks = 8,
    txColBytes = 9,
    txDeviceMemory = 10,  // "Gerätespeicher:"
    txImportCaption = 11,
    txMemoryFull = 100,
    txNoTours = 101,
    txNoData = 102,
    txReallyDelete = 103,
    // The windows' own messages when the link cannot start or an import does not complete.
    txAntFailed = 104,    // %1 result code
    txAntMissing = 124,   // %1 result code: the program's own ANT library is not there
    // What the windows say when the stick fails or no device answers the search.
    txStickGone = 120,
    txStickSilent = 121,       // %1 result code
    txNoDevice = 122,          // %1 seconds searched
    txStickGoneImport = 123,
    txImportCancelled = 105,
    txLinkLost = 106,
    txNoneReceived = 107,  // %1 number of tours
    txArchiveFailed = 108, // %1 archive path
    txFolderFailed = 109,  // %1 folder
    txToursMissing = 110,  // %1 numbers of the missing tours, %2 number of tours, %3 archive
    txLinkBroke = 111,
    txFilesDeleted = 112,  // the service window's box after the memory was deleted
    txNote = 113,          // its caption
    // The link's state in the windows' top panel and status bar.
    txPairing = 130,
    txPaired = 131,        // %1 device id
    txUnpaired = 132,
    txPairingError = 133,  // the heading of a box when no channel opens
    txStickOpened = 134,   // the stick's line is open; it has not answered yet
    txStickAnswers = 135,  // the stick opened a channel
    txStickMute = 136,
    txNoStick = 137,
    txPanelState = 138,    // the status panels before the link says anything
    txPanelResult = 139,
    txTimeout = 140,
    txFileError = 141,
    // An import adds to the archive: what it left on the device and what it kept.
    txNothingNew = 114,    // %1 number of tours, %2 archive
    txEarlierKept = 115,   // %1 archive, %2 where the earlier file is kept
    txAllTours = 116,      // the import window's choice to fetch the known tours too
    txColNew = 117,        // the service window's column of the tours the archive lacks
    txRowNew = 118,        // its mark
};

// 1, 2 or 3; any other number (the host passes 0 for the default) is German.
int normalLanguage(int language);

// The text in UTF-8; an unknown id gives an empty text.
const char* importText(int id, int language);

// The text with %1, %2, %3 replaced by the arguments in order.
std::string importText(int id, int language, const std::string& arg1,
                       const std::string& arg2 = {}, const std::string& arg3 = {});

// Why the ANT link did not open, by the link's result: a missing library of the program asks
// for a new installation, anything else for the stick.
std::string antOpenFailedText(int result, int language);

} // namespace vd::vximport
