#pragma once

#include <string_view>

#include "common/image_pair.h"

// The message window's and the system screens' pictures, loaded by name (missing ones stay -1).
// Pictures the title is expected to hold are loaded by LoadExpectedImagePair, which reports a
// missing one; LoadImagePair is for those a title may leave out.

// Frees both halves of the pair; they become -1.
void FreeImagePair(ImagePair& pair);
// The graph made again from the soft image (-1 without one).
void RemakeGraph(ImagePair& pair);
// The pair holds the named picture, what it held freed first; its graph is made when asked for,
// else -1. False when no archive holds the picture.
bool LoadImagePair(ImagePair& pair, std::string_view name, bool make_graph);
// The same, reporting a missing picture (core/pictures/expected_pictures.h).
bool LoadExpectedImagePair(ImagePair& pair, std::string_view name, bool make_graph);
