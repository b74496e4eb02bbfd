/*
 * Tests the variable cache between the setup forms and their storage, which is NVRAM or another
 * driver, and the user defaults built on it. A typical test fills the stores, loads the cache,
 * edits through it and then compares the cached with the stored value. Loading comes after the
 * stores and records are prepared, because edits and snapshots work on what was loaded. Both
 * suites use the same fixture, which supplies the machine and the driver.
 */
#include "engine/forms/defaults.h"
#include "engine/hii/language.h"
#include "engine/settings_fixture.h"
#include "engine/variables/stored_value.h"
#include "engine/variables/user_defaults.h"
#include "engine/variables/variable_store.h"

namespace settings {
namespace {

using Cache = SettingsTest;

Bytes Read(uint32_t index, size_t offset, size_t width) {
  // The filler shows up in the result if a successful read leaves bytes unwritten. An empty result
  // means that the read failed.
  Bytes bytes(width, 0xAA);
  return IsError(ReadVariablePart(index, offset, width, bytes.data())) ? Bytes() : bytes;
}

TEST_F(Cache, EditsGrowTheValueAndReachTheStoreOnlyWhenWritten) {
  Store(0, {1, 2});
  ASSERT_EQ(LoadVariableCache(), EFI_SUCCESS);
  // Reading past the end of an existing value succeeds and gives zeros: offset 1 of {1, 2} yields
  // 2, then two zeros.
  EXPECT_EQ(Read(0, 1, 3), (Bytes{2, 0, 0}));
  EXPECT_EQ(Read(0, 50, 1), Bytes{0});
  EXPECT_EQ(Read(2, 0, 1), Bytes()) << "an absent variable has no parts";

  // Writing offset 3 of a two-byte value grows it to four bytes and clears the gap at offset 2.
  EXPECT_EQ(Edit(0, 3, {9}), EFI_SUCCESS);
  EXPECT_EQ(Edit(0, NO_STORAGE_OFFSET, {9}), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Edit(FIXED_VARIABLE_COUNT, 0, {9}), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Cached(0), (Bytes{1, 2, 0, 9}));
  EXPECT_EQ(Stored(0), (Bytes{1, 2}));

  machine.Nvram().FailNthWrite(1);
  EXPECT_EQ(WriteVariableByIndex(0, CachedValue(0)), EFI_DEVICE_ERROR);
  EXPECT_EQ(Cached(0), (Bytes{1, 2, 0, 9})) << "a failed save keeps the edit";
  // The cached bytes must keep their address through a write that is given those same bytes and
  // through a reload, or a span taken earlier would dangle.
  const uint8_t* handedOut = CachedValue(0).data();
  EXPECT_EQ(WriteVariableByIndex(0, CachedValue(0)), EFI_SUCCESS);
  EXPECT_EQ(Stored(0), (Bytes{1, 2, 0, 9}));
  LoadVariableCache();
  EXPECT_EQ(CachedValue(0).data(), handedOut);
}

TEST_F(Cache, ARefusedWriteFailsASaveOnlyWhenAnEditIsLost) {
  const uint32_t nic = AddNicVarstore({1});
  driver.reply = u"nonsense";
  driver.routeStatus = EFI_NOT_FOUND;
  AddByteQuestion(1, nic, 0, {5});
  Store(0, {1});
  machine.Nvram().FailWritesOf(u"Var0", EFI_WRITE_PROTECTED);
  LoadDefaultOrders();
  LoadVariableCache(&Settings().standardDefaults);
  // Covers both routes, NVRAM and the driver. Before an edit a refused write loses nothing, so the
  // save succeeds; after the edit to 2 the same refusal has to be reported.
  for (const uint32_t index : {0u, nic}) {
    EXPECT_EQ(SaveCachedVariable(index), EFI_SUCCESS);
    Edit(index, 0, {2});
    EXPECT_TRUE(IsError(SaveCachedVariable(index)));
  }
}

TEST_F(Cache, ADriverThatHoldsARefusedValueHasNotStoredIt) {
  const uint32_t nic = AddNicVarstore({1});
  AddByteQuestion(1, nic, 0, {5});
  LoadDefaultOrders();
  LoadVariableCache(&Settings().standardDefaults);
  driver.routeStatus = EFI_DEVICE_ERROR;
  // The driver now takes over the value although it returns an error. Reading it back would show
  // the edit, so the save has to go by the returned status.
  driver.keepsRefused = true;
  EXPECT_EQ(SaveCachedVariable(nic), EFI_SUCCESS);
  EXPECT_TRUE(driver.routed.empty()) << "what the driver holds is not routed back";
  Edit(nic, 0, {2});
  EXPECT_EQ(SaveCachedVariable(nic), EFI_DEVICE_ERROR);
  EXPECT_EQ(driver.block, Bytes{2});
}

TEST_F(Cache, OnlyEditsOfSettingsCountAsChanges) {
  LoadVariableCache();
  const uint8_t one = 1;
  // Edits of these variables must not make setup believe that the user changed a setting, and
  // neither must the write below that goes round the hook.
  for (const uint32_t index : {4, 9, 15, 17, 20, 22, 24}) Edit(index, 0, {1});
  WriteVariablePartNoHook(0, 0, 1, &one);
  EXPECT_FALSE(Settings().Changed());
  Edit(16, 0, {1});
  EXPECT_TRUE(Settings().Changed());
}

TEST_F(Cache, TheRecordDecidesWhereAndHowAVariableIsStored) {
  // Var2 already exists with attributes of its own, which the later write has to keep; Var0 does
  // not exist and gets the default ones.
  machine.Nvram().Set(u"Var2", VENDOR, {1}, VARIABLE_BS);
  GetVariableRecord(2)->flags = 0;
  GetVariableRecord(16)->flags |= VARIABLE_FLAG_NEVER_WRITTEN;
  GetVariableRecord(17)->flags |= VARIABLE_FLAG_CACHE_ONLY;
  GetVariableRecord(17)->size = 2;
  const uint32_t nic = AddNicVarstore({1, 2});
  LoadVariableCache();
  // Nothing is stored for variable 17, yet its record's size of 2 gives it a zero byte at offset
  // 1.
  EXPECT_EQ(Read(17, 1, 1), Bytes{0});
  // All five writes report success, even the one to variable 16, which reaches neither NVRAM nor
  // the cache.
  for (const uint32_t index : {0u, 2u, 16u, 17u, nic}) EXPECT_EQ(WriteVariableByIndex(index, Bytes{7, 8}), EFI_SUCCESS);

  EXPECT_EQ(machine.Nvram().Find(u"Var0", VENDOR)->attributes, VARIABLE_NV_BS_RT);
  EXPECT_EQ(*machine.Nvram().Find(u"Var2", VENDOR), (sandbox::Variable{u"Var2", VENDOR, VARIABLE_BS, {7, 8}}));
  // The joined result is empty only if all four parts are.
  EXPECT_EQ(Join({Stored(16), Cached(16), Stored(17), Stored(nic)}), Bytes());
  EXPECT_EQ(driver.block, (Bytes{7, 8}));
  LoadVariableCache();
  // A value held only in the cache has no stored copy to come back from, so a reload must leave it
  // alone.
  EXPECT_EQ(Cached(17), (Bytes{7, 8}));
}

// A value of the record's size or less is read in one call, a larger one in two, and each is read whole.
TEST_F(Cache, AStoredValueIsReadInOneCallWhereItFitsTheRecord) {
  GetVariableRecord(0)->size = 4;
  for (const Bytes& value : {Bytes{1, 2, 3, 4}, Bytes{5, 6}, Bytes{1, 2, 3, 4, 5, 6, 7}}) {
    Store(0, value);
    // Starts the count afresh, so that only the read below is measured.
    machine.Nvram().ForgetAccesses();
    EXPECT_EQ(ToBytes(ReadVariableByIndex(0)), value);
    // For seven bytes against a size of 4 the first call only learns the real size and the second
    // fetches the value.
    EXPECT_EQ(machine.Nvram().ReadCalls(), value.size() > 4 ? 2u : 1u);
  }
}

// The buffer of the record's size only spares a call: without memory for it, a value that is absent or small is still
// read, and a record without attributes still adopts them.
TEST_F(Cache, AStoredValueIsReadWithoutMemoryForTheRecordsSize) {
  VariableRecord& record = *GetVariableRecord(0);
  record.size = 4000;
  record.attributes = 0;
  // Fails only the next allocation, so it is armed again before the second read.
  machine.Pool().FailNth(1);
  const std::optional<PoolBuffer> absent = ReadStoredValue(0);
  // An absent variable is a present but empty buffer, which keeps it apart from a read that
  // failed.
  ASSERT_TRUE(absent.has_value());
  EXPECT_TRUE(absent->empty());
  EXPECT_EQ(record.attributes, VARIABLE_NV_BS_RT);

  Store(0, {1, 2});
  machine.Pool().FailNth(1);
  EXPECT_EQ(ToBytes(ReadVariableByIndex(0)), (Bytes{1, 2}));
}

TEST_F(Cache, ReloadingKeepsThePageCountAndFillsGapsFromTheDefaults) {
  Store(VARIABLE_DYNAMIC_PAGE_COUNT, {1, 0, 5});
  LoadVariableCache();
  // Changes all three bytes in the cache only. The reload keeps the first two, the page count, and
  // takes the third from the store again, giving {9, 9, 5}.
  Edit(VARIABLE_DYNAMIC_PAGE_COUNT, 0, {9, 9, 9});
  ValueArray defaults(GetVariableCount());
  // Variable 2 is absent from the store, so its default fills the gap. Defaults are found by the
  // variable's index.
  defaults[2] = PoolBuffer::CopyOf(Bytes{4});
  LoadVariableCache(&defaults);
  EXPECT_EQ(Cached(VARIABLE_DYNAMIC_PAGE_COUNT), (Bytes{9, 9, 5}));
  EXPECT_EQ(Cached(2), Bytes{4});
}

TEST_F(Cache, TheLanguageIsEditedByIndexAndStoredAtOnce) {
  machine.Nvram().Set(u"PlatformLangCodes", EFI_GLOBAL_VARIABLE, Ascii("fr;en-US"));
  Store(VARIABLE_LANGUAGE, Ascii("en-US"));
  InitPlatformLanguage();
  LoadVariableCache();
  // NVRAM holds the language as text, but the cache shows its place in the list as a 16-bit
  // number: "en-US" is 1 in "fr;en-US". The second word is padding.
  EXPECT_EQ(Read(VARIABLE_LANGUAGE, 0, 4), Words({1, 0}));
  // Two languages allow only 0 and 1.
  EXPECT_EQ(Edit(VARIABLE_LANGUAGE, 0, Words({2})), EFI_INVALID_PARAMETER);

  machine.Nvram().FailNthWrite(1);
  EXPECT_EQ(Edit(VARIABLE_LANGUAGE, 0, Words({0})), EFI_DEVICE_ERROR);
  // After a failed write the index still names the stored language, so the two do not drift apart.
  EXPECT_EQ(Read(VARIABLE_LANGUAGE, 0, 2), Words({1}));

  EXPECT_EQ(Edit(VARIABLE_LANGUAGE, 0, Words({0})), EFI_SUCCESS);
  // No save was called: the edit itself wrote the text, and strings are now looked up in French.
  EXPECT_EQ(Stored(VARIABLE_LANGUAGE), Ascii("fr"));
  EXPECT_EQ(Read(VARIABLE_LANGUAGE, 0, 2), Words({0}));
  EXPECT_EQ(GetHiiString(1), u"Français");
}

TEST_F(Cache, RunningOutOfMemoryNeverLeavesAWrongValue) {
  Store(0, Bytes(300, 1));
  LoadVariableCache();
  machine.Pool().FailLargerThan(1000);
  // The edit needs 2001 bytes, above the limit of 1000. It must fail before touching the old
  // value.
  EXPECT_EQ(Edit(0, 2000, {5}), EFI_OUT_OF_RESOURCES);
  machine.Pool().StopFailing();
  EXPECT_EQ(Cached(0), Bytes(300, 1));
}

using UserDefaults = SettingsTest;

Bytes SnapshotEntry(uint32_t index, std::u16string name, const Bytes& value) {
  // The name field has a fixed 40 characters, padded with zeros. An entry is the index, the
  // value's size, the GUID, the name and then the value.
  name.resize(40);
  ByteWriter entry;
  entry.Write(index).Write(static_cast<uint16_t>(value.size())).Write(VENDOR).WriteBytes(BytesIn(name));
  return entry.WriteBytes(value).Take();
}

TEST_F(UserDefaults, AreStoredAndRestoredWithoutTheBootOrder) {
  Store(0, {1, 2});
  Store(VARIABLE_BOOT_ORDER, Words({1}));
  LoadVariableCache();
  // Without a snapshot nothing is restored, so no reset is asked for either.
  EXPECT_EQ(RestoreVariableSnapshot(), EFI_NOT_FOUND);
  EXPECT_FALSE(Settings().ResetRequired());

  machine.Nvram().FailNthWrite(1, EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(TakeVariableSnapshot(), EFI_OUT_OF_RESOURCES);
  // A snapshot that could not be stored must not stay in the cache, where a restore would find it.
  EXPECT_EQ(Cached(VARIABLE_USER_DEFAULTS), Bytes());
  ASSERT_EQ(TakeVariableSnapshot(), EFI_SUCCESS);
  // The count leaves out six of the fixed variables, and the first entry belongs to variable 0.
  const Bytes start = Join({Words({FIXED_VARIABLE_COUNT - 6, 0}), SnapshotEntry(0, u"Var0", {1, 2})});
  EXPECT_EQ(ToBytes(ByteSpan(Stored(VARIABLE_USER_DEFAULTS)).first(start.size())), start);

  Edit(0, 0, {8, 8});
  // Changed after the snapshot, so the check below shows that restoring leaves the boot order
  // alone.
  SetCachedValue(VARIABLE_BOOT_ORDER, Words({2}));
  EXPECT_EQ(RestoreVariableSnapshot(), EFI_SUCCESS);
  EXPECT_EQ(Cached(0), (Bytes{1, 2}));
  EXPECT_EQ(Cached(VARIABLE_BOOT_ORDER), Words({2}));
  EXPECT_TRUE(Settings().ResetRequired());
}

TEST_F(UserDefaults, LeaveOutOtherDriversOnlyWhenTooLargeForNvram) {
  const uint32_t nic = AddNicVarstore({5, 6});
  Store(0, {1, 2});
  for (const bool tooLarge : {false, true}) {
    LoadVariableCache();
    // This status stands for a value too large to store. The snapshot is then tried again without
    // the other drivers' variables and still succeeds.
    if (tooLarge) machine.Nvram().FailNthWrite(1, EFI_INVALID_PARAMETER);
    ASSERT_EQ(TakeVariableSnapshot(), EFI_SUCCESS);
    Edit(0, 0, {8, 8});
    Edit(nic, 0, {9, 9});
    EXPECT_EQ(RestoreVariableSnapshot(), EFI_SUCCESS);
    EXPECT_EQ(Cached(0), (Bytes{1, 2}));
    // When left out, the driver's variable keeps the edit {9, 9}; otherwise it returns to {5, 6}.
    EXPECT_EQ(Cached(nic), tooLarge ? (Bytes{9, 9}) : (Bytes{5, 6}));
  }
}

TEST_F(UserDefaults, FollowAVariableThatMovedButNotOneThatChangedSize) {
  const uint32_t nic = AddNicVarstore({0, 0});
  Store(0, {1, 2});
  // Var0's entry has three bytes where the variable has two, so it is skipped. Nic's entry carries
  // an outdated index and is matched by its name instead.
  const Bytes entries = Join({SnapshotEntry(0, u"Var0", {7, 7, 7}), SnapshotEntry(900, u"Nic", {5, 6})});
  Store(VARIABLE_USER_DEFAULTS, Join({Words({3, 0}), entries}));
  LoadVariableCache();
  EXPECT_EQ(RestoreVariableSnapshot(), EFI_NOT_FOUND) << "it claims an entry too many";
  // The count is checked against the data before anything is applied, so even the good entry is
  // not restored.
  EXPECT_EQ(Cached(nic), (Bytes{0, 0}));

  // Lowers the count from 3 to 2 in the cached snapshot, which is the copy that a restore reads.
  Edit(VARIABLE_USER_DEFAULTS, 0, {2});
  EXPECT_EQ(RestoreVariableSnapshot(), EFI_SUCCESS);
  EXPECT_EQ(Cached(0), (Bytes{1, 2}));
  EXPECT_EQ(Cached(nic), (Bytes{5, 6}));
}

}  // namespace
}  // namespace settings
