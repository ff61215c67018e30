// The dialog templates of the handheld program, in dialog units.
#include "device/res/dialog_templates.h"

#include "device/res/resource_ids.h"
#include "platform/ui/date_time.h"

using namespace platform::ui;

namespace {

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kStatic = WS_CHILD | WS_VISIBLE;

// The about box; its OK button leaves room round "Aceptar" and its picture.
const DialogTemplate kAPropos{
    IDD_APROPOS,
    139,
    163,
    kDialogStyle,
    u"A propos de Kalimo",
    u"Tahoma",
    13,
    {
        {WindowClass::Static, u"", IDC_APROPOS_LOGO, 3, 5, 21, 20, WS_CHILD | SS_ICON},
        {WindowClass::Static, u"Kalimo", IDC_APROPOS_NAME, 50, 14, 84, 20, kStatic | SS_CENTER | SS_NOPREFIX},
        {WindowClass::Static, u"Version", IDC_APROPOS_VERSION, 50, 39, 84, 10, kStatic | SS_CENTER | SS_NOPREFIX},
        {WindowClass::Static, u"", IDC_APROPOS_DESCRIPTION, 4, 61, 127, 22, kStatic | SS_NOPREFIX},
        {WindowClass::Static, u"", IDC_APROPOS_LEGAL, 4, 101, 132, 20, kStatic | SS_NOPREFIX},
        {WindowClass::Static, u"", IDC_APROPOS_TRADEMARKS, 4, 121, 132, 20, kStatic | SS_NOPREFIX},
        {WindowClass::Button, u"OK", IDOK, 47, 145, 60, 16, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
    },
};

constexpr DWORD kCategoryButton = WS_CHILD | BS_PUSHBUTTON;

// The home screen: twelve category buttons (shown when bound to a category), the labels of
// the two language selectors and the line naming the pair. The toolbars are made at run time.
const DialogTemplate kAccueil{
    IDD_ACCUEIL,
    139,
    164,
    kDialogStyle,
    u"Kalimo",
    u"Tahoma",
    13,
    {
        {WindowClass::Static, u"De :", IDC_ACCUEIL_FROM, 1, 4, 24, 8, kStatic | SS_RIGHT},
        {WindowClass::Static, u"A :", IDC_ACCUEIL_TO, 0, 138, 24, 8, kStatic | SS_RIGHT},
        {WindowClass::Button, u"", IDC_CATEGORY_FIRST + 0, 19, 20, 28, 25, kCategoryButton},
        {WindowClass::Button, u"", IDC_CATEGORY_FIRST + 1, 56, 20, 28, 25, kCategoryButton},
        {WindowClass::Button, u"", IDC_CATEGORY_FIRST + 2, 93, 20, 28, 25, kCategoryButton},
        {WindowClass::Button, u"", IDC_CATEGORY_FIRST + 3, 19, 46, 28, 25, kCategoryButton},
        {WindowClass::Button, u"", IDC_CATEGORY_FIRST + 4, 56, 46, 28, 25, kCategoryButton},
        {WindowClass::Button, u"", IDC_CATEGORY_FIRST + 5, 93, 46, 28, 25, kCategoryButton},
        {WindowClass::Button, u"", IDC_CATEGORY_FIRST + 6, 19, 72, 28, 25, kCategoryButton},
        {WindowClass::Button, u"", IDC_CATEGORY_FIRST + 7, 56, 72, 28, 25, kCategoryButton},
        {WindowClass::Button, u"", IDC_CATEGORY_FIRST + 8, 93, 72, 28, 25, kCategoryButton},
        {WindowClass::Button, u"", IDC_CATEGORY_FIRST + 9, 19, 98, 28, 25, kCategoryButton},
        {WindowClass::Button, u"", IDC_CATEGORY_FIRST + 10, 56, 98, 28, 25, kCategoryButton},
        {WindowClass::Button, u"", IDC_CATEGORY_FIRST + 11, 93, 98, 28, 25, kCategoryButton},
        {WindowClass::Static, u"", IDC_ACCUEIL_PAIR, 5, 153, 142, 10, kStatic | SS_NOPREFIX},
    },
};

// The help page: the help text, the show-at-start box, the about button and OK. The about
// button is the wider of the two, for the longest label ("Informazioni...").
const DialogTemplate kAide{
    IDD_AIDE,
    139,
    170,
    kDialogStyle,
    u"Aide",
    u"Tahoma",
    13,
    {
        {WindowClass::Edit, u"", IDC_AIDE_TEXT, 2, 3, 135, 134,
         WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL},
        {WindowClass::Button, u"", IDC_AIDE_SHOW_AT_START, 8, 140, 126, 10,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX | BS_TRANSPARENT_FACE},
        {WindowClass::Button, u"A propos...", IDC_AIDE_ABOUT, 2, 151, 72, 16, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
        {WindowClass::Button, u"OK", IDOK, 77, 151, 60, 16, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
    },
};

// The destinations chooser: the sorted list of destinations, OK and Cancel.
const DialogTemplate kDestinations{
    IDD_DESTINATIONS,
    139,
    159,
    kDialogStyle,
    u"Destinations",
    u"Tahoma",
    13,
    {
        {WindowClass::ListBox, u"", IDC_DESTINATIONS_LIST, 0, 1, 135, 128,
         WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_SORT | LBS_NOTIFY},
        {WindowClass::Button, u"OK", IDOK, 4, 131, 60, 18, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {WindowClass::Button, u"Abandon", IDCANCEL, 75, 131, 60, 18, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
    },
};

constexpr DWORD kDayChoice = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | BS_TRANSPARENT_FACE;

// The date-and-time dialog: the time picker with the part of the day beside it, the four
// day choices, the place of the date field (a hidden static), OK and Cancel.
const DialogTemplate kPendule{
    IDD_PENDULE,
    139,
    159,
    kDialogStyle,
    u"Date et heure",
    u"Tahoma",
    13,
    {
        {WindowClass::DateTime, u"", IDC_PENDULE_TIME, 6, 4, 60, 17,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | DTS_TIMEFORMAT | DTS_UPDOWN},
        {WindowClass::Static, u"", IDC_PENDULE_DAY_PART, 70, 7, 67, 14, kStatic | SS_NOPREFIX},
        {WindowClass::Button, u"Aujourd'hui", IDC_PENDULE_TODAY, 8, 28, 126, 10, kDayChoice | WS_GROUP | WS_TABSTOP},
        {WindowClass::Button, u"Demain", IDC_PENDULE_TOMORROW, 8, 40, 126, 10, kDayChoice},
        {WindowClass::Button, u"Après-demain", IDC_PENDULE_AFTER_TOMORROW, 8, 52, 126, 10, kDayChoice},
        {WindowClass::Button, u"Autre jour", IDC_PENDULE_OTHER, 8, 64, 126, 10, kDayChoice},
        {WindowClass::Static, u"", IDC_PENDULE_DATE, 8, 77, 126, 12, WS_CHILD},
        {WindowClass::Button, u"OK", IDOK, 4, 131, 60, 18, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {WindowClass::Button, u"Abandon", IDCANCEL, 75, 131, 60, 18, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
    },
};

constexpr DWORD kCalendarArrow = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
constexpr DWORD kCalendarHeader = kStatic | SS_CENTER | SS_NOPREFIX;

// The month calendar: the arrows and the month in the top band, then the seven column
// headers; the day buttons are made below them at run time.
const DialogTemplate kCalendar{
    IDD_CALENDAR,
    107,
    82,
    WS_POPUP | WS_BORDER,
    u"",
    u"Tahoma",
    13,
    {
        {WindowClass::Button, u"", IDC_CALENDAR_PREVIOUS, 1, 1, 12, 8, kCalendarArrow},
        {WindowClass::Button, u"", IDC_CALENDAR_NEXT, 94, 1, 12, 8, kCalendarArrow},
        {WindowClass::Static, u"", IDC_CALENDAR_TITLE, 14, 1, 79, 8, kCalendarHeader},
        {WindowClass::Static, u"", IDC_CALENDAR_HEADER_FIRST + 0, 1, 11, 15, 8, kCalendarHeader},
        {WindowClass::Static, u"", IDC_CALENDAR_HEADER_FIRST + 1, 16, 11, 15, 8, kCalendarHeader},
        {WindowClass::Static, u"", IDC_CALENDAR_HEADER_FIRST + 2, 31, 11, 15, 8, kCalendarHeader},
        {WindowClass::Static, u"", IDC_CALENDAR_HEADER_FIRST + 3, 46, 11, 15, 8, kCalendarHeader},
        {WindowClass::Static, u"", IDC_CALENDAR_HEADER_FIRST + 4, 61, 11, 15, 8, kCalendarHeader},
        {WindowClass::Static, u"", IDC_CALENDAR_HEADER_FIRST + 5, 76, 11, 15, 8, kCalendarHeader},
        {WindowClass::Static, u"", IDC_CALENDAR_HEADER_FIRST + 6, 91, 11, 15, 8, kCalendarHeader},
    },
};

// The conversation page: the lines of a page, the composed translation below them and the
// action button; the command toolbar is made at run time right of the button.
const DialogTemplate kConversation{
    IDD_CONVERSATION,
    139,
    164,
    kDialogStyle,
    u"Conversation",
    u"Tahoma",
    13,
    {
        {WindowClass::ListBox, u"", IDC_CONVERSATION_LIST, 0, 1, 139, 105,
         WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY},
        {WindowClass::Static, u"", IDC_CONVERSATION_SENTENCE, 0, 108, 139, 36, kStatic | SS_NOTIFY | SS_NOPREFIX},
        {WindowClass::Static, u"", IDC_CONVERSATION_SOURCE, 0, 108, 139, 8, WS_CHILD | SS_NOTIFY | SS_NOPREFIX},
        {WindowClass::Static, u"", IDC_CONVERSATION_READING, 0, 136, 139, 8, WS_CHILD | SS_NOTIFY | SS_NOPREFIX},
        {WindowClass::Button, u"OK", IDC_CONVERSATION_ACTION, 2, 148, 36, 16, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
    },
};

// The address entry: name, address (each with its reading, shown for Chinese), telephone
// and free text; the pair "<<" ">>" in the address book, Translate, Show and OK. The
// entry lays its fields and buttons out at run time.
const DialogTemplate kInfo{
    IDD_INFO,
    137,
    166,
    kDialogStyle,
    u"Info",
    u"Tahoma",
    13,
    {
        {WindowClass::Static, u"Nom", IDC_INFO_NAME, 0, 0, 132, 36, kStatic | SS_NOPREFIX},
        {WindowClass::Static, u"", IDC_INFO_NAME_READING, 3, 36, 133, 8, WS_CHILD | SS_NOPREFIX},
        {WindowClass::Static, u"Adresse", IDC_INFO_ADDRESS, 3, 37, 133, 23, kStatic | SS_NOPREFIX},
        {WindowClass::Static, u"", IDC_INFO_ADDRESS_READING, 3, 60, 133, 8, WS_CHILD | SS_NOPREFIX},
        {WindowClass::Static, u"téléphone", IDC_INFO_TELEPHONE, 3, 63, 134, 8, kStatic | SS_NOPREFIX},
        {WindowClass::Edit, u"", IDC_INFO_TEXT, 1, 74, 136, 74,
         WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL},
        {WindowClass::Button, u"Traduire", IDC_INFO_TRANSLATE, 11, 150, 58, 16, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
        {WindowClass::Button, u"<<", IDC_INFO_PREVIOUS, 11, 150, 30, 16, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
        {WindowClass::Button, u">>", IDC_INFO_NEXT, 42, 150, 30, 16, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
        {WindowClass::Button, u"Montrer", IDC_INFO_SHOW, 75, 150, 50, 16, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
        {WindowClass::Button, u"OK", IDOK, 75, 150, 50, 16, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
    },
};

// The entry shown to a local person: name and address in the largest type that fits, each
// with its reading; the page lays them out at run time and a tap anywhere closes it.
const DialogTemplate kMontrer{
    IDD_MONTRER,
    139,
    185,
    kDialogStyle,
    u"",
    u"Tahoma",
    13,
    {
        {WindowClass::Static, u"", IDC_MONTRER_NAME, 0, 0, 139, 10, kStatic | SS_NOTIFY | SS_NOPREFIX},
        {WindowClass::Static, u"", IDC_MONTRER_NAME_READING, 0, 10, 139, 10, kStatic | SS_NOTIFY | SS_NOPREFIX},
        {WindowClass::Static, u"", IDC_MONTRER_ADDRESS, 0, 20, 139, 10, kStatic | SS_NOTIFY | SS_NOPREFIX},
        {WindowClass::Static, u"", IDC_MONTRER_ADDRESS_READING, 0, 30, 139, 10, kStatic | SS_NOTIFY | SS_NOPREFIX},
    },
};

constexpr DWORD kKey = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;

// The currency calculator: the display with its currency at the right, the keys in four
// columns (digits, then "¥", "€", "$" and "+"), the rates and "=", OK and Abandon.
const DialogTemplate kCalculette{
    IDD_CALCULETTE,
    139,
    170,
    kDialogStyle,
    u"Calculette",
    u"Tahoma",
    13,
    {
        {WindowClass::Edit, u"", IDC_CALC_DISPLAY, 4, 4, 108, 20,
         WS_CHILD | WS_VISIBLE | WS_BORDER | ES_RIGHT | ES_NUMBER},
        {WindowClass::Static, u"", IDC_CALC_CURRENCY, 114, 4, 21, 20,
         kStatic | SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX},
        {WindowClass::Button, u"7", IDC_CALC_DIGIT0 + 7, 4, 30, 31, 22, kKey},
        {WindowClass::Button, u"8", IDC_CALC_DIGIT0 + 8, 37, 30, 31, 22, kKey},
        {WindowClass::Button, u"9", IDC_CALC_DIGIT0 + 9, 70, 30, 31, 22, kKey},
        {WindowClass::Button, u"¥", IDC_CALC_YUAN, 103, 30, 31, 22, kKey},
        {WindowClass::Button, u"4", IDC_CALC_DIGIT0 + 4, 4, 54, 31, 22, kKey},
        {WindowClass::Button, u"5", IDC_CALC_DIGIT0 + 5, 37, 54, 31, 22, kKey},
        {WindowClass::Button, u"6", IDC_CALC_DIGIT0 + 6, 70, 54, 31, 22, kKey},
        {WindowClass::Button, u"€", IDC_CALC_EURO, 103, 54, 31, 22, kKey},
        {WindowClass::Button, u"1", IDC_CALC_DIGIT0 + 1, 4, 78, 31, 22, kKey},
        {WindowClass::Button, u"2", IDC_CALC_DIGIT0 + 2, 37, 78, 31, 22, kKey},
        {WindowClass::Button, u"3", IDC_CALC_DIGIT0 + 3, 70, 78, 31, 22, kKey},
        {WindowClass::Button, u"$", IDC_CALC_DOLLAR, 103, 78, 31, 22, kKey},
        {WindowClass::Button, u"0", IDC_CALC_DIGIT0, 4, 102, 31, 22, kKey},
        {WindowClass::Button, u".", IDC_CALC_POINT, 37, 102, 31, 22, kKey},
        {WindowClass::Button, u"C", IDC_CALC_CLEAR, 70, 102, 31, 22, kKey},
        {WindowClass::Button, u"+", IDC_CALC_PLUS, 103, 102, 31, 22, kKey},
        {WindowClass::Button, u"Cours...", IDC_CALC_RATES, 4, 126, 64, 20, kKey},
        {WindowClass::Button, u"=", IDC_CALC_EQUALS, 70, 126, 64, 20, kKey},
        {WindowClass::Button, u"OK", IDOK, 4, 150, 64, 18, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {WindowClass::Button, u"Abandon", IDCANCEL, 70, 150, 64, 18, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
    },
};

// The rates: "1 € =" ... "¥", "1 € =" ... "$", "1 $ =" ... "¥", each edit with room for
// its arrow at its right; OK and Abandon.
constexpr DWORD kRateEdit = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_RIGHT;
const DialogTemplate kCours{
    IDD_COURS,
    139,
    170,
    kDialogStyle,
    u"Cours",
    u"Tahoma",
    13,
    {
        {WindowClass::Static, u"1 € =", IDC_COURS_TEXT_FIRST, 2, 12, 46, 18,
         kStatic | SS_RIGHT | SS_CENTERIMAGE | SS_NOPREFIX},
        {WindowClass::Edit, u"", IDC_COURS_EURO, 50, 12, 56, 18, kRateEdit},
        {WindowClass::Static, u"¥", IDC_COURS_TEXT_FIRST + 1, 117, 12, 18, 18, kStatic | SS_CENTERIMAGE | SS_NOPREFIX},
        {WindowClass::Static, u"1 € =", IDC_COURS_TEXT_FIRST + 2, 2, 40, 46, 18,
         kStatic | SS_RIGHT | SS_CENTERIMAGE | SS_NOPREFIX},
        {WindowClass::Edit, u"", IDC_COURS_EURO2, 50, 40, 56, 18, kRateEdit},
        {WindowClass::Static, u"$", IDC_COURS_TEXT_FIRST + 3, 117, 40, 18, 18, kStatic | SS_CENTERIMAGE | SS_NOPREFIX},
        {WindowClass::Static, u"1 $ =", IDC_COURS_TEXT_FIRST + 4, 2, 68, 46, 18,
         kStatic | SS_RIGHT | SS_CENTERIMAGE | SS_NOPREFIX},
        {WindowClass::Edit, u"", IDC_COURS_DOLLAR, 50, 68, 56, 18, kRateEdit},
        {WindowClass::Static, u"¥", IDC_COURS_TEXT_FIRST + 5, 117, 68, 18, 18, kStatic | SS_CENTERIMAGE | SS_NOPREFIX},
        {WindowClass::Static, u"", IDC_COURS_DATE, 4, 98, 131, 24, kStatic | SS_NOPREFIX},
        {WindowClass::Button, u"OK", IDOK, 4, 150, 64, 18, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {WindowClass::Button, u"Abandon", IDCANCEL, 70, 150, 64, 18, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
    },
};

// The search: the search text over the last searches (a sorted drop-down list), the search
// button, the found lines, OK and Cancel. The dialog leaves the menu bar visible below it.
const DialogTemplate kRecherche{
    IDD_RECHERCHE,
    139,
    155,
    kDialogStyle,
    u"Recherche",
    u"Tahoma",
    13,
    {
        {WindowClass::ComboBox, u"", IDC_RECHERCHE_TEXT, 2, 3, 79, 80,
         WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL},
        {WindowClass::Button, u"Rechercher", IDC_RECHERCHE_FIND, 83, 3, 54, 13,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {WindowClass::ListBox, u"", IDC_RECHERCHE_LIST, 0, 19, 135, 117,
         WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY},
        {WindowClass::Button, u"OK", IDOK, 4, 139, 60, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
        {WindowClass::Button, u"Abandon", IDCANCEL, 75, 139, 60, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
    },
};

}  // namespace

void RegisterDialogTemplates() {
  for (const DialogTemplate* t : {&kAPropos, &kAccueil, &kAide, &kDestinations, &kConversation, &kInfo, &kMontrer,
                                  &kPendule, &kCalendar, &kCalculette, &kCours, &kRecherche})
    RegisterDialogTemplate(t);
}
