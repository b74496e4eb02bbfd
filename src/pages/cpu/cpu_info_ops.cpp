#include "pages/cpu/cpu_info_ops.h"

#include <algorithm>

#include "pages/cpu/cpu_registers.h"

namespace {

// 1 when the processor runs from its own clock, which cannot be raised.
constexpr uint32_t TOKEN_FIXED_CLOCK = 40;
constexpr uint32_t AUTO_REFERENCE_CLOCK = 1'006'000;

uint8_t ReadExtendedCmos(uint8_t index) {
  constexpr uint16_t INDEX_PORT = 0x72, DATA_PORT = 0x73;
  IoWrite8(INDEX_PORT, index);
  return IoRead8(DATA_PORT);
}

}  // namespace

uint32_t CpuInfoOps::GetSavedCoreMhz() const {
  constexpr uint8_t SAVED_FID = 0x66, SAVED_DID = 0x65;
  const uint8_t fid = ReadExtendedCmos(SAVED_FID);
  return FidDidToMhz(fid, ReadExtendedCmos(SAVED_DID));
}

Pstate CpuInfoOps::ReadPstate(uint32_t number) const {
  const uint64_t state = ReadMsr(MSR_FIRST_PSTATE + number);
  return {.fid = BitField(state, 0, 7), .did = BitField(state, 8, 13), .vid = BitField(state, 14, 21)};
}

uint32_t CpuInfoOps::FidDidToMhz(uint32_t fid, uint32_t did) const { return did != 0 ? fid * 200 / did : 0; }

uint32_t CpuInfoOps::GetPstateMhz(uint32_t number) const {
  const Pstate state = ReadPstate(number);
  return FidDidToMhz(state.fid, state.did);
}

uint32_t CpuInfoOps::ReadCoreVid() const {
  constexpr uint32_t CORE_VOLTAGE_STATUS = 0x5A054;
  return BitField(ReadSmn(CORE_VOLTAGE_STATUS), 24, 31);
}

uint32_t CpuInfoOps::GetCoreVoltage() const {
  constexpr uint32_t VID_OFF = 248, VID_STEP = 625;
  return (VID_OFF - std::min(ReadCoreVid(), VID_OFF)) * VID_STEP;
}

uint32_t CpuInfoOps::GetReferenceClock(const ReferenceClockSettings& settings) const {
  if (ReadConfigToken8(TOKEN_FIXED_CLOCK) == 1 || settings.mode == CLOCK_MODE_DEFAULT) return NOMINAL_REFERENCE_CLOCK;
  if (settings.mode == CLOCK_MODE_AUTO) return AUTO_REFERENCE_CLOCK;
  const bool raised = settings.clockA != 0 && settings.clockA != NOMINAL_REFERENCE_CLOCK;
  if (settings.mode == CLOCK_MODE_MEMORY_PROFILE && !raised) return NOMINAL_REFERENCE_CLOCK;
  const uint32_t chosen = settings.flag == 1 ? settings.clockA : settings.clockB;
  return chosen != 0 ? chosen : NOMINAL_REFERENCE_CLOCK;
}

uint32_t CpuInfoOps::GetMemoryMhz(const MemoryClockSettings& settings) const {
  const bool nominal = settings.mode == CLOCK_MODE_DEFAULT || settings.referenceClock == 0;
  const uint64_t reference = nominal ? NOMINAL_REFERENCE_CLOCK : settings.referenceClock;
  return GetMemoryClock().clock * reference / (10 * NOMINAL_REFERENCE_CLOCK);
}

uint8_t CpuInfoOps::ReadMemoryClockCode() const {
  constexpr uint32_t DRAM_CONFIGURATION = 0x200;
  const uint8_t code = BitField(ReadSmn(UMC_CHANNEL_B + DRAM_CONFIGURATION), 0, 6);
  return code != 0 ? code : BitField(ReadSmn(UMC_CHANNEL_A + DRAM_CONFIGURATION), 0, 6);
}

MemoryClock CpuInfoOps::GetMemoryClock() const {
  constexpr MemoryClock UNLISTED = {13333, 3};
  const auto entry = std::ranges::find(memoryClocks_, ReadMemoryClockCode(), &MemoryClockEntry::code);
  if (entry == memoryClocks_.end()) return UNLISTED;
  return {entry->clock, static_cast<size_t>(entry - memoryClocks_.begin()) + 1};
}

uint8_t CpuInfoOps::MemoryMhzToCode(uint32_t clock) const {
  const auto entry = std::ranges::lower_bound(memoryClocks_, clock, {}, &MemoryClockEntry::clock);
  return entry != memoryClocks_.end() ? entry->code : 0;
}

uint32_t CpuInfoOps::MemoryCodeToMhz(uint8_t code) const {
  const auto entry = std::ranges::find(memoryClocks_, code, &MemoryClockEntry::code);
  return entry != memoryClocks_.end() ? entry->clock : 0;
}

std::optional<uint32_t> ReadCoreMhz(std::span<const uint8_t>) {
  const auto ops = InstallCpuFamilyOps();
  return ops ? std::optional(ops->GetCoreMhz()) : std::nullopt;
}
