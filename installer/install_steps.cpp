/*
 * Runs the device steps in a fixed order. OpenDevice retries until the device answers or the user
 * declines, clears leftovers of an earlier transfer, and then checks the processor for an install
 * only. CheckBeforeTransfer returns at the first check that stops: memory, then registry, then an
 * earlier installation, then a running program. RemoveInstallation needs OpenDevice's connection
 * and folders. Status(0) clears the status line before each question.
 */
#include "installer/install_steps.h"

#include "installer/device_checks.h"
#include "installer/setup_text.h"
#include "installer/transfer.h"
#include "platform/core/errors.h"

bool OpenDevice(const std::vector<InstallEntry>& entries, uint32_t connectWaitMs, bool install, DeviceFolders* folders,
                InstallQuestions& questions) {
  for (;;) {
    questions.Status(MSG_CONNECTING);
    if (ConnectDevice(folders, connectWaitMs)) break;
    // The status is cleared first so a question is not shown under "connecting". ConnectDevice has
    // already closed a failed attempt, so nothing needs disconnecting here.
    questions.Status(0);
    if (!questions.RetryConnection()) return false;
  }
  questions.Status(MSG_CONNECTION_OK);
  // Runs for removals as well, before the install flag returns early.
  ClearTransferLeftovers(entries, *folders);
  if (!install) return true;
  questions.Status(MSG_CHECK_PROCESSOR);
  if (IsArmDevice()) {
    questions.Status(MSG_PROCESSOR_OK);
    return true;
  }
  questions.Status(0);
  if (questions.InstallOnOtherProcessor()) return true;
  // The connection is closed here, because the caller gets false and will not use it.
  DisconnectDevice();
  return false;
}

Readiness CheckBeforeTransfer(const std::vector<InstallEntry>& entries, uint64_t needed, InstallQuestions& questions) {
  if (const uint64_t available = GetDeviceFreeMemory();
      needed > available && !questions.InstallDespiteLowMemory(needed, available))
    return Readiness::kChooseAgain;
  // A registry that does not answer would leave the program unable to keep its settings.
  if (uint32_t error = CheckDeviceRegistry()) {
    questions.RegistryFailed(error);
    return Readiness::kStopped;
  }
  if (IsAlreadyInstalled(entries) && !questions.ReplaceInstallation()) return Readiness::kKeepInstallation;
  while (IsApplicationRunning(entries))
    if (!questions.RetryWhileRunning()) return Readiness::kStopped;
  return Readiness::kReady;
}

std::optional<uint32_t> RemoveInstallation(std::vector<InstallEntry>* entries, const DeviceFolders& folders,
                                           InstallQuestions& questions) {
  // Every entry is selected whatever was chosen before, and its path is expanded from m_strTarget
  // without a store prefix.
  for (InstallEntry& e : *entries) {
    e.m_bSelected = true;
    e.m_strDevicePath = ExpandDeviceMacros(e.m_strTarget, folders);
  }
  while (IsApplicationRunning(*entries))
    if (!questions.RetryWhileRunning()) return std::nullopt;
  // One step per entry and one for the registry keys.
  questions.RemovalBegins(entries->size() + 1);
  uint32_t error = RemoveInstalledFiles(*entries, [&] { questions.Step(); });
  // A file error takes precedence, and the registry's error is reported only when every file went
  // well.
  if (uint32_t keys = DeleteRegistryKeys(); error == platform::ERROR_SUCCESS) error = keys;
  questions.Step();
  return error;
}
