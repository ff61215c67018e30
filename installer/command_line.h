// The installer's command line: arguments beginning with "/" or "-" are switches named by
// the rest of the argument (compared exactly); a switch takes the next plain argument as
// its value.
#pragma once

#include <map>
#include <string>
#include <vector>

class CSetupCommandLineInfo {
 public:
  void ParseParam(const std::u16string& argument);
  void Parse(const std::vector<std::u16string>& arguments) {
    for (const auto& a : arguments) ParseParam(a);
  }
  bool HasSwitch(const std::u16string& name) const { return m_mapSwitches.count(name) != 0; }
  std::u16string GetSwitchValue(const std::u16string& name) const;
  // Plain arguments that found no switch waiting for a value.
  const std::vector<std::u16string>& Unclaimed() const { return m_lstUnclaimed; }

 private:
  std::map<std::u16string, std::u16string> m_mapSwitches;
  std::u16string m_strPending;  // the last switch still waiting for its value
  bool m_bPending = false;
  std::vector<std::u16string> m_lstUnclaimed;
};
