// Drawing objects and device contexts: fonts, brushes (solid, stock and pattern), pens,
// bitmaps from the program's resources, icons, image lists with a mask colour, and the
// device context that draws with them in handheld pixels.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/wintypes.h"

namespace platform::ui {

class CWnd;
struct GdiObjectData;  // the drawing object behind a handle (internal)
struct IconData;
using HICON = const IconData*;

// System colours.
enum : int {
  COLOR_SCROLLBAR = 0,
  COLOR_BACKGROUND = 1,
  COLOR_ACTIVECAPTION = 2,
  COLOR_WINDOW = 5,
  COLOR_WINDOWFRAME = 6,
  COLOR_WINDOWTEXT = 8,
  COLOR_CAPTIONTEXT = 9,
  COLOR_HIGHLIGHT = 13,
  COLOR_HIGHLIGHTTEXT = 14,
  COLOR_BTNFACE = 15,
  COLOR_BTNSHADOW = 16,
  COLOR_GRAYTEXT = 17,
  COLOR_BTNTEXT = 18,
  COLOR_BTNHIGHLIGHT = 20,
};
COLORREF GetSysColor(int index);

// DrawText formats.
enum : UINT {
  DT_TOP = 0x0,
  DT_LEFT = 0x0,
  DT_CENTER = 0x1,
  DT_RIGHT = 0x2,
  DT_VCENTER = 0x4,
  DT_BOTTOM = 0x8,
  DT_WORDBREAK = 0x10,
  DT_SINGLELINE = 0x20,
  DT_EXPANDTABS = 0x40,
  DT_NOCLIP = 0x100,
  DT_CALCRECT = 0x400,
  DT_NOPREFIX = 0x800,
  DT_END_ELLIPSIS = 0x8000,
};

// Background modes.
enum : int { TRANSPARENT = 1, OPAQUE = 2 };

// DrawEdge.
enum : UINT {
  BDR_RAISEDOUTER = 0x1,
  BDR_SUNKENOUTER = 0x2,
  BDR_RAISEDINNER = 0x4,
  BDR_SUNKENINNER = 0x8,
  EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER,
  EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
  EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER,
  EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER,
  BF_LEFT = 0x1,
  BF_TOP = 0x2,
  BF_RIGHT = 0x4,
  BF_BOTTOM = 0x8,
  BF_RECT = 0xF,
  BF_FLAT = 0x4000,
};

// Stock objects.
enum : int {
  WHITE_BRUSH = 0,
  LTGRAY_BRUSH = 1,
  GRAY_BRUSH = 2,
  BLACK_BRUSH = 4,
  NULL_BRUSH = 5,
  HOLLOW_BRUSH = NULL_BRUSH
};
enum : int { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_NULL = 5 };

// Character sets and weights of a logical font.
enum : BYTE { ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, CHINESEBIG5_CHARSET = 136, GB2312_CHARSET = 134 };
enum : int { FW_DONTCARE = 0, FW_NORMAL = 400, FW_BOLD = 700 };

struct LOGFONT {
  int lfHeight = 0;  // > 0: cell height in pixels; < 0: character height
  int lfWidth = 0;
  int lfEscapement = 0;
  int lfOrientation = 0;
  int lfWeight = 0;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  std::u16string lfFaceName;
};

// Base of every drawing object: a shared handle that is empty until created.
class CGdiObject {
 public:
  bool IsNull() const { return !m_data; }
  const void* GetSafeHandle() const { return m_data.get(); }
  void DeleteObject() { m_data.reset(); }
  std::shared_ptr<GdiObjectData> m_data;
};

class CFont : public CGdiObject {
 public:
  // Fails (FALSE) when no installed font serves the face.
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                  BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                  BYTE pitchAndFamily, std::u16string_view face);
  BOOL CreateFontIndirect(const LOGFONT* lf);
  BOOL GetLogFont(LOGFONT* lf) const;
  // The family actually used to draw (diagnostics, tests).
  std::u16string ResolvedFamily() const;
};

class CBitmap : public CGdiObject {
 public:
  BOOL LoadBitmap(UINT resourceId);
  CSize GetSize() const;
  // The colour of a pixel (tests, hit checks); 0 outside.
  COLORREF GetPixel(int x, int y) const;
};

class CBrush : public CGdiObject {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
  BOOL CreateSolidBrush(COLORREF colour);
  BOOL CreatePatternBrush(const CBitmap* bitmap);
  static CBrush* GetStockBrush(int index);
  static CBrush* GetSysColorBrush(int index);
};

class CPen : public CGdiObject {
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
  BOOL CreatePen(int style, int width, COLORREF colour);
};

// Icons come from the program's resources at a given size; they live until the process ends.
HICON LoadIconResource(UINT resourceId, int cx, int cy);
CSize GetIconSize(HICON icon);

enum : UINT { ILC_COLOR = 0, ILC_MASK = 1, ILC_COLOR8 = 8, ILC_COLOR16 = 16, ILC_COLOR24 = 24 };
enum : UINT { ILD_NORMAL = 0, ILD_TRANSPARENT = 1 };

struct ImageListData;
class CImageList {
 public:
  CImageList();
  ~CImageList();
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;
  bool IsNull() const { return !m_data; }
  BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
  // Cuts bitmap resource `bitmapId` into images `cx` wide; pixels of `mask` are transparent.
  BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
  int Add(const CBitmap* bitmap, COLORREF mask);
  int GetImageCount() const;
  CSize GetImageSize() const;
  BOOL Draw(class CDC* dc, int index, CPoint at, UINT style) const;
  // A new icon made of image `index` (kept until the process ends).
  HICON ExtractIcon(int index) const;
  void DeleteImageList();

 private:
  std::unique_ptr<ImageListData> m_data;
};

struct DcState;  // painter, selected objects and colours (internal)

// A device context over a window being painted, or a measuring context with no surface.
class CDC {
 public:
  CDC();  // measuring context: text metrics work, drawing goes nowhere
  virtual ~CDC();
  // Draws into `bitmap` (made `cx` × `cy`, white) until the context goes.
  BOOL CreateBitmapDC(CBitmap* bitmap, int cx, int cy);
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  CFont* SelectObject(CFont* font);
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CGdiObject* SelectStockObject(int index);
  CFont* GetCurrentFont() const;

  COLORREF SetTextColor(COLORREF c);
  COLORREF GetTextColor() const;
  COLORREF SetBkColor(COLORREF c);
  COLORREF GetBkColor() const;
  int SetBkMode(int mode);
  int GetBkMode() const;
  CPoint SetBrushOrg(int x, int y);
  CPoint GetBrushOrg() const;

  void FillRect(const CRect& r, const CBrush* brush);
  void FillSolidRect(const CRect& r, COLORREF c);
  void FrameRect(const CRect& r, const CBrush* brush);
  void Draw3dRect(const CRect& r, COLORREF topLeft, COLORREF bottomRight);
  BOOL DrawEdge(CRect* r, UINT edge, UINT flags);
  void Rectangle(const CRect& r);
  void Rectangle(int l, int t, int r, int b) { Rectangle(CRect(l, t, r, b)); }
  CPoint MoveTo(int x, int y);
  BOOL LineTo(int x, int y);
  void SetPixel(int x, int y, COLORREF c);

  // Draws (or with DT_CALCRECT measures into `r`) text; returns the text's height.
  int DrawText(std::u16string_view text, CRect* r, UINT format);
  int DrawText(std::u16string_view text, const CRect& r, UINT format) {
    CRect c = r;
    return DrawText(text, &c, format);
  }
  CSize GetTextExtent(std::u16string_view text) const;
  // The widths of the characters `first` to `last` (UTF-16 code units) drawn each on its own
  // into `buffer`; FALSE when the range is empty or past U+FFFF.
  BOOL GetCharWidth(UINT first, UINT last, int* buffer) const;
  int GetTextHeight() const;  // cell height of the selected font
  // The pixels that `text`'s glyphs may cover when drawn from the top left corner (0, 0) as
  // DrawText draws it: accents of capitals may rise above 0 and descenders pass the cell.
  CRect GetTextInkBounds(std::u16string_view text) const;
  BOOL TextOut(int x, int y, std::u16string_view text);
  BOOL DrawIcon(int x, int y, HICON icon);
  BOOL DrawBitmap(int x, int y, const CBitmap* bitmap);

  // Where the window this context draws on lies in its top-level window (pattern brushes
  // line up with the top-level window's background from there).
  CPoint GetOriginInTopLevel() const;

  DcState* State() const { return m_state.get(); }

 protected:
  std::unique_ptr<DcState> m_state;
};

// The context of a WM_PAINT handler (the window's own paint) — or a measuring context when
// the window is not being painted.
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;
};

// A context of a window outside painting: for measuring text with the window's font.
class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* wnd);
};
using CWindowDC = CClientDC;

}  // namespace platform::ui
