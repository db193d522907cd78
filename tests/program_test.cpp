// Black-box tests of the built program: exact bytes on its streams, its exit
// status, and how it meets the operating system's faults.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "run_program.hpp"

namespace {

using testing_support::RunOptions;
using testing_support::RunResult;

const std::string kProgram = VOR_PROGRAM;

std::string loginName() {
  const passwd* entry = getpwuid(getuid());
  return entry != nullptr ? entry->pw_name : "";
}

std::string opening() {
  return "Hello " + loginName() +
         "! This is the best programming language (it's the vor so of course "
         "it's the best)\nWRITE\nCOMMANDS\nNOW\n=> ";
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

TEST(Program, ShowsThePromptBeforeAnyInputArrives) {
  int in[2];
  int out[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe(out), 0);
  const pid_t child = fork();
  if (child == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    close(in[1]);
    close(out[0]);
    execl(kProgram.c_str(), kProgram.c_str(), nullptr);
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  // Standard input stays open and empty: the prompt must come anyway.
  std::string seen;
  const std::string expected = opening();
  while (seen.size() < expected.size()) {
    pollfd ready{.fd = out[0], .events = POLLIN, .revents = 0};
    ASSERT_EQ(poll(&ready, 1, 10000), 1) << "no prompt within 10 s: " << seen;
    char buffer[4096];
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    ASSERT_GT(n, 0);
    seen.append(buffer, static_cast<std::size_t>(n));
  }
  EXPECT_EQ(seen, expected);
  ASSERT_EQ(write(in[1], "1\n", 2), 2);
  close(in[1]);
  char buffer[4096];
  ssize_t n = 0;
  while ((n = read(out[0], buffer, sizeof buffer)) > 0) {
    seen.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(seen, expected + "{Type:INT Literal:1}\n=> ");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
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

TEST(Program, PanicsWhenTheUserHasNoAccount) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "needs root to run the program under another user id";
  }
  const uid_t uid = unknownUserId();
  ASSERT_NE(uid, 0U);
  const std::string program = copyForAnyUser();
  ASSERT_NE(program, "");
  const RunResult result =
      testing_support::runProgram(program, "let\n", {.inChild = [uid] {
                                    if (setgid(uid) != 0 || setuid(uid) != 0) {
                                      _exit(126);
                                    }
                                  }});
  unlink(program.c_str());
  rmdir(program.substr(0, program.rfind('/')).c_str());
  EXPECT_TRUE(result.exited(2)) << result.status;
  EXPECT_EQ(result.out, "");
  const std::string head =
      "panic: user: unknown userid " + std::to_string(uid) + "\n\n";
  EXPECT_EQ(result.err.substr(0, head.size()), head) << result.err;
  // The trace follows: at least one line naming a call.
  ASSERT_GT(result.err.size(), head.size() + 1);
  EXPECT_EQ(result.err.back(), '\n');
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

// Bounds a child that should end at once: killed after 20 s, and by
// SIGXFSZ before any file it writes grows past 1 MiB. Safe in a child
// between fork and exec.
void boundTheChild() {
  alarm(20);
  const rlimit fileSize{.rlim_cur = 1 << 20, .rlim_max = 1 << 20};
  setrlimit(RLIMIT_FSIZE, &fileSize);
}

// A terminal whose other side has closed can make no progress: the program
// must report it and end, never wait on it forever. Written to, such a
// terminal answers "try again" for ever; read from, it fails at once.
TEST(Program, FailsOnATerminalThatHasHungUp) {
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
    int terminal = -1;
    int other = -1;
    ASSERT_EQ(openpty(&terminal, &other, nullptr, nullptr, nullptr), 0);
    close(other);
    testing_support::setNonBlocking(terminal);
    const int stream = c.stream;
    // More than the terminal holds, so that writing must wait on it.
    const RunResult result = run(manyLines(2000), {.inChild = [=] {
                                   dup2(terminal, stream);
                                   boundTheChild();  // a hang fails the test
                                 }});
    close(terminal);
    EXPECT_TRUE(result.exited(1)) << c.name << ": " << result.status;
    EXPECT_EQ(result.err, c.message) << c.name;
    EXPECT_EQ(result.out, c.outputReadable ? opening() : "") << c.name;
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

#if defined(__SANITIZE_ADDRESS__)
#define VOR_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VOR_UNDER_ASAN 1
#endif
#endif

// Out of memory, the program reports it and ends with status 1, leaving what
// it wrote before as it is; it never aborts. The address-space limit is
// raised step by step through the range where the program starts but cannot
// hold a line at the length limit.
TEST(Program, ReportsRunningOutOfMemory) {
#ifdef VOR_UNDER_ASAN
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any "
                  "limit that would let the program run out of memory";
#endif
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
  // The lowest limit at which the greeting comes out, roughly.
  rlim_t low = 1 << 20;
  rlim_t high = 256 << 20;
  while (high - low > (16 << 10)) {
    const rlim_t middle = low + (high - low) / 2;
    (limitedTo(middle).out.empty() ? low : high) = middle;
  }
  int exhausted = 0;
  for (rlim_t bytes = low; bytes < low + (2 << 20); bytes += 8 << 10) {
    const RunResult result = limitedTo(bytes);
    if (result.out.empty()) {
      continue;  // it did not get as far as the greeting
    }
    if (result.exited(0)) {
      EXPECT_EQ(result.out, clean.out) << bytes;
      continue;
    }
    EXPECT_TRUE(result.exited(1)) << bytes << ": " << result.status;
    EXPECT_EQ(result.err, "vor: memory exhausted\n") << bytes;
    EXPECT_EQ(clean.out.substr(0, result.out.size()), result.out) << bytes;
    ++exhausted;
  }
  EXPECT_GT(exhausted, 0) << "no limit ran it out of memory after the greeting";
}

}  // namespace
