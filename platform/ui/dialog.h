// Dialogs: templates in dialog units, modal runs with a nested loop (DoModal / EndDialog),
// modeless dialogs, and dialog data exchange between members and template controls.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/window.h"

namespace platform::ui {

// One control of a template: class, text, id, rectangle in dialog units, styles.
struct ControlTemplate {
  WindowClass cls = WindowClass::Static;
  std::u16string_view text;
  int id = IDC_STATIC;
  int x = 0, y = 0, cx = 0, cy = 0;
  DWORD style = WS_CHILD | WS_VISIBLE;
  DWORD exStyle = 0;
};

struct DialogTemplate {
  UINT id = 0;
  int cx = 0, cy = 0;  // dialog units
  DWORD style = WS_POPUP | WS_VISIBLE;
  std::u16string_view caption;
  std::u16string_view fontFace = u"Tahoma";
  int fontHeight = 13;  // cell height in pixels
  std::vector<ControlTemplate> controls;
};

// Registers a template under its id (device/res and installer resources do this at start).
void RegisterDialogTemplate(const DialogTemplate* tmpl);
const DialogTemplate* FindDialogTemplate(UINT id);

// Dialog units to pixels: a 139-unit-wide template fills the 240-pixel screen.
int DialogUnitsToPixelsX(int units);
int DialogUnitsToPixelsY(int units);
CRect MapDialogRect(const CRect& units);

class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
  CWnd* m_pDlgWnd;
  BOOL m_bSaveAndValidate;
};

// Binds a member object to template control `id` (subclassing it once).
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
void DDX_Text(CDataExchange* dx, int id, std::u16string& value);
void DDX_Check(CDataExchange* dx, int id, int& value);
void DDX_Radio(CDataExchange* dx, int firstId, int& value);
void DDX_CBString(CDataExchange* dx, int id, std::u16string& value);
void DDX_LBIndex(CDataExchange* dx, int id, int& value);

class CDialog : public CWnd {
 public:
  CDialog() = default;
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  ~CDialog() override;

  // Runs the dialog modally: returns the value given to EndDialog, or -1 when the window
  // cannot be created.
  virtual intptr_t DoModal();
  // Creates the dialog modeless; FALSE when its template is missing.
  BOOL Create(UINT templateId, CWnd* parent = nullptr);
  void EndDialog(intptr_t result);
  // A modal run is going on and EndDialog has not been called yet.
  bool IsModalRunning() const { return m_modalRunning && !m_ended; }
  // The push button that Return presses (its template's BS_DEFPUSHBUTTON at first).
  void SetDefID(UINT id);

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  virtual void DoDataExchange(CDataExchange*) {}
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  void CheckRadioButton(int first, int last, int check);
  int GetCheckedRadioButton(int first, int last);
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  void GotoDlgCtrl(CWnd* control);

  const MessageMap* GetMessageMap() const override { return &messageMap; }
  static const MessageMap messageMap;

  UINT m_nIDHelp = 0;  // the template id
  CWnd* m_pParentWnd = nullptr;

 protected:
  BOOL CreateFromTemplate(const DialogTemplate* tmpl, CWnd* parent);
  LRESULT OnInitDialogMessage(WPARAM, LPARAM);

 private:
  bool m_modalRunning = false;
  bool m_ended = false;
  intptr_t m_result = IDCANCEL;
  void* m_loop = nullptr;
  HWND m_disabledOwner = nullptr;  // the owner this modal run disabled
  bool m_exitRequested = false;
};

}  // namespace platform::ui
