// The voice file of a language: the speech of every piece end to end with silence around
// each, encoded by lame at a constant bit rate (the handheld's player seeks by bit rate).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

inline constexpr int kVoiceKbps = 32;

// Encodes mono 16-bit samples at kSpeechRate into an MP3 file; the samples go through
// a scratch WAV file beside it. False with a message when lame fails.
bool EncodeVoiceFile(const std::vector<int16_t>& samples, const std::filesystem::path& mp3, std::string* error);
