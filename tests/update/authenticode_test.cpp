#include "update/authenticode.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/byte_reader.h"
#include "sandbox/machine.h"

namespace {

using sandbox::Bytes;

Bytes ReadSample(const std::string& name) {
  std::ifstream file(GENERATED_DIR "/signing/" + name, std::ios::binary);
  return {std::istreambuf_iterator(file), {}};
}

// Where things are in the file that make_sample_driver.py makes.
constexpr size_t CHECKSUM = 0x40 + 88, CERTIFICATE_DIRECTORY = 0x40 + 168;

TEST(Authenticode, NoSignedByteCanChange) {
  sandbox::Machine machine;
  const Bytes file = ReadSample("first.signed.efi"), certificate = ReadSample("sample.der");
  ASSERT_EQ(VerifyAuthenticode(file, certificate), EFI_SUCCESS);

  const size_t table = ReadAt<uint32_t>(file, CERTIFICATE_DIRECTORY);
  for (size_t offset = 0; offset < table; offset += offset < 0x200 ? 1 : 97) {
    Bytes changed = file;
    changed[offset] ^= 1;
    const bool isChecksum = offset >= CHECKSUM && offset < CHECKSUM + 4;
    EXPECT_EQ(VerifyAuthenticode(changed, certificate), isChecksum ? EFI_SUCCESS : EFI_SECURITY_VIOLATION) << offset;
  }

  Bytes longer = file;
  longer.resize(file.size() + 8);
  EXPECT_EQ(VerifyAuthenticode(longer, certificate), EFI_SECURITY_VIOLATION);
  EXPECT_EQ(VerifyAuthenticode(ReadSample("first.efi"), certificate), EFI_SECURITY_VIOLATION);
  EXPECT_EQ(VerifyAuthenticode(file, {}), EFI_SECURITY_VIOLATION);
}

// A forger can put right every digest that the signature itself does not cover.
TEST(Authenticode, EachLinkFromTheKeyToTheFileIsChecked) {
  sandbox::Machine machine;
  const Bytes original = ReadSample("first.signed.efi"), other = ReadSample("second.signed.efi");
  const Bytes certificate = ReadSample("sample.der");
  ASSERT_EQ(original.size(), other.size());
  ASSERT_EQ(VerifyAuthenticode(other, certificate), EFI_SUCCESS);

  // Each of these is the other file up to some point, with the original's signature value at its end.
  constexpr size_t INSIDE_SIGNATURE_VALUE = 128;
  const size_t table = ReadAt<uint32_t>(other, CERTIFICATE_DIRECTORY);
  for (size_t splice = table; splice < other.size() - INSIDE_SIGNATURE_VALUE; splice += 16) {
    Bytes forged = other;
    std::copy(original.begin() + splice, original.end(), forged.begin() + splice);
    EXPECT_EQ(VerifyAuthenticode(forged, certificate), EFI_SECURITY_VIOLATION) << splice;
  }
}

}  // namespace
