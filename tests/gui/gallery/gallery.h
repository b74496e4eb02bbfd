// Every widget and container in the product's theme, on two pages. The widgets' owner takes each value that they
// report, as the setup does.
#pragma once

#include "gui/gui_fixture.h"

class CDateEditor;
class CDrawerContainer;
class CPopupSelect;
class CTimeEditor;
class CVerticalListContainer;

class Gallery : public GuiRig {
 public:
  using GuiRig::GuiRig;

  // A row for each interactive widget, a column for each look.
  void BuildStatesPage();
  // Puts the widgets into the looks of their columns, which the one focus and the one pointer could not.
  void PoseStates();
  // The containers, and the widgets that only show something.
  void BuildContainersPage();

  CVerticalListContainer* settings = nullptr;
  std::vector<CPopupSelect*> popups;  // on the containers page, those of the rows of `settings`
  CDateEditor* dateEditor = nullptr;
  CTimeEditor* timeEditor = nullptr;
  CDrawerContainer* drawer = nullptr;
  int reports = 0;

 private:
  struct Box {
    int x, y, width, height;
  };

  template <typename T>
  T* Add(CWidget* parent, Box box, AttributeList style, std::initializer_list<AttributeRecord> more = {});
  template <typename T>
  T* AddText(CWidget* parent, Box box, AttributeList style, std::u16string_view text,
             std::initializer_list<AttributeRecord> more = {});
  template <typename T>
  T* AddOptions(CWidget* parent, Box box, AttributeList style, std::vector<std::u16string> options, int chosen);
  void Own(CWidget* widget);
  void AddCaption(int x, int y, std::u16string_view text);

  void AddStatesColumn(Look look);
  void AddTabs();
  void AddSettings();
  void AddTree();
  void AddDraggables();
  void AddEditors();
  void AddIndicators();

  CWidget* root_ = nullptr;
  std::vector<std::pair<CWidget*, Look>> poses_;
};
