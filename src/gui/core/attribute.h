// Attributes configure a widget. A page writes them as a table, and a value of the wrong type does not compile:
//
//   constexpr AttributeRecord TITLE[] = {
//       {ATTR_X, 16}, {ATTR_WIDTH, 512}, {ATTR_TEXT_COLOR, 0xFFFFFFFF}, {ATTR_TEXT_ALIGN, ALIGN_CENTER},
//   };
//   widget->ApplyAttributes(ScaleAttributes(TITLE));
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "gui/core/alignment.h"
#include "gui/core/attribute_ids.h"
#include "kit/color.h"
#include "platform/uefi/base.h"

class AttributeRecord {
 public:
  constexpr AttributeRecord(AttributeId id, int64_t number) : id(id), value_(number) { Expect(Type::NUMBER); }
  constexpr AttributeRecord(AttributeId id, const EFI_GUID& guid) : id(id), value_(guid) { Expect(Type::GUID); }
  // A text or a block is borrowed until ApplyAttributes has copied it.
  constexpr AttributeRecord(AttributeId id, std::u16string_view text) : id(id), value_(text) { Expect(Type::TEXT); }
  template <typename T>
  requires std::is_class_v<T>
  constexpr AttributeRecord(AttributeId id, const T* block) : id(id), value_(Borrowed{block, sizeof(T)}) {
    Expect(Type::BLOCK);
  }

  // Asking for what the record does not hold gives zero, empty or null.
  constexpr int Int() const { return static_cast<int>(Read<int64_t>()); }
  constexpr bool Flag() const { return Read<int64_t>() != 0; }
  constexpr uint8_t Byte() const { return static_cast<uint8_t>(Read<int64_t>()); }
  constexpr uint16_t ImageId() const { return static_cast<uint16_t>(Read<int64_t>()); }
  constexpr kit::Color Color() const { return static_cast<kit::Color>(Read<int64_t>()); }
  constexpr Alignment Align() const { return static_cast<Alignment>(Byte()); }
  constexpr EFI_GUID Guid() const { return Read<EFI_GUID>(); }
  constexpr std::u16string_view Text() const { return Read<std::u16string_view>(); }
  template <typename T>
  const T* Block() const {
    const Borrowed block = Read<Borrowed>();
    return block.size == sizeof(T) ? static_cast<const T*>(block.data) : nullptr;
  }

  // A position, size or font size goes from design units to pixels; any other record stays as it is.
  AttributeRecord Scaled() const;

  AttributeId id;

 private:
  enum class Type { NUMBER, GUID, TEXT, BLOCK };
  struct Borrowed {
    const void* data;
    size_t size;
  };

  static constexpr Type TypeOf(AttributeId id) {
    const auto within = [id](AttributeId first, AttributeId last) { return id >= first && id <= last; };
    if (id == ATTR_TEXT) return Type::TEXT;
    if (id == ATTR_FAN_RECORD || id == ATTR_CHART_PARAMETERS) return Type::BLOCK;
    const bool isGuid =
        id == ATTR_FONT || id == ATTR_IMAGE_FILE || within(ATTR_IMAGE_FILE_FOCUSED, ATTR_IMAGE_FILE_HOVER_FOCUSED) ||
        within(ATTR_IMAGE_SET, ATTR_IMAGE_SET_HOVER_FOCUSED) || within(ATTR_ICON_SET, ATTR_ICON_SET_GREYED) ||
        within(ATTR_SWITCH_FILE_ON, ATTR_SWITCH_FILE_OFF_HOVER_FOCUSED) ||
        within(ATTR_SWITCH_SET_ON, ATTR_SWITCH_SET_OFF_FOCUSED) ||
        within(ATTR_GAUGE_BACKGROUND_FILE, ATTR_GAUGE_LAYER_B_FILE) ||
        within(ATTR_GAUGE_BACKGROUND_SET, ATTR_GAUGE_LAYER_B_SET) ||
        within(ATTR_INCREMENT_FILE, ATTR_DECREMENT_FILE_FOCUSED) ||
        within(ATTR_CONFIRM_FILE, ATTR_CANCEL_FILE_FOCUSED) || within(ATTR_INCREMENT_SET, ATTR_CANCEL_SET_FOCUSED);
    return isGuid ? Type::GUID : Type::NUMBER;
  }

  // Not constexpr, so that a table that reaches it is refused with this name in the message.
  static void ValueHasWrongTypeForAttribute() {}
  constexpr void Expect(Type type) const {
    if (std::is_constant_evaluated() && TypeOf(id) != type) ValueHasWrongTypeForAttribute();
  }

  template <typename T>
  constexpr T Read() const {
    const T* held = std::get_if<T>(&value_);
    return held ? *held : T{};
  }

  std::variant<int64_t, EFI_GUID, std::u16string_view, Borrowed> value_;
};

// Applied in order, so a later record overrides an earlier one. Widgets keep no pointer into the list.
using AttributeList = std::span<const AttributeRecord>;

std::vector<AttributeRecord> ScaleAttributes(AttributeList attributes);
