// The board's handlers, run through their hooks.
#include <gtest/gtest.h>

#include <cstring>

#include "board/chips/chip_bus.h"
#include "engine/board/boot_handlers.h"
#include "engine/board/setup_bytes.h"
#include "engine/forms/defaults.h"
#include "engine/interfaces/hooks.h"
#include "engine/interfaces/links.h"
#include "engine/interfaces/post_layer.h"
#include "engine/setup_data/setup_data.h"
#include "engine/support/events.h"
#include "engine/support/system_tables.h"
#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_index.h"
#include "platform/firmware.h"
#include "platform/uefi/board_hooks.h"
#include "post/boot/order_editing.h"
#include "sandbox/machine.h"

namespace {

using sandbox::Bytes;

class BoardHandlers : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(machine.LoadDriver(), EFI_SUCCESS);
    Links.post->StopPostKeyTimer();
  }
  // PrepareSetupData has to come first, as it fills the page tables and the variable cache. Tests
  // that use CurrentTables or CachedValue call this before they do so.
  void EnterSetup() {
    ASSERT_EQ(PrepareSetupData(), EFI_SUCCESS);
    PrepareSetupPagesHook();
    EnterSetupHook();
  }
  Bytes StoredSetup() { return machine.Nvram().Get(u"Setup", SetupVariableGuid).value(); }
  // Writes the whole variable back to NVRAM and leaves the cache alone, so it suits the hooks that
  // are tested without EnterSetup. The offset must lie within the stored variable.
  void StoreSetupByte(size_t offset, uint8_t value) {
    Bytes setup = StoredSetup();
    setup[offset] = value;
    machine.Nvram().Set(u"Setup", SetupVariableGuid, setup);
  }

  sandbox::Machine machine;
};

struct CsmCase {
  uint8_t choice, secureBoot;
  bool forced;
  // The value expected in byte 618 of the stored Setup variable after the first save.
  uint8_t state;
};
class CsmFixUp : public BoardHandlers, public testing::WithParamInterface<CsmCase> {};

TEST_P(CsmFixUp, DerivesTheStateAtTheFirstSaveOnly) {
  const CsmCase row = GetParam();
  if (row.forced) machine.Nvram().Set(u"ForceCsmEnable", SetupVariableGuid, {1});
  machine.Nvram().Set(u"VgaNotFoundFlag", SetupVariableGuid, {1});
  EnterSetup();
  // EnterSetup has already run this hook once, so everything below must also hold after a second
  // entry.
  EnterSetupHook();
  EXPECT_FALSE(machine.Nvram().Find(u"VgaNotFoundFlag", SetupVariableGuid));
  // Both default orders are planted so that the save has something to erase. They must be gone
  // when the state comes out as enabled and still be there when it does not.
  machine.Nvram().Set(u"DefaultBootOrder", DefaultBootOrderGuid, {1, 0});
  machine.Nvram().Set(u"DefaultLegacyDevOrder", DefaultLegacyDevOrderGuid, {1, 0});

  // The choices are made in the cache, as a user's edits would be, and the checks read NVRAM, so
  // they see only what the save has written.
  CachedValue(VARIABLE_SETUP)[SETUP_CSM_CHOICE] = row.choice;
  CachedValue(VARIABLE_SETUP)[SETUP_OPTION_ROM_POLICIES + 3] = 1;
  CachedValue(*FindVariableIndex(u"SecureBootSetup", SetupFormSetGuid))[0] = row.secureBoot;
  ASSERT_EQ(SaveBootAndDriverOrder(), EFI_SUCCESS);
  EXPECT_EQ(StoredSetup()[618], row.state);
  // This byte depends on the choice and not on the state that came of it: the rows {0, 0} and {0,
  // 1} end in different states, yet both must give 2 here.
  EXPECT_EQ(StoredSetup()[627], row.choice == CSM_AUTO ? 2 : 1);
  EXPECT_EQ(!machine.Nvram().Find(u"DefaultBootOrder", DefaultBootOrderGuid), row.state == CSM_ENABLED);
  EXPECT_EQ(!machine.Nvram().Find(u"DefaultLegacyDevOrder", DefaultLegacyDevOrderGuid), row.state == CSM_ENABLED);

  // The second save is given the opposite choice. In the row {0, 0, false, 1} the choice becomes
  // CSM_DISABLED, yet byte 618 must stay 1, because the state was settled by the first save.
  CachedValue(VARIABLE_SETUP)[SETUP_CSM_CHOICE] = row.state == CSM_ENABLED ? CSM_DISABLED : CSM_ENABLED;
  ASSERT_EQ(SaveBootAndDriverOrder(), EFI_SUCCESS);
  EXPECT_EQ(StoredSetup()[618], row.state);
  EXPECT_EQ(machine.Nvram().GetValue<uint32_t>(u"SetUpdateCountVar", Guid("81C76078-BFDE-4368-9790-570914C01A65")), 2u);
}
// With choice 0 the state follows Secure Boot: off gives 1 and on gives 2, unless ForceCsmEnable
// turns that 2 into 1. Choices 1 and 2 are taken as they are, even against Secure Boot or the
// force flag.
INSTANTIATE_TEST_SUITE_P(, CsmFixUp,
                         testing::Values(CsmCase{0, 0, false, 1}, CsmCase{0, 1, false, 2}, CsmCase{0, 1, true, 1},
                                         CsmCase{1, 1, false, 1}, CsmCase{2, 0, true, 2}));

TEST_F(BoardHandlers, ASaveWithoutTheSecureBootVariableCountsItAsOff) {
  EnterSetup();
  // Renaming the record makes the lookup by name fail while the records of the other variables
  // keep their indexes. The automatic choice then has to come out as it does with Secure Boot off.
  GetVariableRecord(*FindVariableIndex(u"SecureBootSetup", SetupFormSetGuid))->name = u"Other";
  CachedValue(VARIABLE_SETUP)[SETUP_CSM_CHOICE] = CSM_AUTO;
  SaveBootAndDriverOrder();
  EXPECT_EQ(StoredSetup()[618], CSM_ENABLED);
}

TEST_F(BoardHandlers, TheMainPagesBecomeTopLevelPages) {
  EnterSetup();
  std::vector<int> tabs;
  for (const PageRecord& page : CurrentTables().pages) {
    // Page 0 is left out, and the pages directly beneath it are the tabs. The comparison below
    // also fixes their order in the page table.
    if (page.pageIndex != 0 && page.parentIndex == 0 && !page.HasFlag(PAGE_FLAG_HIDDEN)) tabs.push_back(page.formId);
  }
  EXPECT_EQ(tabs, (std::vector{10002, 10003, 10008, 10009, 10012, 10014, 10016, 10017}));
}

TEST_F(BoardHandlers, AHandOffBlockAsksForSetup) {
  struct {
    EFI_HOB_HANDOFF_INFO_TABLE first = {{EFI_HOB_TYPE_HANDOFF, sizeof(first), 0}, 0, 0, {}};
    // The walk finds the next block by the length in each header, so the length counts the 8 data
    // bytes that follow the GUID. This block holds a 1 under another GUID and must not be taken
    // for a request.
    EFI_HOB_GUID_TYPE other = {{EFI_HOB_TYPE_GUID_EXTENSION, sizeof(other) + 8, 0}, SetupVariableGuid};
    uint64_t otherData = 1;
    EFI_HOB_GUID_TYPE request = {{EFI_HOB_TYPE_GUID_EXTENSION, sizeof(request) + 8, 0}, EnterSetupHobGuid};
    uint64_t flag = 0;
    EFI_HOB_GENERIC_HEADER end = {EFI_HOB_TYPE_END_OF_HOB_LIST, sizeof(end), 0};
  } blocks;
  const EFI_GUID hobList = Guid("7739F24C-93D7-11D4-9A3A-0090273FC14D");
  BootServices()->InstallConfigurationTable(&hobList, &blocks);
  CheckPostKeysHook();
  EXPECT_FALSE(Links.post->SetupRequested());
  // The configuration table holds only the address of the blocks, so the changed flag is seen
  // without installing the list again.
  blocks.flag = 1;
  CheckPostKeysHook();
  EXPECT_TRUE(Links.post->SetupRequested());
}

TEST_F(BoardHandlers, APendingResetIsCarriedOutWithTheLogo) {
  *LocateProtocol<PendingResetProtocol>() = {1, EfiResetWarm};
  // The reset is expected to stop the machine, so the hook goes through Run and the test can look
  // at the outcome afterwards.
  machine.Run(DrawPostLogoHook);
  EXPECT_EQ(machine.Stopped(), sandbox::Stop::WARM_RESET);
}

TEST_F(BoardHandlers, TheReadySignalWaitsForAConsoleInput) {
  bool signalled = false;
  EFI_EVENT event = nullptr;
  BootServices()->CreateEventEx(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, SetFlagNotify, &signalled, &ConsoleInReadyGroupGuid,
                                &event);
  // With no console input present, the hook must put the signal off until one is installed.
  auto* input = std::exchange(SystemTable()->ConIn, nullptr);
  AfterOemLogoHook();
  EXPECT_FALSE(signalled);
  SystemTable()->ConIn = input;
  machine.Install(input->GUID, input);
  // The exchange clears the flag as it reads it, so the second install shows whether the signal is
  // sent only once.
  EXPECT_TRUE(std::exchange(signalled, false));
  machine.Install(input->GUID, input);
  EXPECT_FALSE(signalled);
}

TEST_F(BoardHandlers, TheRootPointerIsPublishedOnlyWhenAskedFor) {
  uint8_t rsdp[36] = {};
  BootServices()->InstallConfigurationTable(&ACPI_20_TABLE_GUID, rsdp);
  // The 7 stands for an older value: it must survive while byte 635 does not ask for the address,
  // and be replaced once it does.
  machine.Nvram().SetValue(u"RsdpAddr", SetupVariableGuid, uint64_t{7}, VARIABLE_BS_RT);
  BeforeEfiBootHook();
  EXPECT_EQ(machine.Nvram().GetValue<uint64_t>(u"RsdpAddr", SetupVariableGuid), 7u);
  StoreSetupByte(635, 1);
  BeforeEfiBootHook();
  EXPECT_EQ(machine.Nvram().GetValue<uint64_t>(u"RsdpAddr", SetupVariableGuid), reinterpret_cast<uintptr_t>(rsdp));
  // Installing a null table removes the entry. The address stored before would now be stale, so
  // the variable has to go as well.
  BootServices()->InstallConfigurationTable(&ACPI_20_TABLE_GUID, nullptr);
  EXPECT_EQ(StoreRsdpAddress(), EFI_NOT_FOUND);
  EXPECT_FALSE(machine.Nvram().Find(u"RsdpAddr", SetupVariableGuid));
}

TEST_F(BoardHandlers, TheLegacyCopyOfTheRootPointerIsErasedForALegacyBoot) {
  char rsdp[36] = "RSD PTR ";
  BootServices()->InstallConfigurationTable(&ACPI_20_TABLE_GUID, rsdp);
  LegacyPlacement before;
  // This first 16-byte copy shows where the region is being filled. The hook's own copy is then
  // expected right behind it, at address + 16.
  LocateProtocol<ExitflagProtocol>()->CopyToLegacyRegion(rsdp, 16, 16, &before);
  const char* copy = reinterpret_cast<const char*>(before.address + 16);
  BeforeEfiBootHook();
  BeforeLegacyBootHook();
  EXPECT_STREQ(copy, "RSD PTR ");
  // The 36 bytes of the root pointer take up 48 when rounded up to 16, and the next item starts
  // there.
  EXPECT_STREQ(copy + 48, "IFE$");

  std::vector<uint64_t> writes;
  // Reads of this register give 5 and its writes are recorded, so the list below proves that the
  // hook changes it for a while and then puts the 5 back. Register 0xC0010010 must likewise end
  // with the value it had.
  board::Chips().Map(board::Space::MSR, 0x26C, 1,
                     {[](uint64_t) { return 5; }, [&](uint64_t, uint64_t value) { writes.push_back(value); }});
  board::Chips().Write(board::Space::MSR, 0xC0010010, 0x100);
  // The earlier call of the legacy hook left the copy in place. With this byte at 1 the same call
  // has to erase it.
  StoreSetupByte(618, 1);
  BeforeLegacyBootHook();
  EXPECT_STREQ(copy, "");
  EXPECT_EQ(writes, (std::vector<uint64_t>{0x1818181818181818, 5}));
  EXPECT_EQ(board::Chips().Read(board::Space::MSR, 0xC0010010), 0x100u);
}

}  // namespace
