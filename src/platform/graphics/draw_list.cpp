#include "platform/graphics/draw_list.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/draw.h"
#include "platform/graph.h"
#include "platform/graphics/draw_internal.h"
#include "platform/graphics/stretch_cache.h"

namespace {

enum class DrawKind : uint8_t {
  kClear,
  kGraph,
  kRectGraph,
  kExtend,
  kRotated,
  kModi,
  kBlend,
  kBox
};

// One draw call with everything its pixels depend on: the graphs by handle and content version,
// the arguments, and the draw state.
struct DrawCall {
  DrawKind kind = DrawKind::kClear;
  DrawState state;
  std::array<int, 2> graphs{-1, -1};
  std::array<uint64_t, 2> versions{};
  std::array<double, 9> numbers{};

  bool operator==(const DrawCall&) const = default;
  bool Uses(int graph) const { return graphs[0] == graph || graphs[1] == graph; }
};

std::vector<DrawCall> gWaiting;
std::vector<DrawCall> gDrawn;  // the list whose picture the back buffer holds
bool gDrawnHeld = false;

bool ClearsFirst(const std::vector<DrawCall>& calls) {
  return !calls.empty() && calls.front().kind == DrawKind::kClear;
}

int Record(DrawKind kind, std::initializer_list<int> graphs,
           std::initializer_list<double> numbers) {
  DrawCall call;
  call.kind = kind;
  call.state = CurrentDrawState();
  size_t slot = 0;
  for (int graph : graphs) {
    RefreshMovieGraph(graph);
    const GraphRecord* record = FindGraph(graph);
    if (!record) return -1;
    call.graphs[slot] = graph;
    call.versions[slot++] = record->version;
  }
  std::copy(numbers.begin(), numbers.end(), call.numbers.begin());
  gWaiting.push_back(call);
  return 0;
}

// Whether the call draws a graph (through a rule graph) over every pixel of the back buffer
// without the graph's alpha.
bool BlendsOverTheScreen(const DrawCall& call) {
  if (call.kind != DrawKind::kGraph && call.kind != DrawKind::kBlend) return false;
  const double x = call.numbers[0], y = call.numbers[1];
  if (x > 0 || y > 0) return false;
  const GraphRecord* record = FindGraph(call.graphs[0]);
  if (!record || SourceAlphaOf(*record, call.numbers[2] != 0) == SourceAlpha::kUse) return false;
  int64_t width = record->surface.width, height = record->surface.height;
  if (call.kind == DrawKind::kBlend) {
    const GraphRecord* rule = FindGraph(call.graphs[1]);
    if (!rule) return false;
    width = std::min<int64_t>(width, rule->surface.width);
    height = std::min<int64_t>(height, rule->surface.height);
  }
  const PixelSurface& screen = RasterTarget();
  return x + width >= screen.width && y + height >= screen.height;
}

// Whether the call replaces every pixel of the back buffer whatever lay there: a copy that
// covers it with neither the source's alpha nor a blend.
bool CoversTheScreen(const DrawCall& call) {
  return call.kind == DrawKind::kGraph && call.state.alpha == 255 && BlendsOverTheScreen(call);
}

void Rasterise(const DrawCall& call) {
  const std::array<double, 9>& n = call.numbers;
  auto i = [&n](size_t k) { return static_cast<int>(n[k]); };
  auto b = [&n](size_t k) { return n[k] != 0; };
  const int graph = call.graphs[0];
  SetCurrentDrawState(call.state);
  switch (call.kind) {
    case DrawKind::kClear:
      return RasterClear();
    case DrawKind::kGraph:
      return RasterGraph(i(0), i(1), graph, b(2));
    case DrawKind::kRectGraph:
      return RasterRectGraph(i(0), i(1), i(2), i(3), i(4), i(5), graph, b(6));
    case DrawKind::kExtend:
      return RasterExtendGraph(i(0), i(1), i(2), i(3), graph, b(4));
    case DrawKind::kRotated:
      return RasterRotatedGraph(i(0), i(1), n[2], n[3], n[4], n[5], graph, b(6), b(7));
    case DrawKind::kModi:
      return RasterModiGraph(i(0), i(1), i(2), i(3), i(4), i(5), i(6), i(7), graph, b(8));
    case DrawKind::kBlend:
      return RasterBlendGraph(i(0), i(1), graph, b(2), call.graphs[1], i(3), i(4));
    case DrawKind::kBox:
      return RasterBox(i(0), i(1), i(2), i(3), static_cast<uint32_t>(n[4]), b(5));
  }
}

using CallIterator = std::vector<DrawCall>::const_iterator;

// Rasterises the draws [first, end) in the rows [top, bottom). A fade's frame, a copy over the
// screen and a blend over it, is composed in one pass instead of a copy and a blend.
void RasteriseDraws(CallIterator first, CallIterator end, int top, int bottom) {
  if (first != end && std::next(first) != end && CoversTheScreen(*first) &&
      !first->state.Tinted() && BlendsOverTheScreen(*std::next(first))) {
    const ScreenCopy under{FindGraph(first->graphs[0]), static_cast<int>(first->numbers[0]),
                           static_cast<int>(first->numbers[1])};
    const DrawCall& over = *std::next(first);
    const std::array<double, 9>& n = over.numbers;
    auto i = [&n](size_t k) { return static_cast<int>(n[k]); };
    SetCurrentDrawState(over.state);
    if (over.kind == DrawKind::kGraph) {
      RasterGraphOverCopy(under, i(0), i(1), over.graphs[0], top, bottom);
    } else {
      RasterBlendGraphOverCopy(under, i(0), i(1), over.graphs[0], n[2] != 0, over.graphs[1], i(3),
                               i(4));
    }
    first += 2;
  }
  std::for_each(first, end, Rasterise);
}

// Draws that write each pixel from the same pixel of their source, row by row.
bool DrawsByRows(const DrawCall& call) {
  switch (call.kind) {
    case DrawKind::kClear:
    case DrawKind::kGraph:
    case DrawKind::kRectGraph:
    case DrawKind::kBox:
      return true;
    default:
      return false;
  }
}

struct RowSpan {
  int64_t top = INT64_MAX;
  int64_t bottom = INT64_MIN;

  void Add(const RowSpan& other) {
    top = std::min(top, other.top);
    bottom = std::max(bottom, other.bottom);
  }
};

// The rows a draw by rows can write; none known for a clear or a graph gone since.
std::optional<RowSpan> RowsOf(const DrawCall& call) {
  const std::array<double, 9>& n = call.numbers;
  switch (call.kind) {
    case DrawKind::kGraph:
      if (const GraphRecord* graph = FindGraph(call.graphs[0])) {
        return RowSpan{static_cast<int64_t>(n[1]),
                       static_cast<int64_t>(n[1]) + graph->surface.height};
      }
      return std::nullopt;
    case DrawKind::kRectGraph:
      return RowSpan{static_cast<int64_t>(n[1]), static_cast<int64_t>(n[1] + n[5])};
    case DrawKind::kBox:
      return RowSpan{static_cast<int64_t>(std::min(n[1], n[3])),
                     static_cast<int64_t>(std::max(n[1], n[3]))};
    default:
      return std::nullopt;
  }
}

// The rows in which two frames of draws by rows can differ: those the draws that differ write,
// before and now. None when the frames differ in length or hold a draw of another kind; then the
// whole frame is composed.
std::optional<RowSpan> ChangedRows(const std::vector<DrawCall>& now,
                                   const std::vector<DrawCall>& before) {
  if (now.size() != before.size()) return std::nullopt;
  RowSpan changed;
  for (size_t i = 0; i < now.size(); ++i) {
    if (!DrawsByRows(now[i]) || !DrawsByRows(before[i])) return std::nullopt;
    if (now[i] == before[i]) continue;
    for (const DrawCall* call : {&now[i], &before[i]}) {
      std::optional<RowSpan> rows = RowsOf(*call);
      if (!rows) return std::nullopt;
      changed.Add(*rows);
    }
  }
  return changed;
}

}  // namespace

void FlushDraws() {
  if (gWaiting.empty()) return;
  if (gDrawnHeld && ClearsFirst(gWaiting) && gWaiting == gDrawn) {
    gWaiting.clear();
    return;
  }
  const DrawState made = CurrentDrawState();
  // Draws under one that covers the screen, such as the clear under a background, are never seen.
  auto hidden = std::find_if(gWaiting.rbegin(), gWaiting.rend(), CoversTheScreen);
  auto first = hidden == gWaiting.rend() ? gWaiting.begin() : std::prev(hidden.base());
  // A frame over a clear that changes only some draws by rows from the picture the back buffer
  // holds is composed again in the rows they write, before and now.
  std::optional<RowSpan> changed;
  if (gDrawnHeld && ClearsFirst(gWaiting)) changed = ChangedRows(gWaiting, gDrawn);
  int top = 0, bottom = INT_MAX;
  if (changed) {
    top = static_cast<int>(std::clamp<int64_t>(changed->top, 0, INT_MAX));
    bottom = static_cast<int>(std::clamp<int64_t>(changed->bottom, 0, INT_MAX));
  }
  LimitBlockRows(top, bottom);
  RasteriseDraws(first, gWaiting.end(), top, bottom);
  LimitBlockRows(0, INT_MAX);
  EndStretchFrame();
  SetCurrentDrawState(made);
  gDrawn.swap(gWaiting);
  gWaiting.clear();
  gDrawnHeld = true;
  BackBufferChanged();
}

void FlushDrawsOf(int graph) {
  if (std::ranges::any_of(gWaiting, [graph](const DrawCall& call) { return call.Uses(graph); }))
    FlushDraws();
}

void ForgetDrawnList() {
  gDrawnHeld = false;
}

int ClearDrawScreen() {
  // The clear covers whatever waits before it, so frames never read cost no memory.
  gWaiting.clear();
  return Record(DrawKind::kClear, {}, {});
}

int DrawGraph(int x, int y, int graph, int transFlag) {
  return Record(DrawKind::kGraph, {graph}, {double(x), double(y), double(transFlag != 0)});
}

int DrawRectGraph(int x, int y, int srcX, int srcY, int width, int height, int graph,
                  int transFlag) {
  return Record(DrawKind::kRectGraph, {graph},
                {double(x), double(y), double(srcX), double(srcY), double(width), double(height),
                 double(transFlag != 0)});
}

int DrawExtendGraph(int x1, int y1, int x2, int y2, int graph, int transFlag) {
  return Record(DrawKind::kExtend, {graph},
                {double(x1), double(y1), double(x2), double(y2), double(transFlag != 0)});
}

int DrawRotaGraph(int x, int y, double scale, double angle, int graph, int transFlag,
                  int turnFlag) {
  int width = 0, height = 0;
  if (GetGraphSize(graph, &width, &height) != 0) return -1;
  return Record(DrawKind::kRotated, {graph},
                {double(x), double(y), width / 2.0, height / 2.0, scale, angle,
                 double(transFlag != 0), double(turnFlag != 0)});
}

int DrawRotaGraph2(int x, int y, int centerX, int centerY, double scale, double angle, int graph,
                   int transFlag, int turnFlag) {
  return Record(DrawKind::kRotated, {graph},
                {double(x), double(y), double(centerX), double(centerY), scale, angle,
                 double(transFlag != 0), double(turnFlag != 0)});
}

int DrawModiGraph(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int graph,
                  int transFlag) {
  return Record(DrawKind::kModi, {graph},
                {double(x1), double(y1), double(x2), double(y2), double(x3), double(y3), double(x4),
                 double(y4), double(transFlag != 0)});
}

int DrawBlendGraph(int x, int y, int graph, int transFlag, int ruleGraph, int border, int range) {
  if (!IsRuleRange(range)) return -1;
  return Record(DrawKind::kBlend, {graph, ruleGraph},
                {double(x), double(y), double(transFlag != 0), double(border), double(range)});
}

int DrawBox(int x1, int y1, int x2, int y2, uint32_t colour, int fillFlag) {
  return Record(
      DrawKind::kBox, {},
      {double(x1), double(y1), double(x2), double(y2), double(colour), double(fillFlag != 0)});
}
