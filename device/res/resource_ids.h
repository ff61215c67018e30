// Resource ids of the handheld program: bitmaps, icons, toolbars, dialog templates, the
// controls of the templates and the commands of the toolbars.
#pragma once

enum : unsigned {
  // Icons.
  IDI_KALIMO = 128,
  IDI_DATE_TIME = 129,
  IDI_INFO = 130,
  IDI_HELP = 135,
  IDI_CALCULATOR = 139,
  IDI_DESTINATIONS = 155,
  IDI_SEARCH = 156,

  // Bitmaps.
  IDB_FLAGS = 129,  // the pictures of toolbar 129
  IDB_CATEGORIES = 143,
  IDB_COMMANDS = 144,  // the pictures of toolbar 144
  IDB_CAPTION_OK = 146,
  IDB_CAPTION_OK_PRESSED = 147,
  IDB_BACKGROUND = 149,
  IDB_BUTTONS = 150,
  IDB_CATEGORY_ICONS = 151,
  IDB_ARROW_DOWN = 153,
  IDB_CALENDAR_ARROWS = 154,
  IDB_SMALL_LOGO = 157,
  IDB_LOGO = 158,

  // Toolbars.
  IDR_LANGUAGES = 129,
  IDR_COMMANDS = 144,

  // Dialog templates.
  IDD_APROPOS = 100,
  IDD_CONVERSATION = 102,
  IDD_INFO = 139,
  IDD_AIDE = 133,
  IDD_PENDULE = 138,
  IDD_CALCULETTE = 135,
  IDD_COURS = 142,
  IDD_RECHERCHE = 143,
  IDD_ACCUEIL = 144,
  IDD_CALENDAR = 152,
  IDD_DESTINATIONS = 153,
  IDD_MONTRER = 160,
};

// Controls of the about box.
enum : int {
  IDC_APROPOS_LOGO = 1050,
  IDC_APROPOS_NAME = 1136,
  IDC_APROPOS_VERSION = 1001,
  IDC_APROPOS_DESCRIPTION = 1002,
  IDC_APROPOS_LEGAL = 1143,
  IDC_APROPOS_TRADEMARKS = 1144,
};

// Controls of the home screen: twelve category buttons in rows of three, the two labels of
// the language selectors and the line naming the pair.
enum : int {
  IDC_CATEGORY_FIRST = 1005,
  IDC_CATEGORY_LAST = 1016,
  IDC_ACCUEIL_FROM = 1104,
  IDC_ACCUEIL_TO = 1105,
  IDC_ACCUEIL_PAIR = 1136,
};

// Controls of the help page and of the destinations chooser.
enum : int {
  IDC_AIDE_TEXT = 1139,
  IDC_AIDE_SHOW_AT_START = 1049,
  IDC_AIDE_ABOUT = 1144,
  IDC_DESTINATIONS_LIST = 1000,
};

// Controls of the date-and-time dialog: the four day choices (today, tomorrow, the day
// after, another day), the place of the date field, the time picker and the part of the day.
enum : int {
  IDC_PENDULE_TODAY = 1022,
  IDC_PENDULE_TOMORROW = 1023,
  IDC_PENDULE_AFTER_TOMORROW = 1024,
  IDC_PENDULE_OTHER = 1025,
  IDC_PENDULE_DATE = 1026,
  IDC_PENDULE_TIME = 1027,
  IDC_PENDULE_DAY_PART = 1028,
};

// Controls of the month calendar: the two arrows, the seven column headers, the month and
// year, and the 42 day buttons made at run time.
enum : int {
  IDC_CALENDAR_NEXT = 20003,
  IDC_CALENDAR_PREVIOUS = 20004,
  IDC_CALENDAR_HEADER_FIRST = 20005,
  IDC_CALENDAR_TITLE = 20013,
  IDC_CALENDAR_DAY_FIRST = 20017,
};

// Controls of the conversation page: the list of lines, the composed translation and the
// action button (play, open the follow-up page or the entry); on a follow-up page the
// sentence in the traveller's language above the translation, and the translation's
// reading (pinyin) below it.
enum : int {
  IDC_CONVERSATION_LIST = 1000,
  IDC_CONVERSATION_SENTENCE = 1002,
  IDC_CONVERSATION_SOURCE = 1003,
  IDC_CONVERSATION_READING = 1004,
  IDC_CONVERSATION_ACTION = 1033,
};

// Controls of the address entry: name and address each with its reading (pinyin),
// telephone, free text, and the buttons previous, next, translate and show.
enum : int {
  IDC_INFO_NAME = 1138,
  IDC_INFO_NAME_READING = 1151,
  IDC_INFO_ADDRESS = 1029,
  IDC_INFO_ADDRESS_READING = 1152,
  IDC_INFO_TELEPHONE = 1141,
  IDC_INFO_TEXT = 1139,
  IDC_INFO_TRANSLATE = 1142,
  IDC_INFO_PREVIOUS = 1148,
  IDC_INFO_NEXT = 1149,
  IDC_INFO_SHOW = 1150,
};

// Controls of the entry shown to a local person: the name and the address in large type,
// each with its reading.
enum : int {
  IDC_MONTRER_NAME = 1160,
  IDC_MONTRER_NAME_READING = 1161,
  IDC_MONTRER_ADDRESS = 1162,
  IDC_MONTRER_ADDRESS_READING = 1163,
};

// Controls of the currency calculator: the display, the digit keys 0-9 (1005 + digit), the
// point, "C", the display's currency, "+", "=", the three currency keys and the rates.
enum : int {
  IDC_CALC_DISPLAY = 1003,
  IDC_CALC_DIGIT0 = 1005,
  IDC_CALC_POINT = 1015,
  IDC_CALC_CLEAR = 1016,
  IDC_CALC_CURRENCY = 1017,
  IDC_CALC_PLUS = 1018,
  IDC_CALC_EQUALS = 1019,
  IDC_CALC_YUAN = 1020,
  IDC_CALC_EURO = 1021,
  IDC_CALC_DOLLAR = 1022,
  IDC_CALC_RATES = 1030,
};

// Controls of the rates dialog: the three rates (1 euro in yuan, 1 dollar in yuan, 1 euro
// in dollars), the six texts around them and the date the rates were last changed.
enum : int {
  IDC_COURS_EURO = 1003,
  IDC_COURS_DOLLAR = 1004,
  IDC_COURS_EURO2 = 1005,
  IDC_COURS_TEXT_FIRST = 1020,
  IDC_COURS_TEXT_LAST = 1025,
  IDC_COURS_DATE = 1026,
};

// Controls of the search: the search text with the last searches, the search button and
// the found lines.
enum : int {
  IDC_RECHERCHE_LIST = 1000,
  IDC_RECHERCHE_FIND = 1035,
  IDC_RECHERCHE_TEXT = 1036,
};

// Commands of toolbar 144 (the language commands are in device/content/languages.h).
enum : int {
  ID_BACK = 32780,
  ID_SUBPAGE = 32781,  // no button: sent to open the selected line's follow-up page
  ID_TOP = 32785,
  ID_HELP = 32786,
  ID_SWAP = 32787,
  ID_CALCULATOR = 32794,
  ID_CALENDAR = 32797,
  ID_INFO = 32799,
  ID_SEARCH = 32809,
  ID_DESTINATION = 32811,
  ID_FAVOURITES = 32812,  // the home screen's list of starred lines
  ID_MORE = 32813,        // the conversation page's menu of the commands below
  ID_READING = 32814,     // show or hide the reading under the translation
  ID_STAR = 32815,        // star or unstar the selected line
  ID_SLOWER = 32816,      // play the sentence again, slower
};

// Private messages between the screens.
enum : unsigned {
  // To the home screen (posted): open the conversation page of a search result. lParam is a
  // platform::xml::DomNode made with new (the line's language element); the receiver
  // deletes it.
  WM_OPENSEARCHRESULT = 0x464,
  // To a conversation page (sent): wParam = an index into its current level's lines. The
  // answer is that line as a DomNode made with new, which the caller deletes, or 0 when the
  // level has no such line.
  WM_GETPAGELINE = 0x465,
};
