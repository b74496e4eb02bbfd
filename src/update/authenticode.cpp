#include "update/authenticode.h"

#include <mbedtls/asn1.h>
#include <mbedtls/sha256.h>
#include <mbedtls/x509_crt.h>

#include <array>
#include <optional>

#include "engine/support/print.h"
#include "platform/byte_reader.h"
#include "platform/scope_exit.h"

namespace {

using Digest = std::array<uint8_t, 32>;

constexpr uint16_t DOS_MAGIC = 0x5A4D;
constexpr size_t PE_HEADER_POINTER = 0x3C;
constexpr uint32_t PE_MAGIC = 0x4550;
constexpr uint16_t PE32_PLUS_MAGIC = 0x20B;
// From the PE header.
constexpr size_t OPTIONAL_MAGIC_OFFSET = 24;
constexpr size_t CHECKSUM_OFFSET = 88;
constexpr size_t DIRECTORY_COUNT_OFFSET = 132;
constexpr size_t CERTIFICATE_DIRECTORY_OFFSET = 168;
constexpr uint32_t CERTIFICATE_DIRECTORY_INDEX = 4;

struct DataDirectory {
  uint32_t offset;
  uint32_t size;
};

struct CertificateHeader {
  uint32_t length;
  uint16_t revision;
  uint16_t type;
};
constexpr uint16_t CERTIFICATE_TYPE_PKCS7 = 2;

constexpr uint8_t INTEGER = MBEDTLS_ASN1_INTEGER;
constexpr uint8_t OCTETS = MBEDTLS_ASN1_OCTET_STRING;
constexpr uint8_t OID = MBEDTLS_ASN1_OID;
constexpr uint8_t SEQUENCE = MBEDTLS_ASN1_CONSTRUCTED | MBEDTLS_ASN1_SEQUENCE;
constexpr uint8_t SET = MBEDTLS_ASN1_CONSTRUCTED | MBEDTLS_ASN1_SET;
constexpr uint8_t FIELD_0 = MBEDTLS_ASN1_CONSTRUCTED | MBEDTLS_ASN1_CONTEXT_SPECIFIC;
constexpr uint8_t FIELD_1 = FIELD_0 | 1;

constexpr uint8_t OID_SIGNED_DATA[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x07, 0x02};
constexpr uint8_t OID_MESSAGE_DIGEST[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x09, 0x04};
constexpr uint8_t OID_INDIRECT_DATA[] = {0x2B, 0x06, 0x01, 0x04, 0x01, 0x82, 0x37, 0x02, 0x01, 0x04};
constexpr uint8_t OID_SHA256[] = {0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x02, 0x01};

Digest Sha256(std::initializer_list<ByteSpan> pieces) {
  mbedtls_sha256_context context;
  mbedtls_sha256_init(&context);
  mbedtls_sha256_starts_ret(&context, 0);
  for (const ByteSpan piece : pieces) mbedtls_sha256_update_ret(&context, piece.data(), piece.size());
  Digest digest = {};
  mbedtls_sha256_finish_ret(&context, digest.data());
  return digest;
}

// Walks DER elements. A mismatch gives an empty element and sets the flag that all readers of a message share.
class DerReader {
 public:
  DerReader(ByteSpan bytes, bool& failed) : rest_(bytes), failed_(failed) {}

  bool NextIs(uint8_t tag) const { return !rest_.empty() && rest_.front() == tag; }
  ByteSpan Rest() const { return rest_; }

  ByteSpan Take(uint8_t tag) {
    auto* position = const_cast<uint8_t*>(rest_.data());
    const uint8_t* end = position + rest_.size();
    size_t length = 0;
    if (mbedtls_asn1_get_tag(&position, end, &length, tag) != 0) {
      failed_ = true;
      return rest_ = {};
    }
    rest_ = ByteSpan(position + length, end);
    return {position, length};
  }

  DerReader Enter(uint8_t tag) { return {Take(tag), failed_}; }
  void ExpectOid(ByteSpan oid) { failed_ |= !std::ranges::equal(Take(OID), oid); }

 private:
  ByteSpan rest_;
  bool& failed_;
};

struct SignedFile {
  Digest digest;
  ByteSpan pkcs7;
};

// Digests the file from end to end, less the three places that signing changes. That is the Authenticode digest of
// every file without gaps between its sections, and leaves no byte that a loader reads uncovered.
std::optional<SignedFile> ReadSignedFile(ByteSpan file) {
  const size_t header = ReadAt<uint32_t>(file, PE_HEADER_POINTER);
  if (ReadAt<uint16_t>(file, 0) != DOS_MAGIC || ReadAt<uint32_t>(file, header) != PE_MAGIC ||
      ReadAt<uint16_t>(file, header + OPTIONAL_MAGIC_OFFSET) != PE32_PLUS_MAGIC ||
      ReadAt<uint32_t>(file, header + DIRECTORY_COUNT_OFFSET) <= CERTIFICATE_DIRECTORY_INDEX) {
    return std::nullopt;
  }
  const auto table = ReadAt<DataDirectory>(file, header + CERTIFICATE_DIRECTORY_OFFSET);

  ByteReader reader(file);
  const ByteSpan beforeChecksum = reader.ReadBytes(header + CHECKSUM_OFFSET);
  reader.Skip(sizeof(uint32_t));
  const ByteSpan beforeDirectory = reader.ReadBytes(header + CERTIFICATE_DIRECTORY_OFFSET - reader.Position());
  reader.Skip(sizeof(DataDirectory));
  if (table.offset < reader.Position()) return std::nullopt;
  const ByteSpan beforeTable = reader.ReadBytes(table.offset - reader.Position());
  if (table.size != reader.Remaining()) return std::nullopt;
  const auto certificate = reader.Read<CertificateHeader>();
  if (certificate.length < sizeof(certificate) || certificate.type != CERTIFICATE_TYPE_PKCS7) return std::nullopt;
  const ByteSpan pkcs7 = reader.ReadBytes(certificate.length - sizeof(certificate));
  if (reader.Failed()) return std::nullopt;
  return SignedFile{Sha256({beforeChecksum, beforeDirectory, beforeTable}), pkcs7};
}

// A chain: the signature covers the attributes, which hold the content's digest, which holds the file's.
struct Signature {
  ByteSpan fileDigest;
  ByteSpan content;
  ByteSpan contentDigest;
  ByteSpan attributes;  // From their length on, without the tag.
  ByteSpan value;
};

void ReadContent(DerReader contentInfo, Signature& signature) {
  contentInfo.ExpectOid(OID_INDIRECT_DATA);
  DerReader content = contentInfo.Enter(FIELD_0).Enter(SEQUENCE);
  signature.content = content.Rest();
  content.Take(SEQUENCE);  // The kind of file.
  DerReader digestInfo = content.Enter(SEQUENCE);
  digestInfo.Enter(SEQUENCE).ExpectOid(OID_SHA256);
  signature.fileDigest = digestInfo.Take(OCTETS);
}

void ReadSigner(DerReader signer, Signature& signature) {
  signer.Take(INTEGER);
  signer.Take(SEQUENCE);  // Who claims to have signed; only the key decides.
  signer.Enter(SEQUENCE).ExpectOid(OID_SHA256);
  const ByteSpan fromAttributes = signer.Rest();
  if (!signer.NextIs(FIELD_0)) return;
  for (DerReader attributes = signer.Enter(FIELD_0); !attributes.Rest().empty();) {
    DerReader attribute = attributes.Enter(SEQUENCE);
    if (std::ranges::equal(attribute.Take(OID), OID_MESSAGE_DIGEST)) {
      signature.contentDigest = attribute.Enter(SET).Take(OCTETS);
    }
  }
  signature.attributes = fromAttributes.first(fromAttributes.size() - signer.Rest().size()).subspan(1);
  signer.Take(SEQUENCE);
  signature.value = signer.Take(OCTETS);
}

std::optional<Signature> ReadSignature(ByteSpan pkcs7) {
  bool failed = false;
  DerReader message = DerReader(pkcs7, failed).Enter(SEQUENCE);
  message.ExpectOid(OID_SIGNED_DATA);
  DerReader signedData = message.Enter(FIELD_0).Enter(SEQUENCE);
  signedData.Take(INTEGER);
  signedData.Take(SET);
  Signature signature;
  ReadContent(signedData.Enter(SEQUENCE), signature);
  // The certificates and revocation lists that the file brings along count for nothing.
  for (const uint8_t field : {FIELD_0, FIELD_1}) {
    if (signedData.NextIs(field)) signedData.Take(field);
  }
  ReadSigner(signedData.Enter(SET).Enter(SEQUENCE), signature);
  if (failed || signature.value.empty()) return std::nullopt;
  return signature;
}

bool IsSignedBy(const Signature& signature, ByteSpan certificate) {
  mbedtls_x509_crt trusted;
  mbedtls_x509_crt_init(&trusted);
  const ScopeExit release([&] { mbedtls_x509_crt_free(&trusted); });
  // The attributes were signed as a set, and are stored under another tag.
  const Digest digest = Sha256({BytesOf(SET), signature.attributes});
  return mbedtls_x509_crt_parse_der(&trusted, certificate.data(), certificate.size()) == 0 &&
         mbedtls_pk_verify(&trusted.pk, MBEDTLS_MD_SHA256, digest.data(), digest.size(), signature.value.data(),
                           signature.value.size()) == 0;
}

EFI_STATUS Refuse(const char* reason) {
  DebugPrint("The update driver %a\n", reason);
  return EFI_SECURITY_VIOLATION;
}

}  // namespace

EFI_STATUS VerifyAuthenticode(ByteSpan peFile, ByteSpan certificate) {
  const auto file = ReadSignedFile(peFile);
  const auto signature = file ? ReadSignature(file->pkcs7) : std::nullopt;
  if (!signature) return Refuse("has no usable signature");
  if (!std::ranges::equal(signature->fileDigest, file->digest) ||
      !std::ranges::equal(signature->contentDigest, Sha256({signature->content}))) {
    return Refuse("was changed after it was signed");
  }
  return IsSignedBy(*signature, certificate) ? EFI_SUCCESS : Refuse("was signed with another key");
}
