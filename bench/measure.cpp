// measure STDIN -- COMMAND [ARG ...]: runs COMMAND once with standard input
// from STDIN and standard output to /dev/null, and prints its wall time in
// seconds and its peak resident set size in KiB, as the kernel reports it
// for the child. That peak is the larger of two high-water marks, not their
// sum: the command's own, and what this process's memory held before the
// exec, about 2.5 MiB here, which the kernel counts for the child because
// glibc's posix_spawn starts it in this memory (clone with CLONE_VM). So a
// peak near that of a command that does next to nothing (measure /dev/null
// -- true, which bench/run-program prints beside it) says only that the
// command's own peak is no larger; the command's own is in its
// /proc/PID/status (VmHWM) while it runs.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 4 || std::strcmp(argv[2], "--") != 0) {
    std::fprintf(stderr, "usage: measure STDIN -- COMMAND [ARG ...]\n");
    return 2;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, argv[1], O_RDONLY,
                                   0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null",
                                   O_WRONLY, 0);
  const auto begin = std::chrono::steady_clock::now();
  pid_t child = 0;
  if (posix_spawnp(&child, argv[3], &actions, nullptr, argv + 3, environ) !=
      0) {
    std::perror(argv[3]);
    return 2;
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const std::chrono::duration<double> elapsed =
      std::chrono::steady_clock::now() - begin;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s: status %d\n", argv[3], status);
    return 1;
  }
  std::printf("%.6f %ld\n", elapsed.count(), usage.ru_maxrss);
  return 0;
}
