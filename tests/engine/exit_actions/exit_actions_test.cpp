/*
 * Checks what loading defaults and discarding changes do to the cached settings. A test first puts
 * variables, questions and default images into a simulated machine, then calls OpenSetup, which
 * reads them into the cache, so anything added later would be missed. After that it edits values
 * and runs an action. Cached shows the working copy and Stored the firmware's variable, and
 * comparing them tells a changed value from a saved one.
 */
#include "engine/exit_actions/exit_actions.h"

#include "engine/forms/callbacks.h"
#include "engine/forms/defaults.h"
#include "engine/hii/language.h"
#include "engine/setup_cleanup.h"
#include "engine/variables/nvar_image.h"

namespace settings {
namespace {

constexpr EFI_GUID IMAGES = Guid("4599D26F-1A11-49B8-B91F-858745CFF824");

class ExitActions : public SettingsTest {
 protected:
  // A failed ASSERT leaves this helper but not the test that called it.
  void OpenSetup() {
    InitPlatformLanguage();
    ASSERT_EQ(LoadDefaultOrders(), EFI_SUCCESS);
    ASSERT_EQ(LoadVariableCache(&Settings().standardDefaults), EFI_SUCCESS);
  }
};

TEST_F(ExitActions, DefaultsComeFromTheImageElseTheQuestionAndTouchOnlyQuestions) {
  Store(0, {1, 1, 1, 1});
  AddByteQuestion(1, 0, 0, {2});
  AddByteQuestion(2, 0, 2, {2});
  AddByteQuestion(2, 0, 3, {2}).flags = QUESTION_FLAG_DEFAULT_EXPRESSION;
  machine.Nvram().Set(u"StdDefaults", IMAGES, NamedNvar("Var0", {3, 3}));
  // A reference to the live counter, so the checks below see signals raised after this line.
  const int& signals = CountSignals(SetupDefaultsSignalGuid);
  OpenSetup();

  EXPECT_EQ(LoadDefaults(Settings().standardDefaults), EFI_SUCCESS);
  // Byte 0 takes 3 from the image. Byte 1 keeps 1, although the image has a 3 for it, because no
  // question covers it. Byte 2 lies past the two-byte image and takes its question's 2. Byte 3
  // keeps 1, as its default is an expression.
  EXPECT_EQ(Cached(0), (Bytes{3, 1, 2, 1}));
  // Loading defaults changes the cache and leaves the stored variable as it was.
  EXPECT_EQ(Stored(0), Bytes(4, 1));
  EXPECT_TRUE(Settings().ResetRequired());
  EXPECT_EQ(signals, 1);
  LoadDefaultsHandler(&Settings().manufacturingDefaults, nullptr);
  EXPECT_EQ(Cached(0), (Bytes{0xEE, 1, 0xEE, 1}));
}

TEST_F(ExitActions, DefaultsLeaveThePasswordsTheLanguageAndTheCommandsAlone) {
  const uint32_t kept[] = {3, 6, 9, 10, 13, 15, 24, 25};
  for (const uint32_t index : kept) {
    Store(index, {1});
    AddByteQuestion(1, index, 0, {2});
  }
  Store(VARIABLE_LANGUAGE, Ascii("en-US"));
  AddByteQuestion(1, VARIABLE_LANGUAGE, 0, {0});
  Store(VARIABLE_PASSWORDS, Bytes(81, 1));
  // Each password takes 20 characters of two bytes, so the two fill bytes 0 to 79. Byte 80 belongs
  // to an ordinary question.
  for (const uint16_t offset : {0, 40}) AddQuestion(1, 5, Question(EFI_IFR_PASSWORD_OP, 1, offset, Words({3, 20})));
  AddByteQuestion(1, VARIABLE_PASSWORDS, 80, {0});
  machine.Nvram().Set(u"MfgDefaults", IMAGES, NamedNvar("Var5", Bytes(81, 9)));
  OpenSetup();
  // The image holds 9 throughout, but the password bytes in the loaded defaults are the stored
  // ones.
  EXPECT_EQ(ToBytes(Settings().manufacturingDefaults[VARIABLE_PASSWORDS]), Join({Bytes(80, 1), {9}}));

  // The edit makes the passwords differ from both the stored and the default bytes, so the 7s
  // below show that loading did not touch them.
  Edit(VARIABLE_PASSWORDS, 0, Bytes(80, 7));
  LoadDefaults(Settings().manufacturingDefaults);
  EXPECT_EQ(Cached(VARIABLE_PASSWORDS), Join({Bytes(80, 7), {9}}));
  EXPECT_EQ(Cached(VARIABLE_LANGUAGE), Ascii("en-US"));
  for (const uint32_t index : kept) EXPECT_EQ(Cached(index), Bytes{1}) << index;
}

TEST_F(ExitActions, ADriverThatAnswersSetsItsOwnDefault) {
  Store(0, {1, 1, 1});
  // The offsets are 0, 1 and, for the exempt id, 2.
  for (const uint16_t id : {0, 1, int{EXEMPT_QUESTION_ID}}) {
    const Bytes checkbox = Question(EFI_IFR_CHECKBOX_OP, id, std::min<uint16_t>(id, 2));
    AddQuestion(1, 0, checkbox, {2}).flags = QUESTION_FLAG_CALLBACK;
  }
  driver.onCallback = [](EFI_BROWSER_ACTION action, uint16_t question, EFI_IFR_TYPE_VALUE& value) {
    EXPECT_EQ(action, EFI_BROWSER_ACTION_DEFAULT_STANDARD);
    // The value is set even when the answer is EFI_UNSUPPORTED, to show that it is then ignored.
    value.u8 = 0;
    return question == 1 ? EFI_UNSUPPORTED : EFI_SUCCESS;
  };
  OpenSetup();
  LoadDefaults(Settings().standardDefaults);
  // The first question takes the driver's 0, the second falls back to its own default of 2, and
  // the exempt one keeps 1.
  EXPECT_EQ(Cached(0), (Bytes{0, 2, 1}));
}

TEST_F(ExitActions, ADefaultOrderReplacesTheWholeOrderAndAListWithoutOneSurvives) {
  Store(VARIABLE_BOOT_ORDER, Words({2}));
  Store(VARIABLE_DRIVER_ORDER, Words({2}));
  Store(0, Words({2, 1}));
  AddByteQuestion(1, VARIABLE_BOOT_ORDER, 0, {0});
  AddByteQuestion(1, VARIABLE_DRIVER_ORDER, 0, {0});
  const Bytes list = Scope(Question(EFI_IFR_ORDERED_LIST_OP, 1, 0, {2, 0}), {Option(2, 1, Words({1}))});
  AddQuestion(1, 0, list, {0, 0}).controlType = CONTROL_TYPE_ORDERED_LIST;
  machine.Nvram().Set(u"DefaultBootOrder", DefaultBootOrderGuid, Words({1, 2, 3}));
  // Three bytes cannot hold whole 16-bit entries, so this order is rejected.
  machine.Nvram().Set(u"DefaultDriverOrder", DefaultDriverOrderGuid, {1, 0, 3});
  OpenSetup();
  Edit(0, 0, Words({1, 2}));
  LoadDefaults(Settings().standardDefaults);
  EXPECT_EQ(Cached(VARIABLE_BOOT_ORDER), Words({1, 2, 3}));
  EXPECT_EQ(Cached(VARIABLE_DRIVER_ORDER), Words({2})) << "its default is malformed";
  // The stored order is back: neither the edited 1, 2 nor the question's zeros remain.
  EXPECT_EQ(Cached(0), Words({2, 1}));
}

TEST_F(ExitActions, DiscardingRestoresTheValuesAndTheLanguage) {
  machine.Nvram().Set(u"PlatformLangCodes", EFI_GLOBAL_VARIABLE, Ascii("en-US;fr-FR"));
  Store(VARIABLE_LANGUAGE, Ascii("en-US"));
  Store(0, {1});
  const int& signals = CountSignals(SetupDiscardSignalGuid);
  OpenSetup();
  // The edit also lengthens the variable from one byte to two, so discarding has to restore its
  // size as well.
  Edit(0, 0, {2, 2});
  Edit(VARIABLE_LANGUAGE, 0, Words({1}));
  Settings().RequireReset();

  EXPECT_EQ(DiscardChanges(), EFI_SUCCESS);
  EXPECT_EQ(Cached(0), Bytes{1});
  EXPECT_EQ(Stored(VARIABLE_LANGUAGE), Ascii("en-US"));
  EXPECT_EQ(GetHiiString(1), u"English");
  EXPECT_FALSE(Settings().ResetRequired());
  EXPECT_EQ(signals, 1);

  // Once something has been saved, the need for a reset outlasts a discard, unlike in the first
  // half.
  Settings().NoteSaved();
  Settings().RequireReset();
  DiscardChanges();
  EXPECT_TRUE(Settings().ResetRequired());
}

}  // namespace
}  // namespace settings
