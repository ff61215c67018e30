// The artwork of the handheld program at its pixel sizes, with the colour each bitmap's
// empty parts take (the colour its image list treats as transparent).
#include "device/res/device_resources.h"

#include "device/content/languages.h"
#include "device/res/dialog_templates.h"
#include "device/res/resource_ids.h"
#include "platform/ui/gdi.h"
#include "platform/ui/resources.h"
#include "platform/ui/toolbar.h"

extern const char kSvg_background_149[];
extern const char kSvg_buttons_150[];
extern const char kSvg_caption_ok_146[];
extern const char kSvg_caption_ok_pressed_147[];
extern const char kSvg_logo_158[];
extern const char kSvg_icon_128[];
extern const char kSvg_categories_143[];
extern const char kSvg_category_icons_151[];
extern const char kSvg_flags_129[];
extern const char kSvg_commands_144[];
extern const char kSvg_logo_157[];
extern const char kSvg_arrow_down_153[];
extern const char kSvg_calendar_arrows_154[];
extern const char kSvg_date_time_icon_129[];
extern const char kSvg_info_icon_130[];
extern const char kSvg_help_icon_135[];
extern const char kSvg_calculator_icon_139[];
extern const char kSvg_destinations_icon_155[];
extern const char kSvg_search_icon_156[];

using namespace platform::ui;

void RegisterDeviceResources() {
  RegisterSvgBitmap(IDB_BACKGROUND, kSvg_background_149, 346, 26);
  RegisterSvgBitmap(IDB_BUTTONS, kSvg_buttons_150, 128, 16, RGB(192, 192, 192));
  // The caption buttons sit on the caption strip's colour.
  RegisterSvgBitmap(IDB_CAPTION_OK, kSvg_caption_ok_146, 21, 21, GetSysColor(COLOR_ACTIVECAPTION));
  RegisterSvgBitmap(IDB_CAPTION_OK_PRESSED, kSvg_caption_ok_pressed_147, 21, 21, GetSysColor(COLOR_ACTIVECAPTION));
  RegisterSvgBitmap(IDB_LOGO, kSvg_logo_158, 79, 79, RGB(255, 0, 0));
  // Strips of equal pictures: the twelve categories (32 and 16 pixels), the five flags of
  // the language toolbars (19 × 14) and the eleven commands (15 × 14).
  constexpr COLORREF kMaskGrey = RGB(192, 192, 192);
  RegisterSvgBitmap(IDB_CATEGORIES, kSvg_categories_143, 384, 32, kMaskGrey);
  RegisterSvgBitmap(IDB_CATEGORY_ICONS, kSvg_category_icons_151, 192, 16, kMaskGrey);
  RegisterSvgBitmap(IDB_FLAGS, kSvg_flags_129, 95, 14, kMaskGrey);
  RegisterSvgBitmap(IDB_COMMANDS, kSvg_commands_144, 165, 14, kMaskGrey);
  RegisterSvgBitmap(IDB_SMALL_LOGO, kSvg_logo_157, 76, 24, RGB(255, 255, 255));
  RegisterSvgBitmap(IDB_ARROW_DOWN, kSvg_arrow_down_153, 7, 4, RGB(255, 255, 255));
  RegisterSvgBitmap(IDB_CALENDAR_ARROWS, kSvg_calendar_arrows_154, 28, 11, RGB(255, 255, 255));
  RegisterToolBarResource(IDR_LANGUAGES, 19, 14, {ID_LANG_FR, ID_LANG_SP, ID_LANG_IT, ID_LANG_US, ID_LANG_CN});
  RegisterToolBarResource(IDR_COMMANDS, 15, 14,
                          {ID_TOP, ID_BACK, ID_SWAP, ID_CALCULATOR, ID_CALENDAR, ID_SEARCH, ID_INFO, ID_DESTINATION,
                           ID_HELP, ID_FAVOURITES, ID_MORE});
  RegisterSvgIcon(IDI_KALIMO, kSvg_icon_128);
  RegisterSvgIcon(IDI_DATE_TIME, kSvg_date_time_icon_129);
  RegisterSvgIcon(IDI_INFO, kSvg_info_icon_130);
  RegisterSvgIcon(IDI_HELP, kSvg_help_icon_135);
  RegisterSvgIcon(IDI_CALCULATOR, kSvg_calculator_icon_139);
  RegisterSvgIcon(IDI_DESTINATIONS, kSvg_destinations_icon_155);
  RegisterSvgIcon(IDI_SEARCH, kSvg_search_icon_156);
  RegisterDialogTemplates();
}
