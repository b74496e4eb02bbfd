#include "gui/files/device_file.h"

#include <algorithm>

#include "engine/support/hex.h"
#include "engine/support/strings.h"
#include "gui/files/device_kinds.h"
#include "gui/files/device_tables.h"

namespace {

// The text before the first colon, and the text after it.
std::pair<std::string_view, std::string_view> SplitAtColon(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon == text.npos) return {text, {}};
  return {text.substr(0, colon), text.substr(colon + 1)};
}

uint64_t LeadingHexNumber(std::string_view text) {
  if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
  const std::u16string wide = AsciiToUnicodeDup(text);
  uint64_t number = 0;
  for (const char16_t digit : LeadingHexDigits(wide)) number = number << 4 | *HexDigitValue(digit);
  return number;
}

// The device that the first number in the name picks, or null.
EFI_HANDLE NumberedDevice(const std::vector<EFI_HANDLE>& devices, std::string_view name) {
  const size_t digits = name.find_first_of("0123456789");
  if (digits == name.npos) return nullptr;
  const size_t number = WideStrToInt(AsciiToUnicodeDup(name.substr(digits)).c_str());
  return number < devices.size() ? devices[number] : nullptr;
}

EFI_HANDLE LabelledFileSystem(const DeviceTables& tables, std::string_view prefix) {
  const auto matches = [](uint8_t inName, char16_t inLabel) {
    return inName == inLabel || (inName == '_' && inLabel == u' ');
  };
  for (size_t i = 0; i < tables.fileSystems.size(); ++i) {
    const auto& label = tables.volumeLabels[i];
    if (label && std::ranges::equal(prefix, label->substr(0, prefix.size()), matches)) return tables.fileSystems[i];
  }
  return nullptr;
}

}  // namespace

EFI_STATUS DeviceFile::Seek(uint64_t offset, SeekOrigin origin) {
  uint64_t base = 0;
  switch (origin) {
    case SeekOrigin::Start: break;
    case SeekOrigin::Current: base = position_; break;
    case SeekOrigin::End:
      if (offset != 0) return EFI_UNSUPPORTED;
      base = size_;
      break;
    default: return EFI_NOT_FOUND;
  }
  if (offset > size_ - base) return EFI_NOT_FOUND;
  const EFI_STATUS status = MoveTo(base + offset);
  if (!IsError(status)) position_ = base + offset;
  return status;
}

EFI_STATUS DeviceFile::Read(MutableByteSpan buffer, size_t& count) {
  count = 0;
  if (buffer.size() > size_ - position_) return EFI_END_OF_FILE;
  if (buffer.empty()) return EFI_SUCCESS;
  size_t read = buffer.size();
  const EFI_STATUS status = ReadAt(position_, buffer, read);
  if (IsError(status)) return status;
  count = std::min(read, buffer.size());
  if (ReadsAdvance()) position_ += count;
  return status;
}

std::unique_ptr<DeviceFile> DeviceFileOpen(std::string_view name, uint64_t mode) {
  if (name.find(':') == name.npos) return nullptr;
  const DeviceTables tables = RefreshDeviceTables();
  const auto [device, path] = SplitAtColon(name);
  if (const EFI_HANDLE labelled = LabelledFileSystem(tables, device)) return OpenVolumePath(labelled, path, mode);

  const std::u16string kind = ToUpperAscii(AsciiToUnicodeDup(device));
  auto [first, second] = SplitAtColon(path);
  if (kind.starts_with(u"FS")) return OpenVolumePath(NumberedDevice(tables.fileSystems, name), path, mode);
  if (kind.starts_with(u"FV")) {
    if (first.starts_with('/') || first.starts_with('\\')) first.remove_prefix(1);
    const auto sectionType = static_cast<uint8_t>(LeadingHexNumber(second));
    return OpenFvFile(NumberedDevice(tables.firmwareVolumes, name), first, sectionType);
  }
  if (kind.starts_with(u'B')) {
    return OpenBlockRange(NumberedDevice(tables.blockDevices, name), LeadingHexNumber(first), LeadingHexNumber(second));
  }
  if (kind.starts_with(u'A')) return OpenMemoryRange(LeadingHexNumber(first), LeadingHexNumber(second));
  if (kind.starts_with(u'L')) return OpenLoadFile(NumberedDevice(tables.loadFileDevices, name));
  return nullptr;
}
