#include "engine/board/setup_handlers.h"

#include <algorithm>

#include "engine/board/setup_bytes.h"
#include "engine/forms/defaults.h"
#include "engine/forms/root_page.h"
#include "engine/setup_data/setup_data.h"
#include "engine/support/events.h"
#include "engine/support/served_variables.h"
#include "platform/byte_reader.h"
#include "platform/hardware.h"
#include "platform/uefi/post_flow.h"

namespace {

constexpr char16_t UPDATE_COUNT_NAME[] = u"SetUpdateCountVar";
constexpr EFI_GUID UPDATE_COUNT_GUID = Guid("81C76078-BFDE-4368-9790-570914C01A65");

constexpr uint16_t EXTENDED_CMOS_INDEX = 0x72;
constexpr uint16_t EXTENDED_CMOS_DATA = 0x73;
constexpr uint8_t CMOS_FLAGS_REGISTER = 0x84;
constexpr uint8_t CMOS_SETUP_FLAG = 0x02;

constexpr uint8_t AUTO_OPTION_ROM_POLICIES[] = {0, 5, 5, 2, 5};
constexpr uint8_t SECURE_BOOT_ON = 1;

struct PageMatch {
  EFI_GUID formSet;
  uint16_t formId;
  EFI_HII_HANDLE hiiHandle = nullptr;  // null: in any package
};
constexpr PageMatch HIDDEN_PAGES[] = {
    {SetupFormSetGuid, 0x2711},
    {SetupFormSetGuid, 0x271D},
    {Guid("941BC855-BF7E-4FCB-882F-7AEAD15C9D47"), 0},
    {Guid("ACA9F304-21E2-4852-9875-7FF4881D67A5"), 0},
};

uint8_t csmStateAtEntry;
bool csmForced;
EFI_EVENT firstSave;

bool IsListed(const PageRecord& page, std::span<const PageMatch> rows) {
  const FormSetGuidRecord* formSet = GetPageFormSet(page);
  return formSet && std::ranges::any_of(rows, [&](const PageMatch& row) {
           return row.formId == page.formId && row.formSet == formSet->guid &&
                  (!row.hiiHandle || row.hiiHandle == page.hiiHandle);
         });
}

void EFIAPI UpdateSetupOnVideoProtocol(EFI_EVENT, void*) {
  CloseTimerEvent(&firstSave);
  const MutableByteSpan setup = FindServedVariable(u"Setup", SetupVariableGuid);
  if (setup.size() < SETUP_OPTION_ROM_POLICIES + std::size(AUTO_OPTION_ROM_POLICIES)) return;

  uint8_t& state = setup[SETUP_CSM_STATE];
  state = setup[SETUP_CSM_CHOICE];
  if (state == CSM_AUTO) {
    const auto secureBoot = ReadAt<uint8_t>(FindServedVariable(u"SecureBootSetup", SetupFormSetGuid), 0);
    state = secureBoot == SECURE_BOOT_ON && !csmForced ? CSM_DISABLED : CSM_ENABLED;
    std::ranges::copy(AUTO_OPTION_ROM_POLICIES, setup.begin() + SETUP_OPTION_ROM_POLICIES);
  }
  // The default orders were made without the legacy devices.
  if (csmStateAtEntry == CSM_DISABLED && state == CSM_ENABLED) {
    DeleteNvram(u"DefaultBootOrder", DefaultBootOrderGuid);
    DeleteNvram(u"DefaultLegacyDevOrder", DefaultLegacyDevOrderGuid);
  }
}

}  // namespace

void ApplySetupPageOverrides() {
  for (PageRecord& page : CurrentTables().pages) {
    if (IsTabPage(page)) page.parentIndex = 0;
    if (IsListed(page, HIDDEN_PAGES)) page.flags = (page.flags | PAGE_FLAG_HIDDEN) & ~PAGE_FLAG_DYNAMIC;
  }
}

EFI_STATUS ForceCsmWhenNoVga() {
  DeleteNvram(u"VgaNotFoundFlag", SetupVariableGuid);
  csmStateAtEntry = ReadStoredSetupByte(SETUP_CSM_STATE).value_or(CSM_ENABLED);
  csmForced = NvramVariableExists(u"ForceCsmEnable", SetupVariableGuid);
  // An earlier visit that saved nothing has left its event waiting.
  return firstSave ? EFI_SUCCESS : WatchForProtocol(&firstSave, SetupSaveSignalGuid, UpdateSetupOnVideoProtocol);
}

EFI_STATUS IncrementUpdateCount() {
  const uint32_t count = ReadNvramValue<uint32_t>(UPDATE_COUNT_NAME, UPDATE_COUNT_GUID).value_or(0) + 1;
  return WriteNvram(UPDATE_COUNT_NAME, UPDATE_COUNT_GUID, VARIABLE_NV_BS_RT, BytesOf(count));
}

void ClearCmosFlagBit() {
  IoWrite8(EXTENDED_CMOS_INDEX, CMOS_FLAGS_REGISTER);
  IoWrite8(EXTENDED_CMOS_DATA, IoRead8(EXTENDED_CMOS_DATA) & ~CMOS_SETUP_FLAG);
}
