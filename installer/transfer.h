// The copy of the selected install entries to the device, file by file, in pieces of
// 8,192 bytes. Each file is written beside its target and swapped in once whole; what it
// replaces is kept until the transfer ends, so a cancelled or failed transfer can put the
// device back as it was (RollBack) and a finished one drops the kept files (Commit).
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "installer/manifest.h"
#include "platform/core/transfer_buffer.h"

inline constexpr uint32_t kChunkSize = 8192;
// The source is read this much at a time: a block small enough to stay in the processor's
// cache between the read and the pieces' copies, and whose pages are touched fresh only once.
inline constexpr size_t kReadBlock = 256 * 1024;

enum TransferOutcome : int { kTransferFinished = 1, kTransferCancelled = 2, kTransferFailed = 3 };

struct TransferHooks {
  std::function<bool()> cancelled;                        // looked at before each entry
  std::function<void(const InstallEntry&)> beginFile;     // before each selected entry
  std::function<void(uint32_t bytes)> chunkWritten;       // after each successful write
  std::function<void(int fileNumber)> firstChunkWritten;  // 1-based number of the file
};

class DeviceTransfer {
 public:
  DeviceTransfer() = default;
  DeviceTransfer(const DeviceTransfer&) = delete;
  DeviceTransfer& operator=(const DeviceTransfer&) = delete;

  // Copies the selected entries in manifest order.
  TransferOutcome Run(const std::vector<InstallEntry>& entries, const TransferHooks& hooks);
  // Removes what the transfer created and puts back what it replaced.
  void RollBack();
  // Drops the replaced files that were kept.
  void Commit();
  // The device's error (or the PC's, mapped to a device code) that failed the transfer.
  uint32_t LastError() const { return m_lastError; }

 private:
  bool CopyFileToDevice(const std::u16string& source, const std::u16string& devicePath, const TransferHooks& hooks);
  bool CreateFolders(const std::u16string& devicePath);
  bool Fail(uint32_t error);

  struct Placed {
    std::u16string path;    // the file now in place
    std::u16string backup;  // what it replaced, kept aside; empty when it was new
  };
  std::vector<Placed> m_placed;
  std::vector<std::u16string> m_createdFolders;
  // Folders found or made during this transfer: the next file bound for one is not checked
  // again, folder by folder.
  std::set<std::u16string> m_knownFolders;
  std::u16string m_partial;          // a file being written beside its target
  platform::TransferBuffer m_block;  // the source's bytes on their way, kReadBlock at a time
  uint32_t m_lastError = 0;
  int m_fileNumber = 0;
};

// Finishes what a killed transfer left beside the entries' files, on main memory and on
// every storage card: a kept old file whose file is missing goes back in its place, every
// other kept file and every partial file is deleted. Run at the start of every install and
// removal, so that leftovers never pile up.
void ClearTransferLeftovers(const std::vector<InstallEntry>& entries, const DeviceFolders& folders);

// Deletes the device file of every selected entry (a voice on main memory and on every
// storage card, wherever an installation put it), then the folders of the program's own rows
// ("\Kalimo\Beijing", "\Kalimo") that are left empty, on every store; the device's own
// folders (programs menu, fonts) stay. `step` is called after each entry. The first error
// other than a file already gone, or ERROR_SUCCESS.
uint32_t RemoveInstalledFiles(const std::vector<InstallEntry>& entries, const std::function<void()>& step);
