#include "engine/security/secure_boot.h"

#include <gtest/gtest.h>

#include "board/chips/chip_bus.h"
#include "engine/exit_actions/exit_actions.h"
#include "engine/forms/defaults.h"
#include "engine/interfaces/hooks.h"
#include "engine/interfaces/links.h"
#include "engine/interfaces/post_layer.h"
#include "engine/setup_data/setup_data.h"
#include "engine/support/nvram.h"
#include "engine/variables/variable_index.h"
#include "platform/firmware.h"
#include "platform/uefi/signature_list.h"
#include "platform/uefi/tpm_info.h"
#include "sandbox/machine.h"

namespace {

using sandbox::Bytes;

Bytes List(EFI_SIGNATURE_LIST header, std::string_view data) {
  Bytes list(sizeof(header) + sizeof(EFI_GUID));
  std::ranges::copy(BytesOf(header), list.begin());
  list.insert(list.end(), data.begin(), data.end());
  return list;
}

Bytes Certificate(std::string_view data) {
  const auto size = static_cast<uint32_t>(sizeof(EFI_GUID) + data.size());
  return List({EFI_CERT_X509_GUID, 28 + size, 0, size}, data);
}

Bytes Joined(Bytes first, const Bytes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

const Bytes FACTORY = Certificate("the certificate that the factory enrolled");
const Bytes OWN = Certificate("a certificate of the machine's own owner");

TEST(SignatureLists, AreValidatedWithinTheirBounds) {
  size_t count = 0;
  EXPECT_EQ(ValidateSignatureLists(Joined(Joined(FACTORY, OWN), {1, 2, 3}), &count), EFI_SUCCESS);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(ValidateSignatureLists(Joined(FACTORY, List({EFI_CERT_X509_GUID, 999, 0, 17}, "x"))), EFI_SUCCESS);
  for (const Bytes& store : {Bytes{}, Bytes(27), Certificate(""), List({SetupVariableGuid, 45, 0, 17}, "x"),
                             List({EFI_CERT_X509_GUID, 45, 1, 17}, "x"), List({EFI_CERT_X509_GUID, 45, 0, 0}, "x"),
                             List({EFI_CERT_X509_GUID, 46, 0, 17}, "x"), Joined(FACTORY, Certificate(""))}) {
    EXPECT_EQ(ValidateSignatureLists(store), EFI_SECURITY_VIOLATION) << store.size();
  }
}

class SecureBoot : public testing::Test {
 protected:
  void SetUp() override {
    machine.Nvram().Set(u"SetupMode", EFI_GLOBAL_VARIABLE, {0});
    ASSERT_EQ(machine.LoadDriver(), EFI_SUCCESS);
    Links.post->StopPostKeyTimer();
    ASSERT_EQ(PrepareSetupData(), EFI_SUCCESS);
    EnterSetupHook();
  }
  void SetStore(const std::u16string& name, const Bytes& keys, const Bytes& factory) {
    machine.Nvram().Set(name, name[0] == u'd' ? EFI_IMAGE_SECURITY_DATABASE_GUID : EFI_GLOBAL_VARIABLE, keys);
    machine.Nvram().Set(name + u"Default", EFI_GLOBAL_VARIABLE, factory);
  }
  Bytes Cached(const char16_t* name, const EFI_GUID& guid) {
    const ByteSpan value = CachedValue(FindVariableIndex(name, guid).value());
    return {value.begin(), value.end()};
  }
  Bytes States() { return machine.Nvram().Get(u"SecureVarPresent", SetupFormSetGuid).value(); }

  sandbox::Machine machine;
};

TEST_F(SecureBoot, EachStoreGetsItsStateAndTheFormsSeeIt) {
  const Bytes known = Joined(OWN, Certificate("SetupFront test exchange key"));
  SetStore(u"dbx", OWN, FACTORY);
  SetStore(u"dbt", FACTORY, FACTORY);
  SetStore(u"dbr", Joined(OWN, FACTORY), FACTORY);
  SetStore(u"db", known, known);
  SetStore(u"KEK", FACTORY, Joined(FACTORY, OWN));
  machine.Nvram().Set(u"SetupMode", EFI_GLOBAL_VARIABLE, {1});
  LoadDefaults(Settings().standardDefaults);
  EXPECT_EQ(States(), (Bytes{1, 2, 3, 4, 1, 0}));
  EXPECT_EQ(Cached(u"SecureVarPresent", SetupFormSetGuid), States());
  EXPECT_EQ(Cached(u"SetupMode", EFI_GLOBAL_VARIABLE), Bytes{1});

  SetStore(u"PK", FACTORY, FACTORY);
  DiscardChanges();
  EXPECT_EQ(Cached(u"SecureVarPresent", SetupFormSetGuid), (Bytes{1, 2, 3, 4, 1, 2}));
}

TEST_F(SecureBoot, OddSignatureSizesAreNotHashedAndAMalformedStoreChangesNothing) {
  SetStore(u"dbx", List({EFI_CERT_X509_GUID, 45, 0, 15}, "x"), OWN);
  SetStore(u"dbt", List({EFI_CERT_X509_GUID, 45, 0, 0x10000}, "x"), OWN);
  EXPECT_EQ(CheckSecureBootKeys(), EFI_SUCCESS);
  SetStore(u"dbx", OWN, OWN);
  SetStore(u"PK", Certificate(""), OWN);
  EXPECT_EQ(CheckSecureBootKeys(), EFI_SECURITY_VIOLATION);
  EXPECT_EQ(States(), (Bytes{1, 1, 0, 0, 0, 0}));
}

TEST_F(SecureBoot, LoadingDefaultsBringsBackTheTpmFacts) {
  auto* tpm = LocateProtocol<TpmInfoProtocol>();
  for (uint8_t i = 0; i < std::size(tpm->facts); ++i) tpm->facts[i] = i;
  tpm->supportedBanks = 0x1A;
  machine.Nvram().SetValue(u"PCRBitmap", PcrBitmapGuid, uint32_t{0x15});
  board::Chips().Write(board::Space::MEMORY, 0xFED40000, 0xFF, 1);
  LoadDefaults(Settings().standardDefaults);
  const ByteSpan setup = CachedValue(VARIABLE_SETUP);
  EXPECT_EQ(Bytes(&setup[0x2C], &setup[0x49]),
            (Bytes{4, 9, 10, 11, 0, 12, 13, 8, 3, 1, 14, 19, 0, 0, 0, 0, 23, 0, 0, 1, 0, 4, 0, 16, 0, 2, 0, 8, 1}));
}

}  // namespace
