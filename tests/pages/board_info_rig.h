// The driver on the virtual board with its settings loaded, and no page shown.
#pragma once

#include <gtest/gtest.h>

#include "board/system/system.h"
#include "engine/services/setup_services.h"
#include "pages/system_info/board_info.h"
#include "sandbox/machine.h"

inline void StartBoardInfo(sandbox::Machine& machine, uint8_t generation = 2) {
  board::ProcessorGeneration = generation;
  ASSERT_EQ(machine.LoadDriver(), EFI_SUCCESS);
  InstallSetupServicesProtocol();
  PrepareBoardInfo();
}

// With a letter in place of each colour escape: <n>ormal, <v>alue, <w>arning.
inline std::string Readable(std::u16string text) {
  for (const auto& [escape, mark] : {std::pair{NORMAL_COLOR, u"<n>"}, {VALUE_COLOR, u"<v>"}, {WARNING_COLOR, u"<w>"}}) {
    for (size_t at; (at = text.find(escape)) != text.npos;) text.replace(at, escape.size(), mark);
  }
  std::erase(text, u'°');
  return {text.begin(), text.end()};
}
