// Edit controls: single-line (QLineEdit) and multi-line (QPlainTextEdit) with read-only,
// scroll bar, alignment and digits-only styles; EN_CHANGE on every change of the text.
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

#include "platform/ui/controls.h"
#include "platform/ui/gdi_data.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/window_record.h"

namespace platform::ui {

namespace {

// Only '0' to '9' count, so digits of other scripts are refused by both digits-only checks.
bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// ES_NUMBER refuses each typed character that is not a digit; text that the program sets
// (a number with a point, say) is left as it is.
class LineEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  // Set from ES_NUMBER by StyleChanged; keyPressEvent and the WM_CHAR case of Proc both consult
  // it.
  bool m_digitsOnly = false;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    const QString typed = e->text();
    // Only a printable first character is tested, so keys with empty or control text (Backspace,
    // arrows, Enter, shortcuts) still reach QLineEdit.
    if (m_digitsOnly && !typed.isEmpty() && typed[0].isPrint() && !IsAsciiDigit(typed[0].unicode())) return;
    QLineEdit::keyPressEvent(e);
  }
};

// Exactly one of m_line and m_multi is created, chosen by ES_MULTILINE in CreateWidget; every
// later method branches on whether m_line is set.
class EditBehaviour : public ClassBehaviour {
 public:
  QWidget* CreateWidget(WindowImpl* w, QWidget* parent) override {
    if (w->style & ES_MULTILINE) {
      m_multi = new QPlainTextEdit(parent);
      m_multi->setLineWrapMode(QPlainTextEdit::WidgetWidth);
      // Lines wrap at the widget width, so only a vertical scroll bar is ever offered, and only
      // with WS_VSCROLL.
      m_multi->setVerticalScrollBarPolicy((w->style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
      m_multi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      m_multi->setFrameShape((w->style & WS_BORDER) || (w->exStyle & WS_EX_CLIENTEDGE) ? QFrame::Box : QFrame::NoFrame);
      QObject::connect(m_multi, &QPlainTextEdit::textChanged, [w] { NotifyParent(w, EN_CHANGE); });
      return m_multi;
    }
    m_line = new LineEdit(parent);
    m_line->setFrame((w->style & WS_BORDER) || (w->exStyle & WS_EX_CLIENTEDGE));
    QObject::connect(m_line, &QLineEdit::textChanged, [w] { NotifyParent(w, EN_CHANGE); });
    return m_line;
  }

  // A multi-line edit receives its mouse and paint events on the scroll area's viewport, not on
  // the frame widget itself.
  QWidget* EventWidget(WindowImpl* w) override { return m_multi ? m_multi->viewport() : w->widget.data(); }
  bool QtPaints() const override { return true; }

  void StyleChanged(WindowImpl* w) override {
    bool ro = w->style & ES_READONLY;
    Qt::Alignment align = (w->style & ES_RIGHT)    ? Qt::AlignRight
                          : (w->style & ES_CENTER) ? Qt::AlignHCenter
                                                   : Qt::AlignLeft;
    if (m_line) {
      m_line->setReadOnly(ro);
      m_line->setAlignment(align | Qt::AlignVCenter);
      m_line->m_digitsOnly = w->style & ES_NUMBER;
    } else {
      m_multi->setReadOnly(ro);
      // A read-only multi-line edit stays selectable by mouse and keyboard, so its text can still
      // be selected and copied.
      m_multi->setTextInteractionFlags(ro ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                          : Qt::TextEditorInteraction);
    }
  }

  void FontChanged(WindowImpl* w) override { w->widget->setFont(w->QtFont()); }

  void TextChanged(WindowImpl* w) override {
    QString s = ToQ(w->text);
    if (m_line) {
      // Comparing first keeps an unchanged text from moving the cursor or emitting textChanged,
      // which would send a second EN_CHANGE.
      if (m_line->text() != s) m_line->setText(s);
    } else {
      // The window text uses CR LF line ends and QPlainTextEdit uses LF; Text converts back, so
      // "a\r\nb" shows two lines and reads back as "a\r\nb".
      s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
      if (m_multi->toPlainText() != s) m_multi->setPlainText(s);
    }
  }

  std::u16string Text(WindowImpl*) override {
    if (m_line) return FromQ(m_line->text());
    QString s = m_multi->toPlainText();
    s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return FromQ(s);
  }

  // The parent's colour reply is gathered through ControlColor with the DC preset to the system
  // window text colour; a missing or null brush leaves a white base. The palette is replaced only
  // when a colour differs, which avoids a repaint on every paint.
  void PrepareQtPaint(WindowImpl* w) override {
    CDC dc;
    dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    const CBrush* brush = ControlColor(w, dc, CTLCOLOR_EDIT);
    QPalette pal = w->widget->palette();
    QColor text = ToQColor(dc.GetTextColor());
    QColor base =
        brush && brush->m_data && !brush->m_data->nullBrush ? brush->m_data->brush.color() : QColor(Qt::white);
    if (pal.color(QPalette::Text) != text || pal.color(QPalette::Base) != base) {
      pal.setColor(QPalette::Text, text);
      pal.setColor(QPalette::Base, base);
      w->widget->setPalette(pal);
    }
  }

  LRESULT Proc(WindowImpl* w, UINT msg, WPARAM wp, LPARAM lp, bool* handled) override {
    *handled = true;
    switch (msg) {
      case EM_SETSEL: SetSel(int(wp), int(lp)); return 0;
      case EM_GETSEL: {
        auto [s, e] = GetSel();
        // wp and lp may each point to an int that receives the start or end; the return value
        // packs both into one LPARAM.
        if (wp) *reinterpret_cast<int*>(wp) = s;
        if (lp) *reinterpret_cast<int*>(lp) = e;
        return MAKELPARAM(s, e);
      }
      case EM_REPLACESEL: Insert(ToQ(reinterpret_cast<const char16_t*>(lp))); return 0;
      case EM_SETREADONLY:
        if (wp)
          w->style |= ES_READONLY;
        else
          w->style &= ~ES_READONLY;
        StyleChanged(w);
        return TRUE;
      case EM_LIMITTEXT:
        // Zero restores the 32767 limit; a multi-line edit ignores the limit.
        if (m_line) m_line->setMaxLength(wp ? int(wp) : 32767);
        return 0;
      case EM_SCROLLCARET:
        if (m_multi) m_multi->ensureCursorVisible();
        return TRUE;
      case WM_CHAR: {
        // Control characters below 0x20, Backspace among them, pass the digits-only test just as
        // they do in keyPressEvent.
        if (m_line && m_line->m_digitsOnly && wp >= 0x20 && !IsAsciiDigit(char16_t(wp))) return 0;
        if (wp == VK_BACK) {
          if (m_line)
            m_line->backspace();
          else
            m_multi->textCursor().deletePreviousChar();
        } else {
          Insert(QString(QChar(char16_t(wp))));
        }
        return 0;
      }
      default: *handled = false; return 0;
    }
  }

 private:
  // A negative start clears the selection; an end that is negative or past the text means the
  // text's end, and start is clamped. With "hello", SetSel(2, -1) selects 2 to 5, "llo".
  void SetSel(int start, int end) {
    if (m_line) {
      int len = int(m_line->text().size());
      if (start < 0) {
        m_line->deselect();
        return;
      }
      if (end < 0 || end > len) end = len;
      start = std::min(start, len);
      m_line->setSelection(start, end - start);
      // A zero-length selection leaves no selection, so the caret is placed explicitly at that
      // position.
      if (start == end) m_line->setCursorPosition(start);
    } else {
      QTextCursor c = m_multi->textCursor();
      int len = int(m_multi->toPlainText().size());
      if (start < 0) {
        c.clearSelection();
      } else {
        if (end < 0 || end > len) end = len;
        c.setPosition(std::min(start, len));
        c.setPosition(end, QTextCursor::KeepAnchor);
      }
      m_multi->setTextCursor(c);
    }
  }
  std::pair<int, int> GetSel() const {
    if (m_line) {
      // Without a selection both ends are the caret position, matching what the multi-line
      // cursor's selectionStart and selectionEnd return.
      if (!m_line->hasSelectedText()) return {m_line->cursorPosition(), m_line->cursorPosition()};
      return {m_line->selectionStart(), m_line->selectionEnd()};
    }
    QTextCursor c = m_multi->textCursor();
    return {c.selectionStart(), c.selectionEnd()};
  }
  void Insert(const QString& s) {
    if (m_line)
      m_line->insert(s);
    else
      m_multi->insertPlainText(s);
  }

  LineEdit* m_line = nullptr;
  QPlainTextEdit* m_multi = nullptr;
};

}  // namespace

std::unique_ptr<ClassBehaviour> MakeEditBehaviour() { return std::make_unique<EditBehaviour>(); }

// Only a multi-line edit acts on EM_SCROLLCARET, bringing the caret into view.
void CEdit::SetSel(int start, int end, BOOL noScroll) {
  SendMessage(EM_SETSEL, WPARAM(start), LPARAM(end));
  if (!noScroll) SendMessage(EM_SCROLLCARET);
}
// The addresses of start and end travel as wp and lp and are filled by Proc's EM_GETSEL case.
void CEdit::GetSel(int& start, int& end) { SendMessage(EM_GETSEL, WPARAM(&start), LPARAM(&end)); }
void CEdit::ReplaceSel(std::u16string_view text) { SendText(EM_REPLACESEL, 0, text); }

}  // namespace platform::ui
