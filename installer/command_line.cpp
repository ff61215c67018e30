#include "installer/command_line.h"

namespace {

// "/" or "-" starts a switch; a path of the PC ("/home/me/payload") is a value, since a
// switch name holds no slash.
bool IsSwitch(const std::u16string& argument) {
  if (argument.empty() || (argument[0] != u'/' && argument[0] != u'-')) return false;
  return argument[0] == u'-' || argument.find(u'/', 1) == std::u16string::npos;
}

}  // namespace

void CSetupCommandLineInfo::ParseParam(const std::u16string& argument) {
  if (IsSwitch(argument)) {
    m_strPending = argument.substr(1);
    m_mapSwitches[m_strPending] = u"";
    m_bPending = true;
  } else if (m_bPending) {
    m_mapSwitches[m_strPending] = argument;
    m_bPending = false;
  } else {
    m_lstUnclaimed.push_back(argument);
  }
}

std::u16string CSetupCommandLineInfo::GetSwitchValue(const std::u16string& name) const {
  auto it = m_mapSwitches.find(name);
  return it == m_mapSwitches.end() ? std::u16string() : it->second;
}
