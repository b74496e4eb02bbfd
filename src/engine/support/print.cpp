#include "engine/support/print.h"

#include <algorithm>
#include <span>

#include "engine/support/status_code.h"
#include "engine/support/strings.h"

namespace {

// Widths can come from translated or foreign strings.
constexpr size_t MAX_FIELD_WIDTH = 1024;

constexpr EFI_STATUS STATUS_OEM_BIT = 1ull << 62;
constexpr EFI_STATUS STATUS_PI_BIT = 1ull << 61;

constexpr const char* ERROR_NAMES[] = {nullptr,
                                       "EFI_LOAD_ERROR",
                                       "EFI_INVALID_PARAMETER",
                                       "EFI_UNSUPPORTED",
                                       "EFI_BAD_BUFFER_SIZE",
                                       "EFI_BUFFER_TOO_SMALL",
                                       "EFI_NOT_READY",
                                       "EFI_DEVICE_ERROR",
                                       "EFI_WRITE_PROTECTED",
                                       "EFI_OUT_OF_RESOURCES",
                                       "EFI_VOLUME_CORRUPTED",
                                       "EFI_VOLUME_FULL",
                                       "EFI_NO_MEDIA",
                                       "EFI_MEDIA_CHANGED",
                                       "EFI_NOT_FOUND",
                                       "EFI_ACCESS_DENIED",
                                       "EFI_NO_RESPONSE",
                                       "EFI_NO_MAPPING",
                                       "EFI_TIMEOUT",
                                       "EFI_NOT_STARTED",
                                       "EFI_ALREADY_STARTED",
                                       "EFI_ABORTED",
                                       "EFI_ICMP_ERROR",
                                       "EFI_TFTP_ERROR",
                                       "EFI_PROTOCOL_ERROR",
                                       "EFI_INCOMPATIBLE_VERSION",
                                       "EFI_SECURITY_VIOLATION",
                                       "EFI_CRC_ERROR",
                                       "EFI_END_OF_MEDIA",
                                       "EFI_UNDEFINED_29",
                                       "EFI_UNDEFINED_30"};
constexpr const char* PI_ERROR_NAMES[] = {"EFI_INTERRUPT_PENDING", "EFI_REQUEST_UNLOAD_IMAGE", "EFI_NOT_AVAILABLE_YET"};
constexpr const char* OEM_ERROR_NAMES[] = {"", "EFI_DBE_EOF", "EFI_DBE_BOF"};
constexpr const char* WARNING_NAMES[] = {"EFI_SUCCESS", "EFI_WARN_UNKNOWN_GLYPH", "EFI_WARN_DELETE_FAILURE",
                                         "EFI_WARN_WRITE_FAILURE", "EFI_WARN_BUFFER_TOO_SMALL"};
constexpr const char* PI_WARNING_NAMES[] = {"EFI_WARN_INTERRUPT_SOURCE_PENDING", "EFI_WARN_INTERRUPT_SOURCE_QUIESCED"};

std::span<const char* const> NamesOfStatusClass(EFI_STATUS status) {
  if (!IsError(status)) return status & STATUS_PI_BIT ? std::span<const char* const>(PI_WARNING_NAMES) : WARNING_NAMES;
  if (status & STATUS_PI_BIT) return PI_ERROR_NAMES;
  if (status & STATUS_OEM_BIT) return OEM_ERROR_NAMES;
  return ERROR_NAMES;
}

struct Field {
  char16_t padding = u' ';
  size_t width = 0;
  bool is64Bit = false;
};

std::u16string FormatNumber(uint64_t value, unsigned base, const Field& field) {
  char16_t digits[MAX_VALUE_DIGITS];
  const int64_t number = field.is64Bit ? static_cast<int64_t>(value) : static_cast<int32_t>(value);
  std::u16string text(digits, ValueToDigits(number, digits, base, field.is64Bit) + 1);
  // The digits are still backwards: zeroes go between them and the sign, blanks after it.
  const size_t padAt = text.size() - (field.padding == u'0' && text.back() == u'-');
  if (field.width > text.size()) text.insert(padAt, field.width - text.size(), field.padding);
  std::ranges::reverse(text);
  return text;
}

std::u16string FormatGuid(const EFI_GUID* guid) {
  if (!guid) return {};
  const uint8_t* tail = guid->Data4;
  return Format(u"%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", guid->Data1, guid->Data2, guid->Data3, tail[0],
                tail[1], tail[2], tail[3], tail[4], tail[5], tail[6], tail[7]);
}

std::u16string FormatStatus(EFI_STATUS status) {
  const char* name = StatusToName(status);
  return name ? AsciiToUnicodeDup(name) : Format(u"Status Code(%X)", status);
}

class Formatter {
 public:
  Formatter(std::u16string_view format, PrintArguments arguments) : format_(format), arguments_(arguments) {}

  std::u16string Run() {
    std::u16string text;
    while (!format_.empty()) {
      if (!Accept(u'%')) {
        text += Take();
        continue;
      }
      const Field field = ReadField();
      if (!format_.empty()) text += Convert(Take(), field);
    }
    return text;
  }

 private:
  char16_t Take() {
    const char16_t character = format_.front();
    format_.remove_prefix(1);
    return character;
  }

  bool Accept(char16_t character) { return format_.starts_with(character) && Take(); }

  PrintArgument NextArgument() { return used_ < arguments_.size() ? arguments_.begin()[used_++] : PrintArgument(0); }

  Field ReadField() {
    Field field;
    if (Accept(u'0')) field.padding = u'0';
    if (Accept(u'*')) field.width = std::min<size_t>(NextArgument().number, MAX_FIELD_WIDTH);
    while (!format_.empty() && IsDigit(format_.front())) {
      field.width = std::min(field.width * 10 + (Take() - u'0'), MAX_FIELD_WIDTH);
    }
    while (Accept(u'l')) field.is64Bit = true;
    return field;
  }

  std::u16string Convert(char16_t letter, const Field& field) {
    switch (letter) {
      case u's':
      case u'S':
      case u'a': {
        const PrintArgument text = NextArgument();
        return text.narrow.empty() ? std::u16string(text.wide) : AsciiToUnicodeDup(text.narrow);
      }
      case u'c': return {static_cast<char16_t>(NextArgument().number)};
      case u'd':
      case u'i': return FormatNumber(NextArgument().number, 10, field);
      case u'x': return FormatNumber(NextArgument().number, 16, field);
      case u'X': return ToUpperAscii(FormatNumber(NextArgument().number, 16, field));
      case u'g': return FormatGuid(NextArgument().guid);
      case u'G': return ToUpperAscii(FormatGuid(NextArgument().guid));
      case u'r': return FormatStatus(NextArgument().number);
      default: return {letter};
    }
  }

  std::u16string_view format_;
  PrintArguments arguments_;
  size_t used_ = 0;
};

}  // namespace

const char* StatusToName(EFI_STATUS status) {
  const auto names = NamesOfStatusClass(status);
  const uint64_t code = status & (STATUS_PI_BIT - 1);
  if (!IsError(status) && (status & STATUS_OEM_BIT)) return nullptr;
  return code < names.size() ? names[code] : nullptr;
}

std::u16string VFormat(std::u16string_view format, PrintArguments arguments) {
  return Formatter(format, arguments).Run();
}

size_t VSwprintf(char16_t* buffer, size_t size, const char16_t* format, PrintArguments arguments) {
  if (!buffer || !format) return PRINT_FAILED;
  const std::u16string text = VFormat(format, arguments);
  return CopyString({buffer, size == 0 ? text.size() + 1 : size}, text);
}

void VDebugPrint(std::string_view format, PrintArguments arguments) {
  ReportDebugText(UnicodeToAsciiDup(VFormat(AsciiToUnicodeDup(format), arguments)).c_str());
}
