// A machine with hand-made setup tables and one HII driver, for testing the settings without the form parser.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "engine/hii/hii_protocols.h"
#include "engine/hii/hii_strings.h"
#include "engine/setup_data/setup_data.h"
#include "engine/support/device_paths.h"
#include "engine/support/print.h"
#include "engine/support/strings.h"
#include "engine/variables/legacy_order.h"
#include "engine/variables/variable_cache.h"
#include "platform/byte_writer.h"
#include "platform/firmware.h"
#include "sandbox/machine.h"

namespace settings {

using sandbox::Bytes;

constexpr EFI_GUID VENDOR = Guid("00112233-4455-6677-8899-AABBCCDDEEFF");
constexpr uint32_t FIXED_VARIABLE_COUNT = 55;

inline Bytes ToBytes(ByteSpan bytes) { return {bytes.begin(), bytes.end()}; }
inline Bytes Words(const std::vector<uint16_t>& words) { return ToBytes(BytesIn(words)); }
inline Bytes Ascii(const std::string& text) { return {text.c_str(), text.c_str() + text.size() + 1}; }
inline Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) sandbox::Append(all, part);
  return all;
}

inline Bytes Op(uint8_t code, const Bytes& fields = {}) {
  return Join({{code, static_cast<uint8_t>(fields.size() + 2)}, fields});
}
inline Bytes Scope(Bytes opcode, std::initializer_list<Bytes> children) {
  opcode[1] |= 0x80;
  return Join({opcode, Join(children), Op(EFI_IFR_END_OP)});
}
// Its prompt is string 2 and its help string 3.
inline Bytes Question(uint8_t code, uint16_t id, uint16_t offset, const Bytes& tail = {0}) {
  return Op(code, Join({Words({2, 3, id, 1, offset}), {0}, tail}));
}
inline Bytes Option(uint16_t text, uint8_t type, const Bytes& value) {
  return Op(EFI_IFR_ONE_OF_OPTION_OP, Join({Words({text}), {0, type}, value}));
}

// Serves `block` as any varstore, and keeps what it is asked.
struct HiiDriver : EFI_HII_CONFIG_ACCESS_PROTOCOL {
  HiiDriver() : EFI_HII_CONFIG_ACCESS_PROTOCOL{OnExtract, OnRoute, OnCallback} {}

  Bytes block;
  std::optional<std::u16string> reply;  // in place of the block
  EFI_STATUS routeStatus = EFI_SUCCESS;
  bool keepsRefused = false;  // holds a refused value all the same, as a driver may that cannot make it last
  std::vector<std::u16string> requests, routed;
  std::function<EFI_STATUS(EFI_BROWSER_ACTION, uint16_t question, EFI_IFR_TYPE_VALUE&)> onCallback;

  static EFI_STATUS EFIAPI OnExtract(EFI_HII_CONFIG_ACCESS_PROTOCOL* self, const char16_t* request,
                                     const char16_t** progress, char16_t** results) {
    auto& driver = *static_cast<HiiDriver*>(self);
    driver.requests.push_back(request);
    if (!driver.reply) {
      return Hii().configRouting->BlockToConfig(Hii().configRouting, request, driver.block.data(), driver.block.size(),
                                                results, progress);
    }
    *results = UnicodeStrDup(*driver.reply).release();
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI OnRoute(EFI_HII_CONFIG_ACCESS_PROTOCOL* self, const char16_t* configuration,
                                   const char16_t** progress) {
    auto& driver = *static_cast<HiiDriver*>(self);
    driver.routed.push_back(configuration);
    if (driver.reply || (IsError(driver.routeStatus) && !driver.keepsRefused)) return driver.routeStatus;
    UINTN size = driver.block.size();
    const EFI_STATUS kept =
        Hii().configRouting->ConfigToBlock(Hii().configRouting, configuration, driver.block.data(), &size, progress);
    return IsError(driver.routeStatus) ? driver.routeStatus : kept;
  }
  static EFI_STATUS EFIAPI OnCallback(EFI_HII_CONFIG_ACCESS_PROTOCOL* self, EFI_BROWSER_ACTION action,
                                      EFI_QUESTION_ID question, uint8_t, EFI_IFR_TYPE_VALUE* value,
                                      EFI_BROWSER_ACTION_REQUEST*) {
    auto& driver = *static_cast<HiiDriver*>(self);
    return driver.onCallback ? driver.onCallback(action, question, *value) : EFI_UNSUPPORTED;
  }
};

// Pages 1 to 3 are the driver's. The fixed variables are all in NVRAM, and absent until a test stores them.
class SettingsTest : public testing::Test {
 protected:
  // What the driver's varstore "Nic" is addressed by.
  static constexpr std::u16string_view NIC_HEADER =
      u"GUID=33221100554477668899aabbccddeeff&NAME=004e00690063&PATH=01010600021f7fff0400";

  SettingsTest() {
    EXPECT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
    SetupHiiHandle = machine.AddPackageList(
        Guid("0000000A-0000-0000-0000-000000000000"),
        {machine.StringPackage("en-US", {u"English", u"Title"}), machine.StringPackage("fr-FR", {u"Français"})});
    driverHandle = machine.Install(EFI_DEVICE_PATH_PROTOCOL::GUID, DRIVER_PATH);
    machine.Install(EFI_HII_CONFIG_ACCESS_PROTOCOL::GUID, &driver, driverHandle);
    hiiHandle = machine.AddPackageList(VENDOR, {machine.StringPackage("en-US", {u"English", u"Prompt", u"Help"})},
                                       driverHandle);

    SetupTables& tables = BeginWorkingCopy();
    tables.formSets.push_back({VENDOR});
    tables.pages.emplace_back();
    for (uint16_t page = 1; page <= 3; ++page) tables.pages.push_back({.hiiHandle = hiiHandle, .pageIndex = page});
    for (uint32_t index = 0; index < FIXED_VARIABLE_COUNT; ++index) {
      tables.variables.push_back({.guid = VENDOR, .name = Format(u"Var%d", index), .flags = VARIABLE_FLAG_NVRAM});
    }
    Rename(VARIABLE_LANGUAGE, u"PlatformLang", EFI_GLOBAL_VARIABLE);
    Rename(VARIABLE_BOOT_ORDER, u"BootOrder", EFI_GLOBAL_VARIABLE);
    Rename(VARIABLE_LEGACY_DEV_ORDER, u"LegacyDevOrder", LegacyDevOrderGuid);
  }

  static void Rename(uint32_t index, const char16_t* name, const EFI_GUID& guid) {
    GetVariableRecord(index)->name = name;
    GetVariableRecord(index)->guid = guid;
  }
  uint32_t AddNicVarstore(const Bytes& value, uint32_t flags = 0) {
    driver.block = value;
    CurrentTables().variables.push_back({.guid = VENDOR,
                                         .name = u"Nic",
                                         .flags = flags,
                                         .hiiHandle = hiiHandle,
                                         .size = static_cast<uint16_t>(value.size())});
    return GetVariableCount() - 1;
  }

  // The question is the first one in `ifr`; whatever comes before it is its conditions.
  QuestionRecord& AddQuestion(uint16_t page, uint32_t variable, const Bytes& ifr, const Bytes& standardDefault = {}) {
    QuestionRecord question = {.hiiHandle = hiiHandle, .variableIndex = variable, .pageIndex = page};
    question.ifr = MakeRef<IfrBuffer>();
    question.ifr->bytes = PoolBuffer::CopyOf(Join({ifr, Bytes(IFR_TERMINATOR_SIZE)}));
    const auto* first = reinterpret_cast<const IfrOp*>(question.ifr->bytes.data());
    for (question.opcode = first; !IsIfrQuestion(question.opcode->OpCode);) question.opcode = IfrNext(question.opcode);
    if (question.opcode != first) question.condition = first;
    question.questionId = IfrAs<EFI_IFR_QUESTION>(question.opcode)->QuestionId;
    question.width = static_cast<uint16_t>(standardDefault.size());
    question.standardDefault = standardDefault;
    question.manufacturingDefault = Bytes(standardDefault.size(), 0xEE);
    return CurrentTables().AddQuestion(*GetPageByIndex(page), std::move(question));
  }
  QuestionRecord& AddByteQuestion(uint16_t page, uint32_t variable, uint16_t offset, const Bytes& byDefault = {}) {
    return AddQuestion(page, variable, Question(EFI_IFR_CHECKBOX_OP, ++lastQuestionId_, offset), byDefault);
  }

  void Store(uint32_t index, const Bytes& value) {
    machine.Nvram().Set(GetVariableRecord(index)->name, GetVariableRecord(index)->guid, value);
  }
  Bytes Stored(uint32_t index) {
    return machine.Nvram().Get(GetVariableRecord(index)->name, GetVariableRecord(index)->guid).value_or(Bytes());
  }
  static Bytes Cached(uint32_t index) { return ToBytes(CachedValue(index)); }
  static EFI_STATUS Edit(uint32_t index, size_t offset, const Bytes& bytes) {
    return WriteVariablePart(index, offset, bytes.size(), bytes.data());
  }

  // The count goes up each time the GUID is signalled.
  const int& CountSignals(const EFI_GUID& guid) {
    int& count = signalCounts_.emplace_back();
    EFI_EVENT event = nullptr;
    void* registration = nullptr;
    BootServices()->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, Increment, &count, &event);
    BootServices()->RegisterProtocolNotify(&guid, event, &registration);
    return count;
  }

  sandbox::Machine machine;
  HiiDriver driver;
  EFI_HANDLE driverHandle = nullptr;
  EFI_HII_HANDLE hiiHandle = nullptr;

 private:
  static constexpr uint8_t DRIVER_PATH[] = {1, 1, 6, 0, 2, 0x1F, 0x7F, 0xFF, 4, 0};
  static void EFIAPI Increment(EFI_EVENT, void* count) { ++*static_cast<int*>(count); }

  uint16_t lastQuestionId_ = 100;
  std::deque<int> signalCounts_;
};

}  // namespace settings
