// The driver of the programs (tests, screenshots, documentation): see driver.cpp.
#pragma once

#include <string>

namespace platform::ui {

// Starts reading commands from `file` ("-": standard input) once the event loop runs.
bool StartDriver(const std::string& file, std::string* error);

}  // namespace platform::ui
