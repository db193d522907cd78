// Black-box tests of the built program: exact bytes on its streams, its exit
// status, and how it meets the operating system's faults.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <pwd.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "support/address_sanitizer.hpp"
#include "support/reference.hpp"
#include "support/run_program.hpp"

namespace vor {
namespace {

using testing_support::Emulated;
using testing_support::RunOptions;
using testing_support::RunResult;

const std::string kProgram = VOR_PROGRAM;

std::string loginName() {
  const passwd* entry = getpwuid(getuid());
  return entry != nullptr ? entry->pw_name : "";
}

std::string opening() {
  return reference::ExpectedOpening(loginName()) + "=> ";
}

// Bounds a child that should end at once: killed after 20 s, and by
// SIGXFSZ before any file it writes grows past 1 MiB. Safe in a child
// between fork and exec.
void boundTheChild() {
  alarm(20);
  const rlimit fileSize{.rlim_cur = 1 << 20, .rlim_max = 1 << 20};
  setrlimit(RLIMIT_FSIZE, &fileSize);
}

RunResult run(std::string_view input, const RunOptions& options = {}) {
  return testing_support::runProgram(kProgram, input, options);
}

TEST(Program, WritesAWholeSessionByteForByte) {
  const RunResult result = run("let x = 5;\n");
  EXPECT_EQ(result.out, opening() +
                            "{Type:LET Literal:let}\n{Type:IDENT Literal:x}\n"
                            "{Type:= Literal:=}\n{Type:INT Literal:5}\n"
                            "{Type:; Literal:;}\n=> ");
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(result.exited(0)) << result.status;
}

TEST(Program, GreetsAndPromptsOnceForEmptyInput) {
  const RunResult result = run("");
  EXPECT_EQ(result.out, opening());
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(result.exited(0));
}

TEST(Program, IgnoresItsArguments) {
  const RunResult result = run("x\n", {.arguments = {"--help", "-v", "file"}});
  EXPECT_EQ(result.out, opening() + "{Type:IDENT Literal:x}\n=> ");
  EXPECT_TRUE(result.exited(0));
}

// An over-long line is reported, not passed off as the end of input.
TEST(Program, FailsOnALineOverTheLimit) {
  for (const std::string end : {"\nlet\n", ""}) {
    const RunResult result = run(std::string(65536, 'x') + end);
    EXPECT_EQ(result.out, opening());
    EXPECT_EQ(result.err, "vor: input line is longer than 65535 bytes\n");
    EXPECT_TRUE(result.exited(1)) << result.status;
  }
}

// The input is held back until the opening and the first prompt have
// arrived: a program that waited for input before its prompt would never
// get any, and its alarm would end it.
TEST(Program, ShowsThePromptBeforeAnyInputArrives) {
  const RunResult result =
      run("1\n", {.inChild = boundTheChild, .holdInputFor = opening().size()});
  EXPECT_EQ(result.out, opening() + "{Type:INT Literal:1}\n=> ");
  EXPECT_TRUE(result.exited(0)) << result.status;
}

// A reader that has gone ends the program by SIGPIPE, whatever the signal's
// disposition was when it started.
TEST(Program, DiesOfSigpipeWhenItsReaderIsGone) {
  const std::vector<std::pair<std::string, std::function<void()>>> starts = {
      {"default", [] {}},
      {"ignored", [] { signal(SIGPIPE, SIG_IGN); }},
      {"blocked", [] {
         sigset_t set;
         sigemptyset(&set);
         sigaddset(&set, SIGPIPE);
         sigprocmask(SIG_BLOCK, &set, nullptr);
       }}};
  for (const auto& start : starts) {
    const std::function<void()>& setup = start.second;
    const RunResult result = run("x\n", {.inChild = [&setup] {
                                   int gone[2];
                                   if (pipe(gone) == 0) {
                                     close(gone[0]);
                                     dup2(gone[1], STDOUT_FILENO);
                                     close(gone[1]);
                                   }
                                   setup();
                                 }});
    EXPECT_TRUE(result.killedBy(SIGPIPE))
        << start.first << ": " << result.status;
    EXPECT_EQ(result.err, "") << start.first;
  }
}

// SIGPIPE's default action is restored when the program starts, not only
// when standard output breaks: a failure reported on a standard error whose
// reader has gone ends the program by SIGPIPE too, however it was started.
TEST(Program, DiesOfSigpipeWhileReportingToAStandardErrorThatIsGone) {
  const RunResult result = run("", {.inChild = [] {
                                 signal(SIGPIPE, SIG_IGN);
                                 close(STDIN_FILENO);  // a read error
                                 int gone[2];
                                 if (pipe(gone) == 0) {
                                   close(gone[0]);
                                   dup2(gone[1], STDERR_FILENO);
                                   close(gone[1]);
                                 }
                               }});
  EXPECT_TRUE(result.killedBy(SIGPIPE)) << result.status;
  EXPECT_EQ(result.out, opening());
}

struct UnusableStream {
  std::string name;
  std::function<void()> setup;
  bool outputReadable;  // whether the opening still reaches our pipe
  std::string message;
};

// A standard stream that cannot be used is a failure reported on standard
// error with status 1, never a silent success or an empty session.
TEST(Program, FailsWhenAStandardStreamCannotBeUsed) {
  const auto replace = [](int fd, const char* path, int flags) {
    const int opened = open(path, flags);
    dup2(opened, fd);
  };
  const std::vector<UnusableStream> cases = {
      {"stdout a full device",
       [&] { replace(STDOUT_FILENO, "/dev/full", O_WRONLY); }, false,
       "vor: write error: No space left on device\n"},
      {"stdout closed", [] { close(STDOUT_FILENO); }, false,
       "vor: write error: Bad file descriptor\n"},
      {"stdout read-only",
       [&] { replace(STDOUT_FILENO, "/dev/null", O_RDONLY); }, false,
       "vor: write error: Bad file descriptor\n"},
      {"stdin closed", [] { close(STDIN_FILENO); }, true,
       "vor: read error: Bad file descriptor\n"},
      {"stdin a directory",
       [&] { replace(STDIN_FILENO, "/", O_RDONLY | O_DIRECTORY); }, true,
       "vor: read error: Is a directory\n"}};
  for (const UnusableStream& stream : cases) {
    const RunResult result = run("let x = 1;\n", {.inChild = stream.setup});
    EXPECT_EQ(result.err, stream.message) << stream.name;
    EXPECT_EQ(result.out, stream.outputReadable ? opening() : "")
        << stream.name;
    EXPECT_TRUE(result.exited(1)) << stream.name << ": " << result.status;
  }
}

// Finds a user id with no account entry; returns 0 if none is free.
uid_t unknownUserId() {
  for (uid_t uid = 54321; uid < 54421; ++uid) {
    if (getpwuid(uid) == nullptr) {
      return uid;
    }
  }
  return 0;
}

// A copy of the program in a fresh folder that every user may enter: the
// build tree may sit under a home directory that another user id cannot
// reach, and then exec would fail before the program ran at all.
std::string copyForAnyUser() {
  std::string folder = "/tmp/vor-test-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr || chmod(folder.c_str(), 0755) != 0) {
    return "";
  }
  const std::string copy = folder + "/vor";
  std::ifstream from(kProgram, std::ios::binary);
  std::ofstream(copy, std::ios::binary) << from.rdbuf();
  return chmod(copy.c_str(), 0755) == 0 ? copy : "";
}

// The greeting names the real user id's account: run with an effective id
// of root but a real id that has no account, the program panics.
TEST(Program, PanicsWhenTheRealUserHasNoAccount) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "needs root to run the program under another user id";
  }
  const uid_t uid = unknownUserId();
  ASSERT_NE(uid, 0U);
  const std::string program = copyForAnyUser();
  ASSERT_NE(program, "");
  const std::vector<std::pair<std::string, std::function<void()>>> users = {
      {"real and effective id",
       [uid] {
         if (setgid(uid) != 0 || setuid(uid) != 0) {
           _exit(126);
         }
       }},
      {"real id, effective id root", [uid] {
         if (setresuid(uid, 0, 0) != 0) {
           _exit(126);
         }
       }}};
  for (const auto& [name, becomeUser] : users) {
    const RunResult result =
        testing_support::runProgram(program, "let\n", {.inChild = becomeUser});
    EXPECT_TRUE(result.exited(2)) << name << ": " << result.status;
    EXPECT_EQ(result.out, "") << name;
    const std::string head =
        "panic: user: unknown userid " + std::to_string(uid) + "\n\n";
    EXPECT_EQ(result.err.substr(0, head.size()), head) << name << result.err;
    // The trace follows, a call a line, named as C++ spells them.
    ASSERT_GT(result.err.size(), head.size() + 1) << name;
    EXPECT_EQ(result.err.back(), '\n') << name;
    EXPECT_NE(
        result.err.find("(vor::RunProgram(vor::sys::SystemCalls const&)+"),
        std::string::npos)
        << name << result.err;
    EXPECT_EQ(result.err.find("(_Z"), std::string::npos) << name << result.err;
  }
  unlink(program.c_str());
  rmdir(program.substr(0, program.rfind('/')).c_str());
}

std::string manyLines(int count) {
  std::string input;
  for (int i = 0; i < count; ++i) {
    input += "let x" + std::string(static_cast<std::size_t>(i % 7), '_') +
             " = fn(a, b) { return a + " + std::to_string(i) + "; };\r\n";
  }
  return input + "last";
}

// Descriptors left in non-blocking mode, and peers that feed or drain
// slowly, change nothing in the bytes written.
TEST(Program, GivesTheSameBytesOverSlowAndNonBlockingPipes) {
  const std::string input = manyLines(3000);
  const RunResult clean = run(input);
  ASSERT_TRUE(clean.exited(0));
  ASSERT_GT(clean.out.size(), 200000U);  // more than a pipe holds

  using std::chrono::microseconds;
  struct Peer {
    std::string name;
    RunOptions options;
  };
  const std::vector<Peer> peers = {
      {"stdin non-blocking, fed slowly",
       {.inChild = [] { testing_support::setNonBlocking(STDIN_FILENO); },
        .feedChunk = 2039,
        .feedPause = microseconds(2000)}},
      {"stdout non-blocking, drained slowly",
       {.inChild = [] { testing_support::setNonBlocking(STDOUT_FILENO); },
        .drainChunk = 8191,
        .drainPause = microseconds(300)}},
      {"both non-blocking",
       {.inChild =
            [] {
              testing_support::setNonBlocking(STDIN_FILENO);
              testing_support::setNonBlocking(STDOUT_FILENO);
            },
        .feedChunk = 1000,
        .feedPause = microseconds(100),
        .drainChunk = 1000,
        .drainPause = microseconds(100)}}};
  for (const Peer& peer : peers) {
    const RunResult result = run(input, peer.options);
    EXPECT_TRUE(result.out == clean.out) << peer.name;
    EXPECT_EQ(result.err, "") << peer.name;
    EXPECT_TRUE(result.exited(0)) << peer.name << ": " << result.status;
  }
}

// A scratch file, removed when the test ends.
struct ScratchFile {
  std::string path;
  ScratchFile() : path("/tmp/vor-file-XXXXXX") {
    const int fd = mkstemp(path.data());
    if (fd >= 0) {
      close(fd);
    }
  }
  ~ScratchFile() { unlink(path.c_str()); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  void write(const std::string& text) const { std::ofstream(path) << text; }
  [[nodiscard]] std::string read() const {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
  }
};

// The master end of a pseudoterminal, what a terminal emulator holds, once
// the terminal end has closed, can make no progress: the program must
// report it and end, never wait on it for ever. Written to, such a master
// answers "try again" for ever (the bound on calls after a hang-up ends
// it); read from, it fails at once.
TEST(Program, FailsOnAPseudoterminalMasterWhoseTerminalHasClosed) {
  struct Case {
    std::string name;
    int stream;
    std::string message;
    bool outputReadable;
  };
  const std::vector<Case> cases = {
      {"standard output", STDOUT_FILENO,
       "vor: write error: Input/output error\n", false},
      {"standard input", STDIN_FILENO, "vor: read error: Input/output error\n",
       true}};
  for (const Case& c : cases) {
    int master = -1;
    int terminal = -1;
    ASSERT_EQ(openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);
    close(terminal);
    testing_support::setNonBlocking(master);
    const int stream = c.stream;
    // More than the master holds, so that writing must wait on it.
    const RunResult result = run(manyLines(2000), {.inChild = [=] {
                                   dup2(master, stream);
                                   boundTheChild();  // a hang fails the test
                                 }});
    close(master);
    EXPECT_TRUE(result.exited(1)) << c.name << ": " << result.status;
    EXPECT_EQ(result.err, c.message) << c.name;
    EXPECT_EQ(result.out, c.outputReadable ? opening() : "") << c.name;
  }
}

// The program's controlling terminal hangs up, as when a terminal window
// closes, while it waits for a line on that terminal: the kernel ends it
// by SIGHUP (status 129 in a shell); started with SIGHUP ignored, its read
// fails, and it reports that and ends with status 1.
TEST(Program, EndsWhenItsControllingTerminalHangsUp) {
  struct Case {
    std::string name;
    bool ignoreHangUps;
  };
  for (const Case& c : std::vector<Case>{{"SIGHUP as it is", false},
                                         {"SIGHUP ignored", true}}) {
    int master = -1;
    int terminal = -1;
    ASSERT_EQ(openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);
    const bool ignore = c.ignoreHangUps;
    pid_t child = 0;
    std::string out;
    // Once the program has prompted and sleeps in its read, the terminal's
    // other end closes, which hangs the terminal up.
    const auto hangUpOnceWaiting = [&](std::string_view got) {
      out += got;
      if (master >= 0 && out.size() >= opening().size()) {
        for (int i = 0; i < 2000 && !testing_support::Sleeping(child); ++i) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        close(master);
        master = -1;
      }
    };
    const RunResult result =
        run("", {.inChild =
                     [=] {
                       // A session of its own, whose controlling terminal
                       // is the pseudoterminal, on standard input.
                       close(master);
                       setsid();
                       ioctl(terminal, TIOCSCTTY, 0);
                       dup2(terminal, STDIN_FILENO);
                       close(terminal);
                       if (ignore) {
                         signal(SIGHUP, SIG_IGN);
                       }
                       boundTheChild();
                     },
                 .onOut = hangUpOnceWaiting,
                 .onStart = [&child](pid_t pid) { child = pid; }});
    close(terminal);
    if (master >= 0) {
      close(master);
    }
    EXPECT_EQ(out, opening()) << c.name;
    if (ignore) {
      EXPECT_TRUE(result.exited(1)) << c.name << ": " << result.status;
      EXPECT_EQ(result.err, "vor: read error: Input/output error\n");
    } else {
      EXPECT_TRUE(result.killedBy(SIGHUP)) << c.name << ": " << result.status;
      EXPECT_EQ(result.err, "");
    }
  }
}

// Standard output a file that may grow no further (ulimit -f): the kernel
// ends the program by SIGXFSZ (status 153 in a shell) at the write that
// would pass the limit; started with SIGXFSZ ignored, that write fails, and
// the program reports it and ends with status 1. What was written before
// stays.
TEST(Program, EndsAtTheFileSizeLimit) {
  for (const bool ignore : {false, true}) {
    const ScratchFile file;
    const char* path = file.path.c_str();
    const RunResult result =
        run(manyLines(100), {.inChild = [=] {
              dup2(open(path, O_WRONLY | O_TRUNC), STDOUT_FILENO);
              alarm(20);
              const rlimit fileSize{.rlim_cur = 4096, .rlim_max = 4096};
              setrlimit(RLIMIT_FSIZE, &fileSize);
              if (ignore) {
                signal(SIGXFSZ, SIG_IGN);
              }
            }});
    const std::string written = file.read();
    EXPECT_EQ(written.size(), 4096U) << ignore;
    EXPECT_EQ(run(manyLines(100)).out.substr(0, 4096), written) << ignore;
    if (ignore) {
      EXPECT_TRUE(result.exited(1)) << result.status;
      EXPECT_EQ(result.err, "vor: write error: File too large\n");
    } else {
      EXPECT_TRUE(result.killedBy(SIGXFSZ)) << result.status;
      EXPECT_EQ(result.err, "");
    }
  }
}

// A library that opens a descriptor during the account lookup and keeps it
// must never be handed the number of a closed standard stream, or the
// program would read from it or write its session into that library's
// file or socket. Preloaded, the shim plays such a library; with any one
// stream closed, the run must end as it does without the shim, and the
// shim's file must get nothing.
TEST(Program, HandsNoClosedStandardStreamToALibrary) {
  struct Case {
    std::string name;
    int stream;
    std::string input;
    std::string out;
    std::string err;  // what reaches our pipe: nothing from a closed stream
  };
  const std::vector<Case> cases = {
      {"standard input", STDIN_FILENO, "let x = 1;\n", opening(),
       "vor: read error: Bad file descriptor\n"},
      {"standard output", STDOUT_FILENO, "let x = 1;\n", "",
       "vor: write error: Bad file descriptor\n"},
      // A failure, so that there is something to write to standard error.
      {"standard error", STDERR_FILENO, std::string(65536, 'x'), opening(),
       ""}};
  for (const Case& c : cases) {
    const ScratchFile kept;
    const ScratchFile note;
    const int stream = c.stream;
    const RunResult result =
        run(c.input, {.environment = {"LD_PRELOAD=" VOR_KEPT_DESCRIPTOR_SHIM,
                                      "VOR_KEPT_FILE=" + kept.path,
                                      "VOR_KEPT_NOTE=" + note.path,
                                      "ASAN_OPTIONS=verify_asan_link_order=0"},
                      .inChild = [stream] { close(stream); }});
    EXPECT_TRUE(result.exited(1)) << c.name << ": " << result.status;
    EXPECT_EQ(result.out, c.out) << c.name;
    EXPECT_EQ(result.err, c.err) << c.name;
    EXPECT_EQ(kept.read(), "") << c.name;
    // The shim ran and kept a descriptor of its own.
    const std::string keptNumber = note.read();
    ASSERT_FALSE(keptNumber.empty()) << c.name;
    EXPECT_GT(std::stoi(keptNumber), STDERR_FILENO) << c.name;
  }
}

// Standard input and output on one file would make the program read its own
// token lines back and grow the file without end: it refuses before writing
// anything and leaves the file as it was.
TEST(Program, RefusesToReadItsOwnOutput) {
  const ScratchFile file;
  struct Opening {
    std::string name;
    int flags;
  };
  const std::vector<Opening> outputs = {{"appending", O_WRONLY | O_APPEND},
                                        {"at the start", O_WRONLY},
                                        {"read and write", O_RDWR}};
  for (const Opening& output : outputs) {
    file.write("let x = 5;\n");
    const char* path = file.path.c_str();
    const int flags = output.flags;
    const RunResult result = run("", {.inChild = [=] {
                                   dup2(open(path, O_RDONLY), STDIN_FILENO);
                                   dup2(open(path, flags), STDOUT_FILENO);
                                   boundTheChild();
                                 }});
    EXPECT_TRUE(result.exited(1)) << output.name << ": " << result.status;
    EXPECT_EQ(result.err, "vor: input file is output file\n") << output.name;
    EXPECT_TRUE(file.read() == "let x = 5;\n") << output.name << ": changed";
  }
}

// What only looks like one file on both streams runs as usual: two files,
// one device on both, a terminal.
TEST(Program, RunsWhenInputAndOutputOnlyLookAlike) {
  const ScratchFile input;
  const ScratchFile output;
  input.write("x\n");
  const std::string session = opening() + "{Type:IDENT Literal:x}\n=> ";

  const char* in = input.path.c_str();
  const char* out = output.path.c_str();
  RunResult result = run("", {.inChild = [=] {
                           dup2(open(in, O_RDONLY), STDIN_FILENO);
                           dup2(open(out, O_WRONLY | O_APPEND), STDOUT_FILENO);
                           boundTheChild();
                         }});
  EXPECT_TRUE(result.exited(0)) << result.status;
  EXPECT_EQ(output.read(), session);

  result = run("", {.inChild = [] {
                 dup2(open("/dev/null", O_RDWR), STDIN_FILENO);
                 dup2(STDIN_FILENO, STDOUT_FILENO);
                 boundTheChild();
               }});
  EXPECT_TRUE(result.exited(0)) << result.status;
  EXPECT_EQ(result.err, "");

  int terminal = -1;
  int other = -1;
  ASSERT_EQ(openpty(&terminal, &other, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(::write(terminal, "x\n\x04", 3), 3);  // a line, then end of input
  result = run("", {.inChild = [=] {
                 dup2(other, STDIN_FILENO);
                 dup2(other, STDOUT_FILENO);
                 boundTheChild();
               }});
  close(other);
  close(terminal);
  EXPECT_TRUE(result.exited(0)) << result.status;
  EXPECT_EQ(result.err, "");
}

// Whatever the limit on its address space, once the loader has started the
// program it either runs normally or reports running out of memory with
// status 1, leaving what it wrote before as it is; it never aborts. The
// limit is raised in small steps from the lowest at which the program
// starts at all (where even the C++ runtime's reserve for exceptions could
// not be allocated) up to the first that lets it handle a line at the
// length limit.
TEST(Program, EndsCleanlyAtEveryMemoryLimit) {
#ifdef VOR_UNDER_ASAN
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any "
                  "limit that would let the program run out of memory";
#endif
  if (Emulated()) {
    GTEST_SKIP() << "under an emulator the address-space limit bounds the "
                    "emulator's memory, not vor's";
  }
  const std::string input =
      "let x = 5;\n" + std::string(65535, 'a') + "\nlet y\n";
  const RunResult clean = run(input);
  ASSERT_TRUE(clean.exited(0));
  const auto limitedTo = [&](rlim_t bytes) {
    return run(input, {.inChild = [bytes] {
                 const rlimit limit{.rlim_cur = bytes, .rlim_max = bytes};
                 setrlimit(RLIMIT_AS, &limit);
               }});
  };
  // Below its lowest limit the program never runs: the dynamic loader
  // fails with status 127, or the kernel cannot finish the exec and kills
  // the process before it writes anything.
  const auto started = [](const RunResult& result) {
    return !result.exited(127) && !(result.killedBy(SIGSEGV) &&
                                    result.out.empty() && result.err.empty());
  };
  rlim_t low = 0;  // never starts
  rlim_t high = 256 << 20;
  ASSERT_TRUE(started(limitedTo(high)));
  while (high - low > 4096) {
    const rlim_t middle = low + (high - low) / 2;
    (started(limitedTo(middle)) ? high : low) = middle;
  }
  int exhausted = 0;
  bool ranNormally = false;
  for (rlim_t bytes = high; !ranNormally && bytes < high + (16 << 20);
       bytes += 8 << 10) {
    const RunResult result = limitedTo(bytes);
    ranNormally = result.exited(0);
    if (ranNormally) {
      EXPECT_EQ(result.out, clean.out) << bytes;
      continue;
    }
    EXPECT_TRUE(result.exited(1))
        << bytes << ": " << result.status << ", " << result.err;
    EXPECT_EQ(result.err, "vor: memory exhausted\n") << bytes;
    EXPECT_EQ(clean.out.substr(0, result.out.size()), result.out) << bytes;
    ++exhausted;
  }
  EXPECT_TRUE(ranNormally) << "no limit up to " << high + (16 << 20);
  EXPECT_GT(exhausted, 0) << "no limit ran the program out of memory";
}

}  // namespace
}  // namespace vor
