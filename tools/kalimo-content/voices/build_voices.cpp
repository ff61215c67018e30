#include "tools/kalimo-content/voices/build_voices.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <system_error>

#include "device/audio/son_time.h"
#include "device/content/document_access.h"
#include "platform/core/device_image.h"
#include "platform/core/text.h"
#include "platform/xml/dom_edit.h"
#include "tools/kalimo-content/voices/destination_document.h"
#include "tools/kalimo-content/voices/loudness.h"
#include "tools/kalimo-content/voices/son_value.h"
#include "tools/kalimo-content/voices/source_files.h"
#include "tools/kalimo-content/voices/speech_synthesis.h"
#include "tools/kalimo-content/voices/spoken_text.h"
#include "tools/kalimo-content/voices/stretch_decoding.h"
#include "tools/kalimo-content/voices/voice_checks.h"
#include "tools/kalimo-content/voices/voice_file_encoding.h"

namespace {

constexpr int64_t kSilenceMs = 250;   // before and after each piece in the voice file
constexpr int64_t kMarginMs = 125;    // of that silence, inside the piece's stretch
constexpr int64_t kTailMs = 1000;     // after the last piece
constexpr int64_t kMaxDelayMs = 300;  // more than lame and the decoder can account for
// A stretch heard further than this from the target loudness after encoding is re-gained and
// the file encoded again, at most kLoudnessPasses times.
constexpr double kHeardToleranceDb = 0.5;
constexpr int kLoudnessPasses = 2;

constexpr const char* kUsage =
    "usage: kalimo-content build-voices [--cache FOLDER] [--jobs N] DESTINATION.klm\n"
    "  Synthesises every line of the destination's phrasebook pages, and the words that say its\n"
    "  numbers, dates and times, in the five languages with\n"
    "  espeak-ng (English: flite), writes the voice files FR<name>.mp3 ... CN<name>.mp3 beside\n"
    "  the document (lame, constant bit rate) and rewrites the scrambled content files with the son\n"
    "  attribute of each line, then checks every stretch. Pieces already synthesised are taken from\n"
    "  the cache (default: voice-cache in the temporary folder); N synthesisers run at a time (2).\n";

// The first sample from `from` on that is as loud as speech; the end when there is none.
size_t Onset(const std::vector<int16_t>& samples, size_t from) {
  while (from < samples.size() && std::abs(int{samples[from]}) < kSpeechPeak) ++from;
  return from;
}

int64_t SamplesToMs(int64_t samples) { return samples * 1000 / kSpeechRate; }
int64_t SamplesToMsAbove(int64_t samples) { return (samples * 1000 + kSpeechRate - 1) / kSpeechRate; }
int64_t MsToSamples(int64_t ms) { return ms * kSpeechRate / 1000; }

struct Placed {
  int64_t first = 0;  // samples of the speech in the voice file
  int64_t end = 0;
};

struct LineSpeech {
  LanguageElement element;
  SpokenLine line;
};

// One language: its lines, the sound of their pieces, the voice file and the son values.
class LanguageBuild {
 public:
  LanguageBuild(const LanguageVoice& voice, SpeechCache& cache) : voice_(voice), cache_(cache) {}

  bool Collect(const DestinationDocument& document, std::string* error) {
    for (const LanguageElement& element : document.SpokenElements(voice_.code)) {
      LineSpeech speech{element, {}};
      if (!ReadElementSpeech(element.element, &speech.line, error)) {
        *error = Where(element) + *error;
        return false;
      }
      if (voice_.needsReading && !speech.line.Silent() && SpokenFormOf(element.element).empty()) {
        *error =
            Where(element) + "no reading (attribute lecture): the voice is given the reading, never the characters";
        return false;
      }
      for (size_t i = 0; i < speech.line.alternatives.size(); ++i) {
        if (speech.line.alternatives[i].empty()) {
          *error = Where(element) + "alternative " + std::to_string(i + 1) + " of the choice group has nothing to say";
          return false;
        }
      }
      auto use = [&](const std::vector<std::u16string>& pieces) {
        for (const std::u16string& piece : pieces) {
          if (!IsGapPiece(piece)) Use(piece, element);
        }
      };
      use(speech.line.before);
      for (const auto& alternative : speech.line.alternatives) use(alternative);
      use(speech.line.after);
      lines_.push_back(std::move(speech));
    }
    return true;
  }

  // Synthesises the pieces; a piece too long for one stretch is said sentence by sentence.
  bool Synthesise(std::string* error) {
    if (!Prepare(pieces_, error)) return false;
    std::vector<std::u16string> sentences;
    for (const std::u16string& piece : pieces_) {
      if (!LoadSpeech(piece, error)) return false;
      if (Fits(piece)) {
        utterances_[piece] = {piece};
        continue;
      }
      sound_.erase(piece);
      utterances_[piece] = SplitSentences(piece);
      if (utterances_[piece].size() < 2) return TooLong(piece, error);
      sentences.insert(sentences.end(), utterances_[piece].begin(), utterances_[piece].end());
    }
    if (!Prepare(sentences, error)) return false;
    for (const std::u16string& sentence : sentences) {
      if (sound_.count(sentence) == 0 && !LoadSpeech(sentence, error)) return false;
      if (!Fits(sentence)) return TooLong(sentence, error);
    }
    return true;
  }

  // Lays every utterance once, in order of first use, with silence around it.
  std::vector<int16_t> Lay() {
    std::vector<int16_t> samples(static_cast<size_t>(MsToSamples(kSilenceMs)), 0);
    for (const std::u16string& piece : pieces_) {
      for (const std::u16string& utterance : utterances_[piece]) {
        if (placed_.count(utterance) != 0) continue;
        const std::vector<int16_t>& speech = sound_[utterance];
        placed_[utterance] = {static_cast<int64_t>(samples.size()),
                              static_cast<int64_t>(samples.size() + speech.size())};
        samples.insert(samples.end(), speech.begin(), speech.end());
        samples.resize(samples.size() + static_cast<size_t>(MsToSamples(2 * kSilenceMs)), 0);
      }
    }
    samples.resize(samples.size() + static_cast<size_t>(MsToSamples(kTailMs)), 0);
    firstSpeech_ = pieces_.empty() ? Placed{} : placed_[utterances_[pieces_.front()].front()];
    onsetLaid_ = Onset(samples, static_cast<size_t>(firstSpeech_.first));
    sound_.clear();
    return samples;
  }

  // How much later the first loud sample comes in what the player decodes than in what was
  // laid: the delay of lame's encoder and of the decoder, in milliseconds.
  bool MeasureDelay(std::u16string_view voiceFile, int64_t* delayMs, std::string* error) {
    *delayMs = 0;
    if (pieces_.empty()) return true;
    PcmSound heard;
    StretchDecoder decoder;
    const int64_t length = SamplesToMs(firstSpeech_.end) + kMaxDelayMs;
    if (!decoder.Decode(voiceFile, 0, static_cast<int32_t>(length), &heard, error)) return false;
    const size_t onset = Onset(heard.samples, 0);
    *delayMs = SamplesToMs(static_cast<int64_t>(onset) - static_cast<int64_t>(onsetLaid_));
    if (onset == heard.samples.size() || *delayMs < 0 || *delayMs > kMaxDelayMs) {
      *error = platform::Utf16ToUtf8(voiceFile) + ": the first speech cannot be found where it was laid";
      return false;
    }
    return true;
  }

  // Plays every stretch of the encoded voice file as the handheld does and re-gains, in the
  // laid samples, the speech of each one heard further than kHeardToleranceDb from the target
  // loudness: lame moves the loudness of short stretches by up to a decibel and a half.
  bool EvenHeardLoudness(std::u16string_view voiceFile, int64_t delayMs, std::vector<int16_t>* laid, int* regained,
                         std::string* error) {
    *regained = 0;
    StretchDecoder decoder;
    for (const auto& [utterance, placed] : placed_) {
      const VoiceStretch stretch = StretchOf(placed, delayMs);
      PcmSound heard;
      const auto length = static_cast<int32_t>(stretch.endMs - stretch.startMs);
      if (!decoder.Decode(voiceFile, static_cast<int32_t>(stretch.startMs), length, &heard, error)) return false;
      const double offDb = kSpeechLoudnessDb - SpeechLoudnessDb(heard.samples, kSpeechRate);
      if (!std::isfinite(offDb) || std::abs(offDb) <= kHeardToleranceDb) continue;
      const auto first = laid->begin() + placed.first, end = laid->begin() + placed.end;
      std::vector<int16_t> speech(first, end);
      GainSpeech(&speech, kSpeechRate, offDb, kLaidPeakDb);
      std::copy(speech.begin(), speech.end(), first);
      ++*regained;
    }
    return true;
  }

  // Writes the son attribute of every line into its source file.
  bool WriteSon(SourceFiles& files, int64_t delayMs, int* stretches, std::string* error) {
    auto stretchesOf = [&](const std::vector<std::u16string>& pieces) {
      std::vector<VoiceStretch> out;
      for (const std::u16string& piece : pieces) {
        if (IsGapPiece(piece)) {
          out.push_back({0, 0, true});
          continue;
        }
        for (const std::u16string& utterance : utterances_[piece]) {
          ++*stretches;
          out.push_back(StretchOf(placed_[utterance], delayMs));
        }
      }
      return out;
    };
    for (const LineSpeech& speech : lines_) {
      SonStretches son;
      son.before = stretchesOf(speech.line.before);
      son.hasGroup = speech.line.hasGroup;
      for (const auto& alternative : speech.line.alternatives) son.alternatives.push_back(stretchesOf(alternative));
      son.after = stretchesOf(speech.line.after);
      const platform::xml::DomNode source = files.ElementAt(speech.element.where, error);
      if (!source) return false;
      const platform::xml::DomNode old = source.attributes().getNamedItem(u"son");
      if (speech.line.Silent()) {
        if (!old) continue;
        platform::xml::RemoveAttribute(source, u"son");
      } else {
        const std::u16string value = FormatSonValue(son);
        if (old && old.nodeValue() == value) continue;
        platform::xml::SetAttribute(source, u"son", value);
      }
      files.MarkChanged(speech.element.where.file);
    }
    return true;
  }

  size_t pieceCount() const { return pieces_.size(); }

 private:
  // The stretch of an utterance in the voice file: its speech with a margin of silence.
  static VoiceStretch StretchOf(const Placed& placed, int64_t delayMs) {
    return {SamplesToMs(placed.first) - kMarginMs + delayMs, SamplesToMsAbove(placed.end) + kMarginMs + delayMs};
  }

  std::string Where(const LanguageElement& element) const {
    return DescribeLocation(element.where) + ": " + platform::Utf16ToUtf8(voice_.code) + ": ";
  }

  void Use(const std::u16string& piece, const LanguageElement& element) {
    if (firstUse_.emplace(piece, element).second) pieces_.push_back(piece);
  }

  // Synthesises the texts; with a voice that must keep to its own language, a text it would
  // read with another language's rules stops the build.
  bool Prepare(const std::vector<std::u16string>& texts, std::string* error) {
    std::vector<std::u16string> said;
    said.reserve(texts.size());
    for (const std::u16string& text : texts) said.push_back(TextToSay(voice_, text));
    if (!cache_.Prepare(voice_, said, error)) return false;
    if (!voice_.ownLanguage) return true;
    for (size_t i = 0; i < texts.size(); ++i) {
      const std::vector<std::string> others = LanguageSwitches(cache_.Phonemes(voice_, said[i]), voice_.ownLanguage);
      if (others.empty()) continue;
      *error = WhereFirst(texts[i]) + "espeak-ng's voice " + voice_.voice + " reads \"" +
               platform::Utf16ToUtf8(texts[i]) + "\" with the rules of \"" + others[0] +
               "\", not of its own language: write it as a local person says it (numbers in characters)";
      return false;
    }
    return true;
  }

  bool LoadSpeech(const std::u16string& text, std::string* error) {
    std::vector<int16_t>& speech = sound_[text];
    if (!cache_.Load(voice_, TextToSay(voice_, text), &speech, error)) return false;
    if (speech.empty()) {
      *error = WhereFirst(text) + "the synthesiser says nothing for \"" + platform::Utf16ToUtf8(text) + "\"";
      return false;
    }
    NormaliseSpeech(&speech, kSpeechRate, kSpeechLoudnessDb, kLaidPeakDb);
    return true;
  }

  bool Fits(const std::u16string& text) {
    return SamplesToMs(static_cast<int64_t>(sound_[text].size())) + 2 * kMarginMs + 1 <= kLongestStretchMs;
  }

  bool TooLong(const std::u16string& text, std::string* error) {
    *error = WhereFirst(text) + "\"" + platform::Utf16ToUtf8(text) + "\" takes " +
             std::to_string(SamplesToMs(static_cast<int64_t>(sound_[text].size()))) +
             " ms to say: a stretch lasts at most 10 s; split the line into shorter sentences";
    return false;
  }

  // The line where a piece, or the piece holding a sentence, is first used.
  std::string WhereFirst(const std::u16string& text) const {
    for (const auto& [piece, element] : firstUse_) {
      if (piece.find(text) != std::u16string::npos) return Where(element);
    }
    return platform::Utf16ToUtf8(voice_.code) + ": ";
  }

  const LanguageVoice& voice_;
  SpeechCache& cache_;
  std::vector<LineSpeech> lines_;
  std::vector<std::u16string> pieces_;  // distinct, in order of first use
  std::map<std::u16string, LanguageElement> firstUse_;
  std::map<std::u16string, std::vector<std::u16string>> utterances_;  // what is said for a piece
  std::map<std::u16string, std::vector<int16_t>> sound_;
  std::map<std::u16string, Placed> placed_;
  Placed firstSpeech_;
  size_t onsetLaid_ = 0;  // the first loud sample laid
};

}  // namespace

bool BuildVoices(const BuildVoicesOptions& options, BuildVoicesReport* report, std::string* error) {
  const std::filesystem::path folder = options.document.parent_path();
  if (!platform::MountHostFolder(folder.empty() ? "." : folder, error)) return false;
  const std::u16string file = platform::Utf8ToUtf16(options.document.filename().string());
  DestinationDocument document;
  if (!document.Read(u"", file, error)) return false;

  SpeechCache cache(options.cache, options.parallel);
  SourceFiles files;
  *report = BuildVoicesReport{};
  for (const LanguageVoice& voice : LanguageVoices()) {
    LanguageBuild build(voice, cache);
    if (!build.Collect(document, error) || !build.Synthesise(error)) return false;
    const std::u16string voiceFile = VoiceFilePath(document, voice.code);
    std::vector<int16_t> samples = build.Lay();
    int64_t delayMs = 0;
    const std::filesystem::path host = platform::HostPathOf(voiceFile);
    if (host.empty()) {
      *error = DescribeLocation({voiceFile, 0, 0}) + ": cannot be written";
      return false;
    }
    // The delay is lame's and the decoder's, measured once: a re-gained stretch does not move
    // it, and measuring it again could shift every stretch by a few milliseconds between builds.
    std::string regainedCounts;
    for (int pass = 0;; ++pass) {
      if (!EncodeVoiceFile(samples, host, error)) return false;
      if (pass == 0 && !build.MeasureDelay(voiceFile, &delayMs, error)) return false;
      if (pass == kLoudnessPasses) break;
      int regained = 0;
      if (!build.EvenHeardLoudness(voiceFile, delayMs, &samples, &regained, error)) return false;
      if (regained == 0) break;
      regainedCounts += (regainedCounts.empty() ? "" : ", then ") + std::to_string(regained);
    }
    if (!build.WriteSon(files, delayMs, &report->stretches, error)) return false;
    std::printf("%s: %zu pieces, %s of sound, delay %lld ms, re-gained after encoding: %s -> %s\n",
                platform::Utf16ToUtf8(voice.code).c_str(), build.pieceCount(),
                platform::Utf16ToUtf8(FormatSonTime(SamplesToMs(static_cast<int64_t>(samples.size())))).c_str(),
                static_cast<long long>(delayMs), regainedCounts.empty() ? "none" : regainedCounts.c_str(),
                DescribeLocation({voiceFile, 0, 0}).c_str());
    std::fflush(stdout);
  }
  report->synthesised = cache.synthesised();
  if (!files.SaveChanged(error)) return false;

  // What was written is checked as validate checks it.
  DestinationDocument written;
  if (!written.Read(u"", file, error)) return false;
  std::vector<VoiceProblem> problems;
  report->stretchesChecked = CheckVoices(written, &problems);
  if (!problems.empty()) {
    *error = std::to_string(problems.size()) + " stretch problem(s) in what was built:";
    for (const VoiceProblem& problem : problems)
      *error += "\n" + DescribeLocation(problem.where) + ": " + problem.message;
    return false;
  }
  return true;
}

int RunBuildVoicesCommand(const std::vector<std::string>& arguments) {
  BuildVoicesOptions options;
  options.cache = std::filesystem::temp_directory_path() / "kalimo-voice-cache";
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (a == "--cache" && i + 1 < arguments.size()) {
      options.cache = arguments[++i];
    } else if (a == "--jobs" && i + 1 < arguments.size()) {
      options.parallel = std::atoi(arguments[++i].c_str());
      if (options.parallel < 1) {
        std::fputs(kUsage, stderr);
        return 2;
      }
    } else if (!a.empty() && a[0] != '-' && options.document.empty()) {
      options.document = a;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (options.document.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  BuildVoicesReport report;
  std::string error;
  if (!BuildVoices(options, &report, &error)) {
    std::fprintf(stderr, "kalimo-content build-voices: %s\n", error.c_str());
    return 1;
  }
  std::printf("%d stretches written and checked; %d pieces synthesised, the others taken from %s\n", report.stretches,
              report.synthesised, options.cache.string().c_str());
  return 0;
}
