// Fonts from face, cell height, weight and character set. Faces are served first by the
// fonts found in the handheld's fonts folder, then by the PC's: Wine's Tahoma for "Tahoma",
// Liberation Sans for "Arial", AR PL UMing for "MS Song".
#include "platform/ui/fonts.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <cmath>
#include <map>
#include <tuple>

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

// Families loaded from the handheld's fonts folder, by lower-case file stem.
std::map<QString, QStringList>& DeviceFonts() {
  static std::map<QString, QStringList> fonts;
  return fonts;
}

// Cell height (ascent + descent) of a face at a 200-pixel em, by family, weight and italic:
// the ratio does not depend on the size asked, and probing it costs more than the font.
// Dropped when fonts are added, since a family name may then resolve to another file.
using FaceKey = std::tuple<QString, int, bool>;
std::map<FaceKey, qreal>& ProbedCells() {
  static std::map<FaceKey, qreal> cells;
  return cells;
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

void LoadPcFonts() {
  static bool done = false;
  if (done) return;
  done = true;
  ProbedCells().clear();
  // Wine's free Tahoma is not in fontconfig's folders. Only its regular face is loaded:
  // Wine's bold face draws hardly more ink than the regular one at handheld sizes, so bold
  // labels are emboldened from the regular face instead, which reads as bold.
  const char* tahoma = "/usr/share/wine/fonts/tahoma.ttf";
  if (QFileInfo::exists(tahoma)) QFontDatabase::addApplicationFont(tahoma);
}

bool Installed(const QString& family) { return QFontDatabase::hasFamily(family); }

}  // namespace

int LoadFontsFromFolder(const std::string& hostFolder) {
  QDir dir(QString::fromStdString(hostFolder));
  if (!dir.exists()) return 0;
  int loaded = 0;
  const QStringList files =
      dir.entryList({"*.ttf", "*.ttc", "*.otf", "*.TTF", "*.TTC", "*.OTF"}, QDir::Files, QDir::Name);
  for (const QString& f : files) {
    int id = QFontDatabase::addApplicationFont(dir.filePath(f));
    if (id < 0) continue;
    DeviceFonts()[QFileInfo(f).completeBaseName().toLower()] += QFontDatabase::applicationFontFamilies(id);
    ++loaded;
  }
  if (loaded > 0) ProbedCells().clear();
  return loaded;
}

bool ResolveFont(const LOGFONT& lf, QFont* font, QString* family) {
  LoadPcFonts();
  QString face = ToQ(lf.lfFaceName).trimmed().toLower();
  QStringList candidates;
  const FaceRule* rule = nullptr;
  for (const FaceRule& r : Rules())
    if (r.face == face) rule = &r;
  if (!rule && (face.isEmpty() || !Installed(ToQ(lf.lfFaceName)))) rule = &Rules().front();
  if (rule) {
    auto it = DeviceFonts().find(rule->fileStem);
    if (it != DeviceFonts().end()) candidates += it->second;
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
  if (!ResolveFont(*lf, &d->font, &d->family)) return FALSE;
  d->logFont = *lf;
  m_data = std::move(d);
  return TRUE;
}

BOOL CFont::GetLogFont(LOGFONT* lf) const {
  if (!m_data || !lf) return FALSE;
  *lf = m_data->logFont;
  return TRUE;
}

std::u16string CFont::ResolvedFamily() const { return m_data ? FromQ(m_data->family) : std::u16string(); }

}  // namespace platform::ui
