#pragma once

#include <string>

// Movies played to graphs. LoadGraph of a name ending in ".MPG" opens an MPEG program stream
// (MPEG-1/2 video, MPEG audio) as a graph of the movie's size that shows, whenever it is drawn,
// the picture due at the movie's play clock; its sound plays through the mixer. A fresh movie is
// stopped at its start. DeleteGraph and InitGraph close it. Every call returns -1 for a handle
// that is no movie.

// Plays from where the movie stands; the play type and the flag are accepted for the callers'
// form.
int PlayMovieToGraph(int graph, int playType = 0, int sysPlay = 0);
// Stops where the movie stands.
int PauseMovieToGraph(int graph, int sysPause = 0);
// Goes to the time in milliseconds; playing or stopped, as it was. -1 also when the movie can no
// longer be read: it then stays stopped on its picture.
int SeekMovieToGraph(int graph, int time);
// 1 while it plays, 0 when stopped or at its end.
int GetMovieStateToGraph(int graph);
// 0..10000 (values outside clamp), heard as a streaming buffer's volume of volume - 10000
// hundredths of a decibel: gain 10^((volume - 10000) / 2000), 0 silent.
int SetMovieVolumeToGraph(int volume, int graph);

// True for a name LoadGraph opens as a movie.
bool IsMovieName(const std::string& path);

// Why the last LoadGraph of a movie name gave -1, for its author: the file is missing, or the
// reason it cannot be played (in English; when FFmpeg cannot be loaded, the library missing).
// Both empty after a movie that opened.
struct MovieOpenFailure {
  bool missing = false;
  std::string reason;
};
const MovieOpenFailure& LastMovieOpenFailure();
