// Small voice files made at test time: a tone written through the WAV device, encoded by
// lame into the MP3 variants the player must handle.
#pragma once

#include <filesystem>
#include <string>

// False (with a reason) when lame is missing or fails.
bool MakeVoiceFixtures(const std::filesystem::path& folder, std::string* reason);

// Seconds of tone in every fixture.
constexpr double kFixtureSeconds = 2.0;
constexpr unsigned kFixtureRate = 22050;
