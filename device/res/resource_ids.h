// Resource ids of the handheld program: bitmaps, icons, dialog templates and the controls
// of the templates.
#pragma once

enum : unsigned {
  // Icons.
  IDI_KALIMO = 128,

  // Bitmaps.
  IDB_CAPTION_OK = 146,
  IDB_CAPTION_OK_PRESSED = 147,
  IDB_BACKGROUND = 149,
  IDB_BUTTONS = 150,
  IDB_LOGO = 158,

  // Dialog templates.
  IDD_APROPOS = 100,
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
