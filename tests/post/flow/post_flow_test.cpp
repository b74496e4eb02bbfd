/*
 * Runs the whole power-on flow on a simulated machine and checks which programs start, how often
 * setup opens and what is left in NVRAM. A test first writes the options and flags that the flow
 * will read, then lets RunFlow go to the end, or calls StartFlow and feeds in keys and time
 * itself. A program that returns lets the flow go on, while one without a body keeps the machine.
 * What FrontEnd returns decides what follows a visit to setup. Tests that call a single stage load
 * the driver through Services() first.
 */
#include <zlib.h>

#include "engine/browser/form_browser.h"
#include "engine/hii/callback_context.h"
#include "engine/setup_data/setup_data.h"
#include "engine/variables/variable_store.h"
#include "platform/byte_writer.h"
#include "platform/hardware.h"
#include "platform/uefi/key_code_input.h"
#include "post/boot/boot_manager.h"
#include "post/boot_fixture.h"
#include "post/flow/post_keys.h"
#include "post/flow/post_state.h"
#include "post/post_session.h"
#include "stand_ins/legacy_bios.h"

namespace {

namespace key = sandbox::key;

class PostFlow : public BootFixture {
 protected:
  // Fills only the first element of each password with 1 or 0, enough for it to count as set or
  // not. The driver is loaded before its record and access level are changed.
  void SetPasswords(bool first, bool second, Access level) {
    Services();
    PasswordRecord record = {};
    record.first[0] = first;
    record.second[0] = second;
    ASSERT_EQ(WriteVariableByIndex(VARIABLE_PASSWORDS, BytesOf(record)), EFI_SUCCESS);
    Security().accessLevel = level;
  }

  // Builds a Key#### value: a word with the key count, 1, in its top two bits, the CRC-32 of the
  // whole boot option, the option's number, then the key. The checksum comes from `option` and the
  // target from `number`, so a test can make them disagree. The option must exist already, as its
  // value is read here.
  void SetHotKey(std::u16string_view name, uint16_t number, std::u16string_view option, uint32_t modifiers,
                 char16_t character) {
    const Bytes target = *Global(option);
    const auto crc = static_cast<uint32_t>(crc32(0, target.data(), target.size()));
    SetGlobal(
        name,
        ByteWriter().Write(1u << 30 | modifiers).Write(crc).Write(number).Write(EFI_INPUT_KEY{0, character}).Bytes());
  }

  uint64_t Now() { return machine.Clock().Milliseconds(); }
  std::optional<uint32_t> BootFlow() { return nvram.GetValue<uint32_t>(u"BootFlow", BootFlowGuid); }
};

// Option 3 heads the order but is inactive, so 2 is tried first, then 1. Both give the start and
// done signals; "returned" follows only 2, which ended with EFI_SUCCESS, and not 1, which failed.
// With the list used up, the flow opens setup.
TEST_F(PostFlow, WaitsTheTimeoutThenTriesTheActiveOptionsInOrderAndEndsInSetup) {
  uint64_t firstBoot = 0;
  AddOption(1, Fail);
  AddOption(2, [&](auto&) { return firstBoot = Now(), EFI_SUCCESS; });
  AddOption(3, Fail, INACTIVE);
  SetOrder({3, 2, 1});
  SetTimeout(2);
  Watch(PostBeforeWaitSignalGuid, "before");
  Watch(PostWaitStartSignalGuid, "wait");
  Watch(PostWaitEndSignalGuid, "waited");
  Watch(BootImageStartSignalGuid, "start");
  Watch(BootImageDoneSignalGuid, "done");
  Watch(BootReturnSignalGuid, "returned");
  const uint64_t start = Now();
  RunFlow();
  EXPECT_NEAR(firstBoot - start, 2000, 50);
  EXPECT_THAT(Started(), ElementsAre("2", "1"));
  EXPECT_THAT(events, ElementsAre("before", "wait", "waited", "start", "done", "returned", "start", "done"));
  EXPECT_THAT(setupEntries, ElementsAre(POST_STATUS_SETUP));
}

TEST_F(PostFlow, MissingTimeoutBecomesTenSeconds) {
  AddOption(1);
  nvram.Delete(u"SetupTimeout", SetupVariableGuid);
  StartFlow();
  // 9900 ms and then 200 more bracket the ten seconds: nothing has started at 9.9 s, and the
  // option is running by 10.1 s.
  machine.RunFor(9900);
  EXPECT_THAT(Started(), IsEmpty());
  machine.RunFor(200);
  EXPECT_THAT(Started(), ElementsAre("1"));
  EXPECT_EQ(nvram.GetValue<uint16_t>(u"SetupTimeout", SetupVariableGuid), 10);
}

TEST_F(PostFlow, EndlessWaitEndsOnlyForARequest) {
  AddOption(1);
  SetTimeout(0xFFFF);
  StartFlow();
  machine.Clock().Advance(8'000'000);
  for (const sandbox::Key ignored : {key::ENTER, key::DELETE.Shift(), key::F8.Control()}) machine.Press(ignored);
  // Both keys are waiting when the flow next looks. It judges the x and throws Delete away with
  // it; if Delete were kept, setup would open.
  machine.QueueKey(u'x');
  machine.QueueKey(key::DELETE);  // the rest of a burst
  machine.RunFor(100);
  ASSERT_TRUE(machine.Running());
  EXPECT_THAT(setupEntries, IsEmpty());
  machine.Press(u'.');
  machine.Finish();
  EXPECT_THAT(setupEntries, ElementsAre(POST_STATUS_SETUP));
}

TEST_F(PostFlow, KeyPressedBeforeTheFlowCountsAndBootFollowsSetup) {
  AddOption(1);
  SetTimeout(0);
  Services();
  auto* status = LocateProtocol<PostKeyStatusProtocol>();
  uint8_t setup = 9;
  uint32_t pending = 9;
  EXPECT_EQ(status->GetPostKeyRequest(&setup, &pending), EFI_NOT_READY);
  EXPECT_EQ(setup + pending, 0u);
  // No flow is running yet: the driver's timer takes F2 from the queue and keeps the request. F8
  // comes second and is not added to it, so `setup` is 1 and `pending` stays 0.
  machine.QueueKey(key::F2);
  machine.Clock().Advance(500);
  EXPECT_EQ(machine.QueuedKeys(), 0u) << "the timer polls";
  machine.QueueKey(key::F8);
  EXPECT_EQ(status->GetPostKeyRequest(&setup, &pending), EFI_SUCCESS);
  EXPECT_EQ(setup, 1);
  EXPECT_EQ(pending, 0u) << "one request at a time";

  FrontEnd = [&] {
    EXPECT_TRUE(Browsing().inSetup);
    EXPECT_EQ(Services().ShowPostMessage(u"x"), EFI_UNSUPPORTED);
    return EFI_SUCCESS;
  };
  RunFlow();
  EXPECT_EQ(setupEntries.size(), 1u);
  EXPECT_THAT(Started(), ElementsAre("1"));
  EXPECT_TRUE(CurrentPost().screenActive && !Browsing().inSetup);
}

// The inner call opens setup once and hands back the front end's EFI_ABORTED without starting an
// option. The nesting count is then 1 again, for the outer call, which goes on with option 2 once
// this program returns.
TEST_F(PostFlow, NestedCallRunsSetupOnceAndReturns) {
  AddOption(1, [&](auto&) {
    FrontEnd = [] { return EFI_ABORTED; };
    EXPECT_EQ(Services().RunPostFlow(), EFI_ABORTED);
    EXPECT_EQ(Post.flowNesting, 1u);
    return EFI_SUCCESS;
  });
  AddOption(2);
  RunFlow();
  EXPECT_EQ(setupEntries.size(), 1u);
  EXPECT_THAT(Started(), ElementsAre("1", "2"));
}

struct BootMenuCase {
  bool first, second;
  Access level;
  bool opens;
};
class BootMenuKey : public PostFlow, public testing::WithParamInterface<BootMenuCase> {};
// With only the first password set, the menu stays shut even at full access. With both set the
// level decides, and with neither it opens.
INSTANTIATE_TEST_SUITE_P(Passwords, BootMenuKey,
                         testing::Values(BootMenuCase{false, false, ACCESS_NONE, true},
                                         BootMenuCase{true, false, ACCESS_FULL, false},
                                         BootMenuCase{true, true, ACCESS_RESTRICTED, false},
                                         BootMenuCase{true, true, ACCESS_FULL, true}));

TEST_P(BootMenuKey, OpensTheMenuUnlessAPasswordForbidsIt) {
  AddOption(1);
  SetQuietBoot(0);
  SetPasswords(GetParam().first, GetParam().second, GetParam().level);
  StartFlow();
  machine.Press(key::F8);
  machine.Finish();
  EXPECT_TRUE(machine.Text().Contains("Entering Boot Menu..."));
  EXPECT_EQ(setupEntries, std::vector<PostPhase>(GetParam().opens, POST_STATUS_BOOT_MENU));
  EXPECT_EQ(Started().empty(), GetParam().opens);
}

// The update flag and Delete both ask for setup, and a restricted user is refused both. As the
// option keeps failing, the flow goes through its list again and tries the legacy boot too. It has
// no end of its own, so the test waits for three starts.
TEST_F(PostFlow, RestrictedUserNeverReachesSetupAndTheBootIsRetried) {
  sandbox::LegacyBios bios(machine);
  AddOption(1, Fail);
  SetPasswords(true, true, ACCESS_RESTRICTED);
  StartFlow();
  nvram.SetValue(u"EnterZyUpdate", EnterZyUpdateGuid, uint8_t{1});
  machine.Press(key::DELETE);
  ASSERT_TRUE(machine.RunUntil([&] { return Started().size() >= 3 && !bios.boots.empty(); }));
  EXPECT_EQ(bios.boots.front().deviceType, std::nullopt);
  EXPECT_THAT(setupEntries, IsEmpty());
}

// The b key points to option 2 but carries the checksum of option 1, so it is ignored; c needs
// Ctrl and matches option 3. The raw value claims three keys, as 0xC0000000 has 3 in its top two
// bits, yet its 10 bytes end after the option number. It must not keep the others from working.
TEST_F(PostFlow, HotKeyBootsItsOptionUnlessThatHasChanged) {
  for (const uint16_t number : {1, 2, 3}) AddOption(number);
  constexpr uint32_t CONTROL = 1 << 9;
  SetHotKey(u"Key0000", 2, u"Boot0001", 0, u'b');
  SetHotKey(u"Key0001", 3, u"Boot0003", CONTROL, u'c');
  SetGlobal(u"Key0002", Bytes{0, 0, 0, 0xC0, 1, 2, 3, 4, 2, 0});
  StartFlow();
  machine.Press(u'b');
  machine.Press(u'c');
  EXPECT_THAT(Started(), IsEmpty());
  machine.Press(sandbox::Key(u'c').Control());
  machine.Finish();
  EXPECT_THAT(Started(), ElementsAre("3"));
}

// Option 2 is inactive, yet BootNext starts it. The variable is gone before the program gets
// control, so a reset inside the program would not select it again.
TEST_F(PostFlow, BootNextGoesFirstAndOnlyOnce) {
  AddOption(1);
  AddOption(
      2,
      [&](auto&) {
        EXPECT_FALSE(Global(u"BootNext"));
        return EFI_SUCCESS;
      },
      INACTIVE);
  SetOrder({2}, u"BootNext");
  RunFlow();
  EXPECT_THAT(Started(), ElementsAre("2", "1"));

  machine.Restart();
  // Two numbers make 4 bytes where BootNext holds 2, so the value is neither followed nor deleted.
  SetOrder({2, 0}, u"BootNext");
  RunFlow();
  EXPECT_THAT(Started(), ElementsAre("1"));
  EXPECT_TRUE(Global(u"BootNext")) << "one of the wrong size is left alone";
}

// 5 is bit 0, the request for firmware setup, plus bit 2. The flow clears only the bit it has
// served, which leaves 4, and announces bit 0 alone as supported.
TEST_F(PostFlow, OperatingSystemAsksForSetupOnTheMainPage) {
  AddOption(1);
  nvram.SetValue(u"OsIndications", EFI_GLOBAL_VARIABLE, uint64_t{5});
  RunFlow();
  EXPECT_THAT(setupEntries, ElementsAre(POST_STATUS_SETUP));
  EXPECT_EQ(GetPageByIndex(BuildTimeSetupData().startPageIndex)->formId, 0x2713);
  EXPECT_EQ(nvram.GetValue<uint64_t>(u"OsIndications", EFI_GLOBAL_VARIABLE), 4u);
  EXPECT_EQ(ReadNvramValue<uint64_t>(u"OsIndicationsSupported", EFI_GLOBAL_VARIABLE), 1u);
}

TEST_F(PostFlow, FeaturesThatGoOnAfterAResetOpenSetup) {
  AddOption(1);
  const std::pair<std::u16string_view, EFI_GUID> flags[] = {
      {u"EnterZyUpdate", EnterZyUpdateGuid},
      {u"WizardRaidFlag", BoardVariableGuid},
      {u"SecureErase", Guid("97FF3BFE-6AB4-47A6-B664-E1596C181E78")}};
  for (const auto& [name, guid] : flags) {
    nvram.SetValue(name, guid, uint8_t{1});
    RunFlow();
    EXPECT_EQ(machine.Stopped(), sandbox::Stop::SHUTDOWN);
    nvram.Delete(name, guid);
    machine.Restart();
  }
}

TEST_F(PostFlow, SkipSetupFlowCancelsTheKeyAndReportsThatNothingBoots) {
  SetBootFlow(BOOT_FLOW_SKIP_SETUP);
  // This Delete is queued before the flow starts and is dropped. With no options the flow says so,
  // and Enter does not lead to setup; the Delete pressed after that does.
  machine.QueueKey(key::DELETE);
  StartFlow();
  machine.RunFor(100);
  EXPECT_TRUE(machine.Text().Contains("No option to boot to."));
  machine.Press(key::ENTER);
  EXPECT_THAT(setupEntries, IsEmpty());
  machine.Press(key::DELETE);
  machine.Finish();
  EXPECT_EQ(setupEntries.size(), 1u);
}

TEST_F(PostFlow, TpmRequestOverridesTheBootFlowAndCanHoldTheUserInSetup) {
  AddOption(1);
  SetBootFlow(BOOT_FLOW_SKIP_SETUP);
  nvram.SetValue(u"TPMBootFlow", Guid("B6460A49-0AC1-484F-AE58-F16EB239DB3D"), uint32_t{1});
  // The front end returns instead of switching off, so three visits after one key press show that
  // the flow reopens setup rather than boot option 1.
  FrontEnd = [] { return EFI_SUCCESS; };
  StartFlow();
  machine.RunFor(10'000);
  machine.Press(key::DELETE);
  EXPECT_TRUE(machine.RunUntil([&] { return setupEntries.size() >= 3; }));
  EXPECT_THAT(Started(), IsEmpty());
}

TEST_F(PostFlow, FastBootHandsTheFirstOptionToThePlatformAndReturns) {
  AddOption(1);
  AddOption(2);
  SetOrder({2, 9, 1});
  SetBootFlow(BOOT_FLOW_FIRST_OPTION_ONLY);
  struct Platform {
    // Returns BootCurrent as its status, so a `flowStatus` of 2 proves that the variable was
    // written before the platform was called and that the platform's answer is passed on.
    static EFI_STATUS EFIAPI Boot() { return *ReadNvramValue<uint16_t>(u"BootCurrent", EFI_GLOBAL_VARIABLE); }
  };
  const BootFlowHandlerProtocol handler = {Platform::Boot};
  machine.Install(handler.GUID, &handler);
  RunFlow();
  EXPECT_EQ(flowStatus, 2u);
  // The short path loads just option 2. It leaves BootOrder alone, the missing option 9 included,
  // and sets BootFlow to 0 so that the next call takes the full path.
  EXPECT_EQ(CurrentBootManager().bootOptions.size(), 1u);
  EXPECT_THAT(Order(), ElementsAre(2, 9, 1));
  EXPECT_EQ(BootFlow(), 0u);

  RunFlow();
  EXPECT_THAT(Started(), ElementsAre("2")) << "the platform's second call is a full boot";
}

TEST_F(PostFlow, FastBootLeavesBootNextToTheFullBoot) {
  AddOption(1);
  AddOption(2);
  SetOrder({1, 2});
  SetGlobal(u"BootNext", BytesOf(uint16_t{2}));
  SetBootFlow(BOOT_FLOW_FIRST_OPTION_ONLY);
  RunFlow();
  EXPECT_EQ(flowStatus, EFI_UNSUPPORTED);
  RunFlow();
  EXPECT_THAT(Started(), ElementsAre("2"));
  EXPECT_FALSE(Global(u"BootNext"));
}

TEST_F(PostFlow, FastBootGivesWayToALateKeyAndToAPassword) {
  AddOption(1);
  SetBootFlow(BOOT_FLOW_FIRST_OPTION_ONLY);
  IoWrite8(0x64, 0x15);
  machine.QueueKey(key::F8, 700);
  RunFlow();
  EXPECT_EQ(flowStatus, EFI_UNSUPPORTED);
  EXPECT_EQ(IoRead8(0x80), 0x15);
  EXPECT_EQ(BootFlow(), 0u);

  SetBootFlow(BOOT_FLOW_FIRST_OPTION_ONLY);
  SetPasswords(true, false, ACCESS_NONE);
  // Watched only from here, so the empty list speaks for the second call: with a password set it
  // returns before the wait begins, and the nesting count is back at 0 on that way out too.
  Watch(PostWaitStartSignalGuid, "wait");
  RunFlow();
  EXPECT_THAT(events, IsEmpty());
  EXPECT_EQ(Post.flowNesting, 0u);
}

TEST_F(PostFlow, FallbackOfTheFastBootTriesTheDefaultFiles) {
  drive.Write(u"\\EFI\\BOOT\\BOOTX64.EFI", machine.AddProgram("removable", Fail));
  machine.AddSection(Guid("C57AD6B7-0515-40A8-9D21-551652854E37"), 0x10, machine.AddProgram("built in", Fail));
  SetBootFlow(BOOT_FLOW_FIRST_OPTION_ONLY);
  Services();
  EXPECT_EQ(ProcessBootFlowFallback(), EFI_UNSUPPORTED);
  EXPECT_THAT(Started(), ElementsAre("removable", "built in"));
}

TEST_F(PostFlow, PlatformNoticeCanSendTheUserToSetup) {
  // Static, because the member functions of a local struct can't reach the test's automatic
  // variables. The assignment below also clears `secondNotice` if the test is repeated in one
  // process.
  static PostFlowDataProtocol data;
  struct Platform {
    static void EFIAPI Check() { data.secondNotice = 1; }
    static EFI_STATUS EFIAPI Ask(uint8_t*) { return 0x88000001; }
    static EFI_STATUS EFIAPI Act(PostFlowDataProtocol* given) { return given == &data ? EFI_SUCCESS : EFI_ABORTED; }
  };
  data = {.AskUser = Platform::Ask, .RunCheck = Platform::Check};
  const PostFlowActionProtocol action = {Platform::Act};
  machine.Install(data.GUID, &data);
  machine.Install(action.GUID, &action);
  constexpr EFI_GUID CMOS = Guid("C89DC9C7-5105-472C-A743-B1621E142B41");
  nvram.Set(u"CMOSfailflag", CMOS, {7, 1});
  SetBootFlow(BOOT_FLOW_SKIP_SETUP);
  AddOption(1);
  RunFlow();
  EXPECT_EQ(setupEntries.size(), 1u);
  EXPECT_EQ(nvram.Get(u"CMOSfailflag", CMOS), (Bytes{7, 0}));
}

TEST_F(PostFlow, PlatformPictureIsDrawnWhereItAsks) {
  // A one-pixel BMP of 58 bytes: 2 for BM, 28 for seven words and 24 zeroes make the 54-byte
  // header, then come 3 bytes of colour and 1 of padding. 24 << 16 | 1 packs one plane and 24 bits
  // per pixel.
  static const Bytes bmp = ByteWriter()
                               .Write('B')
                               .Write('M')
                               .Write(std::array{58, 0, 54, 40, 1, 1, 24 << 16 | 1})
                               .WriteZeroes(24)
                               .Write(0x123456)
                               .Take();
  struct Platform {
    static EFI_STATUS EFIAPI Release(BootFlowPictureProtocol*) { return EFI_ABORTED; }
    static EFI_STATUS EFIAPI Get(BootFlowPictureProtocol*, uint64_t* x, uint64_t* y, const uint8_t** picture) {
      *x = 5, *y = 7, *picture = bmp.data();
      return EFI_SUCCESS;
    }
  };
  const BootFlowPictureProtocol source = {Platform::Release, Platform::Get};
  machine.Install(source.GUID, &source);
  SetBootFlow(BOOT_FLOW_SHOW_PICTURE);
  Services();
  EXPECT_EQ(ProcessBootFlow(), EFI_ABORTED);
  EXPECT_EQ(machine.Screen().Pixel(5, 7), 0x123456u);
}

TEST_F(PostFlow, BoardKeyCallbackAndRowMessageAreServed) {
  SetQuietBoot(0);
  Services();
  // Works in two steps: this function looks at the key and returns a callback or null, and the
  // callback runs later, from ProcessBootFlow. Null leaves the key unclaimed; for n, the
  // callback's EFI_TIMEOUT becomes the result of the flow.
  const PostKeyCallback callbacks[] = {[](char16_t character, uint16_t, uint32_t) -> BootFlowCallback {
    if (character != u'n') return nullptr;
    return [](const BootFlowEntry&) { return EFI_TIMEOUT; };
  }};
  EXPECT_FALSE(ClaimKeyForCallback({.character = u'x'}, callbacks));
  EXPECT_TRUE(ClaimKeyForCallback({.character = u'n'}, callbacks));
  FindBootFlowEntry(BOOT_FLOW_KEY_CALLBACK)->messageId = 0x7E;
  SetBootFlow(BOOT_FLOW_KEY_CALLBACK);
  EXPECT_EQ(ProcessBootFlow(), EFI_TIMEOUT);
  EXPECT_TRUE(machine.Text().Contains("Secure Boot Violation"));
}

TEST_F(PostFlow, ShortPasswordRecordIsCompletedBeforeTheBoot) {
  constexpr EFI_GUID RECORD = Guid("C811FA38-42C8-4579-A9BB-60E94EDDFB34");
  AddOption(1);
  nvram.Set(u"QELOVMSetup", RECORD, Bytes(10));
  RunFlow();
  EXPECT_THAT(Started(), ElementsAre("1"));
  EXPECT_EQ(nvram.Get(u"QELOVMSetup", RECORD)->size(), 81u);
}

TEST_F(PostFlow, BootsWhenNvramTakesNoWrites) {
  AddOption(1);
  SetOrder({9, 1});
  // Comes after the options are written, since those writes have to succeed. The flow then can't
  // drop the missing 9 from BootOrder or record BootCurrent, and must boot all the same.
  for (const auto* name : {u"BootOrder", u"BootCurrent", u"BootFlow", u"OsIndications"}) nvram.FailWritesOf(name);
  RunFlow();
  EXPECT_THAT(Started(), ElementsAre("1"));
}

}  // namespace
