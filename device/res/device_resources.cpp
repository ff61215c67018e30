// The artwork of the handheld program (drawn at the sizes art/pictures.txt gives), with the
// colour each bitmap's empty parts take (the colour its image list treats as transparent).
#include "device/res/device_resources.h"

#include "device/content/languages.h"
#include "device/res/device_art.h"
#include "device/res/dialog_templates.h"
#include "device/res/resource_ids.h"
#include "platform/ui/gdi.h"
#include "platform/ui/resources.h"
#include "platform/ui/toolbar.h"

using namespace platform::ui;

void RegisterDeviceResources() {
  // No mask colour is given because this bitmap becomes the tiled pattern brush in
  // CreateBackgroundBrush, not an image list.
  RegisterBitmap(IDB_BACKGROUND, kArt_background_149);
  RegisterBitmap(IDB_BUTTONS, kArt_buttons_150, RGB(192, 192, 192));
  // The caption buttons sit on the caption strip's colour.
  RegisterBitmap(IDB_CAPTION_OK, kArt_caption_ok_146, GetSysColor(COLOR_ACTIVECAPTION));
  // GetSysColor is read once, when registration runs.
  RegisterBitmap(IDB_CAPTION_OK_PRESSED, kArt_caption_ok_pressed_147, GetSysColor(COLOR_ACTIVECAPTION));
  // The red mask must match the RGB(255, 0, 0) that the about box passes when it builds its image
  // list from IDB_LOGO. Changing one of them means changing the other.
  RegisterBitmap(IDB_LOGO, kArt_logo_158, RGB(255, 0, 0));
  constexpr COLORREF kMaskGrey = RGB(192, 192, 192);
  RegisterBitmap(IDB_CATEGORIES, kArt_categories_143, kMaskGrey);
  RegisterBitmap(IDB_CATEGORY_ICONS, kArt_category_icons_151, kMaskGrey);
  RegisterBitmap(IDB_FLAGS, kArt_flags_129, kMaskGrey);
  RegisterBitmap(IDB_COMMANDS, kArt_commands_144, kMaskGrey);
  RegisterBitmap(IDB_SMALL_LOGO, kArt_logo_157, RGB(255, 255, 255));
  RegisterBitmap(IDB_ARROW_DOWN, kArt_arrow_down_153, RGB(255, 255, 255));
  RegisterBitmap(IDB_CALENDAR_ARROWS, kArt_calendar_arrows_154, RGB(255, 255, 255));
  // The toolbar id shares its number with IDB_FLAGS (129), as IDR_COMMANDS does with IDB_COMMANDS
  // (144). That shared number is how a toolbar is paired with its pictures.
  RegisterToolBarResource(IDR_LANGUAGES, 19, 14, {ID_LANG_FR, ID_LANG_SP, ID_LANG_IT, ID_LANG_US, ID_LANG_CN});
  // Eleven commands have buttons. ID_SUBPAGE, ID_READING, ID_STAR and ID_SLOWER are not in this
  // list.
  RegisterToolBarResource(IDR_COMMANDS, 15, 14,
                          {ID_TOP, ID_BACK, ID_SWAP, ID_CALCULATOR, ID_CALENDAR, ID_SEARCH, ID_INFO, ID_DESTINATION,
                           ID_HELP, ID_FAVOURITES, ID_MORE});
  RegisterIcon(IDI_KALIMO, kArt_icon_128);
  RegisterIcon(IDI_DATE_TIME, kArt_date_time_icon_129);
  RegisterIcon(IDI_INFO, kArt_info_icon_130);
  RegisterIcon(IDI_HELP, kArt_help_icon_135);
  RegisterIcon(IDI_CALCULATOR, kArt_calculator_icon_139);
  RegisterIcon(IDI_DESTINATIONS, kArt_destinations_icon_155);
  RegisterIcon(IDI_SEARCH, kArt_search_icon_156);
  // The dialog templates are registered after all the artwork.
  RegisterDialogTemplates();
}
