// The one way to read bytes that come from outside: NVRAM, files, other drivers, the wire. A read past the end gives
// zeroes or nothing and marks the reader as failed for good, so a parser reads all it needs and checks once.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/bytes.h"

class ByteReader {
 public:
  explicit ByteReader(ByteSpan bytes) : bytes_(bytes) {}

  // A little-endian number or a packed structure, at any alignment.
  template <PlainValue T>
  T Read() {
    T value{};
    const ByteSpan bytes = ReadBytes(sizeof(T));
    if (!failed_) std::memcpy(&value, bytes.data(), sizeof(T));
    return value;
  }

  template <std::unsigned_integral T>
  T ReadBigEndian() {
    uint64_t value = 0;
    for (const uint8_t byte : ReadBytes(sizeof(T))) value = value << 8 | byte;
    return static_cast<T>(value);
  }

  ByteSpan ReadBytes(size_t count) {
    if (count > Remaining()) Fail();
    if (failed_) return {};
    position_ += count;
    return bytes_.subspan(position_ - count, count);
  }

  // These fail when the terminator is missing.
  std::u16string ReadUcs2String() { return ReadString<char16_t>(); }
  std::string ReadAsciiString() { return ReadString<char>(); }

  void Skip(size_t count) { ReadBytes(count); }
  void Seek(size_t position) {
    if (position > bytes_.size()) Fail();
    if (!failed_) position_ = position;
  }
  void Fail() {
    failed_ = true;
    position_ = bytes_.size();
  }

  // What has not been read yet.
  ByteSpan Rest() const { return bytes_.subspan(position_); }
  size_t Position() const { return position_; }
  size_t Remaining() const { return bytes_.size() - position_; }
  bool AtEnd() const { return Remaining() == 0; }
  bool Failed() const { return failed_; }

 private:
  template <typename Char>
  std::basic_string<Char> ReadString() {
    std::basic_string<Char> text;
    while (const Char character = Read<Char>()) text += character;
    if (failed_) text.clear();
    return text;
  }

  ByteSpan bytes_;
  size_t position_ = 0;
  bool failed_ = false;
};

// The value at an offset, or zero when it does not lie wholly inside the bytes.
template <PlainValue T>
T ReadAt(ByteSpan bytes, size_t offset) {
  ByteReader reader(bytes);
  reader.Seek(offset);
  return reader.Read<T>();
}
