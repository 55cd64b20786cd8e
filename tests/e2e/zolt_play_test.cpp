/*
 * Runs the zolt player as a child process on small titles built by E2eTitle, mostly headless for a
 * set count of frames. The tests check its exit status and output, the logs it writes in the title
 * folder, and the shots and audio mixes it saves. A title is set up by writing its config, adding
 * script sources and packing them, and switching logs on when they matter; Play then starts the
 * binary with the given options. Some tests start a windowed game on SDL's off-screen drivers to
 * see how a second instance and headless runs behave beside it, and the last test checks that
 * equal runs give equal bytes.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "e2e_title.h"
#include "platform/image_file.h"
#include "sample_title_folder.h"

namespace {

// A title whose "_start" ends at once, with the log switches on.
void BuildEndingTitle(E2eTitle& title) {
  title.WriteConfig();
  title.AddSource("_start", "@END\n");
  title.PackScripts();
  title.SwitchLogsOn();
}

std::vector<std::string> StartupLog(const E2eTitle& title) {
  return title.LogLines("起動ログ.txt");
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

TEST(ZoltPlay, FramesEndWithTheOrderlyShutDown) {
  E2eTitle title;
  BuildEndingTitle(title);
  ProcessRun run = title.Play({"--headless", "--frames", "30"});
  EXPECT_EQ(run.status, 0) << run.output;
  // Nothing but the script's own error: its END has no caller to return to.
  EXPECT_EQ(run.output,
            "zolt: _START:1: ネストエラーでリターンできない (RETURN with no CALL to return to; the "
            "scene stops)\n");
  // The start-up log's first and last lines are the markers the other tests use to tell how far
  // start-up got before a run stopped.
  std::vector<std::string> log = StartupLog(title);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "初期化開始");
  EXPECT_EQ(log.back(), "初期化完了");
  // The shut-down wrote the logs: the sequence of scripts and an empty error log.
  EXPECT_EQ(title.LogLines("_LOG_SEQ.TXT"), std::vector<std::string>{"_start"});
  EXPECT_TRUE(title.Exists("_LOG_ERR.TXT"));
  EXPECT_EQ(title.ReadFile("_LOG_ERR.TXT"), "");
  // A save folder is made in the title folder even though nothing is saved.
  EXPECT_TRUE(std::filesystem::is_directory(title.Folder() / "save"));
}

TEST(ZoltPlay, SequenceLogFollowsComputedJumpsAndCalls) {
  E2eTitle title;
  title.WriteConfig();
  // V1 := (3 + 4) x 2 = 14, then a call while it is 14 and a jump chosen by the value the
  // callee leaves in V2.
  title.AddSource("_start",
                  "// start\n"
                  "!V1=3+4*2\n"
                  "@IF V1==14 @CALL sub_a\n"
                  "@IF V1<>14 @CALL sub_b\n"
                  "@IF V2==21 @JMP good\n"
                  "@JMP bad\n");
  title.AddSource("sub_a", "!V2=V1+7\n@END\n");
  title.AddSource("sub_b", "@END\n");
  title.AddSource("good", "@CALL sub_b\n@END\n");
  title.AddSource("bad", "@END\n");
  title.PackScripts();
  title.SwitchLogsOn();
  ProcessRun run = title.Play({"--headless", "--frames", "10"});
  EXPECT_EQ(run.status, 0) << run.output;
  // Each call logs caller→callee and then the caller again on its return, while a jump logs the
  // target's name alone. Only the first line keeps the case the start script was given in; later
  // names are upper-cased.
  EXPECT_EQ(
      title.LogLines("_LOG_SEQ.TXT"),
      (std::vector<std::string>{"_start", "_START→SUB_A", "_START", "GOOD", "GOOD→SUB_B", "GOOD"}));
}

TEST(ZoltPlay, SampleTitlePlaysAndEnds) {
  E2eTitle title;
  CopyBuiltSampleTitle(title.Folder());
  title.SwitchLogsOn();
  // A click on the menu's first item, then one for each page of the story and one on the
  // choice's second option; the battle on the hill is lost, and the story ends with the staff
  // roll on the title.
  std::ofstream pages(title.Folder() / "../pages.txt");
  // Frame 88 moves the pointer and frame 90 clicks the menu's first item. Clicks then follow every
  // 150 frames from 230 up to 2480, sixteen in all, since 2630 would pass the 2530 limit.
  pages << "88 move 640 450\n90 click left 640 450\n";
  for (int frame = 230; frame <= 2530; frame += 150) pages << frame << " click left 640 300\n";
  pages.close();
  ProcessRun run = title.Play({"--headless", "--frames", "5000", "--input", "pages.txt"});
  EXPECT_EQ(run.status, 0) << run.output;
  // Every entry is a bare name with no arrow, which the sequence log writes for a scene entered by
  // a jump rather than a call.
  EXPECT_EQ(title.LogLines("_LOG_SEQ.TXT"),
            (std::vector<std::string>{"_start", "ROOM", "PARK", "HILL", "HILL_LOST", "ENDING",
                                      "_START"}));
}

TEST(ZoltPlay, SequenceLogIsWrittenOnlyWithItsSwitch) {
  E2eTitle title;
  title.WriteConfig();
  title.AddSource("_start", "@END\n");
  title.PackScripts();
  ProcessRun run = title.Play({"--headless", "--frames", "3"});
  EXPECT_EQ(run.status, 0) << run.output;
  // Without SwitchLogsOn, none of the three logs is written, not even as an empty file.
  EXPECT_FALSE(title.Exists("_LOG_SEQ.TXT"));
  EXPECT_FALSE(title.Exists("_LOG_ERR.TXT"));
  EXPECT_FALSE(title.Exists("起動ログ.txt"));
}

TEST(ZoltPlay, MissingConfigurationFailsBeforeAnyWindow) {
  E2eTitle title;
  title.SwitchLogsOn();
  ProcessRun run = title.Play({"--headless", "--frames", "3"});
  // With neither config nor script archive, zolt stops with status 1 before any window, names the
  // canonical path of the folder, and writes no start-up log although logs are switched on.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output,
            "zolt: " + std::filesystem::canonical(title.Folder()).string() +
                " is not a title folder: it holds neither _CONFIG.ZLK nor zt_scr.zlk\n");
  EXPECT_FALSE(title.Exists("起動ログ.txt"));
}

TEST(ZoltPlay, MissingScriptArchiveEndsWithItsMessage) {
  E2eTitle title;
  title.WriteConfig();
  title.SwitchLogsOn();
  ProcessRun run = title.Play({"--headless", "--frames", "3"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Contains(run.output, "zt_scr.zlk がみつかりません。")) << run.output;
  // The start-up log stops at the archive-reading stage, the last step reached before the missing
  // archive ended the run.
  EXPECT_EQ(StartupLog(title).back(), "FAT読み込み開始");
  // The orderly shut-down still ran.
  EXPECT_TRUE(title.Exists("_LOG_SEQ.TXT"));
}

TEST(ZoltPlay, AScriptArchiveThatCannotBeReadIsNamed) {
  // Each case makes zt_scr.zlk unreadable in a different way: zero bytes, only the four-byte mark,
  // text with neither mark nor table, and a folder, which is reported as not found.
  const struct {
    const char* what;
    void (*make)(const std::filesystem::path& path);
    const char* says;
  } cases[] = {
      {"empty", [](const std::filesystem::path& path) { std::ofstream{path}; },
       "zolt: zt_scr.zlk: empty (0 bytes)\n"},
      {"cut", [](const std::filesystem::path& path) { std::ofstream{path} << "ZTN0"; },
       "zolt: zt_scr.zlk: too short for an archive header\n"},
      {"not an archive",
       [](const std::filesystem::path& path) { std::ofstream{path} << "neither mark nor table"; },
       "zolt: zt_scr.zlk: not a script archive\n"},
      {"a folder",
       [](const std::filesystem::path& path) { std::filesystem::create_directory(path); },
       "zt_scr.zlk がみつかりません"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh title for each case, so files from an earlier case cannot affect a later one.
    E2eTitle title;
    title.WriteConfig();
    c.make(title.Folder() / "zt_scr.zlk");
    ProcessRun run = title.Play({"--headless", "--frames", "3"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.output, c.says)) << run.output;
  }
}

TEST(ZoltPlay, DamagedArchivesAreNamedAndPlayGoesOn) {
  E2eTitle title;
  BuildEndingTitle(title);
  for (const char* name : {"zt_gra.zlk", "zt_bgm.zlk", "zt_cv.zlk", "zt_se2.zlk"}) {
    // The same 29 bytes go into each optional archive. Each reader must report its own kind of
    // failure, and the run still ends with status 0.
    std::ofstream(title.Folder() / name) << "0123456789abcdef and no table";
  }
  ProcessRun run = title.Play({"--headless", "--frames", "3"});
  EXPECT_EQ(run.status, 0) << run.output;
  for (const char* line : {"zolt: zt_gra.zlk: not a picture archive\n",
                           "zolt: zt_bgm.zlk: the entry table runs past the end of the file\n",
                           "zolt: zt_cv.zlk: not a folder archive that can be read\n",
                           "zolt: zt_se2.zlk: not a folder archive that can be read\n"}) {
    EXPECT_TRUE(Contains(run.output, line)) << run.output;
  }
}

TEST(ZoltPlay, MissingStartScriptEndsWithItsMessage) {
  E2eTitle title;
  title.WriteConfig();
  // The script archive holds only "other", so the run ends with status 1 at the start-up stage
  // that looks for the first script.
  title.AddSource("other", "@END\n");
  title.PackScripts();
  title.SwitchLogsOn();
  ProcessRun run = title.Play({"--headless", "--frames", "3"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output,
            "zolt: 起動に必要なファイルがみつかりません。 (no script archive holds _start)\n");
  EXPECT_EQ(StartupLog(title).back(), "初期スクリプト");
}

TEST(ZoltPlay, SoundThatCannotStartIsLoggedAndPlayGoesOn) {
  E2eTitle title;
  BuildEndingTitle(title);
  // The headless setting makes the sound device fail. Start-up must log the failure right after
  // the line that starts sound, still complete, and end with status 0 and a one-line notice.
  ProcessRun run =
      title.Play({"--headless", "--headless-setting", "fail=sound-start", "--frames", "3"});
  EXPECT_EQ(run.status, 0) << run.output;
  std::vector<std::string> log = StartupLog(title);
  auto start = std::find(log.begin(), log.end(), "DXサウンド初期化開始");
  ASSERT_NE(start, log.end());
  ASSERT_NE(start + 1, log.end());
  EXPECT_EQ(*(start + 1), "DXサウンド初期化失敗");
  EXPECT_EQ(log.back(), "初期化完了");
  EXPECT_TRUE(Contains(run.output, "zolt: sound is off: the sound device failed to start\n"))
      << run.output;

  // A title run without the setting shows that the notice and the failure line come only from it.
  E2eTitle with_sound;
  BuildEndingTitle(with_sound);
  run = with_sound.Play({"--headless", "--frames", "3"});
  EXPECT_FALSE(Contains(run.output, "sound is off")) << run.output;
  log = StartupLog(with_sound);
  EXPECT_EQ(std::count(log.begin(), log.end(), "DXサウンド初期化失敗"), 0);
  EXPECT_EQ(log.back(), "初期化完了");
}

TEST(ZoltPlay, LibraryThatCannotStartEndsWithoutAFrame) {
  E2eTitle title;
  BuildEndingTitle(title);
  ProcessRun run =
      title.Play({"--headless", "--headless-setting", "fail=library-start", "--frames", "3"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "zolt: the window could not be opened\n");
  // The run stops after the start-up log's first line, and no shut-down runs, so no sequence log
  // appears.
  EXPECT_EQ(StartupLog(title), std::vector<std::string>{"初期化開始"});
  EXPECT_FALSE(title.Exists("_LOG_SEQ.TXT"));  // no shut-down ran
}

TEST(ZoltPlay, ShiftHeldAtStartGoesBackToAWindowAndEnds) {
  E2eTitle title;
  BuildEndingTitle(title);
  // CFG_SCR=1 is stored in the title's registry section and Left Shift is down at frame 0. The run
  // must rewrite it as CFG_SCR=0 in registry.ini, and the start-up log ends at an earlier stage
  // than a full start-up.
  title.SetRegistry("Software\\ZoltE2e\\Title", "CFG_SCR=1\n");
  std::filesystem::path input = title.Folder() / "../shift.txt";
  std::ofstream(input) << "0 keydown Left Shift\n";
  ProcessRun run = title.Play({"--headless", "--input", input.string(), "--frames", "3"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(StartupLog(title).back(), "共通データ読み込み開始");
  std::ifstream registry(title.Folder() / "../config/zolt/registry.ini");
  std::string text((std::istreambuf_iterator<char>(registry)), {});
  EXPECT_TRUE(Contains(text, "CFG_SCR=0")) << text;
}

TEST(ZoltPlay, WindowClosedEndsTheRunWithTheShutDown) {
  E2eTitle title;
  BuildEndingTitle(title);
  std::filesystem::path input = title.Folder() / "../close.txt";
  // A close at frame 5 ends a run that has no --frames, and the shut-down still writes the
  // sequence log.
  std::ofstream(input) << "5 close\n";
  ProcessRun run = title.Play({"--headless", "--input", input.string()});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(title.LogLines("_LOG_SEQ.TXT"), std::vector<std::string>{"_start"});
}

TEST(ZoltPlay, ShotWritesThePictureAtTheGraphicsModeSize) {
  E2eTitle title;
  BuildEndingTitle(title);
  std::string shot = (title.Folder() / "../shot.png").string();
  std::string early = (title.Folder() / "../early.png").string();
  ProcessRun run =
      title.Play({"--headless", "--frames", "5", "--shot", "4:" + shot, "--shot", "1:" + early});
  EXPECT_EQ(run.status, 0) << run.output;
  for (const std::string& path : {shot, early}) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    auto picture = DecodeImageFile(bytes);
    ASSERT_TRUE(picture) << path;
    EXPECT_EQ(picture->width, 800);
    EXPECT_EQ(picture->height, 600);
  }
}

TEST(ZoltPlay, OptionFilesAreTakenFromTheStartingFolder) {
  E2eTitle title;
  BuildEndingTitle(title);
  // Relative --input, --shot and --audio-out paths resolve against the folder zolt is started in,
  // the title folder's parent, so nothing is written in the title folder.
  std::filesystem::path here = title.Folder().parent_path();  // where zolt is started
  std::ofstream(here / "input.txt") << "1 move 10 10\n";
  ProcessRun run = title.Play({"--headless", "--frames", "3", "--input", "input.txt", "--shot",
                               "2:shot.png", "--audio-out", "mix.wav"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(std::filesystem::exists(here / "shot.png"));
  EXPECT_TRUE(std::filesystem::exists(here / "mix.wav"));
  EXPECT_FALSE(title.Exists("shot.png"));
  EXPECT_FALSE(title.Exists("mix.wav"));
}

TEST(ZoltPlay, ShotsThatAreNotWrittenFailTheRun) {
  E2eTitle title;
  BuildEndingTitle(title);
  std::filesystem::path here = title.Folder().parent_path();
  std::filesystem::create_directory(here / "a-folder");
  // A shot path that names an existing folder cannot be written, and that makes the run fail with
  // status 1.
  ProcessRun run = title.Play({"--headless", "--frames", "3", "--shot", "2:a-folder"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Contains(run.output, "cannot write")) << run.output;

  // The run ends before the frame of the shot.
  std::ofstream(here / "input.txt") << "3 close\n";
  // With no --frames, the run lasts until the close at frame 3, so the shot asked for at frame 10
  // is never taken and the run fails.
  run = title.Play({"--headless", "--input", "input.txt", "--shot", "10:late.png"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Contains(run.output, "no shot of frame 10")) << run.output;
}

TEST(ZoltPlay, AudioOutHoldsTheMixOfTheRun) {
  E2eTitle title;
  BuildEndingTitle(title);
  std::string wav = (title.Folder() / "../mix.wav").string();
  ProcessRun run = title.Play({"--headless", "--frames", "30", "--audio-out", wav});
  EXPECT_EQ(run.status, 0) << run.output;
  std::ifstream in(wav, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // 44 bytes is the size of a canonical WAV header, whose field at offset 28 is the byte rate,
  // used below to turn the data after the header into seconds.
  ASSERT_GE(bytes.size(), 44u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(bytes.substr(8, 4), "WAVE");
  // Reads a little-endian 32-bit field, as WAV header fields are stored.
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
  };
  // 30 frames at 60 Hz: half a second of sound.
  double seconds = static_cast<double>(bytes.size() - 44) / u32(28);
  EXPECT_GT(seconds, 0.45);
  EXPECT_LT(seconds, 0.6);
}

namespace {

// A window without a display server: SDL's off-screen video and its silent audio.
const std::vector<std::string> kOffscreenWindow = {"SDL_VIDEODRIVER=offscreen",
                                                   "SDL_AUDIODRIVER=dummy"};

// The ending title played in a window, once its start-up log is complete: it then holds the
// guard. -1 when it did not get there.
pid_t StartWindowedGame(E2eTitle& title) {
  BuildEndingTitle(title);
  pid_t game = title.StartPlayingWith(kOffscreenWindow, {});
  if (game <= 0) return -1;
  // The start-up log is polled every 50 ms, up to 600 times (about 30 s), until its last line is
  // the completion marker; otherwise the game is stopped and -1 returned.
  for (int i = 0; i < 600; ++i) {
    std::vector<std::string> log = StartupLog(title);
    if (!log.empty() && log.back() == "初期化完了") return game;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  E2eTitle::Stop(game);
  return -1;
}

}  // namespace

TEST(ZoltPlay, SecondWindowedInstanceEndsAtOnceWhileTheFirstRuns) {
  E2eTitle title;
  pid_t first = StartWindowedGame(title);
  ASSERT_GT(first, 0);
  auto started = std::chrono::steady_clock::now();
  // The second instance goes through env with the same off-screen variables. It must end within 10
  // s with status 1 and a one-line message while the first still runs.
  ProcessRun second = title.Run("/usr/bin/env", {kOffscreenWindow[0], kOffscreenWindow[1],
                                                 ZOLT_BINARY_DIR "/zolt", title.Folder().string()});
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.output, "zolt: another instance is running\n");
  // waitpid with WNOHANG returns 0 while the child has not exited.
  EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0);  // the first one still runs
  E2eTitle::Stop(first);
}

TEST(ZoltPlay, HeadlessChecksRunBesideTheGameAndBesideEachOther) {
  E2eTitle title;
  pid_t game = StartWindowedGame(title);
  ASSERT_GT(game, 0);
  // A headless run in the same title folder must not be blocked by the windowed game.
  ProcessRun beside = title.Play({"--headless", "--frames", "10"});
  EXPECT_EQ(beside.status, 0) << beside.output;

  std::vector<pid_t> checks;
  // Four headless runs start together, each writing its own shot at frame 200, so they must not
  // block one another either.
  for (int i = 0; i < 4; ++i) {
    std::string shot = (title.Work() / ("check" + std::to_string(i) + ".png")).string();
    checks.push_back(
        title.StartPlaying({"--headless", "--frames", "200", "--shot", "200:" + shot}));
  }
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(E2eTitle::Wait(checks[static_cast<size_t>(i)]), 0) << "check " << i;
    EXPECT_TRUE(std::filesystem::exists(title.Work() / ("check" + std::to_string(i) + ".png")));
  }
  EXPECT_EQ(waitpid(game, nullptr, WNOHANG), 0);  // the game still runs
  E2eTitle::Stop(game);
}

TEST(ZoltPlay, WithoutADisplayItEndsAtOnceAndSuggestsHeadless) {
  E2eTitle title;
  BuildEndingTitle(title);
  // DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are removed so that no display can be found, and
  // timeout ends the run after 60 s if it does not end by itself.
  ProcessRun run = title.Run(
      "/usr/bin/env", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER", "timeout",
                       "60", ZOLT_BINARY_DIR "/zolt", title.Folder().string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Contains(run.output, "no display")) << run.output;
  EXPECT_TRUE(Contains(run.output, "try --headless")) << run.output;
}

TEST(ZoltCommandLine, HelpIsAUsageOnStdout) {
  E2eTitle title;
  ProcessRun run = title.Tool("zolt", {"--help"});
  EXPECT_EQ(run.status, 0);
  // The usage goes to stdout with status 0, and the lines below must appear in it word for word,
  // wrapping included.
  EXPECT_TRUE(run.output.starts_with("usage: zolt")) << run.output;
  EXPECT_TRUE(run.output.ends_with("\n")) << run.output;
  // What a player needs without a manual: the keys and where the saves and settings go; and what
  // an author's plays count as a frame.
  for (const char* line :
       {"\n  S, L               quick save, quick load", "!S1=1 (a game is in play)",
        "\n  W                  maximised window", "\n  wheel up, PgUp     back through the text",
        "\n  right click, Esc   the system popup", "\n  saves              save/ in TITLE_DIR",
        "$XDG_DATA_HOME/zolt/<title>/save/", "$XDG_CONFIG_HOME/zolt/registry.ini",
        "\nFrames (of --frames, --input and --shot alike)", "every\n16 ms while a message box"}) {
    EXPECT_TRUE(Contains(run.output, line)) << line;
  }
}

TEST(ZoltCommandLine, RefusesWhatItCannotUse) {
  E2eTitle title;
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--frames", "x", "--headless"}, "--frames takes a count"},
      {{"--shot", "4", "--headless"}, "--shot takes N:PATH"},
      {{"--input", "f"}, "need --headless"},
      {{"--bogus"}, "unknown option --bogus"},
      {{"--headless", "--headless-setting", "refresh=5000"}, "refresh is 0..1000 Hz"},
      {{"--headless", "--shot", "-1:first.png"}, "--shot takes N:PATH"},
      {{"--headless", "--frames", "3", "--shot", "5:late.png"}, "lies past the last frame"},
      {{"--headless", "--frames", "3", "--shot", "2:none/shot.png"}, "no folder none"},
      {{"--headless", "--audio-out", "none/mix.wav"}, "--audio-out none/mix.wav: No such file"},
  };
  for (const auto& c : cases) {
    // Each case must fail with the message naming what was wrong: a count that is not a number, a
    // shot without a frame or with a negative one, input without --headless, a refresh above 1000
    // Hz, a shot past the last frame, and output paths in missing folders.
    ProcessRun run = title.Play(c.args);
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(Contains(run.output, c.message)) << run.output;
  }
  // A title folder that does not exist is refused with status 1.
  ProcessRun missing = title.Tool("zolt", {"--headless", "no-such-title"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(Contains(missing.output, "cannot enter no-such-title")) << missing.output;
}

namespace {

// What a run of a title that takes eight random turns left: its sequence log (one call per turn,
// to "heads" or "tails"), its mix and its last frame.
struct RandomRun {
  std::vector<std::string> log;
  std::string wav;
  std::string shot;
};

RandomRun PlayRandomTurns(const std::vector<std::string>& settings) {
  E2eTitle title;
  title.WriteConfig();
  std::string start;
  // Each turn puts Q2 in V1 and calls heads on 0 or tails on 1. When every draw is 0 or 1, the log
  // holds the start line plus two lines per turn: 1 + 8 × 2 = 17.
  for (int turn = 0; turn < 8; ++turn)
    start += "!V1=Q2\n@IF V1==0 @CALL heads\n@IF V1==1 @CALL tails\n";
  title.AddSource("_start", start + "@END\n");
  title.AddSource("heads", "@END\n");
  title.AddSource("tails", "@END\n");
  title.PackScripts();
  title.SwitchLogsOn();
  std::filesystem::path here = title.Folder().parent_path();
  // The mix and a mid-run shot are compared too, so any difference in sound or picture between
  // runs shows, not only in the choices.
  std::vector<std::string> args = {"--headless", "--frames", "20",         "--audio-out",
                                   "mix.wav",    "--shot",   "10:shot.png"};
  for (const std::string& setting : settings) {
    args.push_back("--headless-setting");
    args.push_back(setting);
  }
  ProcessRun run = title.Play(args);
  EXPECT_EQ(run.status, 0) << run.output;
  // The outputs were written in the title folder's parent, where zolt starts, so they are read
  // from there.
  auto read = [&](const char* name) {
    std::ifstream in(here / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  };
  return {title.LogLines("_LOG_SEQ.TXT"), read("mix.wav"), read("shot.png")};
}

}  // namespace

TEST(ZoltPlay, RunsWithTheSameInputAndDateAreTheSame) {
  RandomRun first = PlayRandomTurns({});
  ASSERT_EQ(first.log.size(), 17u) << ::testing::PrintToString(first.log);
  ASSERT_FALSE(first.wav.empty());
  ASSERT_FALSE(first.shot.empty());
  // A second run with no settings must match the first byte for byte in all three outputs.
  RandomRun second = PlayRandomTurns({});
  EXPECT_EQ(second.log, first.log);
  EXPECT_EQ(second.wav, first.wav);
  EXPECT_EQ(second.shot, first.shot);

  // The date seeds the random turns.
  RandomRun set = PlayRandomTurns({"date=2001-02-03T04:05:06"});
  // Repeating the same date setting repeats the turns, and a setting one second later must change
  // them.
  EXPECT_EQ(PlayRandomTurns({"date=2001-02-03T04:05:06"}).log, set.log);
  EXPECT_NE(PlayRandomTurns({"date=2001-02-03T04:05:07"}).log, set.log);
}
