// The forms packages that the working copy was made from, and the way to get them out of the HII database.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/setup_data/records.h"
#include "platform/uefi/hii_database.h"

struct FormSetClass {
  uint16_t formSetClass = 0;
  uint16_t subclass = 0;

  bool operator==(const FormSetClass&) const = default;
};

// The place of the value of a question that has no varstore.
struct UnstoredValue {
  uint16_t questionId = 0;
  uint16_t offset = 0;
  uint16_t width = 0;
};

// One package list that holds forms.
struct FormSetRecord {
  EFI_HII_HANDLE handle = nullptr;
  Ref<IfrBuffer> package;  // null once the package has been removed
  FormSetClass classes;
  bool parsed = false;
  bool buildTime = false;  // the build-time pages describe it, so it is never a dynamic page set
  bool counted = false;    // in "DynamicPageCount"

  // Values without a varstore live in a variable that is never saved, and keep their places when the package changes.
  std::optional<uint32_t> unstoredVariable;
  std::vector<UnstoredValue> unstoredValues;

  // These two need a package.
  const IfrOp* FormSetOpcode() const;
  size_t PackageLength() const;
};

// Empty without a working copy.
// Owned by the form sets module, which the parser and the HII notifications fill.
[[gnu::const]] std::vector<FormSetRecord>& FormSetRecords();
// Gives the package to the handle's record, which is made if need be.
FormSetRecord& AddFormSetRecord(EFI_HII_HANDLE handle, Ref<IfrBuffer> package);
// Takes the removed package from its record, which stays for a package that may come again.
void DropFormSetPackage(FormSetRecord& record);
// Grows with every package that a record gains or loses, so that what was built from the packages can tell that it is
// out of date.
uint32_t FormSetGeneration();
FormSetRecord* FindFormSetByHandle(EFI_HII_HANDLE handle);
std::optional<FormSetClass> FindDynamicSetByHandle(EFI_HII_HANDLE handle);
FormSetClass GetFormSetClass(const IfrOp* formSet);
// Takes the class or subclass from a GUID opcode that carries one.
void ApplyClassOpcode(const IfrOp* op, FormSetClass& classes);

// Writes the number of counted form sets to "DynamicPageCount" and to its cache entry.
void PublishDynamicPageCount();

// Every package list in the database.
std::vector<EFI_HII_HANDLE> ListHiiHandles();
// A terminated copy of the list's first forms package; null unless it is well formed and starts with a FORM_SET.
Ref<IfrBuffer> ExportFormsPackage(EFI_HII_HANDLE handle);
inline bool HasFormsPackage(EFI_HII_HANDLE handle) { return ExportFormsPackage(handle) != nullptr; }

// The storage controllers' package lists in turn: gives match number `ordinal` and advances it; nothing past the last.
std::optional<EFI_HII_HANDLE> FindHiiHandleByClassGuid(size_t& ordinal);
