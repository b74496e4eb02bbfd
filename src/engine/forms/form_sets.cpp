#include "engine/forms/form_sets.h"

#include <algorithm>

#include "engine/hii/hii_protocols.h"
#include "engine/variables/variable_cache.h"
#include "platform/byte_reader.h"
#include "platform/firmware.h"

namespace {

std::vector<FormSetRecord> formSetRecords;
uint32_t formSetGeneration = 0;

constexpr EFI_GUID DYNAMIC_PAGE_COUNT_GUID = Guid("B63BF800-F267-4F55-9217-E97FB3B69846");
constexpr EFI_GUID STORAGE_PACKAGE_LIST_GUID = Guid("D37BCD57-ABA1-44E6-A92C-898B158F2F59");

PoolBuffer ExportPackageList(EFI_HII_HANDLE handle) {
  // A null handle would export every list.
  if (!handle || IsError(LocateHiiProtocols())) return {};
  EFI_HII_PACKAGE_LIST_HEADER probe;
  UINTN size = 0;
  if (Hii().database->ExportPackageLists(Hii().database, handle, &size, &probe) != EFI_BUFFER_TOO_SMALL) return {};
  // Not cleared: the export fills it, and the list is cut to what the export gave.
  PoolBuffer list = PoolBuffer::Adopt(AllocateBootPool(size), size);
  auto* header = reinterpret_cast<EFI_HII_PACKAGE_LIST_HEADER*>(list.data());
  if (!list || IsError(Hii().database->ExportPackageLists(Hii().database, handle, &size, header))) return {};
  if (size > list.size() || !list.Resize(size)) return {};
  return list;
}

// With its header; empty when the list has none.
ByteSpan FindFormsPackage(ByteSpan list) {
  ByteReader reader(list);
  reader.Skip(sizeof(EFI_HII_PACKAGE_LIST_HEADER));
  while (!reader.AtEnd()) {
    const auto header = ReadAt<EFI_HII_PACKAGE_HEADER>(reader.Rest(), 0);
    if (header.Length < sizeof(header) || header.Type == EFI_HII_PACKAGE_END) break;
    const ByteSpan package = reader.ReadBytes(header.Length);
    if (header.Type == EFI_HII_PACKAGE_FORMS) return package;
  }
  return {};
}

}  // namespace

std::vector<FormSetRecord>& FormSetRecords() { return formSetRecords; }

const IfrOp* FormSetRecord::FormSetOpcode() const {
  return reinterpret_cast<const IfrOp*>(package->bytes.data() + sizeof(EFI_HII_PACKAGE_HEADER));
}

size_t FormSetRecord::PackageLength() const { return package->bytes.size() - IFR_TERMINATOR_SIZE; }

FormSetRecord& AddFormSetRecord(EFI_HII_HANDLE handle, Ref<IfrBuffer> package) {
  ++formSetGeneration;
  FormSetRecord* record = FindFormSetByHandle(handle);
  if (!record) record = &formSetRecords.emplace_back();
  record->handle = handle;
  record->package = std::move(package);
  record->classes = GetFormSetClass(record->FormSetOpcode());
  return *record;
}

void DropFormSetPackage(FormSetRecord& record) {
  ++formSetGeneration;
  record.package = nullptr;
  record.parsed = false;
}

uint32_t FormSetGeneration() { return formSetGeneration; }

FormSetRecord* FindFormSetByHandle(EFI_HII_HANDLE handle) {
  const auto record = std::ranges::find(formSetRecords, handle, &FormSetRecord::handle);
  return record == formSetRecords.end() ? nullptr : &*record;
}

std::optional<FormSetClass> FindDynamicSetByHandle(EFI_HII_HANDLE handle) {
  const FormSetRecord* record = FindFormSetByHandle(handle);
  return record && record->package ? std::optional(record->classes) : std::nullopt;
}

void ApplyClassOpcode(const IfrOp* op, FormSetClass& classes) {
  const auto* extension = IfrAs<EFI_IFR_GUID_CLASS>(op);
  if (!extension || op->OpCode != EFI_IFR_GUID_OP) return;
  if (extension->ExtendOpCode == EFI_IFR_EXTEND_OP_CLASS) classes.formSetClass = extension->Class;
  if (extension->ExtendOpCode == EFI_IFR_EXTEND_OP_SUBCLASS) classes.subclass = extension->Class;
}

FormSetClass GetFormSetClass(const IfrOp* formSet) {
  FormSetClass classes;
  for (const IfrOp* op : IfrScope(formSet)) {
    ApplyClassOpcode(op, classes);
    const auto* extension = op->OpCode == EFI_IFR_GUID_OP ? IfrAs<EFI_IFR_GUID_CLASS>(op) : nullptr;
    if (extension && extension->ExtendOpCode == EFI_IFR_EXTEND_OP_SUBCLASS) break;
  }
  return classes;
}

void PublishDynamicPageCount() {
  uint64_t count = std::ranges::count(formSetRecords, true, &FormSetRecord::counted);
  RuntimeServices()->SetVariable(u"DynamicPageCount", &DYNAMIC_PAGE_COUNT_GUID, EFI_VARIABLE_BOOTSERVICE_ACCESS,
                                 sizeof(count), &count);
  ReloadCacheEntry(VARIABLE_DYNAMIC_PAGE_COUNT);
}

std::vector<EFI_HII_HANDLE> ListHiiHandles() {
  if (IsError(LocateHiiProtocols())) return {};
  std::vector<EFI_HII_HANDLE> handles(1);
  UINTN size = 0;
  const auto list = [&] {
    return Hii().database->ListPackageLists(Hii().database, EFI_HII_PACKAGE_TYPE_ALL, nullptr, &size, handles.data());
  };
  if (list() != EFI_BUFFER_TOO_SMALL) return {};
  handles.resize(size / sizeof(EFI_HII_HANDLE));
  if (IsError(list())) return {};
  return handles;
}

Ref<IfrBuffer> ExportFormsPackage(EFI_HII_HANDLE handle) {
  const PoolBuffer list = ExportPackageList(handle);
  const ByteSpan package = FindFormsPackage(list);
  if (package.size() <= sizeof(EFI_HII_PACKAGE_HEADER)) return nullptr;
  const ByteSpan ifr = package.subspan(sizeof(EFI_HII_PACKAGE_HEADER));
  if (ifr[0] != EFI_IFR_FORM_SET_OP || !IsWellFormedIfr(ifr)) return nullptr;

  Ref<IfrBuffer> copy = MakeRef<IfrBuffer>();
  copy->bytes = PoolBuffer::Zeroed(package.size() + IFR_TERMINATOR_SIZE);
  if (!copy->bytes) return nullptr;
  std::ranges::copy(package, copy->bytes.begin());
  return copy;
}

std::optional<EFI_HII_HANDLE> FindHiiHandleByClassGuid(size_t& ordinal) {
  size_t matches = 0;
  for (const EFI_HII_HANDLE handle : ListHiiHandles()) {
    if (ReadAt<EFI_GUID>(ExportPackageList(handle), 0) != STORAGE_PACKAGE_LIST_GUID || matches++ != ordinal) continue;
    ++ordinal;
    return handle;
  }
  return std::nullopt;
}
