#include "update/net/update_index.h"

#include "engine/support/print.h"
#include "update/net/text_numbers.h"

namespace {

constexpr std::string_view VERSION_TAG = "<version>";
constexpr std::string_view DATE_TAG = "<release-date>";
constexpr std::string_view PATH_TAG = "<path>";
constexpr std::string_view BLANKS = " \t";
constexpr size_t NOWHERE = std::string_view::npos;
constexpr uint64_t VERSION_OF_EMPTY_INDEX = 501;
constexpr unsigned FIRST_YEAR = 2000;
// A longer one would not fit into a request.
constexpr size_t MAX_PATH_LENGTH = 1024;

// Moves the text past the tag and gives what follows it on its line.
std::optional<std::string_view> TakeValue(std::string_view& text, std::string_view tag) {
  const size_t position = text.find(tag);
  if (position == NOWHERE) {
    DebugPrint("can't find %a\n", tag);
    return std::nullopt;
  }
  text.remove_prefix(position + tag.size());
  std::string_view value = text.substr(0, text.find('\n'));
  if (value.ends_with('\r')) value.remove_suffix(1);
  SkipAny(value, BLANKS);
  return value;
}

bool ParseReleaseDate(std::string_view text, EFI_TIME& date) {
  const auto day = TakeDecimal(text);
  if (!TakeCharacter(text, '/')) return false;
  const auto month = TakeDecimal(text);
  if (!TakeCharacter(text, '/')) return false;
  date.Day = day.value_or(0);
  date.Month = month.value_or(0);
  date.Year = static_cast<uint8_t>(TakeDecimal(text).value_or(0) - FIRST_YEAR);
  DebugPrint("Day=%d\nMonth=%d\nYear=%d\n", date.Day, date.Month, date.Year);
  return true;
}

void SplitRomPath(std::string_view path, char separator, IndexEntry& entry) {
  const size_t last = path.rfind(separator);
  entry.ROMPath = AsciiToUnicodeDup(path.substr(0, last));
  entry.Name = AsciiToUnicodeDup(path.substr(last + 1));
  DebugPrint("Rom path is %s\nRom name is %s\n", entry.ROMPath, entry.Name);
}

bool GetPath(std::string_view line, IndexEntry& entry) {
  if (line.size() > MAX_PATH_LENGTH) return false;
  for (const char separator : {'\\', '/'}) {
    const size_t start = line.find(separator);
    if (start == NOWHERE) continue;
    SplitRomPath(line.substr(start), separator, entry);
    return !entry.Name.empty();
  }
  DebugPrint("GetPath: can't find symbol\n");
  return false;
}

std::optional<IndexEntry> ParseGroup(std::string_view group) {
  auto version = TakeValue(group, VERSION_TAG);
  const auto date = TakeValue(group, DATE_TAG);
  const auto path = TakeValue(group, PATH_TAG);
  if (!version || !date || !path) return std::nullopt;
  IndexEntry entry = {.Version = TakeDecimal(*version).value_or(0)};
  if (!ParseReleaseDate(*date, entry.releaseDate) || !GetPath(*path, entry)) return std::nullopt;
  return entry;
}

}  // namespace

UpdateIndex AnalyzeIdx(std::string_view text) {
  UpdateIndex index;
  IndexEntry& summary = index.entries[0];
  summary.Version = VERSION_OF_EMPTY_INDEX;
  // A group ends where the next begins, so that it never borrows a later one's path. Broken groups take their turn
  // too: a text of nothing else must not keep the parse going.
  size_t groups = 0;
  for (size_t start = text.find(VERSION_TAG); start != NOWHERE && groups++ < index.entries.size();) {
    const size_t end = text.find(VERSION_TAG, start + VERSION_TAG.size());
    if (const auto entry = ParseGroup(text.substr(start, end - start))) {
      index.entries[index.count++] = *entry;
      if (entry->Version >= summary.Version) summary = *entry;
    }
    start = end;
  }
  return index;
}
