/*
 * Opens and controls the movie background. OpenMovie turns a name into a movie graph, trying the
 * plain path and then the zt_anim archive, and reports why neither plays. SetMovieBackground stops
 * and deletes any current movie and resets S150 and S0. It then opens the new one, sets the movie
 * mode and blocks saving. It starts playback only when the movie does not loop.
 * RestartStoppedMovie rewinds a looping movie that has stopped and plays it again.
 */
#include "stage/movies/movie_background.h"

#include "common/moving_pictures.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "platform/graph.h"
#include "platform/movie.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "sound/sound_volume.h"
#include "stage/movies/anim_state.h"

namespace {

constexpr int kMovieMode = 4;

// Why the last LoadGraph of `path` gave -1.
MovieOpenFailure OpenFailure(const std::string& path) {
  if (IsMovieName(path)) return LastMovieOpenFailure();
  // Names that are not movie names get a fixed reason.
  return {false, "only .MPG names open as movies"};
}

// For the author: why the file found first cannot be played, or that neither was found.
void ReportUnplayableMovie(const std::string& plain, const MovieOpenFailure& plain_failure,
                           const std::string& archived) {
  const MovieOpenFailure archived_failure = OpenFailure(archived);
  // A file that was found but could not play is reported first; "missing" is reported only when
  // both paths lack it.
  if (!plain_failure.missing) {
    ReportScriptError(1, "BG_ANIM:" + plain + ": " + plain_failure.reason);
  } else if (!archived_failure.missing) {
    ReportScriptError(1, "BG_ANIM:" + archived + ": " + archived_failure.reason);
  } else {
    ReportScriptError(1, "BG_ANIM:" + plain + Sjis(" がない"),
                      "movie " + plain + " found neither in the title folder nor in zt_anim.zlk");
  }
}

}  // namespace

int OpenMovie(const std::string& name) {
  if (name.empty()) return -1;
  std::string n = ToUpperAscii(name);
  // Example: "intro" becomes "INTRO.MPG"; a name with any dot is left as it is.
  if (FindAsciiByte(n, '.') == std::string::npos) n += ".MPG";
  int graph = LoadGraph(n);
  if (graph == -1) {
    const MovieOpenFailure plain_failure = OpenFailure(n);
    const std::string archived = "zt_anim\\" + n;
    graph = LoadGraph(archived);
    if (graph == -1) ReportUnplayableMovie(n, plain_failure, archived);
  }
  // The volume is set even when graph is -1.
  gMovieVolume = MovieVolume();
  SetMovieVolumeToGraph(gMovieVolume, graph);
  return graph;
}

void SetMovieBackground(const std::string& name) {
  if (gSetMovieBackgroundTestHook) return gSetMovieBackgroundTestHook(name);
  // The old movie is paused and deleted before the new one opens, so only one movie graph is held.
  if (gMovieGraph != -1) {
    PauseMovieToGraph(gMovieGraph);
    DeleteGraph(gMovieGraph);
    gMovieGraph = -1;
    gSystemVariables[SysBackgroundMode] = 0;
    gSystemVariables[SysSaveControl] = 0;
  }
  gMovieBackgroundName = name;
  if (name.empty()) return;
  gMovieGraph = OpenMovie(name);
  if (gMovieGraph == -1) return;
  gSystemVariables[SysBackgroundMode] = kMovieMode;
  gSystemVariables[SysSaveControl] = 1;
  // Without the loop flag the movie plays once and keeps its last picture.
  if (gMovieLoop == 0) PlayMovieToGraph(gMovieGraph, 1, 0);
}

void RestartStoppedMovie() {
  if (gRestartStoppedMovieTestHook) return gRestartStoppedMovieTestHook();
  // Does nothing without the loop flag or while the movie's state is not 0.
  if (gMovieLoop == 0 || GetMovieStateToGraph(gMovieGraph) != 0) return;
  SeekMovieToGraph(gMovieGraph, 0);
  PlayMovieToGraph(gMovieGraph, 1, 0);
}
