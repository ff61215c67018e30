// The steps an install or a removal takes with the device, in one order shared by the wizard
// and the silent run. Where a step needs the user, it asks through InstallQuestions: the
// wizard answers with message boxes, the silent run as an unattended run may (it reports the
// problem on standard output and stops).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "installer/manifest.h"

class InstallQuestions {
 public:
  virtual ~InstallQuestions() = default;
  // A step begins (a catalogue message) or the last one ended (0).
  virtual void Status(int /*message*/) {}
  // The device does not answer: true to try again.
  virtual bool RetryConnection() = 0;
  // The device's processor is not the program's: true to install all the same.
  virtual bool InstallOnOtherProcessor() = 0;
  // The selection needs more main memory than is free: true to install all the same.
  virtual bool InstallDespiteLowMemory(uint64_t needed, uint64_t available) = 0;
  // The device's registry does not answer.
  virtual void RegistryFailed(uint32_t error) = 0;
  // An earlier installation is there: true to replace it.
  virtual bool ReplaceInstallation() = 0;
  // The program is open on the device: true to look again.
  virtual bool RetryWhileRunning() = 0;
  // A removal begins its `steps` steps; then one call of Step per step.
  virtual void RemovalBegins(size_t /*steps*/) {}
  virtual void Step() {}
};

// Connects (asking while the device does not answer), finishes what a killed run left and,
// for an install, checks the processor. False when the run stops there; the connection is
// then closed.
bool OpenDevice(const std::vector<InstallEntry>& entries, uint32_t connectWaitMs, bool install, DeviceFolders* folders,
                InstallQuestions& questions);

enum class Readiness {
  kReady,             // the transfer may start
  kChooseAgain,       // too little memory, and the user would rather change the options
  kKeepInstallation,  // the user keeps the earlier installation: nothing to do
  kStopped,           // the registry failed or the user gave up on a running program
};

// With the selection prepared (`needed` bytes of main memory): free memory, a working
// registry, an earlier installation, a running program.
Readiness CheckBeforeTransfer(const std::vector<InstallEntry>& entries, uint64_t needed, InstallQuestions& questions);

// After OpenDevice: selects every entry, waits while the program runs, then deletes its files
// and its registry keys. The first error, ERROR_SUCCESS, or nothing when the user gave up.
std::optional<uint32_t> RemoveInstallation(std::vector<InstallEntry>* entries, const DeviceFolders& folders,
                                           InstallQuestions& questions);
