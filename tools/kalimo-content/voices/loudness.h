// The loudness of speech, made even across pieces, languages and voices, with its peaks
// kept below full scale.
#pragma once

#include <cstdint>
#include <vector>

// Every piece is brought to this loudness...
inline constexpr double kSpeechLoudnessDb = -22.0;
// ...and no sample laid in a voice file goes above this (dB of full scale): lame's encoding
// may raise a peak by a decibel or more, and what is heard must stay 1 dB below full scale.
inline constexpr double kLaidPeakDb = -4.0;

// The loudness of speech in dB of full scale: the power of its 50 ms frames, leaving out
// the silent ones (below -60 dB, or 15 dB below the mean of the others). -inf for silence.
double SpeechLoudnessDb(const std::vector<int16_t>& samples, uint32_t sampleRate);

// The highest sample, in dB of full scale (32768); -inf for silence.
double PeakDb(const std::vector<int16_t>& samples);

// Brings speech to targetDb (SpeechLoudnessDb), then lowers the few peaks above peakDb
// with a gain that falls over 5 ms before each and rises as smoothly after it.
void NormaliseSpeech(std::vector<int16_t>* samples, uint32_t sampleRate, double targetDb, double peakDb);

// Raises or lowers speech by gainDb, its peaks held below peakDb as NormaliseSpeech holds them.
void GainSpeech(std::vector<int16_t>* samples, uint32_t sampleRate, double gainDb, double peakDb);
