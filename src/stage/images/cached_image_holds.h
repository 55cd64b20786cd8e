#pragma once

// Pictures of the image cache that a layer keeps beyond the cache's say: a layer holds each cache
// picture it keeps (a still background, a part or character cache entry, an object, the face)
// and releases it when it lets go. A held picture that leaves the cache (a flush, an eviction, a
// replaced slot) stays alive until its last release; an unheld one is deleted at once.

void HoldCachedImage(int image);
// Harmless for a handle that is not held or no longer exists.
void ReleaseCachedImage(int image);

// The cache lets go of its picture: deleted now, or at its last release while it is held.
void DropCachedImage(int image);
