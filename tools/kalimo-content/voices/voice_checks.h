// Checks of a destination's son attributes against its voice files, as the handheld would
// play them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/kalimo-content/voices/destination_document.h"

// The ends of every stretch (this long) must be this quiet, as root mean square of 16-bit
// samples, and somewhere between them the stretch must be this loud (peak).
inline constexpr int kEdgeMs = 30;
inline constexpr double kQuietRms = 250;
inline constexpr int kSpeechPeak = 2000;

// The voice file of a language: the code followed by the destination's name and ".mp3",
// in the document's folder.
std::u16string VoiceFilePath(const DestinationDocument& document, std::u16string_view code);

struct VoiceProblem {
  ContentLocation where;  // the language element whose son attribute is wrong
  std::string message;
};

// Checks every son attribute of the document: it is a list of stretches start-end (and
// gap markers, where the text has its gap); its
// choice group has as many entries as the text's; every stretch lasts 10 s or less, lies
// inside the voice file of its language, holds sound, and starts and ends in silence.
// Returns the number of stretches checked.
int CheckVoices(const DestinationDocument& document, std::vector<VoiceProblem>* problems);

// For the validate command: reads folder\documentFile of the mounted handheld and checks its
// voices.
std::vector<VoiceProblem> CheckDestinationVoices(std::u16string_view folder, std::u16string_view documentFile);
