// Lays out a small record or packet, field by field.
#pragma once

#include <string_view>
#include <vector>

#include "platform/bytes.h"

class ByteWriter {
 public:
  // Room for what is to come, so that growing leaves no copies behind in freed memory.
  ByteWriter& Reserve(size_t size) {
    bytes_.reserve(size);
    return *this;
  }
  // A little-endian number or a packed structure.
  template <PlainValue T>
  ByteWriter& Write(const T& value) {
    return WriteBytes(BytesOf(value));
  }

  template <std::unsigned_integral T>
  ByteWriter& WriteBigEndian(T value) {
    for (size_t i = sizeof(T); i-- > 0;) bytes_.push_back(static_cast<uint8_t>(value >> 8 * i));
    return *this;
  }

  ByteWriter& WriteBytes(ByteSpan bytes) {
    for (const uint8_t byte : bytes) bytes_.push_back(byte);
    return *this;
  }

  ByteWriter& WriteZeroes(size_t count) {
    bytes_.resize(bytes_.size() + count);
    return *this;
  }

  // With its terminator.
  ByteWriter& WriteUcs2String(std::u16string_view text) { return WriteBytes(BytesIn(text)).Write(u'\0'); }

  size_t Size() const { return bytes_.size(); }
  ByteSpan Bytes() const { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }
  // For a secret: clears what was written, before the memory goes back.
  void Wipe() { WipeMemory(bytes_.data(), bytes_.size()); }

 private:
  std::vector<uint8_t> bytes_;
};
