#include "gui/core/appearance.h"

#include "gui/core/element.h"

bool Picture::ShowOn(CElement* element) const {
  if (!IsSet()) return false;
  const kit::Bitmap* image = GetImageLoader().LoadResourceImage(file.value_or(set), file ? 0 : id);
  // Widgets show their picture again at every change of state, and it is seldom another one.
  if (!element->GetDrawImage()) element->SetDrawImage(true);
  if (element->GetImage() != image) element->SetImage(image);
  return true;
}
