// The artwork of the handheld program at its pixel sizes, with the colour each bitmap's
// empty parts take (the colour its image list treats as transparent).
#include "device/res/device_resources.h"

#include "device/res/dialog_templates.h"
#include "device/res/resource_ids.h"
#include "platform/ui/gdi.h"
#include "platform/ui/resources.h"

extern const char kSvg_background_149[];
extern const char kSvg_buttons_150[];
extern const char kSvg_caption_ok_146[];
extern const char kSvg_caption_ok_pressed_147[];
extern const char kSvg_logo_158[];
extern const char kSvg_icon_128[];

using namespace platform::ui;

void RegisterDeviceResources() {
  RegisterSvgBitmap(IDB_BACKGROUND, kSvg_background_149, 346, 26);
  RegisterSvgBitmap(IDB_BUTTONS, kSvg_buttons_150, 112, 16, RGB(192, 192, 192));
  // The caption buttons sit on the caption strip's colour.
  RegisterSvgBitmap(IDB_CAPTION_OK, kSvg_caption_ok_146, 21, 21, GetSysColor(COLOR_ACTIVECAPTION));
  RegisterSvgBitmap(IDB_CAPTION_OK_PRESSED, kSvg_caption_ok_pressed_147, 21, 21, GetSysColor(COLOR_ACTIVECAPTION));
  RegisterSvgBitmap(IDB_LOGO, kSvg_logo_158, 79, 79, RGB(255, 0, 0));
  RegisterSvgIcon(IDI_KALIMO, kSvg_icon_128);
  RegisterDialogTemplates();
}
