#include "engine/services/setup_services.h"

#include "engine/browser/form_browser.h"
#include "engine/forms/defaults.h"
#include "engine/forms/send_form_request.h"
#include "engine/hii/callback_context.h"
#include "engine/settings_fixture.h"
#include "platform/byte_reader.h"
#include "platform/uefi/post_services.h"

namespace settings {
namespace {

class SetupServices : public SettingsTest {
 protected:
  SetupServices() {
    machine.Install(PostServicesProtocol::GUID, &post_);
    const int& signals = CountSignals(SetupServicesReadyGuid);
    EXPECT_EQ(InstallSetupServicesProtocol(), EFI_SUCCESS);
    EXPECT_EQ(InstallSetupServicesProtocol(), EFI_SUCCESS);
    EXPECT_EQ(signals, 2);
    services = HandleProtocol<SetupServicesProtocol>(ImageHandle());
  }

  SetupServicesProtocol* services = nullptr;
  static inline std::u16string shown;
  static inline EFI_STATUS boxStatus = EFI_SUCCESS;

 private:
  static EFI_STATUS EFIAPI ShowBox(const char16_t* title, const char16_t* message, uint8_t type, uint8_t* answer) {
    const sandbox::HostMemory outlivesTheMachine;
    shown = Format(u"%s|%s|%d", title, message, type);
    *answer = 1;
    return boxStatus;
  }
  PostServicesProtocol post_ = {.ShowMessageBox = ShowBox};
};

TEST_F(SetupServices, FindVariableGivesTheCachesOwnBufferWhileThereIsOne) {
  Rename(0, u"Var2", EFI_GLOBAL_VARIABLE);
  Store(2, {1, 2});
  LoadVariableCache();
  void* buffer = nullptr;
  size_t size = 0;
  EXPECT_EQ(services->FindVariable(u"Var", &VENDOR, &buffer, &size), EFI_NOT_FOUND);
  ASSERT_EQ(services->FindVariable(u"Var2", &VENDOR, &buffer, &size), EFI_SUCCESS);
  static_cast<uint8_t*>(buffer)[size - 1] = 9;
  EXPECT_EQ(Cached(2), (Bytes{1, 9}));

  ReleaseVariableCache();
  VariableTables tables;
  EXPECT_EQ(services->FindVariable(u"Var2", &VENDOR, &buffer, &size), EFI_NOT_READY);
  EXPECT_EQ(services->GetVariableTables(&tables), EFI_NOT_READY);
  EXPECT_EQ(services->WriteVariable(2, &size, 1), EFI_NOT_READY);
  EXPECT_EQ(services->RestoreDefaults(), EFI_NOT_READY);
  EXPECT_EQ(services->LaunchUserProfile(nullptr), EFI_NOT_READY);
}

TEST_F(SetupServices, TheTablesHaveTheirStoredFormAndFollowWrites) {
  AddByteQuestion(1, 2, 0, {7});
  LoadDefaultOrders();
  LoadVariableCache();
  VariableTables tables;
  ASSERT_EQ(services->GetVariableTables(&tables), EFI_SUCCESS);
  const auto* words = reinterpret_cast<const uint32_t*>(tables.list);
  EXPECT_EQ(words[0], FIXED_VARIABLE_COUNT);
  const auto* record = reinterpret_cast<const StoredVariableRecord*>(tables.list + words[1 + 2]);
  EXPECT_EQ(std::tuple(record->guid, std::u16string(record->name)), std::tuple(VENDOR, u"Var2"));

  EXPECT_EQ(services->WriteVariable(2, Bytes{4, 5, 6}.data(), 3), EFI_SUCCESS);
  EXPECT_EQ(services->RestoreDefaults(), EFI_SUCCESS);
  EXPECT_EQ(ToBytes({tables.cache[2].buffer, tables.cache[2].size}), (Bytes{7, 5, 6}));
  size_t size = 0;
  void* stored = services->ReadVariable(2, &size);
  EXPECT_EQ(ToBytes(PoolBuffer::Adopt(stored, size)), (Bytes{4, 5, 6}));
  EXPECT_FALSE(services->ReadVariable(FIXED_VARIABLE_COUNT, &size));
  EXPECT_EQ(size, 0u);
}

TEST_F(SetupServices, AMessageGoesToThePostServicesBox) {
  const MessageRecord message = {.titleId = 2, .hiiHandle = hiiHandle, .messageId = 3};
  EXPECT_EQ(services->ShowMessage(&message, MESSAGE_BOX_YES_NO), 1);
  EXPECT_EQ(shown, u"Prompt|Help|3");
  boxStatus = EFI_NOT_READY;
  EXPECT_EQ(services->ShowMessage(&message, MESSAGE_BOX_YES_NO), 255);
}

TEST_F(SetupServices, SendFormRefusesToNestAndToShowNothing) {
  const auto send = [&](size_t count) {
    return FormBrowser().SendForm(&FormBrowser(), &hiiHandle, count, &VENDOR, 0, nullptr, nullptr);
  };
  EXPECT_EQ(send(0), EFI_INVALID_PARAMETER);
  EXPECT_EQ(send(1), EFI_NOT_FOUND) << "the package list has strings only";
  EXPECT_FALSE(CurrentSendForm().formSetGuid);
  Browsing().inSetup = true;
  EXPECT_EQ(send(1), EFI_UNSUPPORTED);
  EXPECT_EQ(shown, u"SendForm Unsupported|SendForm Not suppored Nestedly or from Valid Setup Context!|1");
}

}  // namespace
}  // namespace settings
