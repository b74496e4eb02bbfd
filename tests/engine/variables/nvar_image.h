// Makes the records of an NVAR store.
#pragma once

#include "engine/settings_fixture.h"

namespace settings {

constexpr uint32_t LAST_RECORD = 0xFFFFFF;

inline Bytes NvarRecord(uint8_t attributes, const Bytes& body, uint32_t next = LAST_RECORD) {
  ByteWriter record;
  record.WriteBytes(Bytes{'N', 'V', 'A', 'R'}).Write(static_cast<uint16_t>(10 + body.size()));
  return record.Write(next | uint32_t{attributes} << 24).WriteBytes(body).Take();
}

// Valid, with VENDOR inline and an 8-bit name.
inline Bytes NamedNvar(const std::string& name, const Bytes& data, uint32_t next = LAST_RECORD, uint8_t more = 0) {
  return NvarRecord(0x86 | more, Join({ToBytes(::BytesOf(VENDOR)), Ascii(name), data}), next);
}

}  // namespace settings
