/*
 * Manages the pictures and cells of the 32 script objects. SetScriptObject writes the object's
 * cells in gSystemVariables and then loads its picture by name. LoadPicture and FreeObject keep
 * each object holding at most one image-cache picture and one graph of its own. The two reload
 * functions pick objects differently: a non-zero layer key after a loaded game, a non-empty name
 * for a rebuild.
 */
#include "stage/layers/script_objects.h"

#include "platform/graph.h"
#include "stage/images/cached_image_holds.h"
#include "stage/images/image_cache.h"
#include "stage/layers/layer_records.h"
#include "stage/layers/sprite_layout.h"

namespace {

constexpr int kAllObjects = 255;
constexpr int32_t kOverCharacters = 2;

// The object takes the named picture of the image cache, held while it shows it. No name is no
// picture (the cache would take the empty name for a flush).
void LoadPicture(ScriptObject& object) {
  int image = object.name.empty() ? -1 : LoadImageCached(object.name, nullptr, nullptr);
  // The new image is held before the old one is released, so reloading the same picture never
  // leaves it unheld in between.
  HoldCachedImage(image);
  ReleaseCachedImage(object.picture.image);
  DeleteGraph(object.picture.graph);
  object.picture = {image, CreateGraphFromSoftImage(image)};
}

void FreeObject(int k) {
  ScriptObject& object = gObjects[k];
  DeleteGraph(object.picture.graph);
  ReleaseCachedImage(object.picture.image);
  object = {};
  // Freeing also hides the object with layer key 0, so ReloadScriptObjects skips it.
  ObjectCell(k, ObjectLayerKey) = 0;
}

}  // namespace

void SetScriptObject(int k, const std::string& name, int x, int y) {
  if (!IsScriptObject(k)) return;
  ObjectCell(k, ObjectLayerKey) = kOverCharacters;
  ObjectCell(k, ObjectX) = x;
  ObjectCell(k, ObjectY) = y;
  ObjectCell(k, ObjectAlpha) = 255;
  for (int cell = ObjectAlpha + 1; cell <= 6; ++cell) ObjectCell(k, cell) = 0;
  gObjects[k].name = name;
  LoadPicture(gObjects[k]);
}

void DeleteScriptObject(int k) {
  if (k == kAllObjects || k == -1) {
    for (int i = 0; i < ScriptObjectCount; ++i) FreeObject(i);
    return;
  }
  if (IsScriptObject(k)) FreeObject(k);
}

void ReloadScriptObjects() {
  for (int k = 0; k < ScriptObjectCount; ++k) {
    if (ObjectCell(k, ObjectLayerKey) != 0) LoadPicture(gObjects[k]);
  }
}

void ReloadNamedScriptObjects() {
  for (ScriptObject& object : gObjects) {
    if (!object.name.empty()) LoadPicture(object);
  }
}
