// Where the setup variables live: NVRAM, or the varstore of an HII driver.
#pragma once

#include <optional>
#include <span>

#include "engine/variables/variable_index.h"
#include "platform/pool.h"
#include "platform/uefi/base.h"

// Read and written with GetVariable and SetVariable rather than through config routing.
bool IsNvramVariable(uint32_t index);

// The stored value (the cached one for a cache-only variable); empty when there is none.
PoolBuffer ReadVariableByIndex(uint32_t index);
// Stores the value, then refreshes its cache entry. A null value is refused.
EFI_STATUS WriteVariableByIndex(uint32_t index, ByteSpan value);
// Stores the value and leaves the cache as it is.
EFI_STATUS StoreVariable(uint32_t index, ByteSpan value);

// A save's write of one cached value. A store that refuses a value which nobody changed has lost nothing, so that is
// no failure: one broken driver or locked variable must not keep the user from saving the other settings. A driver's
// varstore is written only when its value differs from what the driver reports.
EFI_STATUS SaveCachedVariable(uint32_t index);
// After a save, the cache entries of the drivers' varstores among these refused ones take what their drivers hold: a
// driver that refused a value would refuse it at every save and so keep the user from ever saving the rest. Our own
// variables keep their edits for another try. Whether any entry was taken back.
bool TakeBackRefusedDriverValues(std::span<const uint32_t> refused);
// Whether a save would store a value that differs from the stored one, listed as a change or not.
bool HasEditsToStore();

// The variable in which a save marks a pending reset.
constexpr uint32_t RESET_MARK_VARSTORE_ID = 0xF017;
std::optional<uint32_t> FindVariableByVarStoreId(uint32_t varStoreId = RESET_MARK_VARSTORE_ID);
