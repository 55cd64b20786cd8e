#include "ui/bind_ui_calls.h"

#include "core/ui_calls.h"
#include "ui/backlog.h"
#include "ui/font_atlas_file.h"
#include "ui/hiragana_cache.h"
#include "ui/message_clear.h"
#include "ui/message_reveal.h"
#include "ui/page_glyphs.h"
#include "ui/panic_picture.h"
#include "ui/speaker_name.h"

void BindUiCalls() {
  UiCalls& calls = gUiCalls;
  calls.LoadFontAtlas.Bind(LoadFontAtlas);
  calls.BuildFontAtlas.Bind(BuildFontAtlas);
  calls.BuildHiraganaCache.Bind(BuildHiraganaCache);
  calls.SaveFontAtlasFile.Bind(SaveFontAtlasFile);
  calls.DeletePanicPicture.Bind(DeletePanicPicture);
  calls.ClearMessage.Bind(ClearMessage);
  calls.ClearBacklog.Bind(ClearBacklog);
  calls.DrawMessageText.Bind(DrawMessageText);
  calls.RebuildPageGlyphGraphs.Bind(RebuildPageGlyphGraphs);
  calls.CompleteMessageReveal.Bind(CompleteMessageReveal);
  calls.RevealAllGlyphs.Bind(RevealAllGlyphs);
  calls.ClearPendingNamePlate.Bind(ClearPendingNamePlate);
}
