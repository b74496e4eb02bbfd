#include "update/net/dns_message.h"

#include "engine/support/print.h"
#include "engine/support/strings.h"
#include "platform/byte_reader.h"
#include "platform/byte_writer.h"

namespace {

constexpr uint16_t FLAG_RESPONSE = 0x8000;
constexpr uint16_t FLAG_RECURSION_DESIRED = 0x0100;
constexpr uint16_t FLAG_RECURSION_AVAILABLE = 0x0080;
constexpr uint32_t TYPE_A_CLASS_IN = 0x0001'0001;
constexpr uint16_t QUESTION_COUNT = 1;
constexpr size_t HEADER_SIZE = 12;
constexpr size_t MAX_LABEL_LENGTH = 63;
constexpr size_t MAX_HOST_LENGTH = 253;
constexpr uint8_t NAME_POINTER = 0xC0;

std::nullopt_t Refuse(const char* reason) {
  DebugPrint("%a\n", reason);
  return std::nullopt;
}

// A name is labels that end in a zero or in a pointer; most answers have only the pointer.
void SkipName(ByteReader& reader) {
  while (const uint8_t length = reader.Read<uint8_t>()) {
    if (length >= NAME_POINTER) return reader.Skip(1);
    reader.Skip(length);
  }
}

std::optional<EFI_IPv4_ADDRESS> FindAddress(ByteReader& reader, uint16_t answers) {
  for (; answers > 0; --answers) {
    SkipName(reader);
    const auto typeAndClass = reader.ReadBigEndian<uint32_t>();
    reader.Skip(sizeof(uint32_t));  // Time to live.
    const ByteSpan data = reader.ReadBytes(reader.ReadBigEndian<uint16_t>());
    if (reader.Failed()) break;
    if (typeAndClass == TYPE_A_CLASS_IN && data.size() >= sizeof(EFI_IPv4_ADDRESS)) {
      return ReadAt<EFI_IPv4_ADDRESS>(data.last(sizeof(EFI_IPv4_ADDRESS)), 0);
    }
  }
  return Refuse("no IP answer!");
}

}  // namespace

std::vector<uint8_t> BuildDnsQuery(uint16_t transactionId, std::string_view host) {
  if (host.empty() || host.size() > MAX_HOST_LENGTH) return {};
  ByteWriter query;
  query.WriteBigEndian(transactionId).WriteBigEndian(FLAG_RECURSION_DESIRED).WriteBigEndian(QUESTION_COUNT);
  query.WriteZeroes(HEADER_SIZE - query.Size());
  for (const std::string_view label : SplitList(host, '.')) {
    if (label.size() > MAX_LABEL_LENGTH) return {};
    query.Write<uint8_t>(label.size()).WriteBytes(BytesIn(label));
  }
  return query.Write<uint8_t>(0).WriteBigEndian(TYPE_A_CLASS_IN).Take();
}

std::optional<EFI_IPv4_ADDRESS> DnsCheckAnswer(ByteSpan query, ByteSpan reply) {
  ByteReader reader(reply);
  const auto transactionId = reader.Read<uint16_t>();
  const auto flags = reader.ReadBigEndian<uint16_t>();
  const auto questions = reader.ReadBigEndian<uint16_t>();
  const auto answers = reader.ReadBigEndian<uint16_t>();
  reader.Seek(HEADER_SIZE);
  const ByteSpan name = query.first(query.size() - sizeof(TYPE_A_CLASS_IN)).subspan(HEADER_SIZE);

  if (transactionId != ReadAt<uint16_t>(query, 0)) return Refuse("Transaction ID wrong!");
  if (!(flags & (FLAG_RESPONSE | FLAG_RECURSION_DESIRED)) || !(flags & FLAG_RECURSION_AVAILABLE)) {
    return Refuse("Query error: not standard query!");
  }
  if (questions != QUESTION_COUNT) return Refuse("question count wrong!");
  if (!std::ranges::equal(reader.ReadBytes(name.size()), name)) return Refuse("question query wrong!");
  if (reader.ReadBigEndian<uint32_t>() != TYPE_A_CLASS_IN) return Refuse("Not Type A,Class IN!");
  return FindAddress(reader, answers);
}
