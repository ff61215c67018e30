// Fonts from face, cell height, weight and character set. Faces are served first by the
// fonts found in the handheld's fonts folder, then by the PC's: Wine's Tahoma for "Tahoma",
// Liberation Sans for "Arial", AR PL UMing for "MS Song".
#include "platform/ui/fonts.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/ui/gdi_data.h"
#include "platform/ui/qt_convert.h"

namespace platform::ui {

namespace {

struct FaceRule {
  QString face;      // lower case face name asked for
  QString fileStem;  // lower case stem of the font file that provides it on the handheld
  QStringList pcFamilies;
};

const std::vector<FaceRule>& Rules() {
  static const std::vector<FaceRule> rules = {
      {"tahoma", "tahoma", {"Tahoma"}},
      {"ms shell dlg", "tahoma", {"Tahoma"}},
      {"arial", "arial", {"Liberation Sans", "Arial"}},
      {"ms song", "mssong", {"AR PL UMing CN", "AR PL UMing TW", "AR PL UMing HK"}},
  };
  return rules;
}

// The handheld's font files by lower-case stem. The files that serve a face of the rules are
// loaded into the font database only when a font of that face is first used: reading a font
// file's character map (5 MB for the Chinese one) costs more than painting the first screen,
// which shows no Chinese unless the traveller speaks it.
struct DeviceFontFiles {
  QStringList waiting;   // paths not loaded yet
  QStringList families;  // families of the files loaded
};
std::map<QString, DeviceFontFiles>& DeviceFonts() {
  static std::map<QString, DeviceFontFiles> fonts;
  return fonts;
}

// Cell height (ascent + descent) of a face at a 200-pixel em, by family, weight and italic:
// the ratio does not depend on the size asked, and probing it costs more than the font.
using FaceKey = std::tuple<QString, int, bool>;
std::map<FaceKey, qreal>& ProbedCells() {
  static std::map<FaceKey, qreal> cells;
  return cells;
}

// Whether the font database has a family, by the name asked: each question costs a
// fontconfig substitution and a list of every family, and a start asks the same few names
// over and over.
std::map<QString, bool>& KnownFamilies() {
  static std::map<QString, bool> families;
  return families;
}

// Forgets what was learnt of the font database once fonts are added to it: a family may
// then be there, or its name resolve to another file.
void FontsAdded() {
  ProbedCells().clear();
  KnownFamilies().clear();
}

qreal CellAt200(const QFont& f) {
  FaceKey key{f.family(), f.weight(), f.italic()};
  auto [it, added] = ProbedCells().try_emplace(key, 0.0);
  if (added) {
    QFont probe = f;
    probe.setPixelSize(200);
    it->second = QFontMetricsF(probe).height();
  }
  return it->second;
}

// Loads the waiting files of a stem into the font database.
void LoadDeviceFiles(const QString& stem) {
  auto it = DeviceFonts().find(stem);
  if (it == DeviceFonts().end() || it->second.waiting.isEmpty()) return;
  for (const QString& path : std::exchange(it->second.waiting, {})) {
    const int id = QFontDatabase::addApplicationFont(path);
    if (id >= 0) it->second.families += QFontDatabase::applicationFontFamilies(id);
  }
  FontsAdded();
}

bool ServesFaceOfARule(const QString& stem) {
  return std::any_of(Rules().begin(), Rules().end(), [&](const FaceRule& r) { return r.fileStem == stem; });
}

void LoadPcFonts() {
  static bool done = false;
  if (done) return;
  done = true;
  // A handheld Tahoma is registered before Wine's, which only stands in for it.
  LoadDeviceFiles("tahoma");
  // Wine's free Tahoma is not in fontconfig's folders. Only its regular face is loaded:
  // Wine's bold face draws hardly more ink than the regular one at handheld sizes, so bold
  // labels are emboldened from the regular face instead, which reads as bold.
  const char* tahoma = "/usr/share/wine/fonts/tahoma.ttf";
  if (QFileInfo::exists(tahoma)) QFontDatabase::addApplicationFont(tahoma);
  FontsAdded();
}

bool Installed(const QString& family) {
  auto [it, added] = KnownFamilies().try_emplace(family, false);
  if (added) it->second = QFontDatabase::hasFamily(family);
  return it->second;
}

// The rule that maps a face, or null when the face is served by the font of its own name.
const FaceRule* RuleFor(const LOGFONT& lf) {
  const QString face = ToQ(lf.lfFaceName).trimmed().toLower();
  for (const FaceRule& r : Rules())
    if (r.face == face) return &r;
  if (face.isEmpty() || !Installed(ToQ(lf.lfFaceName))) return &Rules().front();
  return nullptr;
}

// Whether a font can be resolved on its first use instead of now: a handheld file for its
// face waits, and a PC font serves the face anyway, so the resolution cannot fail later.
bool CanWaitForDeviceFile(const LOGFONT& lf) {
  LoadPcFonts();
  const FaceRule* rule = RuleFor(lf);
  if (!rule) return false;
  auto it = DeviceFonts().find(rule->fileStem);
  return it != DeviceFonts().end() && !it->second.waiting.isEmpty() &&
         std::any_of(rule->pcFamilies.begin(), rule->pcFamilies.end(), Installed);
}

// The font files of a host folder by name, as a font folder lists them: regular files (or
// links to them), not hidden, with a TrueType or OpenType extension in any case. Listed with
// the standard library: Qt's name filters compile a pattern each, which costs more than
// the listing at every start.
std::vector<std::filesystem::path> FontFiles(const std::string& hostFolder) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (std::filesystem::directory_iterator it(hostFolder, error), end; !error && it != end; it.increment(error)) {
    const std::filesystem::path& file = it->path();
    const QString extension = QString::fromStdString(file.extension().string()).toLower();
    std::error_code ignored;
    if (file.filename().string().starts_with('.') || !it->is_regular_file(ignored)) continue;
    if (extension == ".ttf" || extension == ".ttc" || extension == ".otf") files.push_back(file);
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

int LoadFontsFromFolder(const std::string& hostFolder) {
  int found = 0;
  bool loaded = false;
  for (const std::filesystem::path& file : FontFiles(hostFolder)) {
    const QString path = QString::fromStdString(file.string());
    const QString stem = QString::fromStdString(file.stem().string()).toLower();
    if (ServesFaceOfARule(stem)) {
      DeviceFonts()[stem].waiting += path;
      ++found;
      continue;
    }
    // Any other family may be asked for by its own name: the file is loaded now.
    int id = QFontDatabase::addApplicationFont(path);
    if (id < 0) continue;
    DeviceFonts()[stem].families += QFontDatabase::applicationFontFamilies(id);
    loaded = true;
    ++found;
  }
  if (loaded) FontsAdded();
  return found;
}

bool ResolveFont(const LOGFONT& lf, QFont* font, QString* family) {
  LoadPcFonts();
  QStringList candidates;
  if (const FaceRule* rule = RuleFor(lf)) {
    LoadDeviceFiles(rule->fileStem);
    auto it = DeviceFonts().find(rule->fileStem);
    if (it != DeviceFonts().end()) candidates += it->second.families;
    candidates += rule->pcFamilies;
  } else {
    candidates << ToQ(lf.lfFaceName);
  }
  QString chosen;
  for (const QString& c : candidates)
    if (Installed(c)) {
      chosen = c;
      break;
    }
  if (chosen.isEmpty()) return false;
  QFont f(chosen);
  f.setStyleStrategy(QFont::PreferAntialias);
  f.setHintingPreference(QFont::PreferFullHinting);
  f.setWeight(QFont::Weight(lf.lfWeight == 0 ? 400 : std::clamp(lf.lfWeight, 100, 900)));
  f.setItalic(lf.lfItalic != 0);
  f.setUnderline(lf.lfUnderline != 0);
  f.setStrikeOut(lf.lfStrikeOut != 0);
  int h = lf.lfHeight == 0 ? 13 : lf.lfHeight;
  if (h > 0) {
    // A positive height is the cell height (ascent + descent): scale the em size to it.
    qreal cell = CellAt200(f);
    int px = cell > 0 ? int(std::lround(h * 200 / cell)) : h;
    f.setPixelSize(std::max(px, 1));
  } else {
    f.setPixelSize(-h);
  }
  *font = f;
  if (family) *family = chosen;
  return true;
}

const QFont& FontOf(GdiObjectData& d) {
  if (d.fontWaiting) {
    d.fontWaiting = false;
    ResolveFont(d.logFont, &d.font, &d.family);
  }
  return d.font;
}

const QFont& SystemFont() {
  static QFont font = [] {
    LOGFONT lf;
    lf.lfHeight = 13;
    lf.lfFaceName = u"Tahoma";
    QFont f;
    ResolveFont(lf, &f, nullptr);
    return f;
  }();
  return font;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE, BYTE, BYTE, BYTE, std::u16string_view face) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = strikeOut;
  lf.lfCharSet = charSet;
  lf.lfFaceName = std::u16string(face);
  return CreateFontIndirect(&lf);
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lf) {
  if (!lf) return FALSE;
  auto d = std::make_shared<GdiObjectData>();
  d->kind = GdiObjectData::Kind::Font;
  d->logFont = *lf;
  d->fontWaiting = CanWaitForDeviceFile(*lf);
  if (!d->fontWaiting && !ResolveFont(*lf, &d->font, &d->family)) return FALSE;
  m_data = std::move(d);
  return TRUE;
}

BOOL CFont::GetLogFont(LOGFONT* lf) const {
  if (!m_data || !lf) return FALSE;
  *lf = m_data->logFont;
  return TRUE;
}

std::u16string CFont::ResolvedFamily() const {
  if (!m_data) return {};
  FontOf(*m_data);
  return FromQ(m_data->family);
}

}  // namespace platform::ui
