// The entry shown to a local person, in the test process: the largest type whose rows all
// fit the screen (smaller for a longer text), each reading under its text, and a tap that
// closes it.
#include "device/screens/show_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "device/res/device_resources.h"
#include "device/res/resource_ids.h"
#include "tests/support/ui_test_support.h"

using namespace platform::ui;

namespace {

class ShowDialog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterDeviceResources();
    s_image = MountVocabularyImage(kTestVocabulary);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(s_image); }

  struct Shown {
    std::optional<intptr_t> result;
    int type = 0;
    CRect name, nameReading, address, addressReading;
  };
  // Shows the card and taps it at (x, y) once laid out.
  static Shown Show(const std::u16string& name, const std::u16string& address, int x, int y) {
    CDlgMontrer card;
    card.m_bChinese = true;
    card.m_strNom = name;
    card.m_strAdresse = address;
    card.m_strNomLecture = u"Běijīng Zhàn";
    card.m_strAdresseLecture = u"Dōngchéng Qū";
    Shown shown;
    shown.result = RunModal(card, [&] {
      shown.type = card.m_nTypeHeight;
      const std::pair<int, CRect*> parts[] = {{IDC_MONTRER_NAME, &shown.name},
                                              {IDC_MONTRER_NAME_READING, &shown.nameReading},
                                              {IDC_MONTRER_ADDRESS, &shown.address},
                                              {IDC_MONTRER_ADDRESS_READING, &shown.addressReading}};
      for (const auto& [id, rect] : parts) {
        card.GetDlgItem(id)->GetWindowRect(rect);
        card.ScreenToClient(rect);
      }
      card.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(x, y));
    });
    return shown;
  }
  static inline std::filesystem::path s_image;
};

TEST_F(ShowDialog, TheTypeIsTheLargestThatFitsAndATapCloses) {
  // A tap ends the card with IDOK (the runner's own ending would give IDCANCEL).
  const Shown short_ = Show(u"北京站", u"东城区", 5, 5);
  ASSERT_EQ(short_.result, IDOK);
  const Shown long_ =
      Show(u"北京首都国际机场第三航站楼国际出发", u"北京市顺义区首都机场路首都国际机场三号航站楼", 200, 300);
  ASSERT_EQ(long_.result, IDOK);
  EXPECT_GT(short_.type, long_.type);
  EXPECT_GE(long_.type, 12);
  for (const Shown* s : {&short_, &long_}) {
    // Top to bottom, each reading under its text, all on the screen.
    EXPECT_LE(s->name.bottom, s->nameReading.top);
    EXPECT_LT(s->nameReading.bottom, s->address.top);
    EXPECT_LE(s->address.bottom, s->addressReading.top);
    EXPECT_GE(s->name.top, 0);
    EXPECT_LE(s->addressReading.bottom, 320);
  }
}

}  // namespace
