// Kalimo started on the user's own handheld (no --device): the program put on it from the
// packaged payload when it is missing or older than this one, and a destination document
// opened from the PC (a .klm file double-clicked in a file manager) copied onto it.
#pragma once

#include <filesystem>
#include <string>

// Installs Kalimo on the mounted handheld with the silent installer when the programs menu
// has no kalimo.exe of this program's version or later, showing its progress. False after
// a message when it is still not installed.
bool InstallKalimoIfMissing(const std::filesystem::path& image);

// Copies the destination of `document` (the .klm file, the include files and voice files
// beside it) into \Kalimo\<name> of the mounted handheld once the user agrees, voice files
// on a storage card when main memory lacks room for them, and gives the handheld path of
// the copied document.
enum class CopyOutcome { kCopied, kDeclined, kFailed /* after a message */ };
CopyOutcome CopyDestinationToHandheld(const std::filesystem::path& document, std::u16string* devicePath);

// True for a word of the command line that names a destination document on the PC.
bool IsHostDocument(const std::string& word);
