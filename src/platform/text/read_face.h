#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

// FT_New_Face, with FreeType reading the file as it needs its bytes instead of mapping it: a face
// whose every glyph is drawn (a font atlas written whole) would otherwise keep the pages of the
// whole file counted as the process's memory for the rest of the run.
FT_Error OpenFaceReadingFile(FT_Library library, const std::string& path, int index, FT_Face* face);
