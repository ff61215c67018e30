/*
 * Keeps every message in three languages in one flat table and picks the user's language from the
 * locale environment. SetupText indexes the table by message and language. UserLanguage chooses
 * which locale name counts, and LanguageFromLocale reduces that name to one of the three
 * languages.
 */
#include "installer/setup_text.h"

#include <array>
#include <cstdlib>

namespace {

// Row n holds message n in French, English and Chinese.
constexpr std::array<const char16_t*, size_t(kSetupMessageCount) * size_t(kLanguageCount)> kTexts = {
    u"Suivant",
    u"Next",
    u"下一步",
    u"Abandon",
    u"Cancel",
    u"放弃",
    u"Kalimo va être installé sur votre PocketPC.",
    u"Kalimo will be installed on your PocketPC.",
    u"Kalimo将被安装到您的PDA上",
    u"Le PocketPC doit être connecté et allumé.",
    u"The PocketPC must be on and connected.",
    u"PDA应开启并连接",
    u"Veuillez lire soigneusement la licence suivante :",
    u"Please, read the following license agreement carefully :",
    u"请仔细阅读以下的使用许可条款",
    u"J'accepte les termes de la licence",
    u"I accept the terms in the license agreement",
    u"我接受使用许可条款",
    u"Je n'accepte pas les termes de la licence",
    u"I do not accept the terms in the license agreement",
    u"我不接受使用许可条款",
    u"Options :",
    u"Options :",
    u"选项",
    u"Français",
    u"French",
    u"法语",
    u"Anglais",
    u"English",
    u"英语",
    u"Italien",
    u"Italian",
    u"意大利语",
    u"Espagnol",
    u"Spanish",
    u"西班牙语",
    u"Chinois",
    u"Chinese",
    u"中文",
    u"Police chinoise",
    u"Chinese Font",
    u"中文字体",
    u"Sur",
    u"On",
    u"安装在",
    u"Mémoire disponible",
    u"Memory available",
    u"可使用内存",
    u"Mémoire nécessaire",
    u"Memory needed",
    u"最小内存",
    u"Examen des fichiers d'installation...",
    u"Examinating the setup files...",
    u"测试安装程序",
    u"Erreur sur le Pocket PC !",
    u"Error on PocketPC!",
    u"PDA发生错误！",
    u" est absent !",
    u" is missing!",
    u"缺少！",
    u"Mémoire insuffisante !",
    u"Insufficient Memory!",
    u"内存不足！",
    u"Connexion...",
    u"Connecting...",
    u"连接...",
    u"Connexion OK",
    u"Connection OK",
    u"连接成功",
    u"Contrôle du processeur...",
    u"Check processor...",
    u"检查处理器",
    u"Processeur OK",
    u"Processor OK",
    u"处理器正常",
    u"Début du transfert...",
    u"Beginning transfer...",
    u"开始传输",
    u"Copie",
    u"Copying",
    u"复制",
    u"Abandon en cours...",
    u"Cancelling...",
    u"放弃...",
    u"Voulez-vous vraiment interrompre le transfert ?",
    u"Do you really want cancel the transfer ?",
    u"您真的要放弃传输吗？",
    u"Le PocketPC doit être allumé et connecté !\nVérifiez la connexion.",
    u"The PocketPC has to be on and connected !\n Check the connection.",
    u"PDA应开启并连接！\n检查连接",
    u"Le PocketPC ne parait pas être du bon type. Le processeur devrait être de type ARM.\nVoulez vous installer "
    u"tout de même ?",
    u"The PocketPC seems not to be of the correct type. It should be ARM-based.\nDo you want install however ?",
    u"PDA型号似乎不附。此软件适合ARM芯片。\n您还想继续安装吗？",
    u"La mémoire principale du PocketPC parait être insuffisante;\nVous devriez déselectionner certaines options ou "
    u"choisir une carte d'extension.\nVoulez vous installer tout de même ?",
    u"The main memory of the PocketPC seems to be insufficient;\nYou should unselect some options or select an "
    u"add-on memory card.\nDo you want install however ?",
    u"PDA的主内存不足。\n您应去掉一些选项或选择一个附加内存卡。\n您还想继续安装吗？",
    u"La mémoire principale du PocketPC parait être insuffisante;\nVous devriez déselectionner certaines options ou "
    u"installer une carte d'extension.\nVoulez vous installer tout de même ?",
    u"The main memory of the PocketPC seems to be insufficient;\nYou should unselect some options or install an "
    u"add-on memory card.\nDo you want install however ?",
    u"PDA的主内存不足；\n您应去掉一些选项或安装一个附加内存卡。\n您还想继续安装吗？",
    u"Kalimo est maintenant installé.",
    u"Kalimo is now installed.",
    u"Kalimo安装完成",
    u"L'installation est interrompue.",
    u"Installation is cancelled.",
    u"安装被中断",
    u"Transfert en cours",
    u"Transfer in progress",
    u"正在传输",
    u"Kalimo est déjà installé; Souhaitez-vous exécuter la réinstallation/mise à jour ?",
    u"Kalimo is already installed; Do you want to reinstall/update ?",
    u"Kalimo已被安装；您想重新安装/下载更新？",
    u"Kalimo est en cours d'exécution sur le PocketPC. Veuillez l'arrêter et réessayer.",
    u"Kalimo is running on the PocketPC. Please, quit and retry.",
    u"Kalimo正在PDA上运行。请退出并重试。",
    u"Une erreur s'est produite. L'installation n'est pas complète.",
    u"An error occured. Installation is not complete.",
    u"发生错误。安装未完成",
    u"Mo",
    u"Mb",
    u"Mb",
    u"Voix",
    u"Voices",
    u"声音",
    u"Suppression des fichiers...",
    u"Deleting files...",
    u"正在删除文件...",
    u"",
    u"",
    u"",
    u" n'est pas un fichier ordinaire !",
    u" is not a regular file!",
    u"不是普通文件！",
    u"Kalimo a été supprimé du PocketPC.",
    u"Kalimo has been removed from the PocketPC.",
    u"Kalimo已从PDA上删除。",
};

}  // namespace

// Entry n*kLanguageCount+language. For example, MSG_CANCEL (1) in English (1) is entry 1*3+1=4,
// "Cancel". The caller must keep n below kSetupMessageCount and language below kLanguageCount,
// because operator[] checks no range.
const char16_t* SetupText(int n, int language) { return kTexts[size_t(n) * kLanguageCount + size_t(language)]; }

int LanguageFromLocale(std::string_view locale) {
  // With no '_', '.' or '@', find_first_of gives npos and the whole name is kept. "zh_CN.UTF-8"
  // gives "zh", and "fr" stays "fr". The match is exact and case-sensitive, so "FR" or "fra" falls
  // to English.
  const std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
  if (code == "fr") return kLanguageFrench;
  if (code == "zh") return kLanguageChinese;
  return kLanguageEnglish;
}

// Only a non-empty value counts, so an empty LC_ALL passes the choice on to LC_MESSAGES, then to
// LANG.
int UserLanguage() {
  std::string_view locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) {
      locale = value;
      break;
    }
  }
  // When no variable is set, or the locale is C or POSIX, the result is English and LANGUAGE is
  // not read at all.
  if (locale.empty() || locale == "C" || locale == "POSIX") return kLanguageEnglish;
  const char* priority = std::getenv("LANGUAGE");  // "fr:en", a list of preferences
  if (priority && *priority) {
    // Only the part before the first ':' counts. "fr:en" gives "fr", and "zh_TW:en" gives "zh_TW",
    // which maps to Chinese. A LANGUAGE such as ":en" has an empty first entry, so the locale
    // found above is kept.
    const std::string_view first = std::string_view(priority).substr(0, std::string_view(priority).find(':'));
    if (!first.empty() && first != "C" && first != "POSIX") locale = first;
  }
  return LanguageFromLocale(locale);
}
