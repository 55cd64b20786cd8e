#pragma once

#include <cstdint>

// Drawing onto the back buffer (the graphics mode's size). Every draw is clipped to it.
//
// Blending is straight alpha: a source pixel lands with weight a = its alpha x the draw alpha /
// 255 (its alpha counts as 255 when the transparency flag is 0). Weight 255 copies the source
// exactly, weight 0 leaves the destination untouched, between them each channel becomes
// round((source x a + destination x (255 - a)) / 255). The back buffer stays opaque.
// SetDrawBright multiplies the source colour by bright / 255 first.
//
// Draw calls return 0, or -1 for a graph handle that names nothing.

constexpr int DX_SCREEN_BACK = -2;
constexpr int DX_BLENDMODE_NOBLEND = 0;
constexpr int DX_BLENDMODE_ALPHA = 1;
constexpr int DX_DRAWMODE_NEAREST = 0;
constexpr int DX_DRAWMODE_BILINEAR = 1;

// Only the back buffer can be the draw screen. 0, or -1 for anything else.
int SetDrawScreen(int screen);
// The whole back buffer := opaque black.
int ClearDrawScreen();

// NOBLEND draws with draw alpha 255; ALPHA with param (0..255, larger values count as 255,
// negative as 0). -1 for another mode.
int SetDrawBlendMode(int mode, int param);
// Colour multipliers, each clamped to 0..255.
int SetDrawBright(int red, int green, int blue);
// Sampling of scaled, rotated and mapped draws. BILINEAR samples at pixel centres with the edge
// pixels repeated outside; a draw at 1:1 scale on whole pixels stays an exact copy.
int SetDrawMode(int mode);

int DrawGraph(int x, int y, int graph, int transFlag);

// The width x height rectangle at (srcX, srcY) of the graph (clipped to it) drawn at (x, y).
// A width or height below 1 draws nothing.
int DrawRectGraph(int x, int y, int srcX, int srcY, int width, int height, int graph,
                  int transFlag);

// The graph stretched over [x1, x2) x [y1, y2); x2 < x1 or y2 < y1 mirrors it.
int DrawExtendGraph(int x1, int y1, int x2, int y2, int graph, int transFlag);

// The graph scaled by scale, turned by angle (radians, clockwise on screen) about its centre,
// with its centre at (x, y). turnFlag mirrors it left to right first.
int DrawRotaGraph(int x, int y, double scale, double angle, int graph, int transFlag,
                  int turnFlag = 0);

// As DrawRotaGraph about the graph point (centerX, centerY), which lands at (x, y).
int DrawRotaGraph2(int x, int y, int centerX, int centerY, double scale, double angle, int graph,
                   int transFlag, int turnFlag = 0);

// The graph's top-left, top-right, bottom-right and bottom-left corners placed at the four
// points. The quad is split along the diagonal from the top-left to the bottom-right corner into
// two triangles, each mapped affinely; neither winding is culled, so mirrored quads draw too.
int DrawModiGraph(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int graph,
                  int transFlag);

// The rule fade: graph drawn at (x, y), each pixel weighted by the rule value (red channel) of
// ruleGraph at the same offset (the draw is limited to the rule graph's size). range <= 1: drawn
// where the rule value is at least border; range 64, 128 or 255: a soft band of about that many
// rule values. Border 0 draws the whole graph, border 255 nothing. The weight is multiplied by the
// draw alpha (and by the graph's alpha when transFlag is set). -1 for other ranges.
int DrawBlendGraph(int x, int y, int graph, int transFlag, int ruleGraph, int border, int range);

// The rectangle [x1, x2) x [y1, y2) (corners in any order) in colour 0xRRGGBB (top byte ignored),
// filled, or its one-pixel outline when fillFlag is 0.
int DrawBox(int x1, int y1, int x2, int y2, uint32_t colour, int fillFlag);
