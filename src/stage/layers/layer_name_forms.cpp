/*
 * Classifies a filtered layer name for backgrounds and overlays, testing in a fixed order: empty
 * first, then the colour form, then the composite or off forms, and a picture otherwise.
 */
#include "stage/layers/layer_name_forms.h"

namespace {

bool IsColourName(std::string_view name) {
  // Any four- or five-character name starting with 'S', such as "SKY1", counts as a colour before
  // any other form is tried.
  return name.starts_with('S') && (name.size() == 4 || name.size() == 5);
}

}  // namespace

BackgroundForm BackgroundNameForm(std::string_view name) {
  if (name.empty()) return BackgroundForm::kNone;
  if (IsColourName(name)) return BackgroundForm::kColour;
  if (name.starts_with('#')) return BackgroundForm::kComposite;
  return BackgroundForm::kPicture;
}

OverlayForm OverlayNameForm(std::string_view name) {
  if (name.empty() || name == "OFF") return OverlayForm::kOff;
  if (IsColourName(name)) return OverlayForm::kColour;
  return OverlayForm::kPicture;
}
