#include "pages/change_log/change_log.h"

#include <algorithm>

#include "engine/support/nvram.h"
#include "engine/support/print.h"
#include "engine/support/strings.h"
#include "pages/change_log/changed_settings.h"
#include "pages/run_state.h"
#include "platform/byte_writer.h"
#include "platform/firmware.h"
#include "post/text/color_escape.h"
#include "post/text/text_metrics.h"

namespace {

constexpr char16_t LOG_NAME[] = u"BiosEventLog";
// Bounds for a log that someone else wrote. The firmware's own lines are far shorter, and its blocks far fewer, so that
// these only ever cut a foreign log: a line to about three rows of the list, the list to what a user would scroll.
constexpr size_t LONGEST_SHOWN_LINE = 160;  // in console columns
constexpr size_t MOST_SHOWN_LINES = 256;

struct RunLog {
  ByteWriter content;
};

// A stored line as the list can show it: on one row's worth of text, with no escapes or control characters.
std::u16string ShownLine(std::u16string_view stored) {
  std::u16string line = StripColorEscapes(stored);
  std::ranges::replace_if(
      line, [](char16_t character) { return character < u' ' || character == u'\x7F'; }, u' ');
  return EllipsizeToColumns(line, LONGEST_SHOWN_LINE);
}

}  // namespace

std::u16string SettingsTimeStamp() {
  EFI_TIME now = {};
  RuntimeServices()->GetTime(&now, nullptr);
  return Format(u"[%02d/%02d/%02d %02d:%02d:%02d]", now.Year, now.Month, now.Day, now.Hour, now.Minute, now.Second);
}

std::vector<std::u16string> BuildChangeLog() {
  std::vector<std::u16string> lines = CollectChangedSettings();
  ByteWriter& log = RunState<RunLog>().content;
  if (lines.empty()) {
    // What an earlier asking listed has been taken back since, and will not be saved.
    log = {};
    return lines;
  }
  log.WriteUcs2String(SettingsTimeStamp());
  for (const std::u16string& line : lines) log.WriteUcs2String(line);
  return lines;
}

void StoreChangeLog() {
  const ByteWriter log = std::exchange(RunState<RunLog>().content, {});
  if (log.Size() > 0) WriteNvram(LOG_NAME, BoardVariableGuid, VARIABLE_NV_BS_RT, log.Bytes());
}

std::vector<std::u16string> ReadStoredChangeLog() {
  const PoolBuffer stored = GetVariableAlloc(LOG_NAME, BoardVariableGuid);
  std::vector<std::u16string> lines;
  // The operating system can write it: the last string need not be terminated, and the strings can be of any length.
  for (size_t offset = 0; offset + sizeof(char16_t) <= stored.size() && lines.size() < MOST_SHOWN_LINES;) {
    const std::u16string line = Ucs2FromBytes(ByteSpan(stored).subspan(offset));
    offset += (line.size() + 1) * sizeof(char16_t);
    if (!line.empty()) lines.push_back(ShownLine(line));
  }
  return lines;
}
