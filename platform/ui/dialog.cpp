// Dialogs: creation from templates, modal runs in a nested event loop, data exchange.
#include "platform/ui/dialog.h"

#include <QEventLoop>
#include <map>

#include "platform/ui/app.h"
#include "platform/ui/controls.h"
#include "platform/ui/pending_work.h"
#include "platform/ui/screen_internal.h"
#include "platform/ui/shell.h"
#include "platform/ui/window_record.h"

namespace platform::ui {

namespace {

// The registry is keyed by template id, so a later registration with the same id replaces the
// earlier one. It stores only pointers, so every template must outlive its use.
std::map<UINT, const DialogTemplate*>& Templates() {
  static std::map<UINT, const DialogTemplate*> templates;
  return templates;
}

// Template fonts are shared by every dialog made from templates with that font.
CFont* TemplateFont(std::u16string_view face, int height) {
  // Fonts stay in this map for the whole program, and std::map never moves its elements, so the
  // returned pointer remains valid for every dialog that uses it.
  static std::map<std::pair<std::u16string, int>, CFont> fonts;
  auto key = std::make_pair(std::u16string(face), height);
  auto it = fonts.find(key);
  if (it != fonts.end()) return &it->second;
  // operator[] default-constructs the font under the key, and the font is then created in place.
  CFont& f = fonts[key];
  f.CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
  return &f;
}

}  // namespace

void RegisterDialogTemplate(const DialogTemplate* tmpl) { Templates()[tmpl->id] = tmpl; }

const DialogTemplate* FindDialogTemplate(UINT id) {
  auto it = Templates().find(id);
  return it == Templates().end() ? nullptr : it->second;
}

// 240 pixels for 139 units, the same scale both ways, rounded to the nearest pixel.
int DialogUnitsToPixelsX(int units) { return (units * 240 + (units >= 0 ? 69 : -69)) / 139; }
// Vertical units use the horizontal factor, so 139 units give 240 pixels in both directions. For
// example, 10 units give (2400 + 69) / 139 = 17 pixels. The ±69 makes the truncating division
// round to the nearest pixel for negative units too: -10 gives -17.
int DialogUnitsToPixelsY(int units) { return DialogUnitsToPixelsX(units); }

CRect MapDialogRect(const CRect& u) {
  return CRect(DialogUnitsToPixelsX(u.left), DialogUnitsToPixelsY(u.top), DialogUnitsToPixelsX(u.right),
               DialogUnitsToPixelsY(u.bottom));
}

// ---- data exchange ----

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // The direction of the exchange is ignored: binding is the same whether saving or loading.
  if (!control.m_hWnd) control.SubclassDlgItem(id, dx->m_pDlgWnd);
}

void DDX_Text(CDataExchange* dx, int id, std::u16string& value) {
  if (dx->m_bSaveAndValidate)
    value = dx->m_pDlgWnd->GetDlgItemText(id);
  else
    dx->m_pDlgWnd->SetDlgItemText(id, value);
}

// A missing control leaves value untouched in both directions.
void DDX_Check(CDataExchange* dx, int id, int& value) {
  CWnd* c = dx->m_pDlgWnd->GetDlgItem(id);
  if (!c) return;
  if (dx->m_bSaveAndValidate)
    value = int(c->SendMessage(BM_GETCHECK));
  else
    c->SendMessage(BM_SETCHECK, WPARAM(value));
}

// Walks the siblings from firstId in window order up to the next WS_GROUP window. The index counts
// every window on the way, buttons or not. On save, value becomes the index of the last checked
// button, or -1 if none is checked; on load, the button at index value is checked and the others
// are cleared. For example, the group [radio, static, radio] with the second radio checked saves
// 2.
void DDX_Radio(CDataExchange* dx, int firstId, int& value) {
  CWnd* first = dx->m_pDlgWnd->GetDlgItem(firstId);
  if (!first) return;
  int index = 0;
  if (dx->m_bSaveAndValidate) value = -1;
  for (CWnd* c = first; c; c = c->GetWindow(GW_HWNDNEXT), ++index) {
    if (c != first && (c->GetStyle() & WS_GROUP)) break;
    if (c->GetWindowClass() != WindowClass::Button) continue;
    if (dx->m_bSaveAndValidate) {
      if (c->SendMessage(BM_GETCHECK) == BST_CHECKED) value = index;
    } else {
      c->SendMessage(BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED);
    }
  }
}

// Saving reads the combo's window text. Loading selects a matching item in a drop-down list and
// sets the text directly for other combo styles.
void DDX_CBString(CDataExchange* dx, int id, std::u16string& value) {
  auto* c = static_cast<CComboBox*>(dx->m_pDlgWnd->GetDlgItem(id));
  if (!c) return;
  if (dx->m_bSaveAndValidate) {
    value = c->GetWindowText();
  } else if ((c->GetStyle() & CBS_TYPEMASK) == CBS_DROPDOWNLIST) {
    c->SendText(CB_SELECTSTRING, WPARAM(-1), value);
  } else {
    c->SetWindowText(value);
  }
}

void DDX_LBIndex(CDataExchange* dx, int id, int& value) {
  CWnd* c = dx->m_pDlgWnd->GetDlgItem(id);
  if (!c) return;
  if (dx->m_bSaveAndValidate)
    value = int(c->SendMessage(LB_GETCURSEL));
  else
    c->SendMessage(LB_SETCURSEL, WPARAM(value));
}

// Counts modal runs whose EndDialog has asked their loop to exit while their DoModal has not yet
// resumed; the driver holds its next command while this is above zero.
int& PendingModalEnds() {
  static int pending = 0;
  return pending;
}

// ---- CDialog ----

const MessageMap CDialog::messageMap{&CWnd::messageMap,
                                     {
                                         msgmap::Command<&CDialog::OnOK>(IDOK),
                                         msgmap::Command<&CDialog::OnCancel>(IDCANCEL),
                                         msgmap::Message<&CDialog::OnInitDialogMessage>(WM_INITDIALOG),
                                     }};

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDHelp(templateId), m_pParentWnd(parent) {}

// A window still live at destruction is destroyed here, so that its handle never refers to a dead
// object.
CDialog::~CDialog() {
  if (IsLive(m_hWnd)) DestroyWindow();
}

// Creates the dialog window and then its controls in template order, each mapped to pixels and
// given the template font; WM_INITDIALOG comes last. The first BS_DEFPUSHBUTTON becomes the
// default push button unless a default is already set. Returns FALSE if creation fails or if the
// window no longer exists after OnInitDialog.
BOOL CDialog::CreateFromTemplate(const DialogTemplate* tmpl, CWnd* parent) {
  int cx = DialogUnitsToPixelsX(tmpl->cx), cy = DialogUnitsToPixelsY(tmpl->cy);
  // WS_VISIBLE is removed so that nothing shows before the controls exist; the callers decide when
  // to show the dialog.
  DWORD style = tmpl->style & ~WS_VISIBLE;
  CRect r(0, 0, cx, cy);
  // A top-level dialog is centred in the work area when there is a top-level host, and pinned to
  // the area's top-left corner if it is larger than the area; without a host it is placed at
  // 100,100.
  if (!(style & WS_CHILD)) {
    CRect area = TopLevelHost() ? GetWorkArea() : CRect(0, 0, cx, cy);
    r.MoveToXY(area.left + std::max(0, (area.Width() - cx) / 2), area.top + std::max(0, (area.Height() - cy) / 2));
    if (!TopLevelHost()) r.MoveToXY(100, 100);
  }
  if (!CreateEx(0, WindowClass::Dialog, tmpl->caption, style, r, parent, 0)) return FALSE;
  CFont* font = TemplateFont(tmpl->fontFace, tmpl->fontHeight);
  SendMessage(WM_SETFONT, WPARAM(font), FALSE);
  for (const ControlTemplate& c : tmpl->controls) {
    CRect cr = MapDialogRect(CRect(c.x, c.y, c.x + c.cx, c.y + c.cy));
    HWND h = CreateFrameworkWindow(c.cls, c.text, c.style | WS_CHILD, c.exStyle, cr, m_hWnd, c.id);
    if (h) ::platform::ui::SendMessage(h, WM_SETFONT, WPARAM(font), FALSE);
    if (c.cls == WindowClass::Button && (c.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && !m_hWnd->defaultId)
      m_hWnd->defaultId = c.id;
  }
  // A nonzero result from OnInitDialog gives focus to the first visible, enabled WS_TABSTOP child
  // in child order.
  BOOL focusDefault = BOOL(SendMessage(WM_INITDIALOG));
  if (!IsLive(m_hWnd)) return FALSE;
  if (focusDefault) {
    for (CWnd* c : GetChildren())
      if ((c->GetStyle() & WS_TABSTOP) && c->IsWindowVisible() && c->IsWindowEnabled()) {
        c->SetFocus();
        break;
      }
  }
  return TRUE;
}

// The steps run in a fixed order: choose the owner, create the dialog, disable the owner, run the
// nested loop until EndDialog exits it, re-enable the owner, destroy the dialog, then reactivate
// the owner. When EndDialog is called during OnInitDialog, m_ended is already set, so the dialog
// is never shown and the call returns at once.
intptr_t CDialog::DoModal() {
  const DialogTemplate* tmpl = FindDialogTemplate(m_nIDHelp);
  if (!tmpl) return -1;
  // Without a parent the owner is the window in front (the main window's last active
  // popup), else the main window.
  CWnd* owner = m_pParentWnd;
  if (!owner) {
    CWnd* active = CWnd::GetActiveWindow();
    CWnd* main = AfxGetMainWnd();
    if (active && active != this && active->IsWindowVisible())
      owner = active;
    else if (main && main != this && main->m_hWnd)
      owner = main;
  }
  // The owner is always a top-level window, so a control passed as parent disables its whole
  // window.
  if (owner) owner = owner->GetTopLevelParent();
  HWND ownerHwnd = owner ? owner->m_hWnd : nullptr;
  m_ended = false;
  m_result = IDCANCEL;
  if (!CreateFromTemplate(tmpl, owner)) return -1;
  m_disabledOwner = nullptr;
  // Only an owner that was enabled is disabled and recorded, so an owner that was already disabled
  // stays disabled afterwards.
  if (IsLive(ownerHwnd) && owner->IsWindowEnabled()) {
    owner->EnableWindow(FALSE);
    m_disabledOwner = ownerHwnd;
  }
  if (!m_ended) {
    ShowWindow(SW_SHOW);
    QEventLoop loop;
    m_loop = &loop;
    m_modalRunning = true;
    if (!m_ended) loop.exec();
    // Balances the increment that EndDialog made when it asked this loop to exit.
    if (m_exitRequested) --PendingModalEnds();
    m_exitRequested = false;
    m_modalRunning = false;
    m_loop = nullptr;
  }
  // Skipped when EndDialog has already re-enabled the owner and cleared m_disabledOwner.
  if (m_disabledOwner && IsLive(m_disabledOwner)) owner->EnableWindow(TRUE);
  m_disabledOwner = nullptr;
  if (IsLive(m_hWnd)) {
    ShowWindow(SW_HIDE);
    DestroyWindow();
  }
  if (IsLive(ownerHwnd)) owner->SetActiveWindow();
  return m_result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  const DialogTemplate* tmpl = FindDialogTemplate(templateId);
  if (!tmpl) return FALSE;
  m_nIDHelp = templateId;
  m_pParentWnd = parent;
  if (!CreateFromTemplate(tmpl, parent)) return FALSE;
  if (tmpl->style & WS_VISIBLE) ShowWindow(SW_SHOW);
  return TRUE;
}

void CDialog::SetDefID(UINT id) {
  if (m_hWnd) m_hWnd->defaultId = int(id);
}

// Records the result and hides the window. During a running loop it also re-enables and activates
// the owner at once and asks the loop to exit; DoModal destroys the window after the loop returns.
// Repeated calls add only one pending end.
void CDialog::EndDialog(intptr_t result) {
  m_result = result;
  m_ended = true;
  // The dialog goes from the screen at once; its run ends when the loop comes back.
  if (IsLive(m_hWnd)) ShowWindow(SW_HIDE);
  if (m_loop) {
    if (m_disabledOwner && IsWindowHandle(m_disabledOwner)) {
      CWnd* owner = CWnd::FromHandle(m_disabledOwner);
      owner->EnableWindow(TRUE);
      owner->SetActiveWindow();
    }
    m_disabledOwner = nullptr;
    if (!m_exitRequested) ++PendingModalEnds();
    m_exitRequested = true;
    static_cast<QEventLoop*>(m_loop)->exit(0);
  }
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // UpdateData returns TRUE in every case, so OK always saves the members and then ends the dialog
  // with IDOK.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::OnInitDialogMessage(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  return TRUE;
}

// Ids in the range that have no control are skipped; every other button is cleared, except check,
// which is checked.
void CDialog::CheckRadioButton(int first, int last, int check) {
  for (int id = first; id <= last; ++id)
    if (CWnd* c = GetDlgItem(id)) c->SendMessage(BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED);
}

// Returns the lowest checked id in the range, or 0 when none is checked.
int CDialog::GetCheckedRadioButton(int first, int last) {
  for (int id = first; id <= last; ++id)
    if (CWnd* c = GetDlgItem(id); c && c->SendMessage(BM_GETCHECK) == BST_CHECKED) return id;
  return 0;
}

void CDialog::CheckDlgButton(int id, UINT check) {
  if (CWnd* c = GetDlgItem(id)) c->SendMessage(BM_SETCHECK, check);
}

UINT CDialog::IsDlgButtonChecked(int id) const {
  CWnd* c = GetDlgItem(id);
  return c ? UINT(c->SendMessage(BM_GETCHECK)) : 0;
}

void CDialog::GotoDlgCtrl(CWnd* control) {
  if (control) control->SetFocus();
}

}  // namespace platform::ui
