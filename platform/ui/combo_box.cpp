// Combo boxes over QComboBox: a drop-down with an edit field or a drop-down list, sorted
// or not, item data, exact-match search ignoring case; CBN_EDITCHANGE while typing,
// CBN_SELENDOK then CBN_SELCHANGE for a choice in the list.
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

#include "platform/ui/controls.h"
#include "platform/ui/list_common.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/window_record.h"

namespace platform::ui {

namespace {

// Wraps one QComboBox per window. List messages are answered from the combo's own items, and each
// item's data is stored as a qulonglong.
class ComboBoxBehaviour : public ClassBehaviour {
 public:
  QWidget* CreateWidget(WindowImpl* w, QWidget* parent) override {
    m_combo = new QComboBox(parent);
    // Every style except CBS_DROPDOWNLIST gets an edit field. With no completer and NoInsert,
    // typing neither fills in nor adds list items.
    bool editable = (w->style & CBS_TYPEMASK) != CBS_DROPDOWNLIST;
    m_combo->setEditable(editable);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setMaxVisibleItems(8);
    if (editable) {
      m_combo->setCompleter(nullptr);
      // Only edits made by the user raise CBN_EDITCHANGE; textEdited is not emitted when the text
      // is set in code.
      QObject::connect(m_combo->lineEdit(), &QLineEdit::textEdited, [w] { NotifyParent(w, CBN_EDITCHANGE); });
    }
    // A choice made in the popup sends CBN_SELENDOK and then CBN_SELCHANGE. Setting the selection
    // by message sends neither.
    QObject::connect(m_combo, &QComboBox::activated, [w](int) {
      NotifyParent(w, CBN_SELENDOK);
      NotifyParent(w, CBN_SELCHANGE);
    });
    return m_combo;
  }

  bool QtPaints() const override { return true; }
  void FontChanged(WindowImpl* w) override {
    m_combo->setFont(w->QtFont());
    m_combo->setGeometry(FitGeometry(w, m_combo->geometry()));
  }
  // The control is as high as its field; the template's height is that of the open list.
  QRect FitGeometry(WindowImpl* w, QRect r) override {
    // For example, a font 13 pixels high gives a 21-pixel control, whatever height was asked for.
    int h = QFontMetrics(w->QtFont()).height() + 8;
    r.setHeight(h);
    return r;
  }

  void TextChanged(WindowImpl* w) override {
    if (m_combo->isEditable()) m_combo->lineEdit()->setText(ToQ(w->text));
  }
  std::u16string Text(WindowImpl*) override {
    return FromQ(m_combo->isEditable() ? m_combo->lineEdit()->text() : m_combo->currentText());
  }

  LRESULT Proc(WindowImpl* w, UINT msg, WPARAM wp, LPARAM lp, bool* handled) override {
    *handled = true;
    int n = m_combo->count();
    int i = int(wp);
    switch (msg) {
      case CB_ADDSTRING:
      case CB_INSERTSTRING: {
        QString s = ToQ(reinterpret_cast<const char16_t*>(lp));
        // CB_ADDSTRING inserts at SortedPosition on a CBS_SORT combo and appends otherwise.
        // CB_INSERTSTRING puts the item at wp, or appends when wp is negative or past the end. New
        // items get data 0.
        int at = msg == CB_ADDSTRING && (w->style & CBS_SORT)
                     ? SortedPosition(n, s, [this](int k) { return m_combo->itemText(k); })
                 : (msg == CB_ADDSTRING || i < 0 || i > n) ? n
                                                           : i;
        KeepText([&] { m_combo->insertItem(at, s, QVariant::fromValue(qulonglong(0))); });
        return at;
      }
      case CB_DELETESTRING:
        // A bad index gives CB_ERR; on success the number of items left is returned.
        if (i < 0 || i >= n) return CB_ERR;
        KeepText([&] { m_combo->removeItem(i); });
        return m_combo->count();
      case CB_RESETCONTENT: KeepText([&] { m_combo->clear(); }); return CB_OKAY;
      case CB_GETCOUNT: return n;
      case CB_GETCURSEL: return m_combo->currentIndex();
      case CB_SETCURSEL:
        // An out-of-range index clears the selection and returns CB_ERR.
        m_combo->setCurrentIndex(i >= 0 && i < n ? i : -1);
        return (i >= 0 && i < n) ? i : LRESULT(CB_ERR);
      case CB_GETLBTEXT:
        if (i < 0 || i >= n) return CB_ERR;
        *reinterpret_cast<std::u16string*>(lp) = FromQ(m_combo->itemText(i));
        return m_combo->itemText(i).size();
      case CB_GETLBTEXTLEN: return (i < 0 || i >= n) ? LRESULT(CB_ERR) : m_combo->itemText(i).size();
      case CB_GETITEMDATA:
        return (i < 0 || i >= n) ? LRESULT(CB_ERR) : LRESULT(m_combo->itemData(i).value<qulonglong>());
      case CB_SETITEMDATA:
        if (i < 0 || i >= n) return CB_ERR;
        m_combo->setItemData(i, QVariant::fromValue(qulonglong(uintptr_t(lp))));
        return CB_OKAY;
      case CB_FINDSTRINGEXACT:
      case CB_FINDSTRING:
      case CB_SELECTSTRING: {
        // wp is the start index given to FindInList. Only CB_FINDSTRINGEXACT passes true for the
        // exact flag, and CB_SELECTSTRING also selects the row it finds.
        int found = FindInList(n, i, ToQ(reinterpret_cast<const char16_t*>(lp)), msg == CB_FINDSTRINGEXACT,
                               [this](int k) { return m_combo->itemText(k); });
        if (msg == CB_SELECTSTRING && found >= 0) m_combo->setCurrentIndex(found);
        return found;
      }
      case CB_SHOWDROPDOWN:
        if (wp)
          m_combo->showPopup();
        else
          m_combo->hidePopup();
        return TRUE;
      // The popup counts as dropped while its view is visible.
      case CB_GETDROPPEDSTATE: return m_combo->view() && m_combo->view()->isVisible();
      default: *handled = false; return 0;
    }
  }

  // Fills rows with every item's text and data, gives the current index as the selection, and sets
  // the top row to 0.
  bool Rows(WindowImpl*, std::vector<Row>* rows, int* selection, int* top) override {
    for (int k = 0; k < m_combo->count(); ++k)
      rows->push_back({FromQ(m_combo->itemText(k)), uintptr_t(m_combo->itemData(k).value<qulonglong>())});
    *selection = m_combo->currentIndex();
    *top = 0;
    return true;
  }

  // Selects a row as if the user had picked it, with the same two notifications. Returns false for
  // a row out of range.
  bool UserSelect(WindowImpl* w, int row) override {
    if (row < 0 || row >= m_combo->count()) return false;
    m_combo->setCurrentIndex(row);
    NotifyParent(w, CBN_SELENDOK);
    NotifyParent(w, CBN_SELCHANGE);
    return true;
  }

 private:
  // Changing the list leaves the edit field's text as it was.
  template <class F>
  void KeepText(F f) {
    // Changing the items can change the current index, and with it the edit field's text. So the
    // text is saved before the change and set back after it.
    QString text = m_combo->isEditable() ? m_combo->lineEdit()->text() : QString();
    f();
    if (m_combo->isEditable()) m_combo->lineEdit()->setText(text);
  }

  QComboBox* m_combo = nullptr;
};

}  // namespace

std::unique_ptr<ClassBehaviour> MakeComboBoxBehaviour() { return std::make_unique<ComboBoxBehaviour>(); }

// The text goes through SendText; the result is the new item's index, or a negative error.
int CComboBox::AddString(std::u16string_view text) { return int(SendText(CB_ADDSTRING, 0, text)); }
int CComboBox::InsertString(int index, std::u16string_view text) {
  return int(SendText(CB_INSERTSTRING, WPARAM(index), text));
}
void CComboBox::GetLBText(int index, std::u16string& text) {
  // Cleared first, so an out-of-range index, which CB_GETLBTEXT leaves untouched, yields an empty
  // string.
  text.clear();
  SendMessage(CB_GETLBTEXT, WPARAM(index), LPARAM(&text));
}
int CComboBox::FindStringExact(int start, std::u16string_view text) {
  return int(SendText(CB_FINDSTRINGEXACT, WPARAM(start), text));
}

}  // namespace platform::ui
