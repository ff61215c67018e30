#include "installer/transfer.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "installer/device_checks.h"
#include "platform/core/host_files.h"
#include "platform/core/text.h"
#include "platform/link/link.h"

using namespace platform;

namespace {

// Names beside the target: the new file while it is written, the old one while it is kept.
constexpr std::u16string_view kPartialSuffix = u".kalimo-new";
constexpr std::u16string_view kKeptSuffix = u".kalimo-old";

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool DeviceTransfer::Fail(uint32_t error) {
  m_lastError = error;
  return false;
}

TransferOutcome DeviceTransfer::Run(const std::vector<InstallEntry>& entries, const TransferHooks& hooks) {
  // The programs menu's entries come last: a first install stopped part-way leaves nothing
  // to tap that would then miss its files.
  for (const bool menuEntries : {false, true}) {
    for (const InstallEntry& e : entries) {
      if (e.m_strTarget.starts_with(kProgramsMenuMacro) != menuEntries) continue;
      if (hooks.cancelled && hooks.cancelled()) return kTransferCancelled;
      if (!e.m_bSelected) continue;
      if (hooks.beginFile) hooks.beginFile(e);
      if (!CopyFileToDevice(e.m_strSource, e.m_strDevicePath, hooks)) return kTransferFailed;
    }
  }
  return kTransferFinished;
}

bool DeviceTransfer::CreateFolders(const std::u16string& devicePath) {
  const size_t parentEnd = devicePath.find_last_of(u'\\');
  if (parentEnd == std::u16string::npos || m_knownFolders.count(devicePath.substr(0, parentEnd))) return true;
  for (size_t i = 1; i <= parentEnd; ++i) {
    if (devicePath[i] != u'\\') continue;
    std::u16string folder = devicePath.substr(0, i);
    if (m_knownFolders.count(folder)) continue;
    uint32_t attributes = CeGetFileAttributes(folder);
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      // A file where a folder belongs cannot hold the path.
      if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return Fail(ERROR_PATH_NOT_FOUND);
    } else {
      if (!CeCreateDirectory(folder)) return Fail(CeGetLastError());
      m_createdFolders.push_back(folder);
    }
    m_knownFolders.insert(std::move(folder));
  }
  return true;
}

bool DeviceTransfer::CopyFileToDevice(const std::u16string& source, const std::u16string& devicePath,
                                      const TransferHooks& hooks) {
  ++m_fileNumber;
  if (!CreateFolders(devicePath)) return false;
  uint32_t openError = ERROR_SUCCESS;
  std::unique_ptr<std::FILE, FileCloser> in(OpenHostFileForReading(Utf16ToUtf8(source), &openError));
  if (!in) return Fail(openError);

  // The new file is written beside its target, so the old one stays whole meanwhile.
  std::u16string partial = devicePath + std::u16string(kPartialSuffix);
  HANDLE out = CeCreateFile(partial, GENERIC_WRITE, 0, CREATE_ALWAYS);
  if (out == INVALID_HANDLE_VALUE) return Fail(CeGetLastError());
  m_partial = partial;
  // The source is read in large blocks and written to the device in pieces of 8,192 bytes.
  // One block for the whole transfer: it is always read into first.
  if (!m_block) m_block = AllocateTransferBuffer(kReadBlock);
  char* const block = m_block.get();
  bool first = true;
  for (;;) {
    size_t n = std::fread(block, 1, kReadBlock, in.get());
    if (n < kReadBlock && std::ferror(in.get())) {
      CeCloseHandle(out);
      return Fail(ERROR_ACCESS_DENIED);
    }
    // An empty file still makes one write of 0 bytes.
    for (size_t at = 0; at < n || first; at += kChunkSize) {
      const uint32_t piece = uint32_t(std::min<size_t>(kChunkSize, n - at));
      uint32_t written = 0;
      if (!CeWriteFile(out, block + at, piece, &written) || written != piece) {
        uint32_t error = CeGetLastError();
        CeCloseHandle(out);
        return Fail(error ? error : ERROR_DISK_FULL);
      }
      if (hooks.chunkWritten) hooks.chunkWritten(piece);
      if (first && hooks.firstChunkWritten) hooks.firstChunkWritten(m_fileNumber);
      first = false;
    }
    if (n < kReadBlock) break;
  }
  if (!CeCloseHandle(out)) return Fail(CeGetLastError());

  // Swap it in, keeping what it replaces until the transfer ends. The plain move fails when
  // the target exists, so a new file costs no look-up of its own; an existing one is
  // replaced in one step, so the target is never missing, whenever the run is killed.
  Placed placed{devicePath, {}};
  if (!CeMoveFile(partial, devicePath)) {
    if (CeGetLastError() != ERROR_ALREADY_EXISTS) return Fail(CeGetLastError());
    placed.backup = devicePath + std::u16string(kKeptSuffix);
    if (!CeReplaceFile(devicePath, partial, placed.backup)) {
      uint32_t error = CeGetLastError();
      // A file that is in use but readable stays as it is and counts as copied.
      HANDLE existing = CeCreateFile(devicePath, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
      CeDeleteFile(partial);
      m_partial.clear();
      if (existing == INVALID_HANDLE_VALUE) return Fail(error);
      CeCloseHandle(existing);
      return true;
    }
  }
  m_partial.clear();
  m_placed.push_back(std::move(placed));
  return true;
}

void DeviceTransfer::RollBack() {
  if (!m_partial.empty()) CeDeleteFile(m_partial);
  m_partial.clear();
  for (auto it = m_placed.rbegin(); it != m_placed.rend(); ++it) {
    if (it->backup.empty())
      CeDeleteFile(it->path);
    else
      CeMoveFile(it->backup, it->path, MOVEFILE_REPLACE_EXISTING);
  }
  m_placed.clear();
  // Folders the transfer made go too; one that is not empty stays.
  for (auto it = m_createdFolders.rbegin(); it != m_createdFolders.rend(); ++it) CeRemoveDirectory(*it);
  m_createdFolders.clear();
  m_knownFolders.clear();
}

void DeviceTransfer::Commit() {
  for (const Placed& p : m_placed)
    if (!p.backup.empty()) CeDeleteFile(p.backup);
  m_placed.clear();
  m_createdFolders.clear();
  m_knownFolders.clear();
}

void ClearTransferLeftovers(const std::vector<InstallEntry>& entries, const DeviceFolders& folders) {
  std::vector<std::u16string> prefixes = {u""};
  ListDeviceStores(&prefixes);  // voice files may have gone to any storage card
  for (const InstallEntry& e : entries) {
    for (const std::u16string& prefix : prefixes) {
      if (!prefix.empty() && e.m_nKind != kKindVoice) break;
      const std::u16string path = ExpandDeviceMacros(prefix + e.m_strTarget, folders);
      const std::u16string kept = path + std::u16string(kKeptSuffix);
      CeDeleteFile(path + std::u16string(kPartialSuffix));
      // A kept file is the only whole copy when its target is missing (a run killed by an
      // earlier version between its two renames); otherwise the target is whole.
      if (CeGetFileAttributes(kept) == INVALID_FILE_ATTRIBUTES) continue;
      if (CeGetFileAttributes(path) == INVALID_FILE_ATTRIBUTES)
        CeMoveFile(kept, path);
      else
        CeDeleteFile(kept);
    }
  }
}

uint32_t RemoveInstalledFiles(const std::vector<InstallEntry>& entries, const std::function<void()>& step) {
  uint32_t first = ERROR_SUCCESS;
  std::vector<std::u16string> cards;
  ListDeviceStores(&cards);  // voice files may have gone to any storage card
  std::vector<std::u16string> stores = {u""};
  for (const std::u16string& card : cards) stores.push_back(u"\\" + card);
  std::set<std::u16string> folders;
  for (const InstallEntry& e : entries) {
    if (!e.m_bSelected) continue;
    for (const std::u16string& store : stores) {
      if (!store.empty() && e.m_nKind != kKindVoice) break;
      const std::u16string path = store + e.m_strDevicePath;
      if (!CeDeleteFile(path)) {
        const uint32_t error = CeGetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND && first == ERROR_SUCCESS) first = error;
      }
      // Folders named by the row itself, not by a device macro, are the program's own.
      if (e.m_strTarget.starts_with(u"\\"))
        for (size_t slash = path.rfind(u'\\'); slash != std::u16string::npos && slash > store.size();
             slash = path.rfind(u'\\', slash - 1))
          folders.insert(path.substr(0, slash));
    }
    if (step) step();
  }
  // Deepest first; a folder still holding anything stays.
  for (auto it = folders.rbegin(); it != folders.rend(); ++it) CeRemoveDirectory(*it);
  return first;
}
