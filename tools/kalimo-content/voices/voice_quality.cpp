/*
 * Implements the voice-check command. It mounts a destination, runs validate's son checks and
 * measures the voice files as the handheld plays them. It then prints each figure with met or NOT
 * MET. VoiceCheck decodes every stretch of a language through one StretchDecoder (HearLanguage).
 * It stores loudness, peak and full-scale counts in its members, and LevelFigures reports them at
 * the end, so Measure and CountFullScale must run first for every language. It runs pocketsphinx
 * over the English stretches and espeak-ng over the Chinese pieces, with every scratch file in one
 * folder. ReferenceWords and WordErrors turn the said and heard text into words and count the word
 * errors between them.
 */
#include "tools/kalimo-content/voices/voice_quality.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

#include "device/audio/son_time.h"
#include "device/content/document_access.h"
#include "platform/core/device_image.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "tools/kalimo-content/voices/destination_document.h"
#include "tools/kalimo-content/voices/loudness.h"
#include "tools/kalimo-content/voices/reading_phonemes.h"
#include "tools/kalimo-content/voices/run_program.h"
#include "tools/kalimo-content/voices/son_value.h"
#include "tools/kalimo-content/voices/speech_synthesis.h"
#include "tools/kalimo-content/voices/spoken_text.h"
#include "tools/kalimo-content/voices/stretch_decoding.h"
#include "tools/kalimo-content/voices/voice_checks.h"
#include "tools/kalimo-content/voices/wav_file.h"

namespace {

namespace fs = std::filesystem;

// The goal for errors divided by the number of words said.
constexpr double kWordErrorGoal = 0.15;
constexpr double kLoudnessSpreadGoalDb = 1.5;
// A peak is measured in dB of full scale, so -1.0 dB leaves headroom below clipping.
constexpr double kPeakGoalDb = -1.0;
// A sample with |s| >= 32767 counts as full scale, so -32768 counts as well.
constexpr int kFullScaleSample = 32767;
constexpr int kQuietBetweenMs = 500;  // between the English stretches given to the recogniser
constexpr int kWorstLinesShown = 10;
// The rate of the recogniser's acoustic model: the stretches are resampled to it rather than
// heard at the voice files' rate with a wider FFT.
constexpr int kRecogniserRate = 16000;
// The pronouncing dictionary pocketsphinx_continuous hears with when given none.
constexpr const char* kRecogniserDictionary = "/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict";

// The words of the recogniser's dictionary (a variant such as "read(2)" under its word).
bool ReadDictionaryWords(std::set<std::string>* words, std::string* error) {
  std::ifstream in(kRecogniserDictionary);
  if (!in) {
    *error = std::string(kRecogniserDictionary) + ": cannot be read (apt-get install pocketsphinx-en-us)";
    return false;
  }
  for (std::string row; std::getline(in, row);) {
    // The word is the text before the first blank or tab. An empty row gives an empty word, which
    // is skipped.
    const std::string word = row.substr(0, row.find_first_of(" \t"));
    // A variant's mark is cut off: "read(2)" is stored as "read".
    if (!word.empty()) words->insert(word.substr(0, word.find('(')));
  }
  return true;
}

constexpr const char* kQualityUsage =
    "usage: kalimo-content voice-check [--jobs N] [--chinese] DESTINATION.klm\n"
    "  Measures the voice files of a scrambled destination as the handheld plays them and prints\n"
    "  each figure against its goal: the English word error rate heard by pocketsphinx at 16 kHz\n"
    "  (Debian packages pocketsphinx, pocketsphinx-en-us, sox), the share of Chinese pieces that\n"
    "  espeak-ng reads as Mandarin and says as their readings (syllables and tones), the loudness\n"
    "  and peak of every stretch, full-scale samples in the voice files and validate's stretch checks.\n"
    "  Status 0 when every goal is met. N processes at a time (2). --chinese: the stretch checks and\n"
    "  the Chinese figures only (seconds; the recogniser takes minutes).\n";

// Indexed by a number below 20, or by the hundreds digit.
const char* kOnes[] = {"zero",     "one",     "two",     "three",     "four",     "five",    "six",
                       "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
                       "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
// Indexed by the tens digit. Entries 0 and 1 stay empty because numbers below 20 come from kOnes.
const char* kTens[] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};

// A whole number below a million in words, as the English voice says it.
void AppendNumberWords(unsigned long n, std::vector<std::string>* words) {
  // The thousands are spelt by recursion. 21305 gives "twenty one thousand three hundred five",
  // with no "and". This needs n below a million, and ReferenceWords ensures it by taking six
  // digits at most.
  if (n >= 1000) {
    AppendNumberWords(n / 1000, words);
    words->push_back("thousand");
    // A round number stops here, so 2000 gives "two thousand" and not "two thousand zero".
    if (n % 1000 == 0) return;
    n %= 1000;
  }
  if (n >= 100) {
    words->push_back(kOnes[n / 100]);
    words->push_back("hundred");
    if (n % 100 == 0) return;
    n %= 100;
  }
  if (n >= 20) {
    words->push_back(kTens[n / 10]);
    if (n % 10 != 0) words->push_back(kOnes[n % 10]);
  } else {
    // The only way to reach "zero" is when n is 0 itself.
    words->push_back(kOnes[n]);
  }
}

struct Figure {
  std::string text;
  bool met = false;
};

// The text is padded to 100 columns so that the status words line up. A longer text pushes its
// status to the right.
void Print(const Figure& figure) { std::printf("%-100s %s\n", figure.text.c_str(), figure.met ? "met" : "NOT MET"); }

// Counts are passed as doubles and printed with %.0f. A text longer than 159 characters is cut
// short by snprintf.
std::string Format(const char* format, double a, double b = 0, double c = 0) {
  char text[160];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

// What the handheld plays for every stretch of every line of a language, by line.
struct HeardLine {
  SpokenLine said;  // what the voice was given: the spoken form, else the text
  // stretches and written run in parallel: entry i of each describes the same stretch, in the
  // order of the son value.
  std::vector<std::vector<int16_t>> stretches;
  std::vector<std::pair<int32_t, int32_t>> written;  // start and length of each
};

class VoiceCheck {
 public:
  VoiceCheck(const DestinationDocument& document, int parallel, fs::path scratch)
      : document_(document), parallel_(parallel), scratch_(std::move(scratch)) {}

  // Elements with an empty son are skipped. Pieces that do not parse, or that have no length, are
  // skipped here; CheckVoices reports them.
  bool HearLanguage(std::u16string_view code, std::vector<HeardLine>* lines, std::string* error) {
    const std::u16string file = VoiceFilePath(document_, code);
    for (const LanguageElement& element : document_.SpokenElements(code)) {
      const std::u16string son = element.element.attributes().getNamedItem(u"son").nodeValue();
      if (son.empty()) continue;
      HeardLine line;
      if (!ReadElementSpeech(element.element, &line.said, error)) {
        *error = DescribeLocation(element.where) + ": " + *error;
        return false;
      }
      std::u16string value = son;
      std::erase_if(value, platform::IsSpace);
      for (const std::u16string& piece : SonPiecesInOrder(value)) {
        SoundStretch stretch;
        if (!ParseTimeRange(piece, &stretch) || stretch.lengthMs <= 0) continue;
        PcmSound sound;
        // A stretch that fails to decode ends the whole measurement, with the decoder's message.
        if (!decoder_.Decode(file, stretch.startMs, stretch.lengthMs, &sound, error)) return false;
        line.stretches.push_back(std::move(sound.samples));
        line.written.emplace_back(stretch.startMs, stretch.lengthMs);
      }
      lines->push_back(std::move(line));
    }
    return true;
  }

  // Loudness and peak of every stretch, per language.
  void Measure(std::u16string_view code, const std::vector<HeardLine>& lines) {
    for (const HeardLine& line : lines) {
      for (const std::vector<int16_t>& samples : line.stretches) {
        // Loudness is kept per language, while peak_ is the highest over all languages.
        loudness_[std::u16string(code)].push_back(SpeechLoudnessDb(samples, kSpeechRate));
        peak_ = std::max(peak_, PeakDb(samples));
      }
    }
  }

  // Samples at full scale in the whole voice file as the handheld plays it.
  bool CountFullScale(std::u16string_view code, std::string* error) {
    PcmSound sound;
    if (!decoder_.Decode(VoiceFilePath(document_, code), 0, 0, &sound, error)) return false;
    long count = 0;
    // The comparison adds 1 for each full-scale sample.
    for (int16_t s : sound.samples) count += std::abs(int{s}) >= kFullScaleSample;
    fullScale_.emplace_back(std::u16string(code), count);
    return true;
  }

  // The English stretches heard by pocketsphinx: each distinct stretch once, all of them laid
  // end to end with silence between in one file per process (the recogniser loads its model
  // once), each recognised word given to the stretch its middle falls in. The silence ends
  // an utterance, so each stretch is recognised as a sentence of its own.
  bool WordErrorRate(const std::vector<HeardLine>& lines, Figure* figure, Figure* known,
                     std::vector<std::string>* worst, std::string* error) {
    std::set<std::string> dictionary;
    if (!ReadDictionaryWords(&dictionary, error)) return false;
    // Distinct by where they are written: the player's dither makes no two decodings alike.
    std::map<std::pair<int32_t, int32_t>, size_t> distinct;
    std::vector<const std::vector<int16_t>*> sounds;
    std::vector<size_t> soundOf;  // per stretch of every line, in order
    for (const HeardLine& line : lines) {
      for (size_t i = 0; i < line.stretches.size(); ++i) {
        // When two lines use the same stretch, they share one index. soundOf still gets one entry
        // per stretch of every line, in line order.
        auto [it, added] = distinct.emplace(line.written[i], sounds.size());
        if (added) sounds.push_back(&line.stretches[i]);
        soundOf.push_back(it->second);
      }
    }
    // At least one share even with no sounds, and never more shares than sounds. With parallel 2
    // and 5 sounds, share 0 gets sounds 0, 2 and 4, and share 1 gets sounds 1 and 3.
    const size_t shares = std::min<size_t>(static_cast<size_t>(parallel_), std::max<size_t>(sounds.size(), 1));
    // 500 ms at 22050 Hz is 11025 samples of silence.
    const size_t quiet = kSpeechRate * kQuietBetweenMs / 1000;
    std::vector<std::vector<std::pair<double, double>>> spans(shares);  // seconds of each sound in its share
    std::vector<std::vector<std::string>> resamples, commands;
    std::vector<fs::path> outputs;
    for (size_t share = 0; share < shares; ++share) {
      std::vector<int16_t> all;
      for (size_t i = share; i < sounds.size(); i += shares) {
        all.resize(all.size() + quiet, 0);
        // Each span is in seconds from the start of its share's file. The first sound, if it has
        // 22050 samples, spans 0.5 to 1.5 s after the leading silence.
        spans[share].emplace_back(static_cast<double>(all.size()) / kSpeechRate,
                                  static_cast<double>(all.size() + sounds[i]->size()) / kSpeechRate);
        all.insert(all.end(), sounds[i]->begin(), sounds[i]->end());
      }
      // Silence after the last sound as well, so that its utterance ends too.
      all.resize(all.size() + quiet, 0);
      const fs::path wav = scratch_ / ("english-" + std::to_string(share) + ".wav");
      const fs::path heard = scratch_ / ("english-" + std::to_string(share) + "-16k.wav");
      if (!WriteWavFile(wav, 1, kSpeechRate, all, error)) return false;
      // The silence laid between the stretches stays digital silence.
      resamples.push_back(ResampleCommand(wav, kRecogniserRate, heard));
      commands.push_back({"pocketsphinx_continuous", "-infile", heard.string(), "-samprate",
                          std::to_string(kRecogniserRate), "-time", "yes", "-logfn", "/dev/null"});
      outputs.push_back(scratch_ / ("english-" + std::to_string(share) + ".words"));
    }
    // All the resamples finish before any recogniser starts. The recognisers' output goes to the
    // files in outputs, which are read back below.
    if (!RunPrograms(resamples, parallel_, error) || !RunPrograms(commands, parallel_, error, outputs)) {
      *error += " (apt-get install pocketsphinx pocketsphinx-en-us sox)";
      return false;
    }
    std::vector<std::vector<std::string>> heardSound(sounds.size());
    for (size_t share = 0; share < shares; ++share) {
      std::ifstream in(outputs[share]);
      for (std::string row; std::getline(in, row);) {
        std::istringstream fields(row);
        std::string word, rest;
        double start = 0, end = 0, confidence = 0;
        // Only rows with exactly four fields are taken.
        if (!(fields >> word >> start >> end >> confidence) || (fields >> rest)) continue;
        if (word.empty() || word[0] == '<' || word[0] == '[') continue;  // <s>, <sil>, [NOISE]
        word = word.substr(0, word.find('('));                           // for(3): a variant
        const double middle = (start + end) / 2;
        const auto& placed = spans[share];
        // The pair (middle, 1e300) finds the first span starting after middle, and stepping back
        // gives the last span starting at or before it. A word heard before the first span is
        // dropped.
        auto it = std::upper_bound(placed.begin(), placed.end(), std::make_pair(middle, 1e300));
        if (it == placed.begin()) continue;
        --it;
        // A word is kept if its middle falls no more than 0.3 s past that span's end; a word in
        // the silence further on is dropped.
        if (middle <= it->second + 0.3)
          heardSound[share + static_cast<size_t>(it - placed.begin()) * shares].push_back(word);
      }
    }
    std::vector<std::vector<std::string>> heard;
    heard.reserve(soundOf.size());
    // Lays out the heard words per stretch in the same line order that soundOf was built in; the
    // index below walks through them in that order.
    for (size_t sound : soundOf) heard.push_back(heardSound[sound]);
    size_t errors = 0, total = 0, index = 0;
    size_t knownLines = 0, knownErrors = 0, knownTotal = 0;  // lines whose every word the dictionary holds
    std::vector<std::pair<double, std::string>> rates;
    for (const HeardLine& line : lines) {
      const SpokenLine& spoken = line.said;
      // The reference text joins every piece except the gaps, including all alternatives in turn,
      // separated by blanks.
      std::string said;
      auto add = [&](const std::vector<std::u16string>& pieces) {
        for (const std::u16string& piece : pieces) {
          if (!IsGapPiece(piece)) said += platform::Utf16ToUtf8(piece) + " ";
        }
      };
      add(spoken.before);
      for (const auto& alternative : spoken.alternatives) add(alternative);
      add(spoken.after);
      std::string heardWords;
      for (size_t i = 0; i < line.stretches.size(); ++i, ++index) {
        for (const std::string& w : heard[index]) heardWords += w + " ";
      }
      // What was heard is written in words by the same rules as what was said.
      const std::vector<std::string> lineHeard = ReferenceWords(heardWords);
      const std::vector<std::string> reference = ReferenceWords(said);
      const size_t lineErrors = WordErrors(reference, lineHeard);
      errors += lineErrors;
      total += reference.size();
      // A line counts as known only when every reference word is in the dictionary. A line with no
      // words counts as known too.
      if (std::all_of(reference.begin(), reference.end(),
                      [&](const std::string& w) { return dictionary.count(w) != 0; })) {
        ++knownLines;
        knownErrors += lineErrors;
        knownTotal += reference.size();
      }
      std::string heardText;
      for (const std::string& w : lineHeard) heardText += (heardText.empty() ? "" : " ") + w;
      // A line with no reference words gets a rate of 0. Dropping the last character removes
      // said's trailing blank.
      rates.emplace_back(
          reference.empty() ? 0 : static_cast<double>(lineErrors) / static_cast<double>(reference.size()),
          "\"" + said.substr(0, said.size() - 1) + "\" heard as \"" + heardText + "\"");
    }
    // Sorted by falling rate. The sort is stable, so lines with equal rates stay in document
    // order.
    std::stable_sort(rates.begin(), rates.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // Shows at most kWorstLinesShown lines, and only those with errors.
    for (size_t i = 0; i < rates.size() && i < kWorstLinesShown && rates[i].first > 0; ++i)
      worst->push_back(Format("%.2f ", rates[i].first) + rates[i].second);
    // With no words at all the rate is 1, so the goal is not met.
    const double rate = total == 0 ? 1 : static_cast<double>(errors) / static_cast<double>(total);
    figure->text = Format("English word error rate: %.3f (%.0f errors in %.0f words", rate, static_cast<double>(errors),
                          static_cast<double>(total)) +
                   Format(" of %.0f lines); goal at most %.2f", static_cast<double>(lines.size()), kWordErrorGoal);
    figure->met = rate <= kWordErrorGoal;
    // A word the recogniser's dictionary lacks (Nanluoguxiang) cannot be heard whatever the
    // voice: the rate over the other lines is shown beside the figure, not instead of it.
    const double knownRate = knownTotal == 0 ? 1 : static_cast<double>(knownErrors) / static_cast<double>(knownTotal);
    known->text =
        Format("  over the %.0f lines whose every word is in the recogniser's dictionary: %.3f",
               static_cast<double>(knownLines), knownRate) +
        Format(" (%.0f errors in %.0f words)", static_cast<double>(knownErrors), static_cast<double>(knownTotal));
    // This line is shown for information only and never fails the check.
    known->met = true;
    return true;
  }

  // The distinct Chinese pieces (their readings) that espeak-ng reads with Mandarin rules
  // only, and those it says as written: every syllable with its sounds and its tone.
  bool MandarinShare(Figure* figure, Figure* asRead, std::vector<std::string>* foreign, std::string* error) {
    const LanguageVoice* voice = nullptr;
    for (const LanguageVoice& v : LanguageVoices()) {
      if (std::u16string_view(v.code) == u"CN") voice = &v;
    }
    // A set keeps each distinct piece once, in sorted order. order then gives each piece a fixed
    // index shared by said and heard.
    std::set<std::u16string> pieces;
    for (const LanguageElement& element : document_.SpokenElements(u"CN")) {
      SpokenLine line;
      if (!ReadElementSpeech(element.element, &line, error)) {
        *error = DescribeLocation(element.where) + ": " + *error;
        return false;
      }
      auto add = [&](const std::vector<std::u16string>& list) {
        for (const std::u16string& piece : list) {
          if (!IsGapPiece(piece)) pieces.insert(piece);
        }
      };
      add(line.before);
      for (const auto& alternative : line.alternatives) add(alternative);
      add(line.after);
    }
    const std::vector<std::u16string> order(pieces.begin(), pieces.end());
    std::vector<std::string> said;
    said.reserve(order.size());
    for (const std::u16string& piece : order) said.push_back(platform::Utf16ToUtf8(TextToSay(*voice, piece)));
    // Every syllable alone, to know its sounds.
    std::map<std::string, Syllable> syllables;  // by Syllable::Plain
    for (const std::u16string& piece : order) {
      for (const Syllable& syllable : ReadingSyllables(piece)) syllables.emplace(syllable.Plain(), syllable);
    }
    std::vector<std::string> probes, heard, heardAlone;
    for (const auto& [plain, syllable] : syllables) probes.push_back(SyllableProbe(syllable));
    // The whole pieces and the lone syllables run as two batches of espeak-ng processes.
    if (!Phonemes(*voice, "piece", said, &heard, error) || !Phonemes(*voice, "syllable", probes, &heardAlone, error))
      return false;
    std::map<std::string, std::string> alone;
    size_t next = 0;
    // heardAlone comes back in probe order, which is the map's order, so walking the map again
    // pairs each result with its syllable.
    for (const auto& [plain, syllable] : syllables) alone[plain] = heardAlone[next++];
    size_t mandarin = 0, asWritten = 0;
    for (size_t i = 0; i < order.size(); ++i) {
      const std::vector<std::string> others = LanguageSwitches(heard[i], voice->ownLanguage);
      // A piece counts as Mandarin only if espeak-ng produced phonemes and LanguageSwitches found
      // no other language in them.
      if (!heard[i].empty() && others.empty()) {
        ++mandarin;
      } else {
        foreign->push_back("not read as Mandarin: \"" + said[i] + "\": " + heard[i]);
      }
      const std::string difference = CompareReadingPhonemes(ReadingSyllables(order[i]), heard[i], alone);
      if (difference.empty()) {
        ++asWritten;
      } else {
        foreign->push_back("not said as its reading: \"" + said[i] + "\": " + difference);
      }
    }
    // With no pieces the share is 1, and the goal is met because 0 equals 0.
    const double share = order.empty() ? 1 : static_cast<double>(mandarin) / static_cast<double>(order.size());
    figure->text = "Chinese pieces read as Mandarin by espeak-ng's " + std::string(voice->voice) + ": " +
                   Format("%.1f%% (%.0f of %.0f); goal 100%%", 100 * share, static_cast<double>(mandarin),
                          static_cast<double>(order.size()));
    figure->met = mandarin == order.size();
    const double written = order.empty() ? 1 : static_cast<double>(asWritten) / static_cast<double>(order.size());
    asRead->text = "Chinese pieces said as their readings (every syllable's sounds and tone): " +
                   Format("%.1f%% (%.0f of %.0f); goal 100%%", 100 * written, static_cast<double>(asWritten),
                          static_cast<double>(order.size()));
    asRead->met = asWritten == order.size();
    return true;
  }

  std::vector<Figure> LevelFigures() const {
    std::vector<double> all;
    std::string perLanguage;
    for (const LanguageVoice& voice : LanguageVoices()) {
      auto it = loudness_.find(voice.code);
      if (it == loudness_.end() || it->second.empty()) continue;
      std::vector<double> l = it->second;
      std::sort(l.begin(), l.end());
      perLanguage += platform::Utf16ToUtf8(voice.code) +
                     Format(" %.1f..%.1f (median %.1f), ", l.front(), l.back(), l[l.size() / 2]);
      all.insert(all.end(), l.begin(), l.end());
    }
    std::sort(all.begin(), all.end());
    std::vector<Figure> figures;
    // With no loudness measured, as with --chinese, none of the level, peak or full-scale figures
    // are given.
    if (all.empty()) return figures;
    const double median = all[all.size() / 2];
    // The spread is the larger distance from the median to either extreme. For -24, -23 and -22
    // the median is -23 and the spread is 1.
    const double spread = std::max(median - all.front(), all.back() - median);
    figures.push_back({Format("Loudness of %.0f stretches: median %.1f dB, all within %.2f dB of it",
                              static_cast<double>(all.size()), median, spread) +
                           Format("; goal within %.1f dB", kLoudnessSpreadGoalDb),
                       spread <= kLoudnessSpreadGoalDb});
    // Dropping the last two characters removes the trailing ", ".
    figures.push_back({"  per language (dB): " + perLanguage.substr(0, perLanguage.size() - 2), true});
    figures.push_back(
        {Format("Highest peak of a stretch: %.2f dB of full scale; goal at most %.1f", peak_, kPeakGoalDb),
         peak_ <= kPeakGoalDb});
    std::string counts;
    long total = 0;
    for (const auto& [code, count] : fullScale_) {
      counts += platform::Utf16ToUtf8(code) + " " + std::to_string(count) + ", ";
      total += count;
    }
    figures.push_back(
        {"Full-scale samples in the voice files: " + counts.substr(0, counts.size() - 2) + "; goal none", total == 0});
    return figures;
  }

 private:
  // espeak-ng's phonemes (-x) for each text, in order.
  bool Phonemes(const LanguageVoice& voice, const std::string& kind, const std::vector<std::string>& texts,
                std::vector<std::string>* phonemes, std::string* error) {
    std::vector<std::vector<std::string>> commands;
    for (size_t i = 0; i < texts.size(); ++i) {
      // "--" ends espeak-ng's options, so a text starting with '-' is still read as text. Each
      // text gets its own phoneme file, named by kind and index.
      commands.push_back({"espeak-ng", "-q", "-v", voice.voice, "-x",
                          "--phonout=" + (scratch_ / (kind + std::to_string(i) + ".phonemes")).string(), "--",
                          texts[i]});
    }
    if (!RunPrograms(commands, parallel_, error)) return false;
    for (size_t i = 0; i < texts.size(); ++i) {
      std::ifstream in(scratch_ / (kind + std::to_string(i) + ".phonemes"));
      // The file's whole content becomes that text's phonemes, in the order of texts.
      phonemes->emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return true;
  }

  const DestinationDocument& document_;
  int parallel_;
  fs::path scratch_;
  StretchDecoder decoder_;
  std::map<std::u16string, std::vector<double>> loudness_;
  double peak_ = -1e300;
  std::vector<std::pair<std::u16string, long>> fullScale_;
};

// chineseOnly: the Chinese figures alone, in seconds, for authors checking readings.
bool Check(const fs::path& path, int parallel, bool chineseOnly, const fs::path& scratch, std::string* error) {
  DestinationDocument document;
  if (!platform::MountHostFolder(path.parent_path().empty() ? "." : path.parent_path(), error) ||
      !document.Read(u"", platform::Utf8ToUtf16(path.filename().string()), error))
    return false;
  std::vector<Figure> figures;
  std::vector<std::string> worst, foreign;

  std::vector<VoiceProblem> problems;
  const int stretches = CheckVoices(document, &problems);
  // This figure is met only with no problems and at least one stretch checked.
  figures.push_back(
      {"Stretch checks (inside the file, at most 10 s, sound between quiet ends, as many as the line's "
       "pieces): " +
           std::to_string(stretches) + " stretches, " + std::to_string(problems.size()) + " problems",
       problems.empty() && stretches > 0});

  VoiceCheck check(document, parallel, scratch);
  for (const LanguageVoice& voice : LanguageVoices()) {
    // With --chinese, no language is heard, so only the stretch checks and the Chinese figures
    // remain.
    if (chineseOnly) break;
    std::vector<HeardLine> lines;
    if (!check.HearLanguage(voice.code, &lines, error) || !check.CountFullScale(voice.code, error)) return false;
    check.Measure(voice.code, lines);
    // Only the English voice's stretches go to the recogniser.
    if (std::u16string_view(voice.code) == u"US") {
      Figure figure, known;
      if (!check.WordErrorRate(lines, &figure, &known, &worst, error)) return false;
      figures.push_back(figure);
      figures.push_back(known);
    }
  }
  Figure mandarin, asRead;
  if (!check.MandarinShare(&mandarin, &asRead, &foreign, error)) return false;
  figures.push_back(mandarin);
  figures.push_back(asRead);
  for (const Figure& figure : check.LevelFigures()) figures.push_back(figure);

  for (const VoiceProblem& problem : problems)
    std::printf("%s: %s\n", DescribeLocation(problem.where).c_str(), problem.message.c_str());
  if (!worst.empty()) std::printf("English lines heard worst (word error rate, said, heard):\n");
  for (const std::string& line : worst) std::printf("  %s\n", line.c_str());
  for (const std::string& piece : foreign) std::printf("Chinese piece %s\n", piece.c_str());
  bool met = true;
  for (const Figure& figure : figures) {
    Print(figure);
    met = met && figure.met;
  }
  std::printf("%s\n", met ? "Every goal is met." : "Some goals are not met.");
  // Returns false both when a step fails and when a goal is not met; the caller tells them apart
  // by error.
  return met;
}

}  // namespace

std::vector<std::string> ReferenceWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  // The recogniser's dictionary has no accents ("sauteed").
  const std::string plain = platform::Utf16ToUtf8(WithoutAccents(platform::Utf8ToUtf16(std::string(text))));
  auto flush = [&] {
    if (word.empty()) return;
    // A word of six digits or fewer is spelt out, so "25" gives "twenty five". A longer run of
    // digits is left out of the words.
    if (std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      if (word.size() <= 6) AppendNumberWords(std::stoul(word), &words);
    } else {
      words.push_back(word);
    }
    word.clear();
  };
  for (char c : plain) {
    const unsigned char u = static_cast<unsigned char>(c);
    const bool digit = c >= '0' && c <= '9';
    // Letters, apostrophes, digits and any byte of a multibyte UTF-8 character all belong to a
    // word; everything else ends it.
    if (std::isalpha(u) || u >= 0x80 || c == '\'' || digit) {
      // A number ends where letters begin ("9am") and the other way round.
      if (!word.empty() && ((word.back() >= '0' && word.back() <= '9') != digit) && c != '\'') flush();
      // tolower works on single bytes, so only ASCII letters change case.
      word += static_cast<char>(std::tolower(u));
    } else {
      flush();
    }
  }
  flush();
  // Apostrophes that only quote are not part of a word.
  for (std::string& w : words) {
    while (!w.empty() && w.front() == '\'') w.erase(w.begin());
    while (!w.empty() && w.back() == '\'') w.pop_back();
    if (w == "ok") w = "okay";  // one word, two spellings, the same pronunciation
  }
  std::erase_if(words, [](const std::string& w) { return w.empty(); });
  return words;
}

// Counts word errors as an edit distance: each word said but not heard, heard but not said, or
// heard in place of another counts as one error.
size_t WordErrors(const std::vector<std::string>& said, const std::vector<std::string>& heard) {
  // errors[i][j]: the fewest errors between the first i words said and the first j heard.
  std::vector<std::vector<size_t>> errors(said.size() + 1, std::vector<size_t>(heard.size() + 1));
  for (size_t i = 0; i <= said.size(); ++i) {
    for (size_t j = 0; j <= heard.size(); ++j) {
      if (i == 0 || j == 0) {
        // Against an empty list, every word is an error: i + j.
        errors[i][j] = i + j;
        continue;
      }
      // The cheapest of dropping a said word, adding a heard word, or matching two words, which
      // costs 1 when they differ.
      size_t e = std::min(
          {errors[i - 1][j] + 1, errors[i][j - 1] + 1, errors[i - 1][j - 1] + (said[i - 1] == heard[j - 1] ? 0 : 1)});
      // A compound written closed on one side and open on the other ("seatbelt", "seat belt").
      if (j >= 2 && said[i - 1] == heard[j - 2] + heard[j - 1]) e = std::min(e, errors[i - 1][j - 2]);
      // The reverse case: "seat", "belt" said against "seatbelt" heard. errors[2][1] takes
      // errors[0][0], which is 0.
      if (i >= 2 && said[i - 2] + said[i - 1] == heard[j - 1]) e = std::min(e, errors[i - 2][j - 1]);
      errors[i][j] = e;
    }
  }
  return errors[said.size()][heard.size()];
}

int RunVoiceCheckCommand(const std::vector<std::string>& arguments) {
  fs::path document;
  int parallel = 2;
  bool chineseOnly = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kQualityUsage, stdout);
      return 0;
    }
    if (a == "--jobs" && i + 1 < arguments.size()) {
      // A value that is not a number gives 0, which leads to the usage below.
      parallel = std::atoi(arguments[++i].c_str());
    } else if (a == "--chinese") {
      chineseOnly = true;
    } else if (!a.empty() && a[0] != '-' && document.empty()) {
      document = a;
    } else {
      // An unknown option, or a second document, sets parallel to 0 so that the usage is printed.
      parallel = 0;
    }
  }
  if (document.empty() || parallel < 1) {
    std::fputs(kQualityUsage, stderr);
    return 2;
  }
  // The process id keeps the scratch folders of concurrent runs apart.
  const fs::path scratch = fs::temp_directory_path() / ("kalimo-voice-check-" + std::to_string(::getpid()));
  std::error_code code;
  fs::create_directories(scratch, code);
  std::string error;
  const bool met = Check(document, parallel, chineseOnly, scratch, &error);
  // The scratch folder is removed whether or not the check succeeded.
  fs::remove_all(scratch, code);
  // A non-empty error means a step failed (status 2). Otherwise Check's result only tells whether
  // every goal was met.
  if (!error.empty()) {
    std::fprintf(stderr, "kalimo-content voice-check: %s\n", error.c_str());
    return 2;
  }
  return met ? 0 : 1;
}
