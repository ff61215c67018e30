// What the installer asks the connected device before it copies: the connection itself,
// the processor, the free main memory, the storage cards, an earlier installation, a
// running copy of the program and a working registry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "installer/manifest.h"

inline constexpr uint32_t kConnectWaitMs = 15000;

// Connects and reads the device's folders; false when the device does not answer within
// `waitMs` (the connection is then closed).
bool ConnectDevice(DeviceFolders* folders, uint32_t waitMs = kConnectWaitMs);
void DisconnectDevice();
bool IsArmDevice();
uint32_t GetDeviceFreeMemory();
// The storage cards of the device's root, in listing order; false when the root cannot
// be listed.
bool ListDeviceStores(std::vector<std::u16string>* stores);
// A selected file (other than the font) is already on the device.
bool IsAlreadyInstalled(const std::vector<InstallEntry>& entries);
// The device program is open on the device (its file answers with a sharing violation).
bool IsApplicationRunning(const std::vector<InstallEntry>& entries);
// ERROR_SUCCESS when the device's registry answers, else its error code.
uint32_t CheckDeviceRegistry();
// Deletes the program's settings key and its file-type keys; the first error other than
// "not found", or ERROR_SUCCESS.
uint32_t DeleteRegistryKeys();
