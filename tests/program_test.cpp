// Black-box tests of the built program: exact bytes on its streams, its exit
// status, and how it meets the operating system's faults.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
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

}  // namespace
