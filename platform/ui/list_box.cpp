// List boxes over QListWidget: sorted or in order of insertion, item data, current
// selection, exact and prefix search, LBN_SELCHANGE / LBN_DBLCLK for a user's actions.
#include <QListWidget>
#include <QScrollBar>

#include "platform/ui/controls.h"
#include "platform/ui/list_common.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/window_record.h"

namespace platform::ui {

namespace {

// Gives a list-box window its behaviour: one QListWidget holds the items, Proc turns LB_ messages
// into calls on it, and m_quiet keeps row changes made by code from reaching the parent, so only a
// user's actions send LBN_SELCHANGE.
class ListBoxBehaviour : public ClassBehaviour {
 public:
  QWidget* CreateWidget(WindowImpl* w, QWidget* parent) override {
    m_list = new QListWidget(parent);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setUniformItemSizes(true);
    // A frame is drawn when either WS_BORDER or WS_EX_CLIENTEDGE is set; otherwise the list has
    // none.
    m_list->setFrameShape((w->style & WS_BORDER) || (w->exStyle & WS_EX_CLIENTEDGE) ? QFrame::Box : QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette pal = m_list->palette();
    pal.setColor(QPalette::Highlight, ToQColor(GetSysColor(COLOR_HIGHLIGHT)));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    m_list->setPalette(pal);
    // currentRowChanged also fires for changes made by code; m_quiet filters those out, and the
    // parent hears LBN_SELCHANGE only with LBS_NOTIFY.
    QObject::connect(m_list, &QListWidget::currentRowChanged, [this, w](int) {
      if (!m_quiet && (w->style & LBS_NOTIFY)) NotifyParent(w, LBN_SELCHANGE);
    });
    // Double clicks ignore m_quiet; only LBS_NOTIFY decides whether LBN_DBLCLK is sent.
    QObject::connect(m_list, &QListWidget::itemDoubleClicked, [w](QListWidgetItem*) {
      if (w->style & LBS_NOTIFY) NotifyParent(w, LBN_DBLCLK);
    });
    return m_list;
  }

  // Pointer events are taken from the viewport, where the items are drawn, not from the frame
  // around it.
  QWidget* EventWidget(WindowImpl*) override { return m_list->viewport(); }
  void StyleChanged(WindowImpl* w) override {
    m_list->setVerticalScrollBarPolicy((w->style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  }
  bool QtPaints() const override { return true; }
  void FontChanged(WindowImpl* w) override { m_list->setFont(w->QtFont()); }

  // wp is read as a row index for every message. Any index outside 0..n-1 gives LB_ERR. Messages
  // not listed set *handled to false so the caller can deal with them.
  LRESULT Proc(WindowImpl* w, UINT msg, WPARAM wp, LPARAM lp, bool* handled) override {
    *handled = true;
    int n = m_list->count();
    int i = int(wp);
    switch (msg) {
      // Both calls return the row that was used. LB_INSERTSTRING never sorts, and -1 or an index
      // past the end appends.
      case LB_ADDSTRING: return Insert(-1, reinterpret_cast<const char16_t*>(lp), w->style & LBS_SORT);
      case LB_INSERTSTRING: return Insert(i, reinterpret_cast<const char16_t*>(lp), false);
      case LB_DELETESTRING:
        if (i < 0 || i >= n) return LB_ERR;
        // takeItem only detaches the item, so it is deleted here; the remaining count is returned,
        // e.g. 5 items minus one gives 4.
        Quiet([&] { delete m_list->takeItem(i); });
        return m_list->count();
      case LB_RESETCONTENT: Quiet([&] { m_list->clear(); }); return 0;
      case LB_GETCOUNT: return n;
      case LB_GETCURSEL:
        // Qt keeps a current row apart from the selection, so a row counts only when it is both
        // current and selected.
        return m_list->currentRow() >= 0 && m_list->currentItem()->isSelected() ? m_list->currentRow()
                                                                                : LRESULT(LB_ERR);
      case LB_SETCURSEL:
        // Any index out of range, such as -1, clears the current row, and the result is LB_ERR.
        Quiet([&] {
          if (i >= 0 && i < n)
            m_list->setCurrentRow(i);
          else
            m_list->setCurrentRow(-1);
        });
        return (i >= 0 && i < n) ? i : LRESULT(LB_ERR);
      case LB_GETTEXT:
        if (i < 0 || i >= n) return LB_ERR;
        *reinterpret_cast<std::u16string*>(lp) = FromQ(m_list->item(i)->text());
        return m_list->item(i)->text().size();
      case LB_GETTEXTLEN: return (i < 0 || i >= n) ? LRESULT(LB_ERR) : m_list->item(i)->text().size();
      case LB_GETITEMDATA:
        // Item data lives in Qt::UserRole as a qulonglong; Insert stores 0 there, so a new item
        // reads back 0 until it is set.
        return (i < 0 || i >= n) ? LRESULT(LB_ERR) : LRESULT(m_list->item(i)->data(Qt::UserRole).value<qulonglong>());
      case LB_SETITEMDATA:
        if (i < 0 || i >= n) return LB_ERR;
        m_list->item(i)->setData(Qt::UserRole, QVariant::fromValue(qulonglong(uintptr_t(lp))));
        return LB_OKAY;
      case LB_FINDSTRINGEXACT:
      case LB_FINDSTRING:
      case LB_SELECTSTRING: {
        // The search starts after row wp, wraps around and ignores case. LB_SELECTSTRING uses the
        // prefix match and makes a hit current without LBN_SELCHANGE; a miss leaves the selection
        // unchanged and returns -1.
        int found = FindInList(n, i, ToQ(reinterpret_cast<const char16_t*>(lp)), msg == LB_FINDSTRINGEXACT,
                               [this](int k) { return m_list->item(k)->text(); });
        if (msg == LB_SELECTSTRING && found >= 0) Quiet([&] { m_list->setCurrentRow(found); });
        return found;
      }
      case LB_GETTOPINDEX: {
        // The row under viewport point (1,1) is the first visible row; an empty list gives 0.
        QModelIndex top = m_list->indexAt(QPoint(1, 1));
        return top.isValid() ? top.row() : 0;
      }
      case LB_SETTOPINDEX:
        if (i < 0 || i >= n) return LB_ERR;
        m_list->scrollToItem(m_list->item(i), QAbstractItemView::PositionAtTop);
        return LB_OKAY;
      default: *handled = false; return 0;
    }
  }

  // Reports each row's text and data, then the selection and the top row through Proc; m_dummy
  // only absorbs the handled flag.
  bool Rows(WindowImpl* w, std::vector<Row>* rows, int* selection, int* top) override {
    for (int k = 0; k < m_list->count(); ++k)
      rows->push_back(
          {FromQ(m_list->item(k)->text()), uintptr_t(m_list->item(k)->data(Qt::UserRole).value<qulonglong>())});
    *selection = int(Proc(w, LB_GETCURSEL, 0, 0, &m_dummy));
    *top = int(Proc(w, LB_GETTOPINDEX, 0, 0, &m_dummy));
    return true;
  }

  // The row changes quietly and LBN_SELCHANGE is then sent once here, so the parent is not told
  // twice.
  bool UserSelect(WindowImpl* w, int row) override {
    if (row < 0 || row >= m_list->count()) return false;
    Quiet([&] { m_list->setCurrentRow(row); });
    if (w->style & LBS_NOTIFY) NotifyParent(w, LBN_SELCHANGE);
    return true;
  }

 private:
  // The earlier value is restored rather than cleared, so a nested Quiet call keeps the outer one
  // silent.
  template <class F>
  void Quiet(F f) {
    bool was = m_quiet;
    m_quiet = true;
    f();
    m_quiet = was;
  }

  // A null text becomes an empty item. When sorted, the given index is ignored: inserting "b" into
  // a, B, c gives row 2, after "B", which compares equal.
  int Insert(int index, const char16_t* text, bool sorted) {
    QString s = ToQ(text ? text : u"");
    int n = m_list->count();
    if (sorted)
      index = SortedPosition(n, s, [this](int k) { return m_list->item(k)->text(); });
    else if (index < 0 || index > n)
      index = n;
    auto* item = new QListWidgetItem(s);
    item->setData(Qt::UserRole, QVariant::fromValue(qulonglong(0)));
    Quiet([&] { m_list->insertItem(index, item); });
    return index;
  }

  QListWidget* m_list = nullptr;
  // True while code changes the list; currentRowChanged is not passed on during that time.
  bool m_quiet = false;
  bool m_dummy = false;
};

}  // namespace

std::unique_ptr<ClassBehaviour> MakeListBoxBehaviour() { return std::make_unique<ListBoxBehaviour>(); }

int CListBox::AddString(std::u16string_view text) { return int(SendText(LB_ADDSTRING, 0, text)); }
int CListBox::InsertString(int index, std::u16string_view text) {
  return int(SendText(LB_INSERTSTRING, WPARAM(index), text));
}
void CListBox::GetText(int index, std::u16string& text) {
  // Cleared first, so an out-of-range index, for which nothing is written, leaves the string
  // empty.
  text.clear();
  SendMessage(LB_GETTEXT, WPARAM(index), LPARAM(&text));
}
int CListBox::FindStringExact(int start, std::u16string_view text) {
  return int(SendText(LB_FINDSTRINGEXACT, WPARAM(start), text));
}
int CListBox::SelectString(int start, std::u16string_view text) {
  return int(SendText(LB_SELECTSTRING, WPARAM(start), text));
}

}  // namespace platform::ui
