#include "engine/hii/varstore.h"

#include "engine/browser/form_browser.h"
#include "engine/forms/callbacks.h"
#include "engine/hii/callback_context.h"
#include "engine/hii/variable_config_access.h"
#include "engine/settings_fixture.h"
#include "engine/support/hii_strings.h"

namespace settings {
namespace {

class Varstore : public SettingsTest {
 protected:
  static std::u16string Config(std::u16string_view rest) { return std::u16string(NIC_HEADER).append(rest); }
  static Bytes Extract(uint32_t index, size_t offset, size_t width) {
    Bytes value(width);
    return IsError(ExtractVarstoreValue(*GetVariableRecord(index), offset, value)) ? Bytes() : value;
  }
};

TEST_F(Varstore, BufferConfigStringsAreExact) {
  const uint32_t nic = AddNicVarstore(Bytes(28, 7));
  EXPECT_EQ(Extract(nic, 26, 2), (Bytes{7, 7}));
  EXPECT_EQ(driver.requests.at(0), Config(u"&OFFSET=1a&WIDTH=2"));
  EXPECT_EQ(RouteVarstoreValue(*GetVariableRecord(nic), Bytes{0x0A, 0, 0xBC}), EFI_SUCCESS);
  EXPECT_EQ(driver.routed.at(0), Config(u"&OFFSET=0&WIDTH=3&VALUE=BC000A"));
  EXPECT_FALSE(Browsing().inCallback);

  Rename(nic, u"UndiNVData", Guid("A31ABB16-C627-475B-988E-7EE0776740F3"));
  EXPECT_EQ(RouteVarstoreValue(*GetVariableRecord(nic), Bytes{1}), EFI_SUCCESS);
  EXPECT_EQ(driver.routed.size(), 1u);
}

TEST_F(Varstore, WhateverADriverRepliesStaysWithinTheRequest) {
  const uint32_t nic = AddNicVarstore(Bytes(4));
  const std::pair<std::u16string_view, Bytes> cases[] = {
      {u"&OFFSET=1&WIDTH=2&VALUE=aBc", {0xBC, 0x0A}},
      {u"&OFFSET=0000&WIDTH=0004&VALUE=04030201", {2, 3}},
      {u"&OFFSET=2&WIDTH=1&VALUE=06&OFFSET=1&WIDTH=1&VALUE=05", {5, 6}},
      {u"&OFFSET=1&WIDTH=2&VALUE=0201&GUID=00&NAME=00&PATH=00&ALTCFG=0000&OFFSET=1&WIDTH=2&VALUE=FFFF", {1, 2}},
      {u"&OFFSET=3&WIDTH=1&VALUE=01", {}},
      {u"&OFFSET=1&WIDTH=2", {}},
      {u"&OFFSET=1&WIDTH=2&VALUE=xy", {}},
      {u"&OFFSET=10000000000000001&WIDTH=2&VALUE=01", {}},
  };
  for (const auto& [reply, expected] : cases) {
    driver.reply = Config(reply);
    EXPECT_EQ(Extract(nic, 1, 2), expected) << UnicodeToAsciiDup(reply);
  }
}

TEST_F(Varstore, AReplyNeedsTheKeysOfItsKindInTheirOrder) {
  const uint32_t buffer = AddNicVarstore(Bytes(4));
  const uint32_t named = AddNicVarstore({}, VARIABLE_FLAG_NAME_VALUE);
  const std::tuple<uint32_t, std::u16string_view, Bytes> cases[] = {
      {buffer, u"GUID=00&NAME=00&PATH=00&OFFSET=1&WIDTH=2&VALUE=0201", {1, 2}},
      {buffer, u"NAME=00&GUID=00&PATH=00&OFFSET=1&WIDTH=2&VALUE=0201", {}},
      {buffer, u"GUID=00&PATH=00&NAME=00&OFFSET=1&WIDTH=2&VALUE=0201", {}},
      {buffer, u"GUID=00&NAME=00&OFFSET=1&WIDTH=2&VALUE=0201", {}},
      {buffer, u"GUID=00&NAME=00&PATH=00&WIDTH=2&OFFSET=1&VALUE=0201", {}},
      {named, u"GUID=00&NAME=00&PATH=00&Nic=0201", {1, 2}},
      {named, u"GUID=00&PATH=00&NAME=00&Nic=0201", {}},
      {named, u"&NAME=00&PATH=00&Nic=0201", {}},
  };
  for (const auto& [index, reply, expected] : cases) {
    driver.reply = std::u16string(reply);
    EXPECT_EQ(Extract(index, 1, 2), expected) << UnicodeToAsciiDup(reply);
  }
}

TEST_F(Varstore, ANameValuePairIsANumberUpToEightBytesAndTextBeyond) {
  const uint32_t nic = AddNicVarstore({}, VARIABLE_FLAG_NAME_VALUE);
  driver.reply = Config(u"&MyNic=FFFF&Nic=1a2B&");
  EXPECT_EQ(Extract(nic, 0, 2), (Bytes{0x2B, 0x1A}));
  EXPECT_EQ(driver.requests.at(0), Config(u"&Nic"));
  driver.reply = Config(u"&Nic=004a30C4");
  EXPECT_EQ(Extract(nic, 0, 10), Words({u'J', 0x30C4, 0, 0, 0}));

  RouteVarstoreValue(*GetVariableRecord(nic), Bytes{0x2B, 0x1A});
  RouteVarstoreValue(*GetVariableRecord(nic), Words({u'J', 0x30C4, 0, 0, 0}));
  EXPECT_EQ(driver.routed, (std::vector{Config(u"&Nic=1A2B&"), Config(u"&Nic=004A30C4&")}));
}

TEST_F(Varstore, AnActionRoutesItsConfigurationString) {
  AddNicVarstore({0});
  const uint16_t id = SetHiiString(hiiHandle, 0, "en-US", Config(u"&OFFSET=0&WIDTH=1&VALUE=05"));
  EXPECT_EQ(RouteActionQuestionConfig(AddQuestion(1, 0, Question(EFI_IFR_ACTION_OP, 1, 0, {}))), EFI_SUCCESS);
  EXPECT_TRUE(driver.routed.empty());
  EXPECT_EQ(RouteActionQuestionConfig(AddQuestion(1, 0, Question(EFI_IFR_ACTION_OP, 1, 0, Words({id})))), EFI_SUCCESS);
  EXPECT_EQ(driver.block, Bytes{5});
}

using Browser = Varstore;

EFI_STATUS SetResults(std::u16string results, const EFI_GUID* guid = &VENDOR, const char16_t* name = u"Nic") {
  UINTN size = BytesIn(results).size() + 2;
  return FormBrowser().BrowserCallback(&FormBrowser(), &size, results.data(), false, guid, name);
}

TEST_F(Browser, ADriverReachesTheCacheOnlyDuringItsCallback) {
  const uint32_t nic = AddNicVarstore({1, 2});
  machine.UninstallAll(EFI_FORM_BROWSER2_PROTOCOL::GUID);
  machine.Install(EFI_FORM_BROWSER2_PROTOCOL::GUID, &FormBrowser());
  LoadVariableCache();
  Edit(nic, 0, {3});
  EXPECT_EQ(SetBrowserData(Bytes{8, 9}, &VENDOR, u"Nic"), EFI_UNSUPPORTED);

  driver.onCallback = [&](EFI_BROWSER_ACTION action, uint16_t question, EFI_IFR_TYPE_VALUE& value) {
    EXPECT_EQ(std::tuple(action, question, uint64_t{value.u64}), std::tuple(EFI_BROWSER_ACTION_CHANGED, 7, 99u));
    char16_t results[28];
    UINTN size = sizeof(results) - 1;
    EXPECT_EQ(FormBrowser().BrowserCallback(&FormBrowser(), &size, results, true, &VENDOR, u"Nic"),
              EFI_BUFFER_TOO_SMALL);
    EXPECT_EQ(size, sizeof(results));
    EXPECT_EQ(FormBrowser().BrowserCallback(&FormBrowser(), &size, results, true, &VENDOR, u"Nic"), EFI_SUCCESS);
    EXPECT_EQ(std::u16string(results), u"OFFSET=0&WIDTH=2&VALUE=0203");
    return SetBrowserData(Bytes{8, 9}, &VENDOR, u"Nic");
  };
  CallConfigAccessCallback(hiiHandle, 7, 99);
  EXPECT_EQ(Cached(nic), (Bytes{8, 9}));
  EXPECT_EQ(driver.block, (Bytes{1, 2}));
}

TEST_F(Browser, ASetHonoursEachBlockWithinTheSizeOrChangesNothing) {
  const uint32_t nic = AddNicVarstore(Bytes(5));
  LoadVariableCache();
  const ScopedFlag inCall(Browsing().inCallback);
  EXPECT_EQ(SetResults(u"OFFSET=0&WIDTH=1&VALUE=01&OFFSET=1&VALUE=02"), EFI_INVALID_PARAMETER);
  EXPECT_FALSE(Settings().Changed());
  EXPECT_EQ(SetResults(u"OFFSET=1&WIDTH=1&VALUE=FF07&OFFSET=3&WIDTH=4&VALUE=0C0B0A09"), EFI_SUCCESS);
  EXPECT_EQ(Cached(nic), (Bytes{0, 7, 0, 9, 10}));
  EXPECT_TRUE(Settings().Changed());
}

TEST_F(Browser, TheCallingDriversOwnVarstoreWins) {
  const uint32_t own = AddNicVarstore({0}), other = AddNicVarstore({0});
  LoadVariableCache();
  GetVariableRecord(other)->hiiHandle = SetupHiiHandle;
  const ScopedFlag inCall(Browsing().inCallback);
  SetResults(u"OFFSET=0&WIDTH=1&VALUE=01");
  EXPECT_EQ(SetResults(u"", nullptr), EFI_INVALID_PARAMETER) << "the current variable is in NVRAM";
  const ScopedCallbackContext context(hiiHandle, own);
  SetResults(u"OFFSET=0&WIDTH=1&VALUE=02");
  EXPECT_EQ(Join({Cached(own), Cached(other)}), (Bytes{2, 1}));
  SetResults(u"OFFSET=0&WIDTH=1&VALUE=03", nullptr);
  EXPECT_EQ(Cached(own), Bytes{3});
  EXPECT_EQ(SetResults(u"", &VENDOR, u"Var0"), EFI_NOT_FOUND);
  EXPECT_EQ(SetResults(u"", &VENDOR, nullptr), EFI_NOT_FOUND);
}

using NvramConfigAccess = Varstore;

TEST_F(NvramConfigAccess, ServesAVarstoreFromTheVariableOfItsName) {
  auto& access = VariableConfigAccess();
  const char16_t* progress = nullptr;
  const auto route = [&](const std::u16string& text) { return access.RouteConfig(&access, text.c_str(), &progress); };
  const auto extract = [&](const std::u16string& request) -> std::u16string {
    char16_t* results = nullptr;
    if (IsError(access.ExtractConfig(&access, request.c_str(), &progress, &results))) return u"failed";
    EXPECT_EQ(progress, request.c_str() + request.size());
    return PoolPtr<char16_t>(results).get();
  };
  EXPECT_EQ(extract(Config(u"")), u"failed");
  EXPECT_EQ(route(Config(u"&OFFSET=1&WIDTH=2&VALUE=0302")), EFI_SUCCESS);
  EXPECT_EQ(route(Config(u"&OFFSET=0&WIDTH=1&VALUE=01")), EFI_SUCCESS);
  EXPECT_EQ(*machine.Nvram().Find(u"Nic", VENDOR), (sandbox::Variable{u"Nic", VENDOR, VARIABLE_NV_BS, {1, 2, 3}}));
  EXPECT_EQ(extract(Config(u"")), Config(u"&OFFSET=0&WIDTH=3&VALUE=030201"));
  EXPECT_EQ(extract(Config(u"&OFFSET=2&WIDTH=1")), Config(u"&OFFSET=2&WIDTH=1&VALUE=03"));

  EXPECT_EQ(route(u"GUID=3322&NAME=004e&PATH=7fff0400"), EFI_INVALID_PARAMETER);
  std::u16string cutPath = Config(u"&OFFSET=0&WIDTH=1&VALUE=09");
  EXPECT_EQ(route(cutPath.erase(cutPath.find(u"7fff0400"), 8)), EFI_NOT_FOUND);
  machine.Nvram().FailNthWrite(1);
  EXPECT_EQ(route(Config(u"&OFFSET=0&WIDTH=1&VALUE=09")), EFI_DEVICE_ERROR);
}

}  // namespace
}  // namespace settings
