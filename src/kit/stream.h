// Sized sources of bytes, from which pictures and fonts are read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/pool.h"

namespace kit {

class Stream {
 public:
  virtual ~Stream() = default;

  virtual size_t Size() const = 0;
  // Fills the whole buffer or fails.
  virtual bool Read(std::span<uint8_t> buffer) = 0;
  virtual bool Skip(size_t count) = 0;
  virtual bool Rewind() = 0;
  // All of the stream's bytes, valid while it lives; empty when they cannot be read. Moves the position.
  virtual std::span<const uint8_t> Contents();

 private:
  PoolBuffer contents_;
};

class MemoryStream final : public Stream {
 public:
  // Borrows the bytes.
  explicit MemoryStream(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  explicit MemoryStream(PoolBuffer bytes);

  size_t Size() const override { return bytes_.size(); }
  bool Read(std::span<uint8_t> buffer) override;
  bool Skip(size_t count) override;
  bool Rewind() override;
  std::span<const uint8_t> Contents() override { return bytes_; }

 private:
  PoolBuffer owned_;
  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
};

}  // namespace kit
