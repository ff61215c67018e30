// Runs programs of the PC (espeak-ng, flite, sox, lame) without a shell: arguments go to the program
// as they are, so no text of the content can change what is run.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Runs one program and waits for it. True when it ran and exited with status 0; otherwise
// false and a message naming the program.
bool RunProgram(const std::vector<std::string>& argv, std::string* error);

// Runs every command, at most `parallel` at a time, the standard output of command i into
// outputs[i] when given. True when all exited with status 0; after a failure no new
// command is started, those running are waited for.
bool RunPrograms(const std::vector<std::vector<std::string>>& commands, int parallel, std::string* error,
                 const std::vector<std::filesystem::path>& outputs = {});

// The sox command that resamples a WAV file to `rate`, without dither: digital silence stays
// silent, and the same input gives the same output on every machine.
std::vector<std::string> ResampleCommand(const std::filesystem::path& from, int rate, const std::filesystem::path& to);
