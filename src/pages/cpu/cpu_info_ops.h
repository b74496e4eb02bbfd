// Reads the clocks, the voltage and the memory speed of one processor generation.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "post/board_query.h"

// Reference clocks are in units of 100 Hz, memory clocks in tenths of a MHz.
constexpr uint32_t NOMINAL_REFERENCE_CLOCK = 1'000'000;

enum ClockMode : uint16_t { CLOCK_MODE_AUTO = 0, CLOCK_MODE_DEFAULT = 3, CLOCK_MODE_MEMORY_PROFILE = 6 };

struct [[gnu::packed]] ReferenceClockSettings {
  ClockMode mode;
  uint8_t flag;  // 1 chooses clockA
  uint32_t clockA;
  uint32_t clockB;
};

struct [[gnu::packed]] MemoryClockSettings {
  ClockMode mode;
  uint32_t referenceClock;
};

struct MemoryClockEntry {
  uint8_t code;
  uint16_t clock;
};
using MemoryClockTable = std::span<const MemoryClockEntry>;

// The clock that most of the controller's codes stand for.
constexpr MemoryClockEntry ThirdsClock(uint8_t code) { return {code, static_cast<uint16_t>(code * 2000 / 3)}; }

struct MemoryClock {
  uint32_t clock;
  size_t position;  // in the table, from 1
};

struct Pstate {
  uint32_t fid;
  uint32_t did;
  uint32_t vid;
};

// As it stands, this serves generations 2, 5 and 6; the others override what differs. A zero divisor gives 0 MHz.
class CpuInfoOps {
 public:
  CpuInfoOps(BoardCpuType type, MemoryClockTable memoryClocks) : type(type), memoryClocks_(memoryClocks) {}
  virtual ~CpuInfoOps() = default;

  virtual uint32_t GetCoreMhzUpperBound() const { return 6375; }
  virtual uint32_t GetCoreMhzLowerBound() const { return 2300; }
  virtual uint32_t GetCoreMhzStep() const { return 25; }
  virtual uint32_t GetSavedCoreMhz() const;
  virtual Pstate ReadPstate(uint32_t number) const;
  virtual uint32_t FidDidToMhz(uint32_t fid, uint32_t did) const;
  uint32_t GetPstateMhz(uint32_t number) const;
  uint32_t GetCoreMhz() const { return GetPstateMhz(0); }
  // In units of 10 microvolts.
  uint32_t GetCoreVoltage() const;
  virtual bool CheckPartSignature() const { return false; }

  uint32_t GetReferenceClock(const ReferenceClockSettings& settings) const;
  uint32_t GetMemoryMhz(const MemoryClockSettings& settings) const;
  MemoryClock GetMemoryClock() const;
  // The first code that is at least as fast; 0 when there is none.
  virtual uint8_t MemoryMhzToCode(uint32_t clock) const;
  // 0 for an unknown code.
  virtual uint32_t MemoryCodeToMhz(uint8_t code) const;

  const BoardCpuType type;

 protected:
  virtual uint32_t ReadCoreVid() const;
  virtual uint8_t ReadMemoryClockCode() const;

 private:
  MemoryClockTable memoryClocks_;
};

// The operations for the board's processor; null when this deliverable is not built for it. Each defines its own.
std::unique_ptr<CpuInfoOps> InstallCpuFamilyOps();
// GetCoreMhz of the operation set for the board's processor; nothing when this build has no set for it.
std::optional<uint32_t> ReadCoreMhz(std::span<const uint8_t> overclockSettings);
