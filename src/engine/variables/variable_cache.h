// Setup never edits NVRAM directly. Every question edits the cache, which is written back when the user saves.
#pragma once

#include <vector>

#include "engine/variables/variable_store.h"

// One value per variable index; an empty one is no value.
using ValueArray = std::vector<PoolBuffer>;

// The settings as the driver holds them while it runs: the cache that questions edit, the defaults that can be loaded
// into it, and what has come of the edits.
// The three marks change only through the operations below, so that the rule for a discard lives in one place.
class SettingsSession {
 public:
  ValueArray cache;  // empty while there is no cache
  ValueArray standardDefaults;
  ValueArray manufacturingDefaults;

  bool Changed() const { return changed_; }
  bool ResetRequired() const { return resetRequired_; }
  bool Saved() const { return saved_; }

  void NoteChanged() { changed_ = true; }
  // Filling a page's own lists writes variables, which is not an edit of the user's.
  void ForgetChanged() { changed_ = false; }
  // A setting that takes effect only after a reset was changed, or the user asked for the reset.
  void RequireReset() { resetRequired_ = true; }
  void NoteSaved() { saved_ = true; }
  // On a new run of setup, and when the user leaves it without saving, the earlier save no longer counts.
  void ForgetSaved() { saved_ = false; }
  // A discard takes back the edits that asked for the reset; what was saved before it still needs the reset.
  void DropUnsavedReset() {
    if (!saved_) resetRequired_ = false;
  }

 private:
  bool changed_ = false;        // set by every edit of a setting
  bool resetRequired_ = false;  // setup resets the machine when it ends with this set
  bool saved_ = false;          // settings have been saved, so that a later discard still ends in the reset
};
// Owned by the variable cache for as long as the driver stays: the protocols and other drivers' callbacks reach the
// cache with no argument of ours, and other drivers hold pointers into its buffers.
[[gnu::const]] SettingsSession& Settings();

// Builds the cache from the store. A variable that cannot be read takes its value from `defaults`, when given.
EFI_STATUS LoadVariableCache(const ValueArray* defaults = nullptr);
// Gives `values` a copy of every stored value.
EFI_STATUS ReadStoreCopy(ValueArray& values);
void FreeStoreCopy();
void ReleaseVariableCache();
// Gives the cache and both default arrays, where they exist, one entry per variable of the current tables.
void GrowValueArrays();
// The buffer stays where it is unless the size changed: other drivers hold pointers into it.
void ReloadCacheEntry(uint32_t index);

// A read zero-fills what lies beyond the value; a write grows the value. Both first fill an empty entry from the
// store, and refuse an empty range and NO_STORAGE_OFFSET.
EFI_STATUS ReadCacheRange(ValueArray& values, uint32_t index, size_t offset, MutableByteSpan bytes);
EFI_STATUS WriteCacheRange(ValueArray& values, uint32_t index, size_t offset, ByteSpan bytes);

enum class ValueSource { Cache, Defaults };
// The language variable reads as its 16-bit index in the table of Languages().
EFI_STATUS ReadVariablePart(uint32_t index, size_t offset, size_t width, void* buffer,
                            ValueSource source = ValueSource::Cache);
// The language variable takes a 16-bit index and is stored at once. The three order variables take one 16-bit entry
// and rearrange the others around it.
EFI_STATUS WriteVariablePart(uint32_t index, size_t offset, size_t width, const void* buffer);
// The cache write alone: nothing is stored, announced or marked as changed.
EFI_STATUS WriteVariablePartNoHook(uint32_t index, size_t offset, size_t width, const void* buffer);
// Runs HOOK_VARIABLE_CHANGED and marks the settings changed, unless the variable only holds the engine's bookkeeping.
void NoteVariableChanged(uint32_t index);
// Counts, selections and commands that the pages keep in variables: writing one changes no setting.
bool IsBookkeepingVariable(uint32_t index);

// The cache's own bytes; empty when the variable is not cached.
MutableByteSpan CachedValue(uint32_t index);
// A copy of the cached value, or of its first `size` bytes.
PoolBuffer GetCachedVariable(uint32_t index, size_t size = 0);
// The cached value, else the stored one.
PoolBuffer GetVariableCopy(uint32_t index);
// Replaces the whole cached value, with no conversion and no announcement.
EFI_STATUS SetCachedValue(uint32_t index, ByteSpan value);
