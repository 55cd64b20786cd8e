#pragma once

#include <filesystem>

// The definition readers' seeds: the sample title's definition files as the engine's compiler
// stores them (one line a string; files of one target separated by a NUL byte), and files the
// sample title does not show.
void WriteDefinitionSeeds(const std::filesystem::path& out);
