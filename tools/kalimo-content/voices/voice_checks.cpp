/*
 * Checks a destination's son attributes against the voice files the handheld would play.
 * CheckVoices sends every language element of a line, and every number-word element, through one
 * VoiceChecker. The checker keeps the current element's location and message prefix in where_ and
 * what_ while its pieces are checked. Each stretch is decoded by the shared StretchDecoder and
 * judged on its first channel: it must be long enough, quiet at both ends and loud somewhere in
 * between. The checker counts the stretches that parse with a positive length.
 */
#include "tools/kalimo-content/voices/voice_checks.h"

#include <cmath>
#include <cstdlib>
#include <map>

#include "device/audio/sentence_stretches.h"
#include "device/audio/son_time.h"
#include "device/content/document_access.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "tools/kalimo-content/voices/son_check.h"
#include "tools/kalimo-content/voices/son_value.h"
#include "tools/kalimo-content/voices/speech_synthesis.h"
#include "tools/kalimo-content/voices/spoken_text.h"
#include "tools/kalimo-content/voices/stretch_decoding.h"

using platform::xml::DomNode;
using platform::xml::DomNodeList;

namespace {

// Divides by count rather than by the samples actually summed, so callers pass ranges that lie
// inside samples. A count of zero gives 0.
double Rms(const std::vector<int16_t>& samples, size_t from, size_t count) {
  double sum = 0;
  for (size_t i = from; i < from + count && i < samples.size(); ++i)
    sum += static_cast<double>(samples[i]) * samples[i];
  return count == 0 ? 0 : std::sqrt(sum / static_cast<double>(count));
}

// The first channel of the decoded sound.
std::vector<int16_t> FirstChannel(const PcmSound& sound) {
  // Mono sound is returned as it is.
  if (sound.channels <= 1) return sound.samples;
  std::vector<int16_t> mono;
  // The samples are interleaved, so every channels-th sample from index 0 is the first channel:
  // for stereo, L R L R gives L L.
  for (size_t i = 0; i < sound.samples.size(); i += sound.channels) mono.push_back(sound.samples[i]);
  return mono;
}

class VoiceChecker {
 public:
  VoiceChecker(const DestinationDocument& document, std::vector<VoiceProblem>* problems)
      : document_(document), problems_(problems) {}

  int stretches() const { return stretches_; }

  // An element without son is not checked at all.
  void CheckElement(const DomNode& element, std::u16string_view code) {
    const DomNode son = element.attributes().getNamedItem(u"son");
    if (!son) return;
    where_ = document_.Locate(element);
    // Messages quote the piece at fault, not the whole value: a value may be long.
    what_ = platform::Utf16ToUtf8(code) + " son: ";
    std::u16string value = son.nodeValue();
    // Blanks are removed before the value is split into pieces.
    std::erase_if(value, platform::IsSpace);
    std::vector<std::u16string> pieces = SonPiecesInOrder(value);

    std::vector<std::u16string> entries;
    int position = 0;
    // The value's choice group is compared with the text's. position is only needed as an output
    // and is reused for both calls.
    const bool group = ExtractBracketList(value, entries, &position);
    std::u16string text;
    GetElementText(element, text);
    StripBraces(text);
    std::vector<std::u16string> alternatives;
    const bool textGroup = ExtractBracketList(text, alternatives, &position);
    // Set for each element before its pieces are checked, because CheckPiece reads it.
    textHasGap_ = text.find(kGapMarker) != std::u16string::npos;
    // A side without a group is reported as having 0 entries.
    if (group != textGroup || entries.size() != alternatives.size()) {
      Report("its choice group has " + std::to_string(group ? entries.size() : 0) + " entries, the text's " +
             std::to_string(textGroup ? alternatives.size() : 0));
    }
    if (pieces.empty()) Report("no stretch");
    // Pieces past kMostSonPieces are reported once and then dropped, so they are not checked
    // further.
    if (pieces.size() > kMostSonPieces) {
      Report(std::to_string(pieces.size()) + " pieces, more than the " + std::to_string(kMostSonPieces) +
             " a value may have: the player plays none beyond them");
      pieces.resize(kMostSonPieces);
    }
    for (const std::u16string& piece : pieces) CheckPiece(piece, code);
  }

 private:
  // Every message starts with the language code and "son: " from what_.
  void Report(const std::string& what) { problems_->push_back({where_, what_ + what}); }

  void CheckPiece(const std::u16string& piece, std::u16string_view code) {
    const std::string shown = ShowSonPiece(piece);
    if (IsGapPiece(piece)) {
      if (!textHasGap_) Report("the gap marker \"" + shown + "\" stands for a gap the text does not have");
      return;
    }
    SoundStretch stretch;
    if (!IsStretchText(piece) || !ParseTimeRange(piece, &stretch)) {
      Report("\"" + shown + "\" is not a stretch start-end (m:ss.mmm-m:ss.mmm)");
      return;
    }
    if (stretch.lengthMs <= 0) {
      Report("stretch " + shown + " is not played: it must end 1 ms to 10 s after its start");
      return;
    }
    // Counts every stretch that parsed with a positive length, even one whose file is missing or
    // fails to decode.
    ++stretches_;
    const std::u16string file = VoiceFilePath(document_, code);
    if (platform::GetFileAttributes(file) == platform::INVALID_FILE_ATTRIBUTES) {
      // missing_ counts per file, so a missing file is reported only on the first stretch that
      // needs it.
      if (missing_[file]++ == 0) Report("its voice file " + DescribeLocation({file, 0, 0}) + " is missing");
      return;
    }
    PcmSound sound;
    std::string error;
    if (!decoder_.Decode(file, stretch.startMs, stretch.lengthMs, &sound, &error)) {
      Report(error);
      return;
    }
    const std::vector<int16_t> heard = FirstChannel(sound);
    // The sample count the stretch should have: 22050 Hz for 1500 ms gives 33075 samples.
    const size_t expected = static_cast<size_t>(sound.sampleRate * stretch.lengthMs * 0.001);
    if (heard.size() < expected) {
      Report("stretch " + shown + " reaches past the end of " + DescribeLocation({file, 0, 0}));
      return;
    }
    // 30 ms at 22050 Hz is 661 samples. The cap at half the stretch keeps the start and end
    // windows from overlapping.
    const size_t edge = std::min<size_t>(sound.sampleRate * kEdgeMs / 1000, heard.size() / 2);
    const double start = Rms(heard, 0, edge), end = Rms(heard, heard.size() - edge, edge);
    auto level = [](double rms) { return " (level " + std::to_string(static_cast<int>(rms)) + ")"; };
    if (start > kQuietRms) Report("stretch " + shown + " starts in the middle of speech" + level(start));
    if (end > kQuietRms) Report("stretch " + shown + " ends in the middle of speech" + level(end));
    int peak = 0;
    // The value is widened to int before abs, so -32768 gives 32768.
    for (int16_t s : heard) peak = std::max(peak, std::abs(int{s}));
    if (peak < kSpeechPeak) Report("stretch " + shown + " is silent");
  }

  const DestinationDocument& document_;
  std::vector<VoiceProblem>* problems_;
  StretchDecoder decoder_;
  std::map<std::u16string, int> missing_;
  ContentLocation where_;
  std::string what_;
  bool textHasGap_ = false;
  int stretches_ = 0;
};

}  // namespace

// The code and the name are joined without a separator: code "US" and name "Rome" give
// folder\USRome.mp3.
std::u16string VoiceFilePath(const DestinationDocument& document, std::u16string_view code) {
  return document.folder() + u"\\" + std::u16string(code) + document.name() + u".mp3";
}

int CheckVoices(const DestinationDocument& document, std::vector<VoiceProblem>* problems) {
  VoiceChecker checker(document, problems);
  for (const LanguageVoice& voice : LanguageVoices()) {
    // //ligne/CODE finds the language elements of every line in the document, wherever the line
    // sits.
    const DomNodeList elements = document.document().selectNodes(u"//ligne/" + std::u16string(voice.code));
    for (long i = 0; i < elements.length(); ++i) checker.CheckElement(elements.item(i), voice.code);
    for (const LanguageElement& word : document.NumberWordElements(voice.code))
      checker.CheckElement(word.element, voice.code);
  }
  // Returns the number of stretches counted; the problems are appended to the caller's vector.
  return checker.stretches();
}

std::vector<VoiceProblem> CheckDestinationVoices(std::u16string_view folder, std::u16string_view documentFile) {
  std::vector<VoiceProblem> problems;
  DestinationDocument document;
  std::string error;
  // A document that cannot be read is reported by the content checks themselves.
  if (document.Read(folder, documentFile, &error)) CheckVoices(document, &problems);
  return problems;
}
