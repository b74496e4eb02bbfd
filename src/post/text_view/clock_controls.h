// A date or a time of day: three fields, of which one has the cursor.
#pragma once

#include <array>

#include "platform/uefi/runtime_services.h"
#include "post/text_view/question_control.h"

class ClockControl : public QuestionControl {
 public:
  EFI_STATUS Draw() override;
  EFI_STATUS ProcessAction(ActionRecord& action) override;

 protected:
  static constexpr size_t FIELD_COUNT = 3;
  struct Field {
    unsigned value, minimum, maximum;
    size_t digits;
  };
  using Fields = std::array<Field, FIELD_COUNT>;

  virtual Fields Split(const EFI_TIME& time) const = 0;
  virtual void Join(const Fields& fields, EFI_TIME& time) const = 0;
  // What stands before the first field, and between the fields.
  virtual std::u16string Lead(const Fields&) const { return u"["; }
  virtual char16_t Separator() const = 0;

  std::optional<std::u16string> Value() const override;
  uint8_t ValueAttribute() const override { return colors_.valueForeground | background_; }
  void Activate() override;
  bool HandleKey(const ActionRecord& action) override;
  // The value is read at every draw.
  void Refresh() override {}

 private:
  // Brought into range, since a variable may hold anything.
  Fields ReadFields() const;
  std::u16string FieldText(const Fields& fields, size_t index) const;
  void WriteField(unsigned value);

  size_t cursor_ = 0;
  std::u16string typed_;
};

class DateControl : public ClockControl {
 public:
  EFI_STATUS Draw() override;

 protected:
  Fields Split(const EFI_TIME& time) const override;
  void Join(const Fields& fields, EFI_TIME& time) const override;
  std::u16string Lead(const Fields& fields) const override;
  char16_t Separator() const override { return u'/'; }
  void Activate() override;
};

class TimeControl : public ClockControl {
 protected:
  Fields Split(const EFI_TIME& time) const override;
  void Join(const Fields& fields, EFI_TIME& time) const override;
  char16_t Separator() const override { return u':'; }
};
