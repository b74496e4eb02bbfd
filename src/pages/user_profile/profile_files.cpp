#include "pages/user_profile/profile_files.h"

#include "engine/hii/hii_strings.h"
#include "engine/support/print.h"
#include "pages/change_log/change_log.h"
#include "pages/change_log/changed_settings.h"
#include "pages/dialogs/message_box.h"
#include "pages/files/file_access.h"
#include "strings/user_profile.h"

namespace {

constexpr size_t MAX_NAME_LENGTH = 20;
// What FAT refuses. The slashes would also lead out of the folder.
constexpr std::u16string_view FORBIDDEN_IN_NAMES = u"\\/:*?\"<>|";
constexpr size_t MAX_LINE_LENGTH = 99;
constexpr char16_t BYTE_ORDER_MARK = 0xFEFF;

void Tell(uint16_t textId) { MessageBoxIds(STR_PROFILE_TITLE, textId); }

uint16_t LoadResultText(UserProfileResult result) {
  switch (result) {
    case UserProfileResult::Done: return STR_PROFILE_LOADED;
    case UserProfileResult::Damaged: return STR_PROFILE_DAMAGED;
    case UserProfileResult::OtherPlatform: return STR_PROFILE_OTHER_PLATFORM;
    case UserProfileResult::OtherCpuFamily: return STR_PROFILE_OTHER_CPU;
    case UserProfileResult::OtherControlVersion: return STR_PROFILE_OTHER_VERSION;
    default: return STR_PROFILE_UNKNOWN_ERROR;
  }
}

// Empty when the user gave none that can be used.
std::u16string AskForName(uint16_t promptId) {
  char16_t typed[MAX_NAME_LENGTH + 1] = {};
  ShowEditBox(SetupHiiHandle, STR_PROFILE_TITLE, promptId, typed, MAX_NAME_LENGTH);
  const std::u16string name = typed;
  if (name.find_first_of(FORBIDDEN_IN_NAMES) == name.npos) return name;
  MessageBoxIdText(STR_PROFILE_TITLE, Format(GetHiiString(STR_PROFILE_BAD_NAME), FORBIDDEN_IN_NAMES));
  return {};
}

void Store(const FileSystemList& volumes, const std::u16string& path, ByteSpan content) {
  const EFI_STATUS status = ReplaceFile(volumes, path, content);
  if (IsError(status)) return Tell(status == EFI_WRITE_PROTECTED ? STR_PROFILE_NOT_WRITABLE : STR_PROFILE_NOT_SAVED);
  MessageBoxIdText(STR_PROFILE_SAVED, Format(GetHiiString(STR_PROFILE_SAVED_AS), path));
}

// Empty without settings.
std::u16string ExportSettingsText() {
  const std::vector<std::u16string> lines = CollectSettingLines();
  if (lines.empty()) return {};
  std::u16string text = BYTE_ORDER_MARK + SettingsTimeStamp() + u"\r\n";
  for (const std::u16string& line : lines) text.append(line, 0, MAX_LINE_LENGTH).append(u"\r\n");
  return text;
}

}  // namespace

void LoadProfile(const FileSystemList& volumes, const std::u16string& path, UserProfileCallback callback) {
  if (MessageBoxIds(STR_PROFILE_TITLE, STR_PROFILE_LOAD_QUESTION, MESSAGE_BOX_YES_NO) != ANSWER_OK) return;
  PoolBuffer content;
  if (const OpenFile file = OpenFileByPath(volumes, path)) content = ReadWholeFile(*file);
  if (content.empty()) return Tell(STR_PROFILE_NOT_READ);
  uint64_t size = content.size();
  void* bytes = content.data();
  Tell(LoadResultText(callback(UserProfileMode::Apply, &size, &bytes)));
}

void SaveProfile(const FileSystemList& volumes, const std::u16string& folder, UserProfileCallback callback) {
  const std::u16string name = AskForName(STR_PROFILE_SAVE_PROMPT);
  if (name.empty()) return;
  uint64_t size = 0;
  void* bytes = nullptr;
  callback(UserProfileMode::Produce, &size, &bytes);
  if (!bytes || size == 0) return Tell(STR_PROFILE_NOT_SAVED);
  Store(volumes, folder + name + u".CMO", {static_cast<const uint8_t*>(bytes), size});
}

void SaveSettingsText(const FileSystemList& volumes, const std::u16string& folder) {
  const std::u16string name = AskForName(STR_PROFILE_EXPORT_PROMPT);
  if (name.empty()) return;
  const std::u16string text = ExportSettingsText();
  if (!text.empty()) Store(volumes, folder + name + u"_setting.txt", BytesIn(text));
}
