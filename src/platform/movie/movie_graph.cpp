/*
 * Binds movies to graphs: LoadMovieGraph opens a MovieReader, adds a graph of its size and hangs a
 * MoviePlayer on the graph's record, and each ...ToGraph call finds that player through the graph
 * store and forwards to it.
 */
#include "platform/movie.h"

#include <cctype>
#include <memory>
#include <string>

#include "platform/graphics/graph_store.h"
#include "platform/movie/movie_graph.h"
#include "platform/movie/movie_player.h"

namespace {

// Overwritten by each LoadMovieGraph; the reopen a seek makes passes no record and leaves it
// alone.
MovieOpenFailure gLastFailure;

// nullptr both for an unknown handle and for a graph that holds no movie.
MoviePlayer* FindMovie(int graph) {
  const GraphRecord* record = FindGraph(graph);
  return record ? record->movie.get() : nullptr;
}

}  // namespace

int LoadMovieGraph(const std::string& path) {
  std::unique_ptr<MovieReader> reader = MovieReader::Open(path, &gLastFailure);
  if (!reader) return -1;
  PixelSurface surface;
  surface.width = reader->Width();
  surface.height = reader->Height();
  // Opaque black until the first picture is converted; the count is taken in size_t so width times
  // height cannot overflow int.
  surface.pixels.assign(static_cast<size_t>(surface.width) * surface.height, 0xFF000000u);
  int graph = AddGraph(std::move(surface));
  GraphRecord* record = WritableGraph(graph);
  if (!record) return -1;
  record->movie = std::make_shared<MoviePlayer>(path, std::move(reader));
  return graph;
}

int PlayMovieToGraph(int graph, int, int) {
  MoviePlayer* movie = FindMovie(graph);
  if (!movie) return -1;
  movie->Play();
  return 0;
}

int PauseMovieToGraph(int graph, int) {
  MoviePlayer* movie = FindMovie(graph);
  if (!movie) return -1;
  movie->Pause();
  return 0;
}

int SeekMovieToGraph(int graph, int time) {
  MoviePlayer* movie = FindMovie(graph);
  return movie && movie->Seek(time) ? 0 : -1;
}

int GetMovieStateToGraph(int graph) {
  RefreshMovieGraph(graph);  // a movie not drawn still ends on time
  MoviePlayer* movie = FindMovie(graph);
  if (!movie) return -1;
  return movie->Playing() ? 1 : 0;
}

int SetMovieVolumeToGraph(int volume, int graph) {
  MoviePlayer* movie = FindMovie(graph);
  if (!movie) return -1;
  movie->SetVolume(volume);
  return 0;
}

const MovieOpenFailure& LastMovieOpenFailure() {
  return gLastFailure;
}

bool IsMovieName(const std::string& path) {
  // Compares the last four characters without case, so "intro.mpg" is a movie and a name under
  // four characters never is.
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return tail == ".MPG";
}
