#include "ui/bind_ui_calls.h"

#include "core/ui_calls.h"
#include "ui/font_atlas_file.h"
#include "ui/hiragana_cache.h"
#include "ui/panic_picture.h"

void BindUiCalls() {
  UiCalls& calls = gUiCalls;
  calls.LoadFontAtlas.Bind(LoadFontAtlas);
  calls.BuildFontAtlas.Bind(BuildFontAtlas);
  calls.BuildHiraganaCache.Bind(BuildHiraganaCache);
  calls.SaveFontAtlasFile.Bind(SaveFontAtlasFile);
  calls.DeletePanicPicture.Bind(DeletePanicPicture);
}
