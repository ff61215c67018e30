/*
 * Runs the installer without windows. It parses the shipped manifest and connects, then either
 * removes the installation, or measures the sources, selects every present option into main
 * memory, checks memory and copies the files, printing a line for each step. SilentAnswers answers
 * every question by printing it and declining, except that it replaces an existing installation.
 * The exit code is 0 only on success.
 */
#include "installer/silent_run.h"

#include <cstdio>
#include <vector>

#include "installer/device_checks.h"
#include "installer/install_steps.h"
#include "installer/manifest.h"
#include "installer/setup_text.h"
#include "installer/transfer.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace {

// Each line is flushed, so a reader on a pipe sees progress while it happens.
void Print(const std::u16string& text) {
  std::printf("%s\n", platform::Utf16ToUtf8(text).c_str());
  std::fflush(stdout);
}

// An unattended run reports what would need the user and stops there; it replaces an
// earlier installation without asking.
class SilentAnswers : public InstallQuestions {
 public:
  explicit SilentAnswers(int language) : m_language(language) {}
  std::u16string Text(int message) const { return SetupText(message, m_language); }
  // The message, then a space and the system's text for the error code.
  std::u16string WithReason(int message, uint32_t error) const {
    return Text(message) + u" " + platform::FormatErrorMessage(error);
  }

  bool RetryConnection() override { return Stop(MSG_NOT_CONNECTED); }
  bool InstallOnOtherProcessor() override { return Stop(MSG_WRONG_PROCESSOR); }
  // Prints the needed and available sizes and declines, so the install stops before any transfer.
  bool InstallDespiteLowMemory(uint64_t needed, uint64_t available) override {
    Print(Text(MSG_INSUFFICIENT_MEMORY) + u" " + Text(MSG_MEMORY_NEEDED) + u" : " +
          FormatMegabytes(needed, m_language) + u", " + Text(MSG_MEMORY_AVAILABLE) + u" : " +
          FormatMegabytes(available, m_language));
    return false;
  }
  // Only reports the error, since this question expects no answer.
  void RegistryFailed(uint32_t error) override { Print(WithReason(MSG_DEVICE_ERROR, error)); }
  // An existing installation is replaced without asking.
  bool ReplaceInstallation() override { return true; }
  bool RetryWhileRunning() override { return Stop(MSG_APP_RUNNING); }
  // The file count is not used; a single line is printed.
  void RemovalBegins(size_t) override { Print(Text(MSG_DELETING_FILES)); }

 private:
  bool Stop(int message) const {
    Print(Text(message));
    return false;
  }
  int m_language;
};

// Created only after OpenDevice succeeds, so the link is disconnected on every later return,
// Uninstall's included.
struct Connection {
  ~Connection() { DisconnectDevice(); }
};

// An empty optional means the removal stopped, and the reason was already printed by the answers.
// ERROR_SUCCESS prints the removed message and returns 0. Any other code is printed with its
// reason and returns 1.
int Uninstall(std::vector<InstallEntry>& entries, const DeviceFolders& folders, SilentAnswers& answers) {
  std::optional<uint32_t> error = RemoveInstallation(&entries, folders, answers);
  if (!error) return 1;
  if (*error != platform::ERROR_SUCCESS) {
    Print(answers.WithReason(MSG_DEVICE_ERROR, *error));
    return 1;
  }
  Print(answers.Text(MSG_REMOVED));
  return 0;
}

}  // namespace

int RunSilent(const SilentRun& run) {
  SilentAnswers answers(run.language);
  std::vector<InstallEntry> entries;
  ParseManifest(LoadShippedManifestString, run.sourceFolder, &entries);
  DeviceFolders folders;
  // When the device cannot be opened, nothing is disconnected, because Connection does not exist
  // yet.
  if (!OpenDevice(entries, run.connectWaitMs, !run.uninstall, &folders, answers)) return 1;
  Connection connection;
  if (run.uninstall) return Uninstall(entries, folders, answers);

  Print(answers.Text(MSG_EXAMINING));
  bool missing = false;
  // Every missing or irregular source is printed, as the path followed by the message text, before
  // the run stops.
  SourceSizes sizes = MeasureSources(&entries, [&](const std::u16string& source, int message) {
    Print(source + answers.Text(message));
    missing = true;
  });
  if (missing) {
    Print(answers.Text(MSG_INSTALL_ERROR));
    return 1;
  }
  // Every option whose file is there, into main memory.
  std::array<bool, kOptionSlots> checked{};
  // A size of zero counts as an absent file, so that option stays unchecked. The empty store
  // passed to PrepareSelection is main memory.
  for (size_t n = 0; n < kOptionSlots; ++n) checked[n] = sizes.optional[n] != 0;
  PrepareSelection(&entries, checked, u"", folders);
  // Any answer other than kReady, including declined low memory, ends the run with 1.
  if (CheckBeforeTransfer(entries, NeededMemory(sizes, checked, 0), answers) != Readiness::kReady) return 1;

  Print(answers.Text(MSG_BEGINNING_TRANSFER));
  // The percent is taken over the selected entries only.
  uint64_t total = 0, done = 0;
  for (const InstallEntry& e : entries)
    if (e.m_bSelected) total += e.m_dwSize;
  TransferHooks hooks;
  hooks.beginFile = [&](const InstallEntry& e) {
    // The percent is the share already done before this file, computed in long double so done*100
    // cannot wrap. For example, 3 MB done of 12 MB gives 25, printed as "[ 25%] Copying …". A
    // total of 0 gives 100.
    int percent = total == 0 ? 100 : int((long double)done * 100 / (long double)total);
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "[%3d%%] ", percent);
    Print(platform::Utf8ToUtf16(prefix) + answers.Text(MSG_COPYING) + u" " + e.m_strDevicePath);
  };
  hooks.chunkWritten = [&](uint32_t bytes) { done += bytes; };
  DeviceTransfer transfer;
  // No cancel hook is set, so only a failure leaves this loop early. RollBack then removes what
  // was placed and restores the kept files.
  if (transfer.Run(entries, hooks) != kTransferFinished) {
    std::u16string reason = platform::FormatErrorMessage(transfer.LastError());
    transfer.RollBack();
    Print(answers.Text(MSG_INSTALL_ERROR) + u" " + reason);
    return 1;
  }
  // Commit deletes the kept old files, so only after this is the replacement final.
  transfer.Commit();
  Print(u"[100%] " + answers.Text(MSG_INSTALLED));
  return 0;
}
