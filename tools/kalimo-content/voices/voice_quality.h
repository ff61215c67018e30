// kalimo-content voice-check: how well a destination's voice files can be understood,
// measured on what the handheld plays: English word error rate heard by a speech
// recogniser, the share of Chinese pieces read as Mandarin, the loudness and peaks of every
// stretch, and the stretch checks of validate.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The words of a text as a recogniser writes them: lower case, without accents, numbers in
// words, split at anything that is not a letter, a digit or an apostrophe ("wi-fi" and "a.m."
// are two words each), "ok" spelt "okay". Said and heard words both go through it.
std::vector<std::string> ReferenceWords(std::string_view text);

// The fewest words substituted, inserted or deleted to turn `heard` into `said`; a word
// matches two neighbours of the other side that spell it when joined ("seatbelt" and "seat
// belt" are the same word written closed and open).
size_t WordErrors(const std::vector<std::string>& said, const std::vector<std::string>& heard);

// arguments: what follows "voice-check" on the command line. Returns the exit status: 0
// when every goal is met.
int RunVoiceCheckCommand(const std::vector<std::string>& arguments);
