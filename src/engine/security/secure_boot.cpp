#include "engine/security/secure_boot.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "engine/hii/callback_context.h"
#include "engine/support/hii_strings.h"
#include "engine/support/nvram.h"
#include "platform/build_settings.h"
#include "platform/byte_reader.h"
#include "platform/firmware.h"
#include "platform/uefi/platform_hash.h"
#include "platform/uefi/signature_list.h"

namespace {

constexpr char16_t STATES_NAME[] = u"SecureVarPresent";
constexpr size_t MAX_STORE_SIZE = 0x20000;
constexpr size_t OWNER_SIZE = sizeof(EFI_GUID);
constexpr size_t MIN_LIST_SIZE = sizeof(EFI_SIGNATURE_LIST) + OWNER_SIZE + 1;
// A list of one SHA-256 digest. The search for certificates ends at a smaller one.
constexpr size_t MIN_SEARCHED_LIST_SIZE = sizeof(EFI_SIGNATURE_LIST) + OWNER_SIZE + SHA256_DIGEST_SIZE;

constexpr EFI_GUID SIGNATURE_TYPES[] = {
    EFI_CERT_X509_SHA256_GUID,    EFI_CERT_X509_SHA384_GUID,  EFI_CERT_X509_SHA512_GUID,
    EFI_CERT_SHA256_GUID,         EFI_CERT_X509_GUID,         EFI_CERT_RSA2048_GUID,
    EFI_CERT_RSA2048_SHA256_GUID, EFI_CERT_RSA2048_SHA1_GUID, EFI_CERT_EXTERNAL_MANAGEMENT_GUID,
};

struct KeyStore {
  const char16_t* name;
  EFI_GUID guid;
  const char16_t* defaultName;
};
constexpr KeyStore KEY_STORES[] = {
    {u"dbx", EFI_IMAGE_SECURITY_DATABASE_GUID, u"dbxDefault"},
    {u"dbt", EFI_IMAGE_SECURITY_DATABASE_GUID, u"dbtDefault"},
    {u"dbr", EFI_IMAGE_SECURITY_DATABASE_GUID, u"dbrDefault"},
    {u"db", EFI_IMAGE_SECURITY_DATABASE_GUID, u"dbDefault"},
    {u"KEK", EFI_GLOBAL_VARIABLE, u"KEKDefault"},
    {u"PK", EFI_GLOBAL_VARIABLE, u"PKDefault"},
};
using KeyStoreStates = std::array<KeyStoreState, std::size(KEY_STORES)>;

constexpr const char16_t* MODE_NAMES[] = {u"SetupMode", u"SecureBoot", u"VendorKeys", u"AuditMode", u"DeployedMode"};

struct SignatureList {
  size_t offset;
  EFI_SIGNATURE_LIST header;
};

bool IsAcceptable(const EFI_SIGNATURE_LIST& list) {
  return std::ranges::count(SIGNATURE_TYPES, list.SignatureType) != 0 && list.SignatureListSize >= MIN_LIST_SIZE &&
         list.SignatureHeaderSize == 0 && list.SignatureSize != 0;
}

// The lists that lie wholly inside the store; none when it is malformed.
std::vector<SignatureList> ParseSignatureLists(ByteSpan store) {
  std::vector<SignatureList> lists;
  if (store.size() > MAX_STORE_SIZE) return lists;
  for (size_t offset = 0; store.size() - offset >= sizeof(EFI_SIGNATURE_LIST);) {
    const auto header = ReadAt<EFI_SIGNATURE_LIST>(store, offset);
    if (header.SignatureListSize > store.size() - offset) break;
    if (!IsAcceptable(header)) return {};
    lists.push_back({offset, header});
    offset += header.SignatureListSize;
  }
  return lists;
}

bool StartsWithKnownCertificate(ByteSpan store, const SignatureList& list) {
  const EFI_SIGNATURE_LIST& header = list.header;
  if (header.SignatureType != EFI_CERT_X509_GUID && header.SignatureType != EFI_CERT_RSA2048_GUID) return false;
  auto* hasher = LocateProtocol<PlatformHashProtocol>();
  ByteReader reader(store.subspan(list.offset, header.SignatureListSize));
  reader.Skip(sizeof(header));
  const ByteSpan signature = reader.ReadBytes(header.SignatureSize);
  if (!hasher || signature.size() <= OWNER_SIZE) return false;

  const uint8_t* certificate = signature.data() + OWNER_SIZE;
  const UINTN length = signature.size() - OWNER_SIZE;
  uint8_t digest[SHA256_DIGEST_SIZE] = {};
  if (IsError(hasher->Hash(hasher, &EFI_HASH_ALGORITHM_SHA256_GUID, 1, &certificate, &length, digest))) return false;
  return std::ranges::any_of(KNOWN_CERTIFICATE_DIGESTS,
                             [&](const auto& known) { return std::ranges::equal(known, digest); });
}

// Nothing for a malformed store.
std::optional<KeyStoreState> GetKeyStoreState(const KeyStore& keys) {
  if (ReadNvram(keys.name, keys.guid, {}) != EFI_BUFFER_TOO_SMALL) return KeyStoreState::Absent;
  const PoolBuffer buffer = GetVariableAlloc(keys.name, keys.guid);
  if (!buffer) return KeyStoreState::Present;
  const ByteSpan store = buffer;
  const std::vector<SignatureList> lists = ParseSignatureLists(store);
  if (lists.empty()) return std::nullopt;

  for (const SignatureList& list : lists) {
    if (StartsWithKnownCertificate(store, list)) return KeyStoreState::KnownCertificate;
    if (list.header.SignatureListSize < MIN_SEARCHED_LIST_SIZE) break;
  }
  const PoolBuffer factory = GetVariableAlloc(keys.defaultName, EFI_GLOBAL_VARIABLE);
  const auto beginsDefault = [&](const SignatureList& list) {
    const ByteSpan rest = store.subspan(list.offset);
    return rest.size() >= factory.size() && std::ranges::equal(rest.first(factory.size()), factory);
  };
  if (factory.empty() || std::ranges::none_of(lists, beginsDefault)) return KeyStoreState::Present;
  return store.size() > factory.size() ? KeyStoreState::DefaultAndMore : KeyStoreState::Default;
}

// A mode that the firmware does not have shows as zeroes.
template <typename Value>
EFI_STATUS Mirror(const char16_t* name, const EFI_GUID& guid) {
  return SetBrowserData(BytesOf(ReadNvramValue<Value>(name, guid).value_or(Value{})), &guid, name);
}

}  // namespace

EFI_STATUS ValidateSignatureLists(ByteSpan store, size_t* signatureCount) {
  const std::vector<SignatureList> lists = ParseSignatureLists(store);
  size_t count = 0;
  for (const auto& [offset, header] : lists) {
    count += (header.SignatureListSize - sizeof(header) + header.SignatureSize - 1) / header.SignatureSize;
  }
  if (signatureCount) *signatureCount = count;
  return lists.empty() ? EFI_SECURITY_VIOLATION : EFI_SUCCESS;
}

EFI_STATUS CheckSecureBootKeys() {
  KeyStoreStates states;
  for (size_t i = 0; i < states.size(); ++i) {
    const auto state = GetKeyStoreState(KEY_STORES[i]);
    if (!state) return EFI_SECURITY_VIOLATION;
    states[i] = *state;
  }
  const EFI_STATUS written = WriteNvram(STATES_NAME, SetupFormSetGuid, VARIABLE_BS, BytesOf(states));
  const EFI_STATUS mirrored = MirrorSecureBootState();
  return IsError(written) ? written : mirrored;
}

EFI_STATUS MirrorSecureBootState() {
  // The browser takes data only while this is set, or during a form callback.
  const ScopedFlag loading(Browsing().loadingDefaults);
  EFI_STATUS result = Mirror<KeyStoreStates>(STATES_NAME, SetupFormSetGuid);
  for (const char16_t* name : MODE_NAMES) {
    const EFI_STATUS status = Mirror<uint8_t>(name, EFI_GLOBAL_VARIABLE);
    if (!IsError(result)) result = status;
  }
  return result;
}
