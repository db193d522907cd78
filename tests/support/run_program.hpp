// Runs the built vor as a child process, with its standard streams on pipes
// (or on whatever a test puts there), and collects everything it writes.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace vor::testing_support {

// The emulator that a program built for another machine runs under, as the
// words that come before the program's name (VOR_EMULATOR, set by the build
// when it cross-compiles), or none for a program of this machine.
inline std::vector<std::string> emulatorWords() {
  std::vector<std::string> words;
#ifdef VOR_EMULATOR
  std::istringstream emulator(VOR_EMULATOR);
  for (std::string word; emulator >> word;) {
    words.push_back(word);
  }
#endif
  return words;
}

// True when the program runs under an emulator, which measures some things
// of its own (its memory, its descriptors) rather than the program's.
inline bool Emulated() { return !emulatorWords().empty(); }

struct RunResult {
  std::string out;
  std::string err;
  int status = 0;

  [[nodiscard]] bool exited(int code) const {
    return WIFEXITED(status) && WEXITSTATUS(status) == code;
  }
  [[nodiscard]] bool killedBy(int signal) const {
    return WIFSIGNALED(status) && WTERMSIG(status) == signal;
  }
};

struct RunOptions {
  std::vector<std::string> arguments{};
  // Set in the child's environment, as NAME=value, besides ours.
  std::vector<std::string> environment{};
  // Runs in the child just before exec, for example to change its streams,
  // signals or user id. Must only make async-signal-safe calls.
  std::function<void()> inChild{};
  // Input is held back until this many bytes of standard output have
  // arrived, then fed in pieces of `feedChunk`, with a pause after each.
  std::size_t holdInputFor = 0;
  std::size_t feedChunk = 0;
  std::chrono::microseconds feedPause{0};
  // Output is drained in pieces of this size, with a pause after each.
  std::size_t drainChunk = 65536;
  std::chrono::microseconds drainPause{0};
  // Called with each piece of standard output as it arrives; when set, the
  // output is not kept in RunResult::out.
  std::function<void(std::string_view)> onOut{};
  // Called with the child's process id once it is started.
  std::function<void(pid_t)> onStart{};
};

// True once the process `pid` sleeps, as it does blocked in a read.
inline bool Sleeping(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The state follows the command's name, which is in parentheses.
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() &&
         line[close + 2] == 'S';
}

// Puts `fd`'s open file description in non-blocking mode; for a pipe end
// this affects only that end.
inline void setNonBlocking(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

inline RunResult runProgram(const std::string& program, std::string_view input,
                            const RunOptions& options = {}) {
  int in[2];
  int out[2];
  int err[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 ||
      pipe2(err, O_CLOEXEC) != 0) {
    return {.out = {}, .err = "pipe failed", .status = -1};
  }
  // Our end must never block: a child that stops reading its input while
  // its output fills would otherwise deadlock with us.
  setNonBlocking(in[1]);
  // Under an emulator the test's variables are handed to the program
  // alone (qemu's -E): in the environment they would reach the emulator
  // too, whose loader would try to preload a library of another machine.
  std::vector<std::string> words = emulatorWords();
  const bool emulated = !words.empty();
  if (emulated) {
    for (const std::string& variable : options.environment) {
      words.insert(words.end(), {"-E", variable});
    }
  }
  words.push_back(program);
  words.insert(words.end(), options.arguments.begin(), options.arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  std::vector<std::string> variables;
  if (!emulated) {
    variables = options.environment;
  }
  for (char** variable = environ; *variable != nullptr; ++variable) {
    variables.emplace_back(*variable);
  }
  std::vector<char*> envp;
  for (std::string& variable : variables) {
    envp.push_back(variable.data());
  }
  envp.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    if (options.inChild) {
      options.inChild();
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (options.onStart) {
    options.onStart(child);
  }

  // We must never die of SIGPIPE ourselves if the child stops reading.
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);

  RunResult run;
  std::size_t fed = 0;
  int inFd = in[1];
  std::size_t outReceived = 0;
  if (input.empty()) {
    close(inFd);
    inFd = -1;
  }
  int outFd = out[0];
  int errFd = err[0];
  std::string piece(std::max<std::size_t>(options.drainChunk, 1), '\0');
  while (outFd >= 0 || errFd >= 0) {
    const bool feeding = outReceived >= options.holdInputFor;
    pollfd fds[3] = {
        {.fd = outFd, .events = POLLIN, .revents = 0},
        {.fd = errFd, .events = POLLIN, .revents = 0},
        {.fd = feeding ? inFd : -1, .events = POLLOUT, .revents = 0}};
    if (poll(fds, 3, -1) < 0) {
      continue;
    }
    if (fds[2].revents != 0) {
      const std::size_t chunk = options.feedChunk ? options.feedChunk : 65536;
      const std::size_t n = std::min(chunk, input.size() - fed);
      const ssize_t wrote = write(inFd, input.data() + fed, n);
      if (wrote > 0) {
        fed += static_cast<std::size_t>(wrote);
      }
      if (wrote < 0 && errno != EAGAIN && errno != EINTR) {
        fed = input.size();  // the child no longer reads
      }
      if (fed == input.size()) {
        close(inFd);
        inFd = -1;
      }
      std::this_thread::sleep_for(options.feedPause);
    }
    for (int i = 0; i < 2; ++i) {
      int& fd = i == 0 ? outFd : errFd;
      if (fds[i].revents == 0) {
        continue;
      }
      const ssize_t n = read(fd, piece.data(), piece.size());
      if (n > 0) {
        const std::string_view got(piece.data(), static_cast<std::size_t>(n));
        if (i == 0) {
          outReceived += got.size();
        }
        if (i == 0 && options.onOut) {
          options.onOut(got);
        } else {
          (i == 0 ? run.out : run.err).append(got);
        }
        if (i == 0) {
          std::this_thread::sleep_for(options.drainPause);
        }
      } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        close(fd);
        fd = -1;
      }
    }
  }
  if (inFd >= 0) {
    close(inFd);
  }
  waitpid(child, &run.status, 0);
  sigaction(SIGPIPE, &previous, nullptr);
  return run;
}

}  // namespace vor::testing_support
