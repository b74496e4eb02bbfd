// What all containers share. A container holds other widgets under its content element, remembers which of them had
// the focus last, and turns the NAV_* notifications that they send up into moves of the focus.
//
// Hold a DeferredLayout on the content element while adding or configuring many children: the container is then laid
// out once, not once for each.
#pragma once

#include "gui/core/widget.h"

class CContainer : public CWidget {
 protected:
  enum class Direction { BACKWARD, FORWARD };

  explicit CContainer(CElement& parent) : CWidget(parent) {}

  // The child that has the focus, or had it last.
  CElement* GetCurrentItem() const { return GetElement()->GetActiveChild(); }
  // What can take the focus in the nearest sibling of the current item that has any such thing.
  CElement* FindNeighbour(Direction direction) const;
  // Where a search in that direction goes on after the last sibling.
  CElement* FindFromFarEnd(Direction direction);
  // One round over the children; nothing happens without a current item.
  void FocusNeighbourWrapping(Direction direction);
  // False when there is no element.
  static bool GiveFocusTo(CElement* element);

  void PassOn(Notification code) { GetElement()->NotifyAncestor(code); }
  // Makes the sender the current item, and stands in for it towards the enclosing container.
  void PassOnFocusGained();
  // An open popup brings its ancestors to the front. This puts the container back among its siblings.
  void PassOnRelayout();
};
