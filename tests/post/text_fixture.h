// A machine with the driver loaded and an empty text screen, on which no post-key poll takes the test's keys.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "post/layer_functions.h"
#include "post/text/text_screen.h"
#include "sandbox/machine.h"

struct CellPosition {
  int column;
  int row;
};

class TextScreenTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(machine.LoadDriver(), EFI_SUCCESS);
    StopPostKeyTimer();
    SetTextLayout(MAX_TEXT_COLUMNS, MAX_TEXT_ROWS);
    SetTextMode();
    ClearTextScreen();
    FlushTextScreen();
  }

  std::u16string Cells(int column, int row, int count) {
    std::u16string cells;
    for (int i = 0; i < count; ++i) cells += machine.Text().Cell(column + i, row).character;
    return cells;
  }

  // Fails the test when the console does not show the text.
  CellPosition Find(std::u16string_view text) {
    for (int row = 0; row < machine.Text().Rows(); ++row) {
      const size_t column = Cells(0, row, machine.Text().Columns()).find(text);
      if (column != text.npos) return {static_cast<int>(column), row};
    }
    ADD_FAILURE() << "a text is missing from\n" << machine.Text().Contents();
    return {};
  }

  uint8_t AttributeOf(std::u16string_view text) {
    const CellPosition position = Find(text);
    return machine.Text().Cell(position.column, position.row).attribute;
  }

  // The rows that hold anything, without the margin to their left.
  std::string Picture() {
    std::string picture = "\n";
    for (int row = 0; row < machine.Text().Rows(); ++row) {
      const std::string line = machine.Text().Row(row);
      if (!line.empty()) picture += line.substr(line.find_first_not_of(' ')) + "\n";
    }
    return picture;
  }

  // Another driver's strings; texts[0] has the id 1.
  EFI_HII_HANDLE AddStrings(const std::vector<std::u16string>& texts) {
    return machine.AddPackageList(Guid("5D1C7A52-93B4-4E0F-8C6A-0B7E2F41D9A3"),
                                  {sandbox::Machine::StringPackage("en-US", texts)});
  }

  sandbox::Machine machine;
};
