#pragma once

#include <string>
#include <string_view>
#include <vector>

// Compiles the listed source `name` into the compiler's state. 0 when compiled (even with reported
// errors); 1 when the name is not listed, or "_DEF" is not listed at the first compilation.
int CompileScriptSource(std::string_view name);

// Modes of CompileScriptFile.
inline constexpr int kWriteCurrentResult = 0;  // write what was compiled last
inline constexpr int kCompileWhenOlder = 1;    // compile unless the compiled file is newer
inline constexpr int kCompileAlways = 2;

// Compiles (by mode) and writes the compiled file: the source path without its last character,
// followed by "CMP". 0 when written, 1 when not.
int CompileScriptFile(std::string_view name, int mode);

// Writes what the compiler holds now as a compiled file; `source_lines` is the source's line
// count. False when the file cannot be written.
bool WriteCompiledScriptFile(const std::string& path, size_t source_lines);

// The compiled file's path for a source path.
std::string CompiledScriptPath(std::string_view source_path);

// A text file's lines, split at CR LF, LF or CR; a final line break adds no empty line.
std::vector<std::string> LoadSourceLines(std::string_view path);
