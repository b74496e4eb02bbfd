#include "engine/exit_actions/exit_actions.h"

#include <algorithm>

#include "engine/forms/callbacks.h"
#include "engine/forms/defaults.h"
#include "engine/forms/question_options.h"
#include "engine/hii/callback_context.h"
#include "engine/hii/hii_strings.h"
#include "engine/interfaces/hooks.h"
#include "engine/interfaces/links.h"
#include "engine/interfaces/post_layer.h"
#include "engine/security/password.h"
#include "engine/setup_data/question_ifr.h"
#include "engine/setup_data/setup_data.h"
#include "engine/support/events.h"
#include "platform/uefi/post_services.h"
#include "strings/exit_actions.h"

namespace {

struct ConfirmationTexts {
  uint16_t titleId;
  uint16_t questionId;
};

// In the order of Confirmation.
constexpr ConfirmationTexts CONFIRMATIONS[] = {
    {STR_PREVIOUS_VALUES, STR_PREVIOUS_VALUES_QUESTION},
    {STR_FAIL_SAFE_DEFAULTS, STR_FAIL_SAFE_DEFAULTS_QUESTION},
    {STR_OPTIMIZED_DEFAULTS, STR_OPTIMIZED_DEFAULTS_QUESTION},
    {STR_SAVE_VALUES, STR_SAVE_VALUES_QUESTION},
    {STR_SAVE_AND_EXIT, STR_SAVE_AND_EXIT_QUESTION},
    {STR_EXIT_WITHOUT_SAVING, STR_EXIT_WITHOUT_SAVING_QUESTION},
    {STR_SAVE_AND_RESET, STR_SAVE_AND_RESET_QUESTION},
    {STR_RESET_WITHOUT_SAVING, STR_RESET_WITHOUT_SAVING_QUESTION},
    {STR_GENERAL_HELP, STR_GENERAL_HELP_KEYS},
    {STR_SAVE_USER_DEFAULTS, STR_SAVE_VALUES_QUESTION},
};
static_assert(std::size(CONFIRMATIONS) == static_cast<size_t>(Confirmation::SaveUserDefaults) + 1);

// The user's own choices and the commands of the boot pages, which have no default.
constexpr uint32_t KEPT_BY_DEFAULTS[] = {
    VARIABLE_LANGUAGE,           VARIABLE_USER_DEFAULTS,     VARIABLE_SECOND_PASSWORDS,
    VARIABLE_DELETE_BOOT_OPTION, VARIABLE_ADD_BOOT_OPTION,   VARIABLE_LEGACY_GROUP_COUNT,
    VARIABLE_BOOT_OVERRIDE,      VARIABLE_ADD_DRIVER_OPTION, VARIABLE_DELETE_DRIVER_OPTION,
};

// A reload must not lose the group that the user has selected; without one, VARIABLE_BOOT_OVERRIDE keeps its value.
void ReselectBootOverride() {
  const std::optional<uint16_t> entry = Links.post->GetBootOverrideEntry();
  if (entry) WriteVariablePart(VARIABLE_BOOT_OVERRIDE, 0, sizeof(*entry), &*entry);
}

bool DriverSetsDefault(const QuestionRecord& question) {
  if (!question.HasFlag(QUESTION_FLAG_CALLBACK)) return false;
  if (question.questionId == EXEMPT_QUESTION_ID) return true;
  return CallControlCallback(question, EFI_BROWSER_ACTION_DEFAULT_STANDARD) != EFI_UNSUPPORTED;
}

void CopyDefault(const QuestionRecord& question, const ValueArray& defaults) {
  const uint32_t index = question.variableIndex;
  if (!IsStoredInVariable(question) || index >= defaults.size() || index >= Settings().cache.size()) return;
  if (std::ranges::find(KEPT_BY_DEFAULTS, index) != std::end(KEPT_BY_DEFAULTS)) return;

  const ByteSpan value = defaults[index];
  const size_t offset = GetQuestionVarOffset(question);
  const size_t width = GetQuestionStorageWidth(question);
  if (width == 0 || offset + width > value.size()) return;
  if (index == VARIABLE_PASSWORDS && offset < PASSWORD_FIELDS_SIZE) return;

  if (index == VARIABLE_LEGACY_DEV_ORDER) {
    Links.post->RebuildLegacyBootOrder(Settings().cache[index], value);
  } else if (IsOrderVariable(index)) {
    SetCachedValue(index, value);
  } else {
    WriteCacheRange(Settings().cache, index, offset, value.subspan(offset, width));
  }
}

}  // namespace

MessageRecord GetConfirmationRecord(Confirmation confirmation) {
  const ConfirmationTexts& texts = CONFIRMATIONS[static_cast<size_t>(confirmation)];
  return {.titleId = texts.titleId, .hiiHandle = OWN_HII_PACKAGE, .messageId = texts.questionId};
}

bool HasBootOverride() { return Links.post->GetBootOverrideEntry() || Links.post->GetBootOptionAttributes(0); }

EFI_STATUS DiscardChanges(Ask ask) {
  if (ask == Ask::Yes) {
    const MessageRecord confirmation = GetConfirmationRecord(Confirmation::PreviousValues);
    if (const uint8_t answer = Links.post->ShowTextMessageBox(confirmation, MESSAGE_BOX_YES_NO)) return answer;
  }
  FreeStoreCopy();
  if (const EFI_STATUS status = LoadVariableCache(); IsError(status)) return status;
  const EFI_STATUS languageStatus = RestoreEntryLanguage();
  AfterDiscardChangesHook();
  ReselectBootOverride();
  Settings().DropUnsavedReset();
  CallAllControlCallbacks(EFI_BROWSER_ACTION_RETRIEVE);
  SignalProtocolGuid(SetupDiscardSignalGuid);
  return languageStatus;
}

EFI_STATUS LoadDefaults(const ValueArray& defaults, const MessageRecord* confirmation) {
  if (confirmation) {
    if (const uint8_t answer = Links.post->ShowTextMessageBox(*confirmation, MESSAGE_BOX_YES_NO)) return answer;
  }
  {
    const ScopedFlag loading(Browsing().loadingDefaults);
    ForEachLiveQuestion([&](const QuestionRecord& question) {
      if (!question.opcode || DriverSetsDefault(question)) return;
      if (!question.HasFlag(QUESTION_FLAG_DEFAULT_EXPRESSION)) CopyDefault(question, defaults);
    });
    SignalProtocolGuid(SetupDefaultsSignalGuid);
  }
  ReselectBootOverride();
  Settings().RequireReset();
  AfterLoadDefaultsHook();
  return EFI_SUCCESS;
}

EFI_STATUS LoadDefaultsHandler(const ValueArray* defaults, const MessageRecord* confirmation) {
  return defaults ? LoadDefaults(*defaults, confirmation) : EFI_INVALID_PARAMETER;
}
