/*
 * Checks the calls that a form driver gets while its form is opened, edited, refreshed and closed,
 * and what its answers do to the cached values. A fake driver records each call, and its
 * onCallback may change the value, ask for a browser action or refuse. An edit sends CHANGING
 * while the cache still holds the old value, then CHANGED once the new one is in. Other tests
 * guard the value saved for an undo, the room of a text field and the plain text of a password.
 */
#include "engine/forms/callbacks.h"
#include "engine/interfaces/links.h"

#include <gtest/gtest.h>

#include "engine/fixtures/forms_rig.h"
#include "engine/hii/hii_strings.h"
#include "engine/security/password.h"
#include "engine/setup_cleanup.h"

namespace {

using namespace ifr;
using sandbox::Bytes;
using Call = FakeFormDriver::Call;
using Actions = std::vector<EFI_BROWSER_ACTION>;

constexpr u8 CALLS_BACK = EFI_IFR_FLAG_CALLBACK;

class CallbacksTest : public testing::Test, protected FormsRig {
 protected:
  FakeFormDriver& OpenForm(const List& questions, const Bytes& stored) {
    // Opening already calls the driver, so the record is cleared below and a test sees just the
    // calls it causes itself.
    FakeFormDriver& driver = AddForms({Form(1, questions)}, stored);
    EXPECT_EQ(Open(), EFI_SUCCESS);
    driver.calls.clear();
    return driver;
  }

  // Signalling one member of an event group signals the whole group, so a short-lived event
  // without a handler is enough to reach the engine's refresh event.
  static void SignalGroup(const EFI_GUID& group) {
    EFI_EVENT event = nullptr;
    ASSERT_EQ(BootServices()->CreateEventEx(0, 0, nullptr, nullptr, &group, &event), EFI_SUCCESS);
    BootServices()->SignalEvent(event);
    BootServices()->CloseEvent(event);
  }
};

TEST_F(CallbacksTest, ADriverSeesAWholeVisit) {
  FakeFormDriver& driver = AddForms({Form(1, {Numeric({1, 0, CALLS_BACK}, 2), Numeric({2, 2})})}, {100, 0, 0});
  std::vector<uint64_t> cached;
  driver.onCallback = [&](const Call& call, auto&, auto&) {
    // CHANGING is 0 and CHANGED is 1, so this notes the cache at both steps of the edit: 100
    // before, 300 after.
    if (call.action <= EFI_BROWSER_ACTION_CHANGED) cached.push_back(ValueOf(1));
    return EFI_SUCCESS;
  };
  ASSERT_EQ(Open(), EFI_SUCCESS);
  // Values fetched from the driver during opening must not count as edits by the user.
  EXPECT_FALSE(Settings().Changed());
  EXPECT_EQ(Edit(1, 300), EFI_SUCCESS);
  ASSERT_EQ(StoreAll(), EFI_SUCCESS);
  SetupCleanup(EFI_SUCCESS);

  // In order: form open, retrieve, changing, changed, form close. Question 2 lacks the callback
  // flag and adds none.
  ASSERT_EQ(driver.Actions(), (Actions{3, 2, 0, 1, 4}));
  EXPECT_EQ(driver.calls[0].type, EFI_IFR_TYPE_UNDEFINED);
  EXPECT_EQ(driver.calls[2].type, EFI_IFR_TYPE_NUM_SIZE_16);
  // CHANGING already carries the new value, although the cache still reads 100 at that moment.
  EXPECT_EQ(uint64_t{driver.calls[2].value.u64}, 300u);
  EXPECT_EQ(cached, (std::vector<uint64_t>{100, 300}));
  EXPECT_EQ(driver.store, (Bytes{0x2C, 1, 0}));
}

TEST_F(CallbacksTest, TheAnswerToChangingDecides) {
  FakeFormDriver& driver = OpenForm({Numeric({1, 0, CALLS_BACK})}, {0});
  Links.formPages = &pages;
  // Each case edits 5 to 6. A refusal keeps 5 and drops the driver's 9 as well, and CHANGED is not
  // sent. EFI_UNSUPPORTED counts as consent, and a success may replace the value, as with 7.
  const struct {
    const char* name;
    EFI_STATUS answer;
    u8 value;
    EFI_BROWSER_ACTION_REQUEST request;
    EFI_STATUS result;
    uint64_t cached;
    Actions actions;
  } cases[] = {
      {"refused", EFI_INVALID_PARAMETER, 9, 0, EFI_INVALID_PARAMETER, 5, {0}},
      {"not handled", EFI_UNSUPPORTED, 6, 0, EFI_SUCCESS, 6, {0, 1}},
      {"corrected", EFI_SUCCESS, 7, 0, EFI_SUCCESS, 7, {0, 1}},
      {"form discarded", EFI_SUCCESS, 6, EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD, EFI_SUCCESS, 5, {0, 1}},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    CachedValue(Find(1).variableIndex)[0] = 5;
    driver.calls.clear();
    driver.onCallback = [&](const Call& call, EFI_IFR_TYPE_VALUE& value, EFI_BROWSER_ACTION_REQUEST& request) {
      value.u8 = each.value;
      // Set in one of the two calls, so a request that takes effect is logged once.
      if (call.action == EFI_BROWSER_ACTION_CHANGING) request = each.request;
      return each.answer;
    };
    EXPECT_EQ(Edit(1, 6), each.result);
    EXPECT_EQ(ValueOf(1), each.cached);
    EXPECT_EQ(driver.Actions(), each.actions);
  }
  // Three cases ask for nothing; the one entry is the discard request, number 7, passed on to the
  // pages.
  EXPECT_EQ(pages.TakeLog(), "request 7");
}

TEST_F(CallbacksTest, EachKindOfQuestionSendsItsValue) {
  FakeFormDriver& driver =
      OpenForm({Checkbox({1, 0, CALLS_BACK}), Goto(1, {2, 0xFFFF, CALLS_BACK}), Action({3, 0xFFFF, CALLS_BACK}, 77),
                OrderedList({4, 1, CALLS_BACK}, 20, {Option(u16(1))}), Checkbox({EXEMPT_QUESTION_ID, 0, CALLS_BACK})},
               Bytes(41, 1));
  // Asking for CHANGED sends CHANGING first, then CHANGED. The goto, type 12, gets just the first
  // of the pair.
  for (const u16 id : {1, 2, 3, 4}) CallControlCallback(Find(id), EFI_BROWSER_ACTION_CHANGED);
  CallControlCallbackRetrieve(Find(3));
  // A direct CHANGING call makes no pair and hands back the driver's own answer. It is the last
  // entry below and has type 8 where the pair had 4.
  EXPECT_EQ(CallControlCallback(Find(1), EFI_BROWSER_ACTION_CHANGING), EFI_UNSUPPORTED);

  std::vector<std::array<int, 3>> seen;
  // For the ordered list, u16 shows its first two bytes, 1 and 1, as 0x101.
  for (const Call& call : driver.calls) seen.push_back({int(call.action), call.type, call.value.u16});
  EXPECT_EQ(seen,
            (std::vector<std::array<int, 3>>{
                {0, 4, 1}, {1, 4, 1}, {0, 12, 0}, {0, 8, 77}, {1, 8, 77}, {0, 11, 0x101}, {1, 11, 0x101}, {0, 8, 1}}));
  EXPECT_FALSE(Settings().Changed());

  driver.calls.clear();
  CallAllControlCallbacks(EFI_BROWSER_ACTION_RETRIEVE);
  EXPECT_EQ(driver.calls.size(), 4u);
}

TEST_F(CallbacksTest, AValueKeptForOneQuestionIsNotPutIntoAnother) {
  OpenForm({Numeric({1, 0, CALLS_BACK}), Numeric({2, 1, CALLS_BACK})}, {1, 2}).onCallback = [](auto&&...) {
    return EFI_ABORTED;
  };
  // The saved value belongs to question 1. When question 2 is then refused, putting the saved 1
  // into it would destroy its 2.
  SaveControlValueBeforeCallback(&Find(1));
  CallControlCallback(Find(2), EFI_BROWSER_ACTION_CHANGED);
  EXPECT_EQ(ValueOf(2), 2u);
}

TEST_F(CallbacksTest, AReturnedTextStaysWithinItsField) {
  FakeFormDriver& driver = OpenForm({String({1, 0, CALLS_BACK}, 2), Numeric({2, 4})}, {0, 0, 0, 0, 9});
  driver.onCallback = [&](const Call& call, EFI_IFR_TYPE_VALUE& value, auto&) {
    if (call.action != EFI_BROWSER_ACTION_CHANGING) return EFI_SUCCESS;
    EXPECT_EQ(GetHiiString(driver.handle, value.string), u"ab");
    // The answer names an eight-letter text for a field of two, so "Fo" is kept and the neighbour
    // at offset 4 stays 9.
    value.string = FORM_SET_TITLE;
    return EFI_SUCCESS;
  };
  EXPECT_EQ(Edit(1, Bytes{'a', 0, 'b', 0}), EFI_SUCCESS);
  EXPECT_EQ(BytesOfQuestion(1), (Bytes{'F', 0, 'o', 0}));
  EXPECT_EQ(ValueOf(2), 9u);
  // The engine clears texts it lent to a callback; the driver's own string must survive that.
  EXPECT_EQ(GetHiiString(driver.handle, FORM_SET_TITLE), u"Form set");
}

TEST_F(CallbacksTest, AnEnginePasswordIsEncodedOnceAndLeavesNoTrace) {
  FakeFormDriver& driver = AddDriver(FIRST_GUID, FormSet(FIRST_GUID, {VarStore(1, SETUP_GUID, "QELOVMSetup", 81),
                                                                      Form(1, {Password({1, 0, CALLS_BACK}, 20)})}));
  ASSERT_EQ(Open(), EFI_SUCCESS);
  std::u16string seen;
  driver.onCallback = [&](const Call& call, auto&, auto&) {
    seen = GetHiiString(driver.handle, call.value.string);
    return EFI_SUCCESS;
  };
  const PoolBuffer field = EncodePasswordCopy(u"secret", PASSWORD_FIELD_SIZE);
  const Bytes encoded(field.begin(), field.end());

  // Hands over the plain text that the callback is to see, since the edit itself carries the
  // encoded field.
  SaveControlValueCopy(Find(1), u"secret");
  EXPECT_EQ(Edit(1, encoded), EFI_SUCCESS);
  EXPECT_EQ(seen, u"secret");
  // The string that carried the password is blank once the call is over.
  EXPECT_EQ(FindHiiString(driver.handle, driver.calls.back().value.string), u"");
  EXPECT_EQ(BytesOfQuestion(1), encoded);

  // Retrieving must not encode the field a second time.
  CallAllControlCallbacks(EFI_BROWSER_ACTION_RETRIEVE);
  EXPECT_EQ(BytesOfQuestion(1), encoded);
}

TEST_F(CallbacksTest, ARefreshEventRereadsItsQuestionEvenDuringAnEdit) {
  FakeFormDriver& driver = OpenForm(
      {Numeric({1, 0, CALLS_BACK}, 1, {Op(EFI_IFR_REFRESH_ID_OP, SECOND_GUID)}), Numeric({2, 1, CALLS_BACK})}, {1, 2});
  // Puts question 2 in the middle of an edit: its 2 is saved and the cache already holds 3.
  SaveControlValueBeforeCallback(&Find(2));
  CachedValue(Find(2).variableIndex)[1] = 3;

  driver.store[0] = 60;
  SignalGroup(SECOND_GUID);
  EXPECT_EQ(ValueOf(1), 60u);
  // Rereading question 1 sends it a changing and changed pair of its own.
  EXPECT_EQ(driver.Actions(), (Actions{0, 1}));

  driver.onCallback = [](auto&&...) { return EFI_ABORTED; };
  EXPECT_EQ(CallControlCallback(Find(2), EFI_BROWSER_ACTION_CHANGED), EFI_ABORTED);
  // The refresh must leave the saved value alone, or this refusal could not bring back 2.
  EXPECT_EQ(ValueOf(2), 2u);
}

}  // namespace
