#include "installer/silent_run.h"

#include <cstdio>
#include <vector>

#include "installer/device_checks.h"
#include "installer/manifest.h"
#include "installer/setup_text.h"
#include "installer/transfer.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace {

void Print(const std::u16string& text) {
  std::printf("%s\n", platform::Utf16ToUtf8(text).c_str());
  std::fflush(stdout);
}

std::u16string WithReason(const char16_t* message, uint32_t error) {
  return std::u16string(message) + u" " + platform::FormatErrorMessage(error);
}

}  // namespace

int RunSilent(const SilentRun& run) {
  const auto Text = [&](int message) { return SetupText(message, run.language); };
  std::vector<InstallEntry> entries;
  ParseManifest(LoadShippedManifestString, run.sourceFolder, &entries);
  DeviceFolders folders;
  if (!ConnectDevice(&folders, run.connectWaitMs)) {
    Print(Text(MSG_NOT_CONNECTED));
    return 1;
  }
  struct Disconnect {
    ~Disconnect() { DisconnectDevice(); }
  } disconnect;
  ClearTransferLeftovers(entries, folders);
  if (run.uninstall) {
    for (InstallEntry& e : entries) {
      e.m_bSelected = true;
      e.m_strDevicePath = ExpandDeviceMacros(e.m_strTarget, folders);
    }
    if (IsApplicationRunning(entries)) {
      Print(Text(MSG_APP_RUNNING));
      return 1;
    }
    Print(Text(MSG_DELETING_FILES));
    uint32_t error = RemoveInstalledFiles(entries, nullptr);
    if (uint32_t keys = DeleteRegistryKeys(); error == platform::ERROR_SUCCESS) error = keys;
    if (error != platform::ERROR_SUCCESS) {
      Print(WithReason(Text(MSG_DEVICE_ERROR), error));
      return 1;
    }
    Print(Text(MSG_REMOVED));
    return 0;
  }

  if (!IsArmDevice()) {
    Print(Text(MSG_WRONG_PROCESSOR));
    return 1;
  }
  if (uint32_t error = CheckDeviceRegistry()) {
    Print(WithReason(Text(MSG_DEVICE_ERROR), error));
    return 1;
  }
  Print(Text(MSG_EXAMINING));
  bool missing = false;
  SourceSizes sizes = MeasureSources(&entries, [&](const std::u16string& source, int message) {
    Print(source + Text(message));
    missing = true;
  });
  if (missing) {
    Print(Text(MSG_INSTALL_ERROR));
    return 1;
  }
  // Every option whose file is there, into main memory.
  std::array<bool, kOptionSlots> checked{};
  for (size_t n = 0; n < kOptionSlots; ++n) checked[n] = sizes.optional[n] != 0;
  PrepareSelection(&entries, checked, u"", folders);
  const uint64_t needed = NeededMemory(sizes, checked, 0);
  if (needed > GetDeviceFreeMemory()) {
    Print(std::u16string(Text(MSG_INSUFFICIENT_MEMORY)) + u" " + Text(MSG_MEMORY_NEEDED) + u" : " +
          FormatMegabytes(needed, run.language) + u", " + Text(MSG_MEMORY_AVAILABLE) + u" : " +
          FormatMegabytes(GetDeviceFreeMemory(), run.language));
    return 1;
  }
  if (IsApplicationRunning(entries)) {
    Print(Text(MSG_APP_RUNNING));
    return 1;
  }

  Print(Text(MSG_BEGINNING_TRANSFER));
  uint64_t total = 0, done = 0;
  for (const InstallEntry& e : entries)
    if (e.m_bSelected) total += e.m_dwSize;
  TransferHooks hooks;
  hooks.beginFile = [&](const InstallEntry& e) {
    int percent = total == 0 ? 100 : int((long double)done * 100 / (long double)total);
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "[%3d%%] ", percent);
    Print(platform::Utf8ToUtf16(prefix) + Text(MSG_COPYING) + u" " + e.m_strDevicePath);
  };
  hooks.chunkWritten = [&](uint32_t bytes) { done += bytes; };
  DeviceTransfer transfer;
  if (transfer.Run(entries, hooks) != kTransferFinished) {
    std::u16string reason = platform::FormatErrorMessage(transfer.LastError());
    transfer.RollBack();
    Print(std::u16string(Text(MSG_INSTALL_ERROR)) + u" " + reason);
    return 1;
  }
  transfer.Commit();
  Print(u"[100%] " + std::u16string(Text(MSG_INSTALLED)));
  return 0;
}
